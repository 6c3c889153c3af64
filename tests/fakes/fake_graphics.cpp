/*
 * Turns drawing into lines of text in one log that the contexts of a FakeGraphics share, so the
 * order of calls across contexts can be compared. Bitmaps and fonts live in maps owned by
 * FakeGraphics, keyed by handles made from the objects' own addresses. Pixels enter through
 * CreateAlphaBitmap, can be carried on by AlphaBlend, and end in lastLayeredPicture. A context
 * refers back to its FakeGraphics even in its destructor, so it has to be destroyed before it.
 */
#include "fakes/fake_graphics.h"

#include <cstdio>
#include <string>

namespace {

// The log is narrow text: each character outside ASCII becomes one question mark.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text) {
        out.push_back(ch < 128 ? static_cast<char>(ch) : '?');
    }
    return out;
}

// For example 5, 6, 30, 40 gives "5,6,30x40".
std::string Box(int x, int y, int width, int height) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "x" +
           std::to_string(height);
}

}  // namespace

FakeDeviceContext::FakeDeviceContext(FakeGraphics& graphics, std::string name)
    : m_graphics(graphics), m_name(std::move(name)) {
    ++m_graphics.liveContexts;
}

FakeDeviceContext::~FakeDeviceContext() {
    --m_graphics.liveContexts;
    // Logged at destruction, so the line shows when the owner let go of the context, as "paint
    // release" after "paint begin".
    m_graphics.log.push_back(m_name + " release");
}

// Returns the depth after saving, so the first level is 1 and 0 is never a valid one. The selected
// bitmap is not part of the state, so saving and restoring leave it alone.
int FakeDeviceContext::Save() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool FakeDeviceContext::Restore(int saved) {
    if (saved <= 0 || saved > static_cast<int>(m_saved.size())) {
        return false;
    }
    // Copied out before the resize destroys it. Levels above the restored one go too: with three
    // saved, Restore(2) takes the second state and leaves only the first.
    m_state = m_saved[static_cast<std::size_t>(saved - 1)];
    m_saved.resize(static_cast<std::size_t>(saved - 1));
    return true;
}

int FakeDeviceContext::SetBackgroundMode(int mode) {
    const int previous = m_state.mode;
    m_state.mode = mode;
    return previous;
}

ColorRef FakeDeviceContext::SetTextColor(ColorRef color) {
    const ColorRef previous = m_state.color;
    m_state.color = color;
    return previous;
}

FontHandle FakeDeviceContext::SelectFont(FontHandle font) {
    FontHandle previous = m_state.font;
    m_state.font = font;
    return previous;
}

// Stores the handle without looking it up or taking ownership, and returns the old one so that the
// caller can select it again.
BitmapHandle FakeDeviceContext::SelectBitmap(BitmapHandle bitmap) {
    BitmapHandle previous = m_bitmap;
    m_bitmap = bitmap;
    return previous;
}

int FakeDeviceContext::DrawText(const std::wstring& text, WindowRect& rect, std::uint32_t format) {
    // The text counts as a single line, with no wrapping: "abc" is 30 wide and 20 high.
    const int width = static_cast<int>(text.size()) * FakeGraphics::kCharWidth;
    const int height = FakeGraphics::kLineHeight;
    // Measuring moves only the right and bottom edges and logs nothing. With left 5 and top 7,
    // "abc" gives right 35 and bottom 27.
    if ((format & DT_CALCRECT) != 0) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return height;
    }
    // Null when no known font is selected, which the line shows as "none".
    const platform::FontSpec* font = m_graphics.FontOf(m_state.font);
    char color[16];
    std::snprintf(color, sizeof color, "%06X", m_state.color);
    m_graphics.log.push_back(
        m_name + " text \"" + Narrow(text) + "\" in " +
        Box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top) + " format " +
        std::to_string(format) + " color " + color + " mode " + std::to_string(m_state.mode) +
        " font " + (font == nullptr ? std::string("none") : std::to_string(font->height)));
    return height;
}

