#pragma once
// The skin window: the login screen's artwork as one layered window with
// per-pixel alpha, lying under the colour-keyed login window. It keeps the
// login window on its own origin, lets the player drag both, and asks the
// login window before the program quits.

#include "ui/forms/window_host.h"
#include "ui/toolkit/zr_form.h"

class CFormBack : public CZRForm {
public:
    CFormBack(platform::Platform& platform, IWindowHost& host);

    LResult WindowProc(WindowHandle window, MessageId message, WParam wParam,
                       LParam lParam) override;
    // Creates the layered window and gives it its picture.
    virtual bool Initialize();
    // Shows the window with its taskbar entry, centred on the work area, or
    // where it is when keepPosition is true.
    void ShowSkinWindow(bool keepPosition);
    void UpdateSkin();
    // Decodes the PNG resource, premultiplies it and blends it at 0, 0.
    bool DrawPngResource(int resourceId, platform::IDeviceContext& context);

private:
    // Moves the login window onto this window's client origin.
    void AlignLoginWindow(std::uint32_t flags);

    IWindowHost& m_host;
};
