// Where addresses that the browser views do not load go.

#include "base/outside_addresses.h"

#include "base/diagnostics.h"

namespace {

bool IsSchemeLetter(wchar_t ch) {
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

bool IsSchemeCharacter(wchar_t ch) {
    return IsSchemeLetter(ch) || (ch >= L'0' && ch <= L'9') || ch == L'+' || ch == L'-' ||
           ch == L'.';
}

// The address's scheme in lower case; empty when the text has none (a
// letter, then letters, digits, "+", "-" or ".", then a colon).
std::wstring SchemeOf(const std::wstring& url) {
    const std::size_t colon = url.find(L':');
    if (colon == std::wstring::npos || colon == 0 || !IsSchemeLetter(url[0])) {
        return std::wstring();
    }
    std::wstring scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const wchar_t ch = url[i];
        if (!IsSchemeCharacter(ch)) {
            return std::wstring();
        }
        scheme.push_back(ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch);
    }
    return scheme;
}

}  // namespace

EOutsideRoute OutsideRouteOf(const std::wstring& url) {
    const std::wstring scheme = SchemeOf(url);
    if (scheme == L"http" || scheme == L"https") {
        return EOutsideRoute::Browser;
    }
    if (scheme == L"mailto") {
        return EOutsideRoute::MailHandler;
    }
    return EOutsideRoute::Ignored;
}

bool IsPageAddress(const std::wstring& url) {
    const std::wstring scheme = SchemeOf(url);
    for (const wchar_t* page :
         {L"http", L"https", L"about", L"data", L"blob", L"file", L"javascript"}) {
        if (scheme == page) {
            return true;
        }
    }
    return false;
}

bool OpenOutsideAddress(platform::IShell& shell, const std::wstring& url, bool byClick,
                        const std::wstring& what) {
    if (!byClick) {
        Diagnose(L"page asking for a " + what + L" to " + url, L"refused without a click");
        return false;
    }
    switch (OutsideRouteOf(url)) {
        case EOutsideRoute::Browser:
            shell.OpenUrlInBrowser(url);
            return true;
        case EOutsideRoute::MailHandler:
            shell.OpenMailAddress(url);
            return true;
        case EOutsideRoute::Ignored:
            break;
    }
    Diagnose(L"page asking for a " + what + L" to " + url, L"ignored: no handler for its scheme");
    return false;
}
