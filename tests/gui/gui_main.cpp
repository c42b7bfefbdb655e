// The tests of the forms run inside the program's own application object on the offscreen
// platform.
#include <gtest/gtest.h>

#include "app/application_events.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velmora::app::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
