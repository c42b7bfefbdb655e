/*
 * Moves entries between IIndexList objects and vectors. read_entries copies a list in index order
 * through get_Count and get_Items, make_index_list builds a new list by calling Add for each
 * entry, and identity_entries gives the positions 0 to count - 1.
 */
#include "store/views/index_lists.h"

#include <numeric>
#include <stdexcept>
#include <string>

#include "store/frame/creation.h"

namespace tabulon {

std::vector<LONG> read_entries(IIndexList* list, const char* what) {
    if (!list) throw std::invalid_argument(std::string("未给 ") + what + " 提供索引列表");
    LONG n = 0;
    check_call(list->get_Count(&n));
    std::vector<LONG> entries;
    for (LONG i = 0; i < n; ++i) {
        LONG entry = 0;
        check_call(list->get_Items(i, &entry));
        entries.push_back(entry);
    }
    return entries;
}

velmora::com::ComPtr<IIndexList> make_index_list(const std::vector<LONG>& entries) {
    auto list = create_object<IIndexList>(ClassId::IndexList);
    // Added in vector order, so the new list keeps both order and duplicates.
    for (LONG e : entries) check_call(list->Add(e));
    return list;
}

std::vector<LONG> identity_entries(LONG count) {
    // Clamping means a negative count gives an empty vector, not an enormous size_t allocation.
    std::vector<LONG> entries(static_cast<std::size_t>(std::max<LONG>(count, 0)));
    std::iota(entries.begin(), entries.end(), 0);
    return entries;
}

}  // namespace tabulon
