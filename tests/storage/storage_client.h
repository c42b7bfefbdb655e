// Test support for clients of the storage component: a temporary registry holding the data
// store and the storage component, registered by the registration tool.
#pragma once

#include "components/storage/storage.h"
#include "tests/support/component_test.h"

namespace velmora::testing {

class StorageTest : public ComponentTest {
protected:
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY}); }
};

}  // namespace velmora::testing
