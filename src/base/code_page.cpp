/*
 * Checks the pointer before calling the codec, so a null keeps out as it was, while an empty text
 * overwrites it.
 */
#include "base/code_page.h"

bool WideToAnsi(platform::ITextCodec& codec, const wchar_t* text, std::string& out) {
    if (text == nullptr) {
        return false;
    }
    out = codec.WideToAnsi(text);
    return true;
}

bool AnsiToWide(platform::ITextCodec& codec, const char* text, std::wstring& out) {
    if (text == nullptr) {
        return false;
    }
    out = codec.AnsiToWide(text);
    return true;
}
