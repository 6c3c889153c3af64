// Signs an upgrade package for the Linux launcher: appends the signature
// block made with the publisher's Ed25519 private key (PEM).
//
//   sign-package KEY.pem PACKAGE [OUTPUT]   sign (in place without OUTPUT)
//   sign-package --public-key KEY.pem       print the public key for the
//                                           build setting TARVOLEN_PACKAGE_PUBLIC_KEY
//
// A key is made with: openssl genpkey -algorithm ed25519 -out KEY.pem

#include <fstream>
#include <iostream>
#include <string>

#include "platform/linux/files/file_bytes.h"
#include "platform/linux/system/package_signature.h"

namespace {}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--public-key") {
        std::string pem;
        const std::string hex =
            gtkplatform::ReadFileBytes(argv[2], pem) ? gtkplatform::PublicKeyHexOf(pem) : "";
        if (hex.empty()) {
            std::cerr << "sign-package: cannot read an Ed25519 private key from " << argv[2]
                      << "\n";
            return 1;
        }
        std::cout << hex << "\n";
        return 0;
    }
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: sign-package KEY.pem PACKAGE [OUTPUT]\n"
                     "       sign-package --public-key KEY.pem\n";
        return 2;
    }
    std::string pem;
    std::string package;
    if (!gtkplatform::ReadFileBytes(argv[1], pem)) {
        std::cerr << "sign-package: cannot read " << argv[1] << "\n";
        return 1;
    }
    if (!gtkplatform::ReadFileBytes(argv[2], package)) {
        std::cerr << "sign-package: cannot read " << argv[2] << "\n";
        return 1;
    }
    if (!gtkplatform::SignPackageBytes(pem, package)) {
        std::cerr << "sign-package: " << argv[1] << " is not an Ed25519 private key\n";
        return 1;
    }
    const std::string output = argc == 4 ? argv[3] : argv[2];
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << package;
    if (!out) {
        std::cerr << "sign-package: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
