// FilterBy and FiltersBy. Conditions combine strictly from left to right, each join using
// the Ship of the condition before it. The joins use counts and sets, so they are linear
// while giving the order and multiplicity of the pairwise definition.
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "store/frame/creation.h"
#include "store/views/index_lists.h"
#include "store/views/value_key.h"
#include "store/views/views.h"

namespace tabulon {

using velmora::com::Variant;

namespace {

struct Condition {
    LONG ident = 0;
    TFilterOperation operation = foMore;
    TFilterShip ship = fsAnd;
    ValueKey value;
    // The value as ANSI text, for foLike; made when the first entity is tested.
    mutable std::optional<std::string> like;
};

Condition read_condition(IFilterParams* params) {
    if (!params) throw std::invalid_argument("未给出过滤条件");
    Condition c;
    check_call(params->get_Ident(&c.ident));
    check_call(params->get_Operation(&c.operation));
    check_call(params->get_Ship(&c.ship));
    Variant value;
    check_call(params->get_DataValue(&value));
    c.value = make_key(std::move(value));
    return c;
}

// Whether an entity's value v matches "v <operation> d". An operation outside the
// enumeration matches nothing.
bool matches(const ValueKey& v, const Condition& c) {
    switch (c.operation) {
        case foMore: return compare_keys(v, c.value) > 0;
        case foMoreandEqual: return compare_keys(v, c.value) >= 0;
        case foLess: return compare_keys(v, c.value) < 0;
        case foLessandEqual: return compare_keys(v, c.value) <= 0;
        case foEqual: return compare_keys(v, c.value) == 0;
        case foNotEqual: return compare_keys(v, c.value) != 0;
        case foLike: {
            // A contiguous run of bytes; an empty text on either side never matches.
            if (!c.like) c.like = like_text(c.value);
            if (c.like->empty()) return false;
            std::string text = like_text(v);
            return !text.empty() && text.find(*c.like) != std::string::npos;
        }
    }
    return false;
}

void check_position(const EntityValues& values, LONG position) {
    if (position < 0 || position >= values.count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
}

// The entries whose entities match; each match keeps the entry (the entity's position).
std::vector<LONG> filter_entries(const EntityValues& values, const Condition& c, const std::vector<LONG>& entries) {
    std::vector<LONG> result;
    for (LONG e : entries) {
        check_position(values, e);
        if (matches(make_key(values.read(e, c.ident)), c)) result.push_back(e);
    }
    return result;
}

// Each entry of r, in r's order, as many times as it occurs in c.
std::vector<LONG> join_and(const std::vector<LONG>& r, const std::vector<LONG>& c) {
    std::unordered_map<LONG, std::size_t> occurrences;
    for (LONG b : c) ++occurrences[b];
    std::vector<LONG> out;
    for (LONG a : r)
        if (auto it = occurrences.find(a); it != occurrences.end()) out.insert(out.end(), it->second, a);
    return out;
}

// r, then every entry of c that does not occur in r.
std::vector<LONG> join_or(const std::vector<LONG>& r, const std::vector<LONG>& c) {
    std::unordered_set<LONG> in_r(r.begin(), r.end());
    std::vector<LONG> out = r;
    for (LONG b : c)
        if (!in_r.count(b)) out.push_back(b);
    return out;
}

}  // namespace

ComPtr<IIndexList> filter_by(const EntityValues& values, IFilterParams* params, IIndexList* entries) {
    Condition c = read_condition(params);
    return make_index_list(filter_entries(values, c, read_entries(entries, "FilterBy")));
}

ComPtr<IIndexList> filters_by(const EntityValues& values, IFilterParamList* params, IIndexList* entries) {
    if (!params) throw std::invalid_argument("未给出过滤条件列表");
    std::vector<LONG> input = read_entries(entries, "FiltersBy");
    LONG n = 0;
    check_call(params->get_Count(&n));
    if (n <= 0) return make_index_list(identity_entries(values.count()));

    auto condition = [&](LONG i) {
        ComPtr<IFilterParams> p;
        check_call(params->get_Items(i, p.out()));
        return read_condition(p.get());
    };
    Condition previous = condition(0);
    std::vector<LONG> result = filter_entries(values, previous, input);
    for (LONG i = 1; i < n; ++i) {
        Condition current = condition(i);
        std::vector<LONG> matched = filter_entries(values, current, input);
        switch (previous.ship) {
            case fsAnd: result = join_and(result, matched); break;
            case fsOr: result = join_or(result, matched); break;
            default: result.clear(); break;
        }
        previous = std::move(current);
    }
    return make_index_list(result);
}

}  // namespace tabulon
