#pragma once
// Code signatures of downloaded packages.

#include <string>

namespace platform {

class ICodeSignature {
public:
    virtual ~ICodeSignature() = default;
    // True when the file carries a valid signature of the publisher that
    // signed the running launcher; a launcher without a publisher accepts no
    // package. A verified package is left ready to start (Linux: its
    // appended signature block is removed). On false the file is untouched
    // and the caller deletes it.
    virtual bool VerifyPackage(const std::wstring& path) = 0;
};

}  // namespace platform
