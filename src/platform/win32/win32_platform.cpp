// The Windows platform of the process.

#include "base/app_paths.h"
#include "base/build_settings.h"
#include "platform/platform.h"
#include "platform/win32/desktop/win32_logon_start.h"
#include "platform/win32/desktop/win32_notification_area.h"
#include "platform/win32/desktop/win32_shell.h"
#include "platform/win32/desktop/win32_single_instance.h"
#include "platform/win32/files/diagnostic_log.h"
#include "platform/win32/files/win32_profile_store.h"
#include "platform/win32/net/wininet_http_client.h"
#include "platform/win32/system/authenticode_signature.h"
#include "platform/win32/system/win32_machine_parts.h"
#include "platform/win32/system/win32_program_launcher.h"
#include "platform/win32/system/win32_services.h"
#include "platform/win32/web/process_browser_factory.h"
#include "platform/win32/web/wininet_url_cache.h"
#include "platform/win32/windows/gdi_graphics.h"
#include "platform/win32/windows/gdiplus_image_codec.h"
#include "platform/win32/windows/win32_resources.h"
#include "platform/win32/windows/win32_window_system.h"

namespace platform {

namespace {

// What download tasks use. A download worker let go at shutdown may still
// run while the process exits, so these are made once and never destroyed.
struct TransferParts {
    win32platform::CWin32FileSystem files;
    win32platform::CWin32GuidSource guids;
    win32platform::CWinInetHttpClient http{kHttpStallTimeoutSeconds * 1000};
    win32platform::CWin32SystemInfo system;
};

// The object is made on the first call, and C++ guards that initialization against threads
// arriving together. Only a reference is static, so nothing runs at exit that would destroy the
// object behind it.
TransferParts& Transfer() {
    static TransferParts& parts = *new TransferParts;
    return parts;
}

// The diagnostic channel's sink, installed before anything can report and,
// like the transfer parts, never destroyed.
void InstallDiagnostics() {
    // The callback is given the transfer parts directly instead of going through GetPlatform. This
    // code runs while GetPlatform is still initializing its first static, and calling back into it
    // from here would re-enter that initialization.
    static win32platform::CDiagnosticLog& log = *new win32platform::CDiagnosticLog(
        [] {
            CAppPaths paths(Transfer().system, Transfer().files);
            return paths.GetAppDataFolder();
        },
        !win32platform::CDiagnosticLog::StandardErrorIsConsole(), kDiagnosticLogLimit,
        win32platform::CDiagnosticLog::StandardError());
    // The sink is handed over as a plain pointer, which stays valid until the process ends because
    // the log is never deleted.
    InstallDiagnosticSink(&log);
}

struct WindowsPlatformParts {
    win32platform::CWin32WindowSystem windows;
    win32platform::CWin32ProfileStore profiles;
    win32platform::CWin32FileSystem& files = Transfer().files;
    win32platform::CWin32SystemInfo& system = Transfer().system;
    win32platform::CWin32Clock clock;
    win32platform::CWin32Shell shell;
    win32platform::CWin32Resources resources;
    win32platform::CWin32TextCodec codec;
    win32platform::CWin32GuidSource& guids = Transfer().guids;
    win32platform::CWin32ProgramLauncher launcher;
    win32platform::CAuthenticodeSignature signatures;
    win32platform::CWinInetHttpClient& http = Transfer().http;
    win32platform::CGdiplusImageCodec images;
    win32platform::CGdiGraphics graphics;
    platform::IBrowserFactory& browsers =
        win32platform::ProcessBrowserFactory(windows, http, shell);
    win32platform::CWin32NotificationArea tray;
    win32platform::CWin32LogonStart logonStart;
    win32platform::CWinInetUrlCache urlCache;
    win32platform::CWin32SingleInstance instance;
    win32platform::WindowsMachineParts machine;
};

}  // namespace

Platform& GetPlatform() {
    static const bool diagnostics = (InstallDiagnostics(), true);
    static_cast<void>(diagnostics);
    static WindowsPlatformParts parts;
    static Platform platform = PlatformOver(parts);
    return platform;
}

}  // namespace platform
