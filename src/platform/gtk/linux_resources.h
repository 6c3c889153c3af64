#pragma once

#include "platform/resources.h"

namespace gtkplatform {

// The resources embedded in the Linux program from the resource script.
class CLinuxResources : public platform::IResources {
public:
    std::wstring LoadText(int id, int capacity) override;
    bool LoadMenuItems(int id, std::vector<platform::MenuItem>& out) override;
    bool LoadBitmapPixels(int id, platform::BitmapPixels& out) override;
    bool LoadResourceData(int id, const std::wstring& type,
                          std::vector<std::uint8_t>& out) override;
};

}  // namespace gtkplatform
