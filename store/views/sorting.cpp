// SortBy and SortsBy. The quicksort follows one fixed recursion shape, because that shape
// decides where entities with equal keys end up. Values are read once per entity and key
// before sorting; they cannot change while a sort runs.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/com/error.h"
#include "store/frame/creation.h"
#include "store/views/index_lists.h"
#include "store/views/value_key.h"
#include "store/views/views.h"

namespace tabulon {

using namespace velmora::com;

namespace {

// The values of the list's entities for one property ident, each read when a comparison
// first needs it, so failures surface in the order the sort reaches the entities.
class KeyColumn {
public:
    KeyColumn(const EntityValues& values, LONG ident)
        : values_(&values), ident_(ident), keys_(static_cast<std::size_t>(std::max<LONG>(values.count(), 0))),
          read_(keys_.size(), false) {}

    // Reads the keys of entries up front, in one pass over memory. It stops quietly at the
    // first entry that cannot be read: the sort then fails at that entry when it reaches
    // it, in the order it would anyway.
    void preload(const std::vector<LONG>& entries) {
        try {
            for (LONG e : entries) (*this)[e];
        } catch (const std::exception&) {
            velmora::com::clear_error_info();
        }
    }

    const ValueKey& operator[](LONG position) {
        if (position < 0 || static_cast<std::size_t>(position) >= keys_.size())
            throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
        const auto p = static_cast<std::size_t>(position);
        if (!read_[p]) keys_[p] = make_key(values_->read(position, ident_)), read_[p] = true;
        return keys_[p];
    }

private:
    const EntityValues* values_;
    LONG ident_;
    std::vector<ValueKey> keys_;
    std::vector<bool> read_;
};

struct SortKey {
    LONG ident = 0;
    TSortType type = stUp;
};

SortKey read_sort_key(ISortParams* params) {
    if (!params) throw std::invalid_argument("未给出排序键");
    SortKey k;
    check_call(params->get_Ident(&k.ident));
    check_call(params->get_SortType(&k.type));
    return k;
}

// Quicksort of x[l..r] under one key column; sign 1 sorts up, -1 down.
void quicksort(std::vector<LONG>& x, long l, long r, KeyColumn& column, int sign) {
    long i, j;
    do {
        i = l;
        j = r;
        const ValueKey& pivot = column[x[static_cast<std::size_t>((l + r) / 2)]];
        do {
            while (sign * compare_keys(column[x[i]], pivot) < 0) ++i;
            while (sign * compare_keys(column[x[j]], pivot) > 0) --j;
            if (i <= j) {
                std::swap(x[i], x[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j) quicksort(x, l, j, column, sign);
        l = i;
    } while (i < r);
}

// Sorts x[first..last) under one key; a sort type outside the enumeration leaves the order
// as it is.
void sort_range(std::vector<LONG>& x, std::size_t first, std::size_t last, KeyColumn& column, TSortType type) {
    if (last <= first || (type != stUp && type != stDown)) return;
    quicksort(x, static_cast<long>(first), static_cast<long>(last) - 1, column, type == stUp ? 1 : -1);
}

// Orders each run of entries that are equal under key k by key k + 1, for every key in
// turn. Runs are disjoint, so they are refined one key at a time instead of recursively.
void refine(std::vector<LONG>& x, const std::vector<SortKey>& keys, std::vector<KeyColumn>& columns) {
    struct Range {
        std::size_t first, last;
    };
    std::vector<Range> tied{{0, x.size()}};
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        std::vector<Range> next;
        for (Range range : tied) {
            for (std::size_t start = range.first; start < range.last;) {
                std::size_t end = start + 1;
                while (end < range.last && compare_keys(columns[k][x[end]], columns[k][x[end - 1]]) == 0) ++end;
                // Every run goes on to the next key, a single entry too: its value under
                // that key is read (and can fail) as when it is sorted alone.
                sort_range(x, start, end, columns[k + 1], keys[k + 1].type);
                next.push_back({start, end});
                start = end;
            }
        }
        tied = std::move(next);
    }
}

}  // namespace

ComPtr<IIndexList> sort_by(const EntityValues& values, ISortParams* params, IIndexList* entries) {
    SortKey key = read_sort_key(params);
    std::vector<LONG> x = read_entries(entries, "SortBy");
    KeyColumn column(values, key.ident);
    column.preload(x);
    sort_range(x, 0, x.size(), column, key.type);
    return make_index_list(x);
}

ComPtr<IIndexList> sorts_by(const EntityValues& values, ISortParamList* params, IIndexList* entries) {
    if (!params) throw std::invalid_argument("未给出排序键列表");
    std::vector<LONG> x = read_entries(entries, "SortsBy");
    LONG n = 0;
    check_call(params->get_Count(&n));
    if (n <= 0 || x.empty()) return make_index_list(x);
    std::vector<SortKey> keys;
    std::vector<KeyColumn> columns;
    for (LONG i = 0; i < n; ++i) {
        ComPtr<ISortParams> p;
        check_call(params->get_Items(i, p.out()));
        keys.push_back(read_sort_key(p.get()));
        columns.emplace_back(values, keys.back().ident);
    }
    for (KeyColumn& column : columns) column.preload(x);
    sort_range(x, 0, x.size(), columns[0], keys[0].type);
    refine(x, keys, columns);
    return make_index_list(x);
}

}  // namespace tabulon
