#pragma once
// Implements platform::IResources on Windows, compiled into its own module:
// strings, menus, bitmaps (at 24 bits whatever the display depth) and custom
// data; complete.

#include "platform/resources.h"

namespace win32platform {

class CWin32Resources : public platform::IResources {
public:
    std::wstring LoadText(int id, int capacity) override;
    bool LoadMenuItems(int id, std::vector<platform::MenuItem>& out) override;
    bool LoadBitmapPixels(int id, platform::BitmapPixels& out) override;
    bool LoadResourceData(int id, const std::wstring& type,
                          std::vector<std::uint8_t>& out) override;
};

}  // namespace win32platform
