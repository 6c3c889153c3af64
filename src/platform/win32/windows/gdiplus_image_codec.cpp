// GDI+ needs the COM and property types declared before its own headers.
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstring>

#include "platform/win32/files/unique_handle.h"
#include "platform/win32/windows/gdiplus_image_codec.h"

namespace win32platform {

namespace {

void ReleaseGlobal(HGLOBAL block) {
    GlobalFree(block);
}
void ReleaseStream(IStream* stream) {
    stream->Release();
}
void ReleaseImage(Gdiplus::GpBitmap* bitmap) {
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
}

using CGlobalOwner = CUniqueHandle<HGLOBAL, &ReleaseGlobal>;
using CStreamOwner = CUniqueHandle<IStream*, &ReleaseStream>;
using CImageOwner = CUniqueHandle<Gdiplus::GpBitmap*, &ReleaseImage>;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The bytes in a new movable, zero-filled memory block, as a stream over it.
bool StreamOverCopy(const std::uint8_t* data, std::size_t size, CGlobalOwner& block,
                    CStreamOwner& stream) {
    // CreateStreamOnHGlobal needs a movable block, so the bytes are copied into one under a lock.
    block.Reset(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (!block) {
        return false;
    }
    void* target = GlobalLock(block.Get());
    if (target == nullptr) {
        return false;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(block.Get());
    IStream* created = nullptr;
    // FALSE leaves the block with its owner instead of the stream, so the block must outlive the
    // stream.
    if (FAILED(CreateStreamOnHGlobal(block.Get(), FALSE, &created)) || created == nullptr) {
        return false;
    }
    stream.Reset(created);
    return true;
}

}  // namespace

// GDI+ must have no live objects at shutdown; DecodePng disposes of its own before it returns.
CGdiplusImageCodec::~CGdiplusImageCodec() {
    if (m_started) {
        Gdiplus::GdiplusShutdown(static_cast<ULONG_PTR>(m_token));
    }
}

// A failed start leaves m_started false, so the next decode tries again.
bool CGdiplusImageCodec::EnsureStarted() {
    if (!m_started) {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        m_started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
        m_token = static_cast<std::uintptr_t>(token);
    }
    return m_started;
}

bool CGdiplusImageCodec::DecodePng(const std::uint8_t* data, std::size_t size,
                                   platform::PixelImage& out) {
    // Cleared first and filled only after the last check, so a false answer leaves an empty
    // picture.
    out = platform::PixelImage();
    // GDI+ reads other formats as well; only PNG is asked for here.
    if (data == nullptr || size < sizeof(kPngSignature) ||
        std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0 || !EnsureStarted()) {
        return false;
    }
    // The order of declaration matters: destruction runs backwards, so the bitmap goes first, then
    // the stream it may still read from, then the memory under the stream.
    CGlobalOwner block;
    CStreamOwner stream;
    if (!StreamOverCopy(data, size, block, stream)) {
        return false;
    }
    Gdiplus::GpBitmap* decoded = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream.Get(), &decoded) != Gdiplus::Ok) {
        return false;
    }
    const CImageOwner bitmap(decoded);
    UINT width = 0;
    UINT height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(bitmap.Get(), &width);
    Gdiplus::DllExports::GdipGetImageHeight(bitmap.Get(), &height);
    // The sizes stay 0 if a query failed, which is refused here as well. At the limit a row takes
    // 16384 * 4 = 65536 bytes and the picture 1 GiB, so the pitch fits an int.
    if (width == 0 || height == 0 || width > (1u << 14) || height > (1u << 14)) {
        return false;
    }
    // 32bppARGB is straight alpha, stored blue, green, red, alpha.
    const Gdiplus::GpRect area(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData locked{};
    // Locking with this format makes GDI+ convert, so palette and 24-bit pictures also arrive as
    // four-byte pixels.
    if (Gdiplus::DllExports::GdipBitmapLockBits(bitmap.Get(), &area, Gdiplus::ImageLockModeRead,
                                                PixelFormat32bppARGB, &locked) != Gdiplus::Ok) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pitch = static_cast<int>(rowBytes);
    out.bytes.resize(rowBytes * height);
    const auto* source = static_cast<const std::uint8_t*>(locked.Scan0);
    // Stride may exceed rowBytes or be negative, hence the signed offset; the result is packed
    // without gaps, top row first.
    for (std::size_t y = 0; y < height; ++y) {
        std::memcpy(out.bytes.data() + y * rowBytes,
                    source + static_cast<std::ptrdiff_t>(y) * locked.Stride, rowBytes);
    }
    // Scan0 is valid only while locked, so this follows the copy.
    Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap.Get(), &locked);
    return true;
}

}  // namespace win32platform
