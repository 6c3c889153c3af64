// The GTK parts of the platform (see screen_parts.h).

#include "platform/linux/desktop/gtk_notification_area.h"
#include "platform/linux/screen_parts.h"
#include "platform/linux/web/webkit_browser_factory.h"
#include "platform/linux/web/webkit_url_cache.h"
#include "platform/linux/windows/cairo_graphics.h"
#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

namespace {

class CGtkScreenParts final : public IScreenParts {
public:
    explicit CGtkScreenParts(const ScreenHost& host)
        : m_graphics(*host.resources, m_windows),
          // The window system is the host of the browsers' web views. The
          // data folder is asked for when the first browser is created, so
          // runs that show no page neither make it nor start WebKit.
          m_browsers(m_windows, host.dataFolder, host.shell),
          m_tray(m_windows),
          m_urlCache(m_browsers.Session()) {
        m_windows.EndWithoutDisplay();
    }

    platform::IWindowSystem& Windows() override { return m_windows; }
    platform::IGraphics& Graphics() override { return m_graphics; }
    platform::IBrowserFactory& Browsers() override { return m_browsers; }
    platform::INotificationArea& Tray() override { return m_tray; }
    platform::IUrlCache& UrlCache() override { return m_urlCache; }

private:
    CGtkWindowSystem m_windows;
    CCairoGraphics m_graphics;
    CWebKitBrowserFactory m_browsers;
    CGtkNotificationArea m_tray;
    CWebKitUrlCache m_urlCache;
};

}  // namespace

IScreenParts* NewGtkScreenParts(const ScreenHost& host) {
    return new CGtkScreenParts(host);
}

}  // namespace gtkplatform
