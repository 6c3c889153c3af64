#pragma once
// Implements platform::ICodeSignature on Windows with Authenticode: the
// package must pass WinVerifyTrust's generic policy and be signed with the
// running launcher's own certificate. The package is left as it is, already
// ready to start.
//
// Cannot: check revocation (it is not asked for), nor accept a package
// carrying the Linux backend's appended signature block instead.

#include "platform/code_signature.h"

namespace win32platform {

class CAuthenticodeSignature : public platform::ICodeSignature {
public:
    bool VerifyPackage(const std::wstring& path) override;
};

}  // namespace win32platform
