#pragma once

#include "platform/resources.h"

namespace win32platform {

// The resources compiled into the program's own module.
class CWin32Resources : public platform::IResources {
public:
    std::wstring LoadText(int id, int capacity) override;
    bool LoadMenuItems(int id, std::vector<platform::MenuItem>& out) override;
    bool LoadBitmapPixels(int id, platform::BitmapPixels& out) override;
    bool LoadResourceData(int id, const std::wstring& type,
                          std::vector<std::uint8_t>& out) override;
};

}  // namespace win32platform
