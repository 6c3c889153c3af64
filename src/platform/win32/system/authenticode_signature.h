#pragma once
// Package signatures on Windows with Authenticode: the package must pass
// WinVerifyTrust's generic policy and be signed with the running launcher's
// own certificate. Revocation is not checked, and the package is left as it
// is, already ready to start.

#include "platform/code_signature.h"

namespace win32platform {

class CAuthenticodeSignature : public platform::ICodeSignature {
public:
    bool VerifyPackage(const std::wstring& path) override;
};

}  // namespace win32platform
