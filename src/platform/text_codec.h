#pragma once
// Conversion between wide text and the system's ANSI code page (Linux: the
// legacy code page of the build).

#include <string>

namespace platform {

class ITextCodec {
public:
    virtual ~ITextCodec() = default;
    // Characters without an equivalent become the code page's default
    // character; no best-fit mapping.
    virtual std::string WideToAnsi(const std::wstring& text) = 0;
    virtual std::wstring AnsiToWide(const std::string& text) = 0;
};

}  // namespace platform
