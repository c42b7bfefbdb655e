/*
 * Keeps one error-information object per thread and converts it to and from ComError.
 * set_error_info replaces the thread's slot with a new ErrorInfo holding copies of the texts;
 * take_error and GetErrorInfo move the object out and leave the slot empty, so a recorded error is
 * handed out once. SetErrorInfo stores the caller's object with an added reference, and a null
 * argument clears the slot.
 */
#include <atomic>
#include <cstdio>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/error.h"

namespace velmora::com {
namespace {

// Its texts are fixed at construction; each text getter allocates a new BSTR that the caller must
// free.
class ErrorInfo final : public IErrorInfo {
public:
    ErrorInfo(std::u16string description, std::u16string source, const GUID& iid, DWORD help_context)
        : description_(std::move(description)), source_(std::move(source)), iid_(iid),
          help_context_(help_context) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IErrorInfo) {
            *object = static_cast<IErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) override {
        if (!guid) return E_POINTER;
        *guid = iid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) override { return give(source_, source); }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* d) override { return give(description_, d); }
    // No help file is kept, so an empty string is returned, not null.
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* help_file) override { return give(u"", help_file); }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* help_context) override {
        if (!help_context) return E_POINTER;
        *help_context = help_context_;
        return S_OK;
    }

private:
    static HRESULT give(std::u16string_view text, BSTR* out) {
        if (!out) return E_POINTER;
        *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    std::atomic<ULONG> refs_{0};
    std::u16string description_, source_;
    GUID iid_;
    DWORD help_context_;
};

// Function-local, so each thread gets its own slot on first use, and the held object is released
// when that thread ends.
ComPtr<IErrorInfo>& thread_error() {
    thread_local ComPtr<IErrorInfo> info;
    return info;
}

}  // namespace

void set_error_info(std::u16string_view description, std::u16string_view source, const GUID& iid,
                    DWORD help_context) {
    thread_error() = ComPtr<IErrorInfo>(new ErrorInfo(std::u16string(description),
                                                      std::u16string(source), iid, help_context));
}

void set_error_info(const std::string& description_utf8, std::string_view source_utf8,
                    const GUID& iid) {
    set_error_info(from_utf8(description_utf8), from_utf8(source_utf8), iid);
}

void clear_error_info() { thread_error().reset(); }

ComError take_error(HRESULT hr) {
    ComPtr<IErrorInfo> info = std::move(thread_error());
    thread_error().reset();
    // With nothing recorded, the message is a fixed text followed by the status, such as
    // 0x80004005.
    if (!info) return ComError(hr, "操作失败，状态码 " + status_text(hr));
    Bstr description, source;
    info->GetDescription(description.out());
    info->GetSource(source.out());
    std::string text = to_utf8(description.view());
    // An error recorded with an empty description gets the same fallback text.
    if (text.empty()) text = "操作失败，状态码 " + status_text(hr);
    return ComError(hr, text, to_utf8(source.view()));
}

std::string status_text(HRESULT hr) {
    char buf[16];
    // Zero-padded to eight upper-case digits: status 5 prints as 0x00000005.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    return buf;
}

}  // namespace velmora::com

using namespace velmora::com;

extern "C" HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
    // The ComPtr constructor adds a reference, so the caller keeps its own; a null info empties
    // the slot.
    thread_error() = ComPtr<IErrorInfo>(info);
    return S_OK;
}

extern "C" HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
    if (!info) return E_POINTER;
    *info = thread_error().detach();
    return *info ? S_OK : S_FALSE;
}
