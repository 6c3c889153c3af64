#include "platform/win32/files/system_error_text.h"

#include <cwchar>
#include <memory>

namespace win32platform {

namespace {

struct LocalFreer {
    void operator()(wchar_t* buffer) const { LocalFree(buffer); }
};

// The message of code from the module's table (null: the system's), without
// its line end; empty when there is none.
std::wstring MessageText(DWORD code, HMODULE module) {
    wchar_t* raw = nullptr;
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
        (module != nullptr ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM);
    const DWORD length =
        FormatMessageW(flags, module, code, 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalFreer> buffer(raw);
    if (length == 0 || raw == nullptr) {
        return std::wstring();
    }
    std::wstring text(raw, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::wstring SystemErrorText(DWORD error) {
    // CryptoAPI and COM leave an HRESULT as the last error.
    if ((error & 0x80000000u) != 0) {
        return StatusText(static_cast<LONG>(error));
    }
    const bool internet = error >= 12000 && error <= 12999;
    // The process has WinINet loaded whenever it made such an error.
    const HMODULE module = internet ? GetModuleHandleW(L"wininet.dll") : nullptr;
    std::wstring text = internet && module == nullptr ? std::wstring() : MessageText(error, module);
    const std::wstring code = L"error " + std::to_wstring(error);
    return text.empty() ? code : text + L" (" + code + L")";
}

std::wstring LastErrorText() {
    return SystemErrorText(GetLastError());
}

std::wstring StatusText(LONG status) {
    wchar_t hex[16] = {};
    std::swprintf(hex, std::size(hex), L"0x%08lX", static_cast<unsigned long>(status));
    const std::wstring text = MessageText(static_cast<DWORD>(status), nullptr);
    return text.empty() ? std::wstring(L"status ") + hex : text + L" (" + hex + L")";
}

}  // namespace win32platform
