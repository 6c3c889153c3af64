#pragma once
// The program's resources built into the Linux program from the same
// resource script as the Windows one (generated at build time).

#include <cstddef>

namespace gtkplatform {

struct EmbeddedResource {
    int id;
    const char* type;  // "ICON", "PNG", "BITMAP"
    const unsigned char* data;
    std::size_t size;
};

struct EmbeddedString {
    int id;
    const wchar_t* text;
};

const EmbeddedResource* FindEmbeddedResource(int id, const char* type);
const EmbeddedString* FindEmbeddedString(int id);

}  // namespace gtkplatform
