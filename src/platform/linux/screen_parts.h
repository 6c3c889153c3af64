#pragma once
// The parts of the Linux platform that a run with windows needs: the window
// system, drawing, the browsers, the tray and the URL cache, on GTK, cairo and
// WebKitGTK. Which run needs them is known at start from the command line
// (RunShowsWindows): the program loads them from its module beside it
// (screen_module_loader.cpp) only then, so the report and show-desktop runs
// load neither GTK nor WebKit and use the screenless parts instead
// (screenless_parts.h). Tests and tools link them in (linked_screen_parts.cpp).

#include <functional>
#include <memory>
#include <string>

#include "platform/browser_engine.h"
#include "platform/device_context.h"
#include "platform/linux/windows/embedded_resources.h"
#include "platform/notification_area.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/url_cache.h"
#include "platform/window_system.h"

class IDiagnosticSink;

namespace gtkplatform {

class IScreenParts {
public:
    virtual ~IScreenParts() = default;
    virtual platform::IWindowSystem& Windows() = 0;
    virtual platform::IGraphics& Graphics() = 0;
    virtual platform::IBrowserFactory& Browsers() = 0;
    virtual platform::INotificationArea& Tray() = 0;
    virtual platform::IUrlCache& UrlCache() = 0;
};

// What the platform lends the screen parts, which keep a copy; the objects
// it points to outlive them.
struct ScreenHost {
    // The process's diagnostic sink, for a module's own copy of the channel.
    IDiagnosticSink* diagnostics = nullptr;
    platform::IResources* resources = nullptr;
    platform::IShell* shell = nullptr;
    // The data folder, asked for when the first browser is made.
    std::function<std::wstring()> dataFolder;
    // The program's built-in resources (embedded_resources.h), so the module
    // carries no copy of them.
    const EmbeddedResource* (*findResource)(int id, const char* type) = nullptr;
    const EmbeddedString* (*findString)(int id) = nullptr;
    std::size_t (*findMenu)(int id, const EmbeddedMenuEntry** first) = nullptr;
};

// The GTK parts. Where no X display opens, the first call that needs the
// screen ends the run (gtk_backend_choice.h).
IScreenParts* NewGtkScreenParts(const ScreenHost& host);

// The GTK parts of a run that shows windows: linked in, or loaded from the
// program's module, which ends the run when it cannot be loaded.
std::unique_ptr<IScreenParts> MakeScreenParts(const ScreenHost& host);

// The module's one entry point: its file name beside the program, and the
// function that makes its parts (with C linkage; its name carries the
// version of ScreenHost and IScreenParts, so a module of another build is
// refused).
inline constexpr char kScreenModuleFile[] = "xqvantel-screen.so";
inline constexpr char kScreenModuleEntry[] = "tarvolen_screen_parts_v2";
using ScreenModuleEntry = IScreenParts* (*)(const ScreenHost* host);

}  // namespace gtkplatform
