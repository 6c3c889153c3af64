// Reads (and optionally writes) one key of an INI file through the Linux
// settings store, for timing large or odd files from a script.
//
// Usage: ini_read FILE SECTION KEY [VALUE]
// Prints the value read; with VALUE, writes it afterwards and prints whether
// the write went through.

#include <iostream>

#include "platform/linux/files/ini_profile_store.h"
#include "platform/linux/files/utf8.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: ini_read FILE SECTION KEY [VALUE]\n";
        return 2;
    }
    using gtkplatform::DecodeUtf8Lenient;
    gtkplatform::CIniProfileStore store(936);
    const std::wstring file = DecodeUtf8Lenient(argv[1]);
    const std::wstring section = DecodeUtf8Lenient(argv[2]);
    const std::wstring key = DecodeUtf8Lenient(argv[3]);
    std::cout << "read: [" << gtkplatform::EncodeUtf8(store.ReadString(section, key, L"", file))
              << "]\n";
    if (argc > 4) {
        const bool written = store.WriteString(section, key, DecodeUtf8Lenient(argv[4]), file);
        std::cout << "write: " << (written ? "done" : "refused") << "\n";
    }
    return 0;
}
