#pragma once
// Implements platform::ICodeSignature on Linux, where programs carry no
// signature of their own: the package ends with a signature block, an Ed25519
// signature over every byte before the block made with the publisher's private
// key, followed by a fixed marker. The publisher is the public key set at
// build time.
//
// Cannot: check Authenticode or any certificate: there are none, so no chain,
// time stamp or revocation to check, and a package without the block (one
// signed for Windows only, say) is refused.

#include <string>

#include "platform/code_signature.h"

namespace gtkplatform {

// The marker that ends a signed package.
inline constexpr char kSignatureMarker[] = "TVPKGSIG";
inline constexpr std::size_t kSignatureMarkerLength = 8;
inline constexpr std::size_t kSignatureLength = 64;
inline constexpr std::size_t kSignatureBlockLength = kSignatureLength + kSignatureMarkerLength;

class CPackageSignature : public platform::ICodeSignature {
public:
    // The publisher's public key as 64 hexadecimal digits; an empty or
    // malformed key accepts no package.
    explicit CPackageSignature(std::string publicKeyHex);
    // Verifies the block and, when it holds, cuts it off the file.
    bool VerifyPackage(const std::wstring& path) override;

private:
    std::string m_publicKeyHex;
};

// Appends the signature block to the bytes with the private key (PEM); false
// when the key cannot be used.
bool SignPackageBytes(const std::string& privateKeyPem, std::string& bytes);
// The public half of a private key (PEM) as 64 hexadecimal digits; empty on
// failure.
std::string PublicKeyHexOf(const std::string& privateKeyPem);

}  // namespace gtkplatform
