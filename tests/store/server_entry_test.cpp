// The library as a component server: its entry points, object counts and the interfaces
// its objects answer.
#include "tests/store/tabulon_client.h"

namespace velmora::testing {
namespace {

using EntryTest = TabulonTest;

// The LIBID is a valid GUID but not a served class. The factory pointer starts non-null, so the
// check proves the entry point clears it when it fails.
TEST_F(EntryTest, GetClassObjectRefusesUnknownClassWithNullFactory) {
    ASSERT_NE(library(), nullptr);
    // The export is taken straight from the loaded library, bypassing the COM runtime, so its own
    // argument handling is what gets tested.
    auto get = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(dlsym(library(), "DllGetClassObject"));
    ASSERT_NE(get, nullptr);
    void* factory = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(get(tabulon::LIBID_Tabulon, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);

    ComPtr<IClassFactory> f;
    // The factory of a served class answers IClassFactory. Asking it for IDispatch fails with
    // E_NOINTERFACE, because the class factory itself is not a dispatch object.
    ASSERT_EQ(get(tabulon::CLSID_Field, IID_IClassFactory, f.out_void()), S_OK);
    ComPtr<IDispatch> not_a_factory;
    EXPECT_EQ(get(tabulon::CLSID_Field, IID_IDispatch, not_a_factory.out_void()), E_NOINTERFACE);
}

// DllCanUnloadNow reports S_FALSE while a Field object lives and S_OK once it is released. A
// LockServer(1) on a factory holds the server in the same way until LockServer(0) undoes it.
TEST_F(EntryTest, CanUnloadOnlyWhenNoObjectLivesAndNoFactoryIsLocked) {
    auto field = make<IField>(tabulon::CLSID_Field);
    ASSERT_TRUE(field);
    auto can_unload = reinterpret_cast<HRESULT (*)()>(dlsym(library(), "DllCanUnloadNow"));
    ASSERT_NE(can_unload, nullptr);
    EXPECT_EQ(can_unload(), S_FALSE);
    field.reset();
    EXPECT_EQ(can_unload(), S_OK);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(tabulon::CLSID_Fields, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.out_void()),
              S_OK);
    // The factory reference itself is still held at both checks, so the S_OK after LockServer(0)
    // shows that holding a factory alone does not block unloading.
    factory->LockServer(1);
    EXPECT_EQ(can_unload(), S_FALSE);
    factory->LockServer(0);
    EXPECT_EQ(can_unload(), S_OK);
}

// For three of the classes, QueryInterface for connection points must fail and clear the seeded
// out pointer, while ISupportErrorInfo and IDispatch are both answered.
TEST_F(EntryTest, ObjectsOfferNoConnectionPointsButSupportErrorInfo) {
    const CLSID classes[] = {tabulon::CLSID_Field, tabulon::CLSID_Fields, tabulon::CLSID_BaseDataObject};
    for (const CLSID& clsid : classes) {
        auto object = make<IUnknown>(clsid);
        ASSERT_TRUE(object);
        void* cpc = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(object->QueryInterface(IID_IConnectionPointContainer, &cpc), E_NOINTERFACE);
        EXPECT_EQ(cpc, nullptr);
        auto sei = object.as<ISupportErrorInfo>();
        ASSERT_TRUE(sei);
        auto dispatch = object.as<IDispatch>();
        EXPECT_TRUE(dispatch);
    }
    auto fields = make<IFields>(tabulon::CLSID_Fields);
    // IFields is the default interface of Fields, so it must be one of the interfaces that report
    // rich error information.
    EXPECT_EQ(fields.as<ISupportErrorInfo>()->InterfaceSupportsErrorInfo(velmora::com::iid_of<IFields>), S_OK);
}

// The variable is seeded with dot_SysModel, so the -1 read back can only come from the getter. The
// later put shows the value is an ordinary settable property.
TEST_F(EntryTest, BaseDataObjectStartsWithObjectTypeMinusOne) {
    auto object = make<IBaseDataObject>(tabulon::CLSID_BaseDataObject);
    ASSERT_TRUE(object);
    TObjectType type = dot_SysModel;
    ASSERT_EQ(object->get_ObjectType(&type), S_OK);
    EXPECT_EQ(type, -1);
    ASSERT_EQ(object->put_ObjectType(dot_SysObject), S_OK);
    ASSERT_EQ(object->get_ObjectType(&type), S_OK);
    EXPECT_EQ(type, dot_SysObject);
}

// After the cache is cleared, Field's first creation reads the registry. The file is then damaged:
// Field is still created from the cache, but BaseDataObject, not created since the clear, must
// read the file and fails with REGDB_E_READREGDB.
TEST_F(EntryTest, LaterCreationsDoNotReadTheRegistryAgain) {
    velmora::com::refresh_class_cache();
    ASSERT_TRUE(make<IField>(tabulon::CLSID_Field));
    const std::string saved = registry_->text();
    registry_->write("not a registry file");
    EXPECT_TRUE(make<IField>(tabulon::CLSID_Field));
    // A class not created before does read it, and reports the damage.
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(tabulon::CLSID_BaseDataObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               object.out_void()),
              REGDB_E_READREGDB);
    // The failed creation leaves error info behind; it is cleared here so no later check reads it.
    velmora::com::clear_error_info();
    // The saved text is written back so the registry is again as the earlier creations found it.
    registry_->write(saved);
}

// Each class from classes.def is created directly through its own default interface and must also
// answer IDispatch. The count check pins the list at 32, as the registration test does.
TEST_F(EntryTest, EveryClassIsServedWithItsDefaultInterface) {
    const struct {
        const char* name;
        CLSID clsid;
        IID iid;
    } classes[] = {
#define SERVER_CLASS(cls, clsid, itf, iid, event_iid) {#cls, tabulon::CLSID_##cls, velmora::com::iid_of<itf>},
#include "store/frame/classes.def"
#undef SERVER_CLASS
    };
    ASSERT_EQ(std::size(classes), 32u);
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        ComPtr<IUnknown> object;
        ASSERT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, c.iid, object.out_void()), S_OK);
        EXPECT_TRUE(object.as<IDispatch>());
    }
}

}  // namespace
}  // namespace velmora::testing
