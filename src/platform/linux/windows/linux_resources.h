#pragma once
// Implements platform::IResources on Linux, built in from the same resource
// script as the Windows program: strings, menus, bitmaps and custom data.
//
// Cannot: read bitmaps other than uncompressed 24-bit ones, the only kind the
// program has.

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
