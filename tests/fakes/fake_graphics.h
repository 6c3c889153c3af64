#pragma once
// Drawing in memory: device contexts that record every call as one line of
// text into a shared log, bitmaps with a size, fonts with their spec, and a
// fixed text metric (each character 10 pixels wide, 20 high) so measuring
// and shortening can be checked exactly.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_context.h"

// Declared ahead because the context refers to the graphics object, while the graphics object's
// own code creates contexts.
class FakeGraphics;

// FakeGraphics casts the contexts it receives to this class without a check, so contexts of
// another kind must not be mixed in.
class FakeDeviceContext : public platform::IDeviceContext {
public:
    FakeDeviceContext(FakeGraphics& graphics, std::string name);
    ~FakeDeviceContext() override;

    int Save() override;
    bool Restore(int saved) override;
    int SetBackgroundMode(int mode) override;
    ColorRef SetTextColor(ColorRef color) override;
    FontHandle SelectFont(FontHandle font) override;
    BitmapHandle SelectBitmap(BitmapHandle bitmap) override;
    int DrawText(const std::wstring& text, WindowRect& rect, std::uint32_t format) override;
    bool BitBlt(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                int sourceY, std::uint32_t rasterOperation) override;
    bool StretchBlt(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight,
                    std::uint32_t rasterOperation) override;
    bool TransparentBlt(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                        int sourceY, int sourceWidth, int sourceHeight,
                        ColorRef transparent) override;
    bool AlphaBlend(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight,
                    const platform::BlendFunction& blend) override;

    const std::string& Name() const { return m_name; }
    // UpdateLayeredWindow uses this to find the bitmap whose pixels it keeps.
    BitmapHandle Selected() const { return m_bitmap; }

private:
    // The part of a context that Save copies and Restore brings back. A field added here is saved
    // and restored without further code.
    struct State {
        int mode = 2;
        ColorRef color = 0;
        FontHandle font = nullptr;
    };
    std::string Describe(IDeviceContext& source) const;

    // Not owned. The destructor still writes through it, to lower the count and log the release.
    FakeGraphics& m_graphics;
    std::string m_name;
    State m_state;
    // The entry at index i belongs to save id i + 1.
    std::vector<State> m_saved;
    // Null until a bitmap is selected; blits from this context are then logged by its name. It is
    // kept apart from State, so a Restore does not deselect it.
    BitmapHandle m_bitmap = nullptr;
};

class FakeGraphics : public platform::IGraphics {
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

    // The name a bitmap is logged by: "bitmap<id>" for resources.
    std::string BitmapName(BitmapHandle bitmap) const;
    // The font's spec; null for an unknown handle.
    const platform::FontSpec* FontOf(FontHandle font) const;

    // Sizes of the bitmap resources that exist, by id.
    std::map<int, std::pair<int, int>> bitmapSizes;
    std::vector<std::string> log;
    // What is made and not yet given back: device contexts, fonts and
    // bitmaps.
    int liveContexts = 0;
    int liveFonts = 0;
    int LiveBitmaps() const { return static_cast<int>(m_bitmaps.size()); }
    // What the last CreateFont asked for.
    platform::FontSpec lastFont;
    // The pixels the last UpdateLayeredWindow took (the alpha bitmap's).
    platform::PixelImage lastLayeredPicture;
    static constexpr int kCharWidth = 10;
    static constexpr int kLineHeight = 20;

private:
    // The pixels stay empty for resources and canvases until an AlphaBlend fills them; width and
    // height are set at creation and do not follow the pixels.
    struct Bitmap {
        std::string name;
        int width = 0;
        int height = 0;
        platform::PixelImage pixels;
    };
    // The key is the address of the object the entry owns, so erasing an entry also ends its
    // handle. Lookups compare the key without following it, so an old handle is simply not found.
    std::map<BitmapHandle, std::unique_ptr<Bitmap>> m_bitmaps;
    std::map<FontHandle, std::unique_ptr<platform::FontSpec>> m_fonts;
    int m_nextContext = 0;
    BitmapHandle Add(std::unique_ptr<Bitmap> bitmap);
    // AlphaBlend in the context works on m_bitmaps directly, which is private.
    friend class FakeDeviceContext;
};
