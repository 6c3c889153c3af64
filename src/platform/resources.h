#pragma once
// The program's own resources, found by their fixed ids: strings, menus,
// bitmaps and raw data of a custom type.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One entry of a menu resource; a popup holds its entries in order.
struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int commandId = 0;  // commands only
    std::wstring text;
    bool checked = false;         // CheckMenuItem with MF_CHECKED
    std::vector<MenuItem> items;  // popups only
};

// A bitmap resource as 24-bit pixels: rows from the top, each width * 3
// bytes in blue, green, red order, no padding.
struct BitmapPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;
};

class IResources {
public:
    virtual ~IResources() = default;
    // The string resource, cut to capacity - 1 characters (the capacity
    // counts the terminator); empty when there is none.
    virtual std::wstring LoadText(int id, int capacity) = 0;
    // The entries of the menu resource, top level first; false when missing.
    virtual bool LoadMenuItems(int id, std::vector<MenuItem>& out) = 0;
    // The bitmap resource as 24-bit pixels; false when missing or unreadable.
    virtual bool LoadBitmapPixels(int id, BitmapPixels& out) = 0;
    // The bytes of a resource of a custom type (such as "PNG"); false when
    // missing.
    virtual bool LoadResourceData(int id, const std::wstring& type,
                                  std::vector<std::uint8_t>& out) = 0;
};

}  // namespace platform
