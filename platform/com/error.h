// Errors: per-thread error information, and the exception that carries a failing status
// inside C++ code (never across a component interface).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/com/interfaces.h"

extern "C" {
VELMORA_COM_API HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Hands out and clears the thread's error information; S_FALSE and null when there is none.
VELMORA_COM_API HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);
}

namespace velmora::com {

// A failing status with its description (UTF-8) and the source that reported it.
class ComError : public std::runtime_error {
public:
    ComError(HRESULT hr, const std::string& description, std::string source = {})
        : std::runtime_error(description), hr_(hr), source_(std::move(source)) {}
    HRESULT status() const noexcept { return hr_; }
    const std::string& source() const noexcept { return source_; }

private:
    HRESULT hr_;
    std::string source_;
};

// Records error information for the calling thread.
VELMORA_COM_API void set_error_info(std::u16string_view description, std::u16string_view source,
                                    const GUID& iid = GUID_NULL, DWORD help_context = 0);
VELMORA_COM_API void set_error_info(const std::string& description_utf8, std::string_view source_utf8,
                                    const GUID& iid = GUID_NULL);
VELMORA_COM_API void clear_error_info();

// Takes the thread's error information, if any, as a ComError for status hr.
VELMORA_COM_API ComError take_error(HRESULT hr);

// Turns a failing status into a ComError carrying the thread's error information.
inline void check(HRESULT hr) {
    if (FAILED(hr)) throw take_error(hr);
}

// "0x8000FFFF"
VELMORA_COM_API std::string status_text(HRESULT hr);

}  // namespace velmora::com
