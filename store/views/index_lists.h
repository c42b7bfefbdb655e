// Moving entries between index list objects and plain vectors.
#pragma once

#include <vector>

#include "platform/com/comptr.h"
#include "store/tabulon.h"

namespace tabulon {

// The entries of list, read through its interface; a null list fails with what names it.
std::vector<LONG> read_entries(IIndexList* list, const char* what);
// A new index list (through the class-creation service) holding entries.
velmora::com::ComPtr<IIndexList> make_index_list(const std::vector<LONG>& entries);
// 0, 1, ..., count - 1.
std::vector<LONG> identity_entries(LONG count);

}  // namespace tabulon
