// Error information belongs to the thread that recorded it and is handed out once.
#include <thread>

#include <gtest/gtest.h>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/error.h"

namespace velmora::com {
namespace {

// Runs in one thread: the record made here must not be visible from another thread, and reading it
// consumes it.
TEST(ErrorInfo, IsPerThreadAndTakenOnce) {
    // Stores a description and a source in the calling thread's error slot.
    set_error_info(u"first failure", u"Tabulon.Fields", GUID_NULL);
    bool other_thread_saw_none = false;
    // A fresh thread has its own empty slot, so GetErrorInfo there reports S_FALSE and leaves the
    // pointer null. The join comes before the flag, captured by reference, is read.
    std::thread([&] {
        ComPtr<IErrorInfo> info;
        other_thread_saw_none = GetErrorInfo(0, info.out()) == S_FALSE && !info;
    }).join();
    EXPECT_TRUE(other_thread_saw_none);

    // take_error pairs the given status with the recorded description and source and consumes the
    // record, so the slot is empty afterwards.
    ComError e = take_error(E_UNEXPECTED);
    EXPECT_EQ(e.status(), E_UNEXPECTED);
    EXPECT_STREQ(e.what(), "first failure");
    EXPECT_EQ(e.source(), "Tabulon.Fields");

    ComPtr<IErrorInfo> none;
    EXPECT_EQ(GetErrorInfo(0, none.out()), S_FALSE);
    // Without error information the status itself is described.
    EXPECT_STREQ(take_error(E_FAIL).what(), "操作失败，状态码 0x80004005");
}

TEST(ErrorInfo, CheckThrowsTheRecordedDescription) {
    // This overload takes narrow std::string text instead of UTF-16 literals.
    set_error_info(std::string("Could not convert variant of type (String) into type (Double)"), "Velmora.COM");
    try {
        // A failing status makes check throw a ComError with that status and the recorded
        // description.
        check(DISP_E_TYPEMISMATCH);
        FAIL() << "check did not throw";
    } catch (const ComError& e) {
        EXPECT_EQ(e.status(), DISP_E_TYPEMISMATCH);
        EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Double)");
    }
    // S_FALSE is a COM success code, so check returns without throwing.
    EXPECT_NO_THROW(check(S_FALSE));
}

}  // namespace
}  // namespace velmora::com
