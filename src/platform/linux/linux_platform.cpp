// The Linux platform of the process.

#include "base/app_paths.h"
#include "base/build_settings.h"
#include "platform/linux/desktop/gtk_notification_area.h"
#include "platform/linux/desktop/linux_shell.h"
#include "platform/linux/desktop/posix_single_instance.h"
#include "platform/linux/desktop/xdg_logon_start.h"
#include "platform/linux/files/diagnostic_log.h"
#include "platform/linux/files/ini_profile_store.h"
#include "platform/linux/files/legacy_text_codec.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/net/curl_http_client.h"
#include "platform/linux/system/linux_machine_parts.h"
#include "platform/linux/system/linux_system_info.h"
#include "platform/linux/system/package_signature.h"
#include "platform/linux/system/posix_clock.h"
#include "platform/linux/system/posix_program_launcher.h"
#include "platform/linux/system/random_guid_source.h"
#include "platform/linux/web/webkit_browser_factory.h"
#include "platform/linux/web/webkit_url_cache.h"
#include "platform/linux/windows/cairo_graphics.h"
#include "platform/linux/windows/gtk_window_system.h"
#include "platform/linux/windows/libpng_image_codec.h"
#include "platform/linux/windows/linux_resources.h"
#include "platform/platform.h"

namespace platform {

namespace {

// What download tasks use. A download worker let go at shutdown may still
// run while the process exits, so these are made once and never destroyed.
struct TransferParts {
    gtkplatform::CPosixFileSystem files;
    gtkplatform::CRandomGuidSource guids;
    gtkplatform::CCurlHttpClient http{kHttpStallTimeoutSeconds};
    gtkplatform::CLinuxSystemInfo system;
};

TransferParts& Transfer() {
    static TransferParts& parts = *new TransferParts;
    return parts;
}

// The diagnostic channel's sink, installed before anything can report and,
// like the transfer parts, never destroyed.
void InstallDiagnostics() {
    static gtkplatform::CDiagnosticLog& log = *new gtkplatform::CDiagnosticLog(
        [] {
            CAppPaths paths(Transfer().system, Transfer().files);
            return paths.GetAppDataFolder();
        },
        !gtkplatform::CDiagnosticLog::StandardErrorIsTerminal());
    InstallDiagnosticSink(&log);
}

struct LinuxPlatformParts {
    gtkplatform::CGtkWindowSystem windows;
    gtkplatform::CIniProfileStore profiles{kLegacyCodePage};
    gtkplatform::CPosixFileSystem& files = Transfer().files;
    gtkplatform::CLinuxSystemInfo& system = Transfer().system;
    gtkplatform::CPosixClock clock;
    gtkplatform::CLinuxShell shell;
    gtkplatform::CLinuxResources resources;
    gtkplatform::CLegacyTextCodec codec{kLegacyCodePage};
    gtkplatform::CRandomGuidSource& guids = Transfer().guids;
    gtkplatform::CPosixProgramLauncher launcher;
    gtkplatform::CPackageSignature signatures{kPackagePublicKey};
    gtkplatform::CCurlHttpClient& http = Transfer().http;
    gtkplatform::CLibpngImageCodec images;
    gtkplatform::LinuxMachineParts machine;
    gtkplatform::CCairoGraphics graphics{resources, windows};
    // The window system is the host of the browsers' web views. The data
    // folder is asked for when the first browser is created, so runs that
    // show no page neither make it nor start WebKit.
    gtkplatform::CWebKitBrowserFactory browsers{windows,
                                                [this] {
                                                    CAppPaths paths(system, files);
                                                    return paths.GetAppDataFolder();
                                                },
                                                &shell};
    gtkplatform::CGtkNotificationArea tray{windows};
    gtkplatform::CXdgLogonStart logonStart{system};
    gtkplatform::CWebKitUrlCache urlCache{browsers.Session()};
    gtkplatform::CPosixSingleInstance instance;
};

}  // namespace

Platform& GetPlatform() {
    static const bool diagnostics = (InstallDiagnostics(), true);
    static_cast<void>(diagnostics);
    static LinuxPlatformParts& parts = []() -> LinuxPlatformParts& {
        static LinuxPlatformParts made;
        made.windows.EndWithoutDisplay();
        return made;
    }();
    static Platform platform = PlatformOver(parts);
    return platform;
}

}  // namespace platform
