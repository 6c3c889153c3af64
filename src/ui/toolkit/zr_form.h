#pragma once
// A form: one top-level system window of the shared window class and an
// ordered list of windowless controls that it paints, hit-tests and feeds
// with mouse input. The concrete forms (skin, login and game windows) build
// on it.

#include <optional>
#include <vector>

#include "ui/toolkit/zr_base_control.h"

class CZRButton;
struct ButtonBitmaps;

class CZRForm : public CZRBaseControl {
public:
    explicit CZRForm(platform::Platform& platform);
    ~CZRForm() override;

    bool OnLButtonDown(WParam keys, WindowPoint point) override;
    bool OnMouseMove(WParam keys, WindowPoint point) override;
    void Draw(platform::IDeviceContext& context) override;

    // Gives the control this form's window and appends it: drawn after the
    // controls before it, hit-tested before them.
    virtual bool AddControl(CZRBaseControl* control);
    virtual bool OnMouseLeave(WParam keys, WindowPoint point);
    virtual bool OnMouseHover(WParam keys, WindowPoint point);
    virtual bool CanClose() { return true; }
    // Asks for hover and leave notification unless already asked.
    virtual void TrackMouse();
    // Creates the system window once: a popup at the form's bounds, titled
    // "Tarvolen" whatever window name is passed.
    virtual bool Create(const std::wstring& className, const std::wstring& windowName,
                        InstanceHandle instance);
    virtual bool CenterAndShow(int showCommand);
    virtual bool Close();
    virtual WindowHandle GetHWND() const { return m_hWnd; }
    // The form's window procedure: kFormHandled when HandleFormMessage took
    // the message, kFormNotHandled when it is left to the concrete form,
    // which overrides this.
    virtual LResult WindowProc(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam);
    // Whether the form takes a queued message before it is dispatched; a form
    // that does not override it lets every message pass.
    virtual bool PreTranslateMessage(WindowMessage& message);

    // The last added control whose rectangle holds the point; null if none.
    CZRBaseControl* ControlFromPoint(WindowPoint point) const;
    // Shows the window as a tool window at -2000, -2000, out of sight, while
    // its content is prepared.
    void ShowOffscreen(bool topMost);

    // The window's style becomes (style AND keep) OR set; its extended
    // style loses the clear bits and gains the set bits.
    void ChangeStyle(std::uint32_t keep, std::uint32_t set);
    void ChangeExStyle(std::uint32_t clear, std::uint32_t set);

protected:
    // The paint, close and mouse messages every form handles alike; true
    // when the message was one of them and is handled.
    bool HandleFormMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
    // The borderless layered window of the skin and login windows, above
    // other windows when topMost.
    void MakeBorderlessLayered(bool topMost);
    // The client point of a mouse message: both halves taken as unsigned, so
    // a point left of or above the window hits no control.
    static WindowPoint PointFromLParam(LParam lParam);
    // A question box owned by this window with Yes and No, No the default;
    // true when answered Yes.
    bool AskYesNo(const std::wstring& text, const std::wstring& caption);
    // Starts the system's move of the window with the mouse (the command
    // is SC_MOVE plus a hit-test area), only while the pressing button
    // (VK_LBUTTON or VK_RBUTTON) is still down: after a click without a
    // press time the move loop would follow the pointer until the next click.
    bool StartMouseMove(WParam command, int button = VK_LBUTTON);
    // The window's position for being centred on the work area (the work
    // area's left and top are not added).
    WindowPoint CenteredPosition();
    // A button of the forms' kind: its bitmaps, the given place (none: the
    // form lays it out later), the hand cursor, the key colour see-through;
    // then added.
    void AddHandButton(CZRButton& button, InstanceHandle instance, const ButtonBitmaps& bitmaps,
                       const std::optional<WindowRect>& bounds);

    WindowHandle m_hWnd = nullptr;
    bool m_tracking = false;
    std::vector<CZRBaseControl*> m_controls;
};

// What the base WindowProc answers for a message it handled and for one it
// left to the concrete form.
inline constexpr LResult kFormHandled = 0;
inline constexpr LResult kFormNotHandled = 1;

// The caption of every form window.
inline constexpr wchar_t kFormWindowText[] = L"Tarvolen";
// The hover time of the forms' mouse tracking, in milliseconds.
inline constexpr int kHoverTime = 500;

// The window style of the borderless skin and login windows: caption, frame,
// maximise box and WS_POPUP cleared, system menu and minimise box set, so
// the window can be minimised from the taskbar.
inline constexpr std::uint32_t kBorderlessStyleKeep = 0x7F30FF7F;
inline constexpr std::uint32_t kBorderlessStyleSet = WS_SYSMENU | WS_MINIMIZEBOX;
// The extended-style bits the layered forms clear.
inline constexpr std::uint32_t kLayeredExStyleClear =
    WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
