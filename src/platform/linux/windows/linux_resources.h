#pragma once
// The program's resources on Linux, built in from the same resource script
// as the Windows program: strings, menus, bitmaps and custom data. Bitmaps
// are read only when uncompressed 24-bit, the only kind the program has.

#include "platform/resources.h"

namespace gtkplatform {

class CLinuxResources : public platform::IResources {
public:
    std::wstring LoadText(int id, int capacity) override;
    bool LoadMenuItems(int id, std::vector<platform::MenuItem>& out) override;
    bool LoadBitmapPixels(int id, platform::BitmapPixels& out) override;
    bool LoadResourceData(int id, const std::wstring& type,
                          std::vector<std::uint8_t>& out) override;
};

}  // namespace gtkplatform
