// Programs register the component servers shipped beside them when they cannot reach them.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/com/self_registration.h"
#include "store/tabulon.h"
#include "tests/support/component_test.h"

namespace velmora::testing {
namespace {

// Reads the whole file into a string. If the file cannot be opened, the range is empty and the
// result is an empty string.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program directory is bin and the server sits in the sibling lib directory, so this relies on
// register_shipped_servers finding the server from bin's location.
TEST(SelfRegistrationTest, RegistersWhatIsBesideTheProgramOnceAndNamesWhatIsMissing) {
    TempRegistry registry;
    const std::filesystem::path bin = registry.dir() / "bin", lib = registry.dir() / "lib";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(lib);
    // A symlink stands in for a copied library; the file name matches the one given in servers.
    std::filesystem::create_symlink(TABULON_LIBRARY, lib / "libtabulon.so");
    const velmora::com::ShippedServer servers[] = {{"libtabulon.so", tabulon::CLSID_TabulonManager}};

    // The class is not registered yet, so this call must write its registration. CoCreateInstance
    // then proves that the class can be reached.
    velmora::com::register_shipped_servers(bin.string(), servers);
    ComPtr<ITabulonManager> manager;
    EXPECT_EQ(CoCreateInstance(tabulon::CLSID_TabulonManager, nullptr, CLSCTX_INPROC_SERVER,
                               velmora::com::iid_of<ITabulonManager>, manager.out_void()),
              S_OK);
    const std::string written = slurp(registry.path());
    EXPECT_NE(written.find("InprocServer32"), std::string::npos);
    // The write time is taken before the second call, so both the content and the time must stay
    // the same: a reachable server is not registered again.
    const auto stamp = std::filesystem::last_write_time(registry.path());
    velmora::com::register_shipped_servers(bin.string(), servers);
    EXPECT_EQ(slurp(registry.path()), written);
    EXPECT_EQ(std::filesystem::last_write_time(registry.path()), stamp) << "its own registration is left as it is";

    // A file that is not beside the program cannot be registered. The thrown ComError must name
    // the file, and ADD_FAILURE catches the case where nothing is thrown.
    const velmora::com::ShippedServer missing[] = {{"libnothere.so", velmora::com::make_guid("{0D5D3B4E-1A51-4A0B-9C61-3C0B1E2F0A99}")}};
    try {
        velmora::com::register_shipped_servers(bin.string(), missing);
        ADD_FAILURE() << "no error";
    } catch (const velmora::com::ComError& e) {
        EXPECT_NE(std::string(e.what()).find("libnothere.so"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace velmora::testing
