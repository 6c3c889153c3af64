#include "ui/forms/form_back.h"

#include "resource_ids.h"
#include "ui/forms/form_login.h"
#include "ui/forms/private_messages.h"
#include "ui/toolkit/png_image.h"

namespace {

// The blend of the skin picture and of the layered window: source over,
// constant alpha 255, per-pixel alpha.
constexpr platform::BlendFunction kSkinBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

}  // namespace

CFormBack::CFormBack(platform::Platform& platform, IWindowHost& host)
    : CZRForm(platform), m_host(host) {}

bool CFormBack::Initialize() {
    Create(m_host.WindowClassName(), m_host.WindowTitle(), m_host.Instance());
    MakeBorderlessLayered(m_host.TopMost() == 1);
    UpdateSkin();
    return true;
}

void CFormBack::UpdateSkin() {
    const WindowSize size{m_bounds.right - m_bounds.left, m_bounds.bottom - m_bounds.top};
    platform::IGraphics& graphics = m_platform.graphics;
    auto windowContext = graphics.GetWindowContext(m_hWnd);
    if (!windowContext) {
        return;
    }
    auto memory = graphics.CreateMemoryContext(windowContext.get());
    if (!memory) {
        return;
    }
    platform::OwnedBitmap canvas(
        graphics, graphics.CreateCompatibleBitmap(*windowContext, size.width, size.height));
    BitmapHandle previous = memory->SelectBitmap(canvas.Get());
    // Without the artwork the bitmap stays empty: a fully transparent window.
    DrawPngResource(IDR_LOGIN_SKIN, *memory);
    // The window stands at the screen's top-left corner until it is moved.
    const WindowPoint origin{0, 0};
    graphics.UpdateLayeredWindow(m_hWnd, &origin, size, *memory, WindowPoint{0, 0}, kSkinBlend);
    memory->SelectBitmap(previous);
}

bool CFormBack::DrawPngResource(int resourceId, platform::IDeviceContext& context) {
    platform::PixelImage image;
    if (!LoadPremultipliedPng(m_platform.resources, m_platform.images, resourceId, image)) {
        return false;
    }
    platform::IGraphics& graphics = m_platform.graphics;
    platform::OwnedBitmap bitmap(graphics, graphics.CreateAlphaBitmap(image));
    if (!bitmap) {
        return false;
    }
    auto source = graphics.CreateMemoryContext(&context);
    if (source) {
        BitmapHandle previous = source->SelectBitmap(bitmap.Get());
        context.AlphaBlend(0, 0, image.width, image.height, *source, 0, 0, image.width,
                           image.height, kSkinBlend);
        source->SelectBitmap(previous);
    }
    return true;
}

void CFormBack::AlignLoginWindow(std::uint32_t flags) {
    WindowPoint origin{0, 0};
    m_platform.windows.ClientToScreen(m_hWnd, origin);
    m_platform.windows.SetPosition(m_host.LoginWindow().GetHWND(), InsertAfterTop(), origin.x,
                                   origin.y, 0, 0, flags);
}

LResult CFormBack::WindowProc(WindowHandle window, MessageId message, WParam wParam,
                              LParam lParam) {
    platform::IWindowSystem& windows = m_platform.windows;
    switch (message) {
        case WM_DESTROY:
            windows.PostQuit(0);
            return 0;
        case WM_ACTIVATE:
            if ((wParam & 0xFFFF) == WA_INACTIVE) {
                // Another program's window comes to the front: the login
                // window keeps its place, with the skin directly below it,
                // instead of rising above that window.
                AlignLoginWindow(SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
                windows.SetPosition(m_hWnd, m_host.LoginWindow().GetHWND(), 0, 0, 0, 0,
                                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                return 0;
            }
            AlignLoginWindow(SWP_NOSIZE | SWP_NOACTIVATE);
            return 0;
        case WM_MOVE:
            AlignLoginWindow(SWP_NOSIZE | SWP_NOACTIVATE);
            return 0;
        case WM_CLOSE:
            return windows.Send(m_host.LoginWindow().GetHWND(), WM_CONFIRM_QUIT, 0, 0);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            AlignLoginWindow(SWP_NOSIZE);
            windows.ReleaseMouseCapture();
            StartMouseMove(kMoveByCaption, message == WM_LBUTTONDOWN ? VK_LBUTTON : VK_RBUTTON);
            return 0;
        default:
            return windows.DefaultProcedure(window, message, wParam, lParam);
    }
}

void CFormBack::ShowSkinWindow(bool keepPosition) {
    platform::IWindowSystem& windows = m_platform.windows;
    const bool topMost = m_host.TopMost() == 1;
    // Windows gives a window its taskbar button, or takes it away, when
    // the window is shown: the tool window shown off-screen is hidden
    // around its change into an app window, so the change is seen.
    const auto exStyle = static_cast<std::uint32_t>(windows.GetLong(m_hWnd, GWL_EXSTYLE));
    const bool becomesAppWindow =
        (exStyle & WS_EX_TOOLWINDOW) != 0 || (exStyle & WS_EX_APPWINDOW) == 0;
    if (becomesAppWindow && windows.IsVisible(m_hWnd)) {
        windows.Show(m_hWnd, SW_HIDE);
    }
    ChangeExStyle(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW | (topMost ? WS_EX_TOPMOST : 0));
    const WindowPoint position = CenteredPosition();
    std::uint32_t flags = SWP_NOSIZE | SWP_NOREDRAW | SWP_SHOWWINDOW;
    if (keepPosition) {
        flags |= SWP_NOMOVE;
    }
    windows.SetPosition(m_hWnd, topMost ? InsertAfterTopmost() : InsertAfterTop(), position.x,
                        position.y, 0, 0, flags);
    windows.Show(m_hWnd, SW_SHOWNORMAL);
}
