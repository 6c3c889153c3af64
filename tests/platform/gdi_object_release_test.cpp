// The toolkit's controls on the Windows backend give back every GDI object
// they made: once a button, an image or a label is destroyed, the bitmaps it
// loaded and the font it drew with are no GDI objects any more. (Wine's
// GetGuiResources answers 0 for every process, so the handles themselves
// are asked.)

#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/win32/windows/gdi_device_context.h"
#include "resource_ids.h"
#include "ui/toolkit/zr_button.h"
#include "ui/toolkit/zr_image.h"

namespace {

using win32platform::ToHbitmap;
using win32platform::ToHfont;

// A button whose font can be read.
class CFontShowingButton : public CZRButton {
public:
    using CZRButton::CZRButton;
    FontHandle Font() const { return m_font.Get(); }
};

TEST(GdiObjectRelease, ControlsDeleteTheirBitmapsAndFontsWithThemselves) {
    platform::Platform& platform = platform::GetPlatform();
    const InstanceHandle instance = GetModuleHandleW(nullptr);
    std::vector<HGDIOBJ> bitmaps;
    HGDIOBJ font = nullptr;
    {
        CFontShowingButton button(platform);
        button.LoadBitmaps(instance, IDB_GAME_CLOSE, IDB_GAME_CLOSE_HOVER, IDB_GAME_CLOSE_HOVER);
        button.m_altNormal =
            platform::LoadOwnedBitmap(platform.graphics, instance, IDB_GAME_MAXIMIZE);
        CZRImage image(platform);
        image.m_bitmap = platform::LoadOwnedBitmap(platform.graphics, instance, IDB_GAME_TITLE_BAR);
        bitmaps.push_back(ToHbitmap(image.GetBitmap()));
        for (std::int32_t state : {STATE_NORMAL, STATE_HOVER, STATE_PRESSED}) {
            button.SetState(state);
            bitmaps.push_back(ToHbitmap(button.GetCurrentBitmap()));
        }
        button.m_useAlternate = true;
        button.SetState(STATE_NORMAL);
        bitmaps.push_back(ToHbitmap(button.GetCurrentBitmap()));

        // Drawing the caption makes the font.
        button.SetText(L"Tarvolen", false);
        button.SetBounds(WindowRect{0, 0, 27, 27});
        auto context = platform.graphics.CreateMemoryContext(nullptr);
        ASSERT_TRUE(context);
        button.Draw(*context);
        font = ToHfont(button.Font());

        for (HGDIOBJ bitmap : bitmaps) {
            ASSERT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
        }
        ASSERT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    }
    for (HGDIOBJ bitmap : bitmaps) {
        EXPECT_EQ(GetObjectType(bitmap), 0u) << bitmap;
    }
    EXPECT_EQ(GetObjectType(font), 0u);
}

}  // namespace
