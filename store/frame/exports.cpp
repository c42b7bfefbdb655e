// The four entry points of the library as an in-process component server.
#include <array>

#include "platform/com/server_exports.h"
#include "store/fields/field.h"
#include "store/fields/fields.h"
#include "store/frame/base_data_object.h"
#include "store/lists/lists.h"
#include "store/manager/manager.h"
#include "store/params/filter_param_list.h"
#include "store/params/filter_params.h"
#include "store/params/index_list.h"
#include "store/params/index_list2.h"
#include "store/params/sort_param_list.h"
#include "store/params/sort_params.h"

namespace tabulon {
namespace {

using velmora::com::server::factory_of;
using velmora::com::server::ServedClass;

// The classes this library serves; each is registered once it works.
constexpr ServedClass kServed[] = {
    {&identity(ClassId::Field), &factory_of<TField>},
    {&identity(ClassId::Fields), &factory_of<TFields>},
    {&identity(ClassId::FilterParams), &factory_of<TFilterParams>},
    {&identity(ClassId::SortParams), &factory_of<TSortParams>},
    {&identity(ClassId::FilterParamList), &factory_of<TFilterParamList>},
    {&identity(ClassId::SortParamList), &factory_of<TSortParamList>},
    {&identity(ClassId::IndexList), &factory_of<TIndexList>},
    {&identity(ClassId::IndexList2), &factory_of<TIndexList2>},
    {&identity(ClassId::BaseDataObject), &factory_of<TBaseDataObject>},
#define TABULON_KIND_BEGIN                                                        \
    {&identity(ClassId::TABULON_KIND), &factory_of<TABULON_CAT(T, TABULON_KIND)>},           \
        {&identity(ClassId::TABULON_CAT(TABULON_KIND, List)), &factory_of<TABULON_CAT3(T, TABULON_KIND, List)>},
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END
#include "store/kinds/all.inc"
    {&identity(ClassId::TabulonManager), &factory_of<TTabulonManager>},
};

static_assert(std::size(kServed) == kClassTable.size(), "every class of the type library is served");

const auto kServedIdentities = velmora::com::server::identities_of(kServed);

velmora::com::server::ServerDescription description() {
    return {kLibraryName, kLibraryHelp, LIBID_Tabulon, kLibraryVersion, kServedIdentities};
}

// Every factory exists from the moment the library is loaded.
[[maybe_unused]] const bool kFactoriesCreated = [] {
    for (const ServedClass& c : kServed) c.factory();
    return true;
}();

}  // namespace
}  // namespace tabulon

using namespace tabulon;

// The address of an internal object names this library's file; an exported function's
// address could resolve to another library that exports the same name.
VELMORA_SERVER_EXPORTS(kServed, description, &kServedIdentities)