// Names the source by its selected bitmap, so a line tells which picture was drawn and not which
// memory context held it. The cast is unchecked: the source has to be a FakeDeviceContext.
std::string FakeDeviceContext::Describe(IDeviceContext& source) const {
    auto& fake = static_cast<FakeDeviceContext&>(source);
    return fake.m_bitmap != nullptr ? m_graphics.BitmapName(fake.m_bitmap) : fake.m_name;
}

// The raster operation is left out of the line, and no pixels are copied.
bool FakeDeviceContext::BitBlt(int x, int y, int width, int height, IDeviceContext& source,
                               int sourceX, int sourceY, std::uint32_t) {
    m_graphics.log.push_back(m_name + " bitblt " + Describe(source) + " from " +
                             Box(sourceX, sourceY, width, height) + " to " +
                             Box(x, y, width, height));
    return true;
}

bool FakeDeviceContext::StretchBlt(int x, int y, int width, int height, IDeviceContext& source,
                                   int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                   std::uint32_t) {
    m_graphics.log.push_back(m_name + " stretch " + Describe(source) + " from " +
                             Box(sourceX, sourceY, sourceWidth, sourceHeight) + " to " +
                             Box(x, y, width, height));
    return true;
}

bool FakeDeviceContext::TransparentBlt(int x, int y, int width, int height, IDeviceContext& source,
                                       int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                       ColorRef transparent) {
    char key[16];
    std::snprintf(key, sizeof key, "%06X", transparent);
    m_graphics.log.push_back(m_name + " transparent " + Describe(source) + " from " +
                             Box(sourceX, sourceY, sourceWidth, sourceHeight) + " to " +
                             Box(x, y, width, height) + " key " + key);
    return true;
}

bool FakeDeviceContext::AlphaBlend(int x, int y, int width, int height, IDeviceContext& source,
                                   int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                   const platform::BlendFunction& blend) {
    m_graphics.log.push_back(m_name + " alphablend " + Describe(source) + " from " +
                             Box(sourceX, sourceY, sourceWidth, sourceHeight) + " to " +
                             Box(x, y, width, height) + " format " +
                             std::to_string(blend.alphaFormat));
    // Blending over the all-zero bitmap leaves the source pixels.
    auto& fake = static_cast<FakeDeviceContext&>(source);
    // The whole image is copied, whatever the rectangles say, and the target keeps its own width
    // and height. If either context has no known bitmap selected, no pixels move but the call
    // still succeeds.
    auto sourceBitmap = m_graphics.m_bitmaps.find(fake.m_bitmap);
    auto target = m_graphics.m_bitmaps.find(m_bitmap);
    if (sourceBitmap != m_graphics.m_bitmaps.end() && target != m_graphics.m_bitmaps.end()) {
        target->second->pixels = sourceBitmap->second->pixels;
    }
    return true;
}

BitmapHandle FakeGraphics::Add(std::unique_ptr<Bitmap> bitmap) {
    // Read before the move empties the pointer. The object itself stays where it is, so the handle
    // holds until DeleteBitmap.
    auto handle = reinterpret_cast<BitmapHandle>(bitmap.get());
    m_bitmaps[handle] = std::move(bitmap);
    return handle;
}

std::unique_ptr<platform::IDeviceContext> FakeGraphics::BeginPaint(WindowHandle) {
    log.push_back("paint begin");
    return std::make_unique<FakeDeviceContext>(*this, "paint");
}

std::unique_ptr<platform::IDeviceContext> FakeGraphics::GetWindowContext(WindowHandle) {
    return std::make_unique<FakeDeviceContext>(*this, "window");
}

std::unique_ptr<platform::IDeviceContext> FakeGraphics::CreateMemoryContext(
    platform::IDeviceContext*) {
    // The number only goes up, memory0 then memory1, so a released context's name is not used
    // again.
    return std::make_unique<FakeDeviceContext>(*this, "memory" + std::to_string(m_nextContext++));
}

BitmapHandle FakeGraphics::CreateCompatibleBitmap(platform::IDeviceContext&, int width,
                                                  int height) {
    auto bitmap = std::make_unique<Bitmap>();
    // Compatible bitmaps share this name, so the log cannot tell two of them apart. Their pixels
    // stay empty until AlphaBlend fills them.
    bitmap->name = "canvas";
    bitmap->width = width;
    bitmap->height = height;
    return Add(std::move(bitmap));
}

