/*
 * Hands out device contexts, bitmaps and fonts, and sets the look of layered windows. Contexts
 * come back as objects that end themselves when destroyed, whereas bitmaps and fonts are bare
 * handles the caller must give to DeleteBitmap or DeleteFont. A picture can pass from
 * CreateAlphaBitmap through SelectBitmap into a memory context and from there to
 * UpdateLayeredWindow.
 */
#pragma once
// Implements platform::IGraphics on Windows: paint, window and memory
// contexts, bitmaps and fonts of gdi32, and the pictures of layered windows;
// complete.

#include "platform/win32/windows/windows_gdi.h"

#include "platform/device_context.h"

namespace win32platform {

// Has no fields: what one call leaves for the next lives in the returned handles and contexts or
// in the window.
class CGdiGraphics : public platform::IGraphics {
public:
    std::unique_ptr<platform::IDeviceContext> BeginPaint(WindowHandle window) override;
    std::unique_ptr<platform::IDeviceContext> GetWindowContext(WindowHandle window) override;
    std::unique_ptr<platform::IDeviceContext> CreateMemoryContext(
        platform::IDeviceContext* reference) override;
    BitmapHandle CreateCompatibleBitmap(platform::IDeviceContext& reference, int width,
                                        int height) override;
    BitmapHandle LoadBitmapResource(InstanceHandle instance, int id) override;
    BitmapHandle CreateAlphaBitmap(platform::PixelImage& premultiplied) override;
    bool GetBitmapSize(BitmapHandle bitmap, int& width, int& height) override;
    void DeleteBitmap(BitmapHandle bitmap) override;
    FontHandle CreateFont(const platform::FontSpec& spec) override;
    void DeleteFont(FontHandle font) override;
    bool UpdateLayeredWindow(WindowHandle window, const WindowPoint* screenPosition,
                             const WindowSize& size, platform::IDeviceContext& source,
                             const WindowPoint& sourcePosition,
                             const platform::BlendFunction& blend) override;
    bool SetLayeredAttributes(WindowHandle window, ColorRef key, std::uint8_t alpha,
                              std::uint32_t flags) override;
};

}  // namespace win32platform
