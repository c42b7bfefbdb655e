// TTabulonManager: the root of the meta-model, holding the top-level entity lists (the kinds that say TABULON_TOP_LIST)
// for its whole life.
#pragma once

#include <span>

#include "platform/com/comptr.h"
#include "store/frame/base_auto_object.h"

namespace tabulon {

// The lists are made in construct and not replaced afterwards, so every getter call returns the
// same list object.
class TTabulonManager final : public TBaseAutoObject<TTabulonManager, ITabulonManager, ClassId::TabulonManager> {
public:
    void construct() override;

// One getter per top-level kind, get_<Kind>List, each reading its own field through give.
#define TABULON_TOP_LIST(dispid)                                                              \
    HRESULT STDMETHODCALLTYPE TABULON_CAT3(get_, TABULON_KIND, List)(TABULON_CAT3(I, TABULON_KIND, List) * *Value) \
        override {                                                                            \
        return give(TABULON_CAT(TABULON_KIND, List_), Value);                                  \
    }
#include "store/kinds/all.inc"

    static std::span<const velmora::com::dispatch::Member> members();

private:
    // Hands the caller a reference of its own through detach; the field keeps its reference.
    template <class List>
    static HRESULT give(const velmora::com::ComPtr<List>& list, List** Value) {
        return guarded(Value, [&] { *Value = velmora::com::ComPtr<List>(list).detach(); });
    }

// One field per top-level kind, named <Kind>List_, null until construct runs.
#define TABULON_TOP_LIST(dispid) velmora::com::ComPtr<TABULON_CAT3(I, TABULON_KIND, List)> TABULON_CAT(TABULON_KIND, List_);
#include "store/kinds/all.inc"
};

}  // namespace tabulon
