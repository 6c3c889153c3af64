#pragma once
// A helper of CLinuxResources and the icon loader: the program's resources
// built into the Linux program from the same resource script as the Windows
// one (generated at build time).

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

// One line of a menu resource, in the script's order: 'P' a popup whose
// entries follow one depth deeper, 'I' a command, 'S' a separator.
struct EmbeddedMenuEntry {
    int menuId;
    int depth;
    char kind;
    int command;
    const wchar_t* text;
};

const EmbeddedResource* FindEmbeddedResource(int id, const char* type);
const EmbeddedString* FindEmbeddedString(int id);
// The entries of menu id, consecutive from *first; 0 when there is none.
std::size_t FindEmbeddedMenu(int id, const EmbeddedMenuEntry** first);

}  // namespace gtkplatform
