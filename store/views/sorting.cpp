// SortBy and SortsBy. The quicksort follows one fixed recursion shape, because that shape
// decides where entities with equal keys end up. Values are read once per entity and key
// before sorting; they cannot change while a sort runs.
#include <stdexcept>
#include <string>
#include <utility>

#include "store/frame/creation.h"
#include "store/views/index_lists.h"
#include "store/views/value_key.h"
#include "store/views/views.h"

namespace tabulon {

using namespace velmora::com;

namespace {

// The values of every entity an entry list names, for one property ident.
class KeyColumn {
public:
    KeyColumn(const EntityValues& values, LONG ident, const std::vector<LONG>& entries)
        : keys_(static_cast<std::size_t>(values.count())), read_(keys_.size(), false) {
        for (LONG e : entries) {
            if (e < 0 || e >= values.count())
                throw std::out_of_range("List index out of bounds (" + std::to_string(e) + ")");
            if (!read_[e]) keys_[e] = make_key(values.read(e, ident)), read_[e] = true;
        }
    }
    const ValueKey& operator[](LONG position) const { return keys_[static_cast<std::size_t>(position)]; }

private:
    std::vector<ValueKey> keys_;
    std::vector<bool> read_;
};

struct SortKey {
    LONG ident = 0;
    TSortType type = stUp;
};

SortKey read_sort_key(ISortParams* params) {
    if (!params) throw std::invalid_argument("No sort key given");
    SortKey k;
    check_call(params->get_Ident(&k.ident));
    check_call(params->get_SortType(&k.type));
    return k;
}

// Quicksort of x[l..r]; compare(a, b) orders two entries.
template <class Compare>
void quicksort(std::vector<LONG>& x, long l, long r, const Compare& compare) {
    long i, j;
    do {
        i = l;
        j = r;
        const LONG pivot = x[static_cast<std::size_t>((l + r) / 2)];
        do {
            while (compare(x[i], pivot) < 0) ++i;
            while (compare(x[j], pivot) > 0) --j;
            if (i <= j) {
                std::swap(x[i], x[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j) quicksort(x, l, j, compare);
        l = i;
    } while (i < r);
}

// Sorts entries under one key; a sort type outside the enumeration leaves the order as it is.
void sort_entries(std::vector<LONG>& entries, const KeyColumn& column, TSortType type) {
    if (entries.empty() || (type != stUp && type != stDown)) return;
    const int sign = type == stUp ? 1 : -1;
    quicksort(entries, 0, static_cast<long>(entries.size()) - 1,
              [&](LONG a, LONG b) { return sign * compare_keys(column[a], column[b]); });
}

// Orders each run of entries that are equal under key k by key k + 1, recursively.
std::vector<LONG> refine(const std::vector<LONG>& x, std::size_t k, const std::vector<SortKey>& keys,
                         const std::vector<KeyColumn>& columns) {
    if (k + 1 >= keys.size()) return x;
    std::vector<LONG> y;
    y.reserve(x.size());
    for (std::size_t start = 0; start < x.size();) {
        std::size_t end = start + 1;
        while (end < x.size() && compare_keys(columns[k][x[end]], columns[k][x[end - 1]]) == 0) ++end;
        std::vector<LONG> run(x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(end));
        sort_entries(run, columns[k + 1], keys[k + 1].type);
        std::vector<LONG> refined = refine(run, k + 1, keys, columns);
        y.insert(y.end(), refined.begin(), refined.end());
        start = end;
    }
    return y;
}

}  // namespace

ComPtr<IIndexList> sort_by(const EntityValues& values, ISortParams* params, IIndexList* entries) {
    SortKey key = read_sort_key(params);
    std::vector<LONG> x = read_entries(entries, "SortBy");
    if (!x.empty()) sort_entries(x, KeyColumn(values, key.ident, x), key.type);
    return make_index_list(x);
}

ComPtr<IIndexList> sorts_by(const EntityValues& values, ISortParamList* params, IIndexList* entries) {
    if (!params) throw std::invalid_argument("No sort key list given");
    std::vector<LONG> x = read_entries(entries, "SortsBy");
    LONG n = 0;
    check_call(params->get_Count(&n));
    if (n == 0 || x.empty()) return make_index_list(x);
    std::vector<SortKey> keys;
    std::vector<KeyColumn> columns;
    for (LONG i = 0; i < n; ++i) {
        ComPtr<ISortParams> p;
        check_call(params->get_Items(i, p.out()));
        keys.push_back(read_sort_key(p.get()));
        columns.emplace_back(values, keys.back().ident, x);
    }
    sort_entries(x, columns[0], keys[0].type);
    return make_index_list(refine(x, 0, keys, columns));
}

}  // namespace tabulon
