#pragma once
// Conversion between wide text and the system's ANSI code page.

#include <string>

#include "platform/text_codec.h"

// False, leaving out untouched, for a null text.
bool WideToAnsi(platform::ITextCodec& codec, const wchar_t* text, std::string& out);
bool AnsiToWide(platform::ITextCodec& codec, const char* text, std::wstring& out);
