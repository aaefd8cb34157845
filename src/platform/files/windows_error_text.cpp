/*
 * Builds the text of a failure from what was tried and the system's own message for the error
 * code, converted to UTF-8.
 */
#include "windows_error_text.h"

#include <windows.h>

namespace platform {
namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    // The first call measures, the second fills. The length is given, so no terminator is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

}  // namespace

std::string Because(const std::string& what, unsigned long error) {
    wchar_t* message = nullptr;
    // The system allocates the buffer, hence LocalFree below. Inserts are ignored because no
    // arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text = length > 0 ? std::wstring(message, length) : std::wstring();
    if (message != nullptr) LocalFree(message);
    // "Access is denied.\r\n" becomes "Access is denied".
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) text = L"error " + std::to_wstring(error);
    return what + ": " + Utf8(text);
}

}  // namespace platform
