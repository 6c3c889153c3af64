/*
 * Reads strings, menus, bitmaps and raw data from the running program's own resources and returns
 * them as plain values. Each loader looks a resource up by number, copies its content into the
 * caller's containers and releases the temporary Windows objects, so no handle leaves this code.
 * Menus are walked recursively into entries, and bitmaps are converted to packed 24-bit rows. The
 * loaders share no state and can be called in any order.
 */
#include <windows.h>

#include <cstring>

#include "platform/win32/files/unique_handle.h"
#include "platform/win32/files/win32_handles.h"
#include "platform/win32/windows/win32_resources.h"

namespace win32platform {

namespace {

void ReleaseBitmap(HBITMAP bitmap) {
    DeleteObject(bitmap);
}
void ReleaseMemoryDc(HDC context) {
    DeleteDC(context);
}

using CBitmapOwner = CUniqueHandle<HBITMAP, &ReleaseBitmap>;
using CMemoryDcOwner = CUniqueHandle<HDC, &ReleaseMemoryDc>;

HMODULE ProgramModule() {
    return GetModuleHandleW(nullptr);
}

// Resource numbers are 16 bits wide, so the cast drops higher bits: 70000 would look up 4464.
const wchar_t* ResourceName(int id) {
    return MAKEINTRESOURCEW(static_cast<WORD>(id));
}

bool ReadMenu(HMENU menu, std::vector<platform::MenuItem>& out) {
    const int count = GetMenuItemCount(menu);
    // GetMenuItemCount answers -1 on failure, while an empty menu gives 0 and succeeds.
    if (count < 0) {
        return false;
    }
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) {
            return false;
        }
        platform::MenuItem item;
        const HMENU popup = info.hSubMenu;
        const UINT command = info.wID;
        // A separator gets neither text nor command id.
        if ((info.fType & MFT_SEPARATOR) != 0) {
            item.kind = platform::MenuItem::Kind::Separator;
        } else {
            // The first call gave the text's length; this one fetches it.
            std::wstring text(info.cch + 1, L'\0');
            // The length excludes the terminator, so the buffer has one more character. For "Open"
            // the first call gives 4, the buffer holds 5, and the second call sets cch back to 4,
            // to which the text is then cut.
            MENUITEMINFOW textInfo{};
            textInfo.cbSize = sizeof(textInfo);
            textInfo.fMask = MIIM_STRING;
            textInfo.dwTypeData = text.data();
            textInfo.cch = static_cast<UINT>(text.size());
            if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &textInfo)) {
                return false;
            }
            text.resize(textInfo.cch);
            item.text = std::move(text);
            if (popup != nullptr) {
                item.kind = platform::MenuItem::Kind::Popup;
                if (!ReadMenu(popup, item.items)) {
                    return false;
                }
            } else {
                item.commandId = static_cast<int>(command);
            }
        }
        out.push_back(std::move(item));
    }
    return true;
}

}  // namespace

std::wstring CWin32Resources::LoadText(int id, int capacity) {
    // This also keeps a capacity of 0 from LoadStringW, which would then store a pointer in the
    // buffer instead of text.
    if (capacity <= 0) {
        return std::wstring();
    }
    std::wstring buffer(static_cast<std::size_t>(capacity), L'\0');
    // The capacity includes the terminator, so 6 yields at most 5 characters and longer text is
    // cut. A missing string gives an empty result, the same as an empty one.
    const int length = LoadStringW(ProgramModule(), static_cast<UINT>(id), buffer.data(), capacity);
    buffer.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return buffer;
}

bool CWin32Resources::LoadMenuItems(int id, std::vector<platform::MenuItem>& out) {
    out.clear();
    const CMenu menu(LoadMenuW(ProgramModule(), ResourceName(id)));
    if (!menu || !ReadMenu(menu.Get(), out)) {
        out.clear();
        return false;
    }
    return true;
}

bool CWin32Resources::LoadBitmapPixels(int id, platform::BitmapPixels& out) {
    out = platform::BitmapPixels();
    // A DIB section keeps the file's own pixels, whatever the display depth.
    const CBitmapOwner bitmap(static_cast<HBITMAP>(
        LoadImageW(ProgramModule(), ResourceName(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP facts{};
    // GetObjectW answers the bytes it wrote; a different count means the facts cannot be relied
    // on.
    if (!bitmap || GetObjectW(bitmap.Get(), sizeof(facts), &facts) != sizeof(facts) ||
        facts.bmWidth <= 0 || facts.bmHeight <= 0) {
        return false;
    }
    // GetDIBits requires a device context. The bitmap is not selected into it, as GetDIBits
    // demands.
    const CMemoryDcOwner context(CreateCompatibleDC(nullptr));
    if (!context) {
        return false;
    }
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(request.bmiHeader);
    request.bmiHeader.biWidth = facts.bmWidth;
    request.bmiHeader.biHeight = -facts.bmHeight;  // top-down rows
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 24;
    request.bmiHeader.biCompression = BI_RGB;
    const std::size_t rowBytes = static_cast<std::size_t>(facts.bmWidth) * 3;
    // GetDIBits pads rows to four bytes. At width 5 a row has 15 bytes and a stride of 16; at
    // width 4 both are 12.
    const std::size_t stride = (rowBytes + 3) / 4 * 4;
    const auto height = static_cast<std::size_t>(facts.bmHeight);
    std::vector<std::uint8_t> padded(stride * height);
    // The answer is the number of rows copied, so fewer than the full height counts as failure.
    if (GetDIBits(context.Get(), bitmap.Get(), 0, static_cast<UINT>(facts.bmHeight), padded.data(),
                  &request, DIB_RGB_COLORS) != facts.bmHeight) {
        return false;
    }
    out.width = facts.bmWidth;
    out.height = facts.bmHeight;
    out.bgr.resize(rowBytes * height);
    // Drops the padding, so row y starts at y * rowBytes in out.bgr.
    for (std::size_t y = 0; y < height; ++y) {
        std::memcpy(out.bgr.data() + y * rowBytes, padded.data() + y * stride, rowBytes);
    }
    return true;
}

bool CWin32Resources::LoadResourceData(int id, const std::wstring& type,
                                       std::vector<std::uint8_t>& out) {
    out.clear();
    // A null module means the program's executable, the same one ProgramModule names.
    HRSRC found = FindResourceW(nullptr, ResourceName(id), type.c_str());
    if (found == nullptr) {
        return false;
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    const DWORD size = SizeofResource(nullptr, found);
    // LockResource merely gives an address inside the loaded module, so there is nothing to unlock
    // or free, and the bytes are copied for the caller to own.
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return false;
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    out.assign(first, first + size);
    return true;
}

}  // namespace win32platform