BitmapHandle FakeGraphics::LoadBitmapResource(InstanceHandle, int id) {
    // A test has to enter an id in bitmapSizes before it can be loaded. Loading the same id twice
    // makes two bitmaps with one name, and LiveBitmaps counts both until each is deleted.
    const auto size = bitmapSizes.find(id);
    if (size == bitmapSizes.end()) {
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->name = "bitmap" + std::to_string(id);
    bitmap->width = size->second.first;
    bitmap->height = size->second.second;
    return Add(std::move(bitmap));
}

BitmapHandle FakeGraphics::CreateAlphaBitmap(platform::PixelImage& premultiplied) {
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->name = "alpha";
    bitmap->width = premultiplied.width;
    bitmap->height = premultiplied.height;
    bitmap->pixels = premultiplied;
    return Add(std::move(bitmap));
}

bool FakeGraphics::GetBitmapSize(BitmapHandle bitmap, int& width, int& height) {
    const auto found = m_bitmaps.find(bitmap);
    // An unknown handle leaves width and height untouched.
    if (found == m_bitmaps.end()) {
        return false;
    }
    width = found->second->width;
    height = found->second->height;
    return true;
}

void FakeGraphics::DeleteBitmap(BitmapHandle bitmap) {
    // Does nothing for an unknown handle. A context that still has the bitmap selected is not
    // told; its handle is then looked up in vain and logged as "none".
    m_bitmaps.erase(bitmap);
}

FontHandle FakeGraphics::CreateFont(const platform::FontSpec& spec) {
    // Each call stores its own copy, so equal specs still get different handles.
    auto font = std::make_unique<platform::FontSpec>(spec);
    auto handle = reinterpret_cast<FontHandle>(font.get());
    m_fonts[handle] = std::move(font);
    ++liveFonts;
    lastFont = spec;
    log.push_back("font " + std::to_string(spec.height) + " weight " + std::to_string(spec.weight) +
                  (spec.underline ? " underline" : ""));
    return handle;
}

void FakeGraphics::DeleteFont(FontHandle font) {
    // Counts down only when a font was really removed, so deleting twice or passing null cannot
    // bring liveFonts below the number held.
    if (m_fonts.erase(font) != 0) {
        --liveFonts;
    }
}

bool FakeGraphics::UpdateLayeredWindow(WindowHandle, const WindowPoint* screenPosition,
                                       const WindowSize& size, platform::IDeviceContext& source,
                                       const WindowPoint&, const platform::BlendFunction&) {
    auto& fake = static_cast<FakeDeviceContext&>(source);
    const auto found = m_bitmaps.find(fake.Selected());
    // Copied, so the picture can be read after the bitmap is deleted; with no known bitmap
    // selected it becomes an empty image.
    lastLayeredPicture = found == m_bitmaps.end() ? platform::PixelImage() : found->second->pixels;
    // A null position leaves out the last part: "layered 300x200" against "layered 300x200 at
    // 10,20".
    log.push_back("layered " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                  (screenPosition == nullptr ? std::string()
                                             : " at " + std::to_string(screenPosition->x) + "," +
                                                   std::to_string(screenPosition->y)));
    return true;
}

bool FakeGraphics::SetLayeredAttributes(WindowHandle, ColorRef key, std::uint8_t alpha,
                                        std::uint32_t flags) {
    char text[64];
    // The 8-bit alpha is promoted to int when passed here, which is why %d fits it.
    std::snprintf(text, sizeof text, "layered key %06X alpha %d flags %u", key, alpha, flags);
    log.push_back(text);
    return true;
}

std::string FakeGraphics::BitmapName(BitmapHandle bitmap) const {
    const auto found = m_bitmaps.find(bitmap);
    return found == m_bitmaps.end() ? std::string("none") : found->second->name;
}

// The spec belongs to the map, so the pointer is good only until DeleteFont.
const platform::FontSpec* FakeGraphics::FontOf(FontHandle font) const {
    const auto found = m_fonts.find(font);
    return found == m_fonts.end() ? nullptr : found->second.get();
}
