#pragma once
// The window vocabulary of the launcher: handles, messages, style bits and
// command values with their Windows values. The core speaks only this; the
// Windows backend passes it through, the Linux backend translates to it.
//
// The standard names are macros with exactly the spelling of the Windows
// headers, so a backend file that includes <windows.h> first sees one
// definition of each.

#include <cstdint>

struct WindowHandleTag;
using WindowHandle = WindowHandleTag*;
using InstanceHandle = void*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using MessageId = std::uint32_t;

struct WindowPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const WindowRect& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

// One monitor as GetMonitorInfoW describes it: its rectangle and its work
// area (the monitor without task bars and docks), both in screen
// coordinates.
struct MonitorArea {
    WindowRect monitor;
    WindowRect work;
};

struct WindowSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Whether the point lies in the rectangle: left <= x < right, top <= y < bottom.
inline bool PointInRect(const WindowRect& rect, const WindowPoint& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

struct CursorHandleTag;
using CursorHandle = CursorHandleTag*;

// One queued message as the message loop hands it to its filter.
struct WindowMessage {
    WindowHandle hwnd = nullptr;
    MessageId message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

// The message loop's filter: asked first for every queued message.
class CMessageFilter {
public:
    virtual bool PreTranslateMessage(WindowMessage& message) = 0;
    virtual ~CMessageFilter() = default;
};

#ifndef WM_USER
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_NCCREATE 0x0081
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_KEYFIRST 0x0100
#define WM_KEYLAST 0x0109
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSELAST 0x020E
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MOUSEWHEEL 0x020A
#define WM_COMMAND 0x0111
#define WM_USER 0x0400
#endif

// Mouse messages carry the key-state word in wParam and the client point in
// lParam: x in the low 16 bits, y in the high 16 bits.
// Offers a queued message to a hosted control (the class libraries' value;
// the system headers do not define it).
inline constexpr MessageId kForwardMessage = 0x037F;  // WM_FORWARDMSG

inline LParam MakePointLParam(int x, int y) {
    return static_cast<LParam>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(x & 0xFFFF));
}

#ifndef MK_LBUTTON
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#endif

#ifndef VK_CONTROL
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_CONTROL 0x11
#define VK_DELETE 0x2E
#endif

// System commands of WM_SYSCOMMAND: a move started with the mouse
// (0xF010 plus the hit-test area: 1 the client area, 2 the caption).
#ifndef SC_MOVE
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_CLOSE 0xF060
#endif
inline constexpr WParam kMoveByMouse = 0xF011;
inline constexpr WParam kMoveByCaption = 0xF012;

// _TrackMouseEvent flags.
#ifndef TME_HOVER
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#endif

// Standard cursors of LoadCursorW with no module.
inline constexpr int kCursorArrow = 32512;  // IDC_ARROW
inline constexpr int kCursorHand = 32649;   // IDC_HAND

// RedrawWindow flags.
#ifndef RDW_INVALIDATE
#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_UPDATENOW 0x0100
#endif

// SetLayeredWindowAttributes and UpdateLayeredWindow flags.
// WM_ACTIVATE's low word: the window is losing the activation.
#ifndef WA_INACTIVE
#define WA_INACTIVE 0
#endif

#ifndef LWA_COLORKEY
#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002
#define ULW_COLORKEY 0x00000001
#define ULW_ALPHA 0x00000002
#endif

// Colours as 0x00BBGGRR, the layout of a Windows COLORREF.
using ColorRef = std::uint32_t;
inline constexpr ColorRef MakeColorRef(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
           (static_cast<ColorRef>(blue) << 16);
}
// The transparent colour of every skinned bitmap and of the colour-keyed
// login window.
inline constexpr ColorRef kKeyColor = MakeColorRef(255, 128, 255);

#ifndef WS_POPUP
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000
#endif

#ifndef GWL_STYLE
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#endif

#ifndef SW_HIDE
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9
#endif

#ifndef SWP_NOSIZE
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#endif

#ifndef CS_VREDRAW
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#endif

#ifndef MB_OK
#define MB_OK 0x00000000L
#define MB_YESNO 0x00000004L
#define MB_ICONQUESTION 0x00000020L
#define MB_DEFBUTTON2 0x00000100L
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7
#endif

// TrackPopupMenu and CheckMenuItem flags.
#ifndef TPM_RETURNCMD
#define TPM_LEFTALIGN 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_RETURNCMD 0x0100
#define MF_BYCOMMAND 0x0000
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_BYPOSITION 0x0400
#endif

// Special insert-after values of SetWindowPos.
inline WindowHandle InsertAfterTop() {
    return nullptr;
}
inline WindowHandle InsertAfterTopmost() {
    return reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(-1));
}
