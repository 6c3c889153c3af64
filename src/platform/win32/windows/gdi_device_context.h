#pragma once
// Implements platform::IDeviceContext on Windows: each operation is the gdi32
// or msimg32 call of the same name on the context's HDC.
//
// Cannot: copy or blend from a context of another backend: such a source makes
// the call fail.

#include "platform/win32/windows/windows_gdi.h"

#include <utility>

#include "platform/device_context.h"

namespace win32platform {

class CGdiDeviceContext : public platform::IDeviceContext {
public:
    CGdiDeviceContext(const CGdiDeviceContext&) = delete;
    CGdiDeviceContext& operator=(const CGdiDeviceContext&) = delete;

    HDC Handle() const { return m_context; }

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

protected:
    explicit CGdiDeviceContext(HDC context) : m_context(context) {}

private:
    HDC m_context;
};

// A device context together with the owner that ends it (CMemoryDc,
// CWindowDc or CPaintDc).
template <typename Owner>
class COwnedGdiContext final : public CGdiDeviceContext {
public:
    explicit COwnedGdiContext(Owner&& owner)
        : CGdiDeviceContext(owner.Get()), m_owner(std::move(owner)) {}

private:
    Owner m_owner;
};

// The HDC of a context of this backend; null for any other.
HDC NativeContext(platform::IDeviceContext& context);

inline HBITMAP ToHbitmap(BitmapHandle bitmap) {
    return reinterpret_cast<HBITMAP>(bitmap);
}
inline BitmapHandle ToBitmapHandle(HBITMAP bitmap) {
    return reinterpret_cast<BitmapHandle>(bitmap);
}
inline HFONT ToHfont(FontHandle font) {
    return reinterpret_cast<HFONT>(font);
}
inline FontHandle ToFontHandle(HFONT font) {
    return reinterpret_cast<FontHandle>(font);
}

}  // namespace win32platform
