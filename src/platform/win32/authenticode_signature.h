#pragma once

#include "platform/code_signature.h"

namespace win32platform {

// Authenticode: WinVerifyTrust with the generic verification policy, then the
// package's signer certificate compared with the running launcher's own.
class CAuthenticodeSignature : public platform::ICodeSignature {
public:
    bool VerifyPackage(const std::wstring& path) override;
};

}  // namespace win32platform
