// The Linux platform of the process. The parts that need GTK, cairo and
// WebKit (screen_parts.h) are made only for a run that shows windows; the
// other runs get the screenless parts.

#include "base/app_paths.h"
#include "base/build_settings.h"
#include "base/run_switches.h"
#include "platform/linux/desktop/linux_shell.h"
#include "platform/linux/desktop/posix_single_instance.h"
#include "platform/linux/desktop/xdg_logon_start.h"
#include "platform/linux/files/diagnostic_log.h"
#include "platform/linux/files/ini_profile_store.h"
#include "platform/linux/files/legacy_text_codec.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/net/curl_http_client.h"
#include "platform/linux/screen_parts.h"
#include "platform/linux/screenless_parts.h"
#include "platform/linux/system/linux_machine_parts.h"
#include "platform/linux/system/linux_system_info.h"
#include "platform/linux/system/package_signature.h"
#include "platform/linux/system/posix_clock.h"
#include "platform/linux/system/posix_program_launcher.h"
#include "platform/linux/system/random_guid_source.h"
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
IDiagnosticSink& InstallDiagnostics() {
    static gtkplatform::CDiagnosticLog& log = *new gtkplatform::CDiagnosticLog(
        [] {
            CAppPaths paths(Transfer().system, Transfer().files);
            return paths.GetAppDataFolder();
        },
        !gtkplatform::CDiagnosticLog::StandardErrorIsTerminal());
    InstallDiagnosticSink(&log);
    return log;
}

struct LinuxPlatformParts {
    explicit LinuxPlatformParts(IDiagnosticSink& diagnostics) : screen(MakeScreen(diagnostics)) {}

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
    gtkplatform::CXdgLogonStart logonStart{system};
    // The windows, drawing, browsers, tray and URL cache: on GTK for a run
    // that shows windows, else the screenless ones.
    std::unique_ptr<gtkplatform::IScreenParts> screen;
    platform::IWindowSystem& windows = screen->Windows();
    platform::IGraphics& graphics = screen->Graphics();
    platform::IBrowserFactory& browsers = screen->Browsers();
    platform::INotificationArea& tray = screen->Tray();
    platform::IUrlCache& urlCache = screen->UrlCache();
    gtkplatform::CPosixSingleInstance instance;

private:
    std::unique_ptr<gtkplatform::IScreenParts> MakeScreen(IDiagnosticSink& diagnostics) {
        if (!RunShowsWindows(ReadRunSwitches(system.CommandLine()))) {
            return std::make_unique<gtkplatform::CScreenlessParts>();
        }
        gtkplatform::ScreenHost host;
        host.diagnostics = &diagnostics;
        host.resources = &resources;
        host.shell = &shell;
        host.dataFolder = [this] {
            CAppPaths paths(system, files);
            return paths.GetAppDataFolder();
        };
        host.findResource = &gtkplatform::FindEmbeddedResource;
        host.findString = &gtkplatform::FindEmbeddedString;
        host.findMenu = &gtkplatform::FindEmbeddedMenu;
        return gtkplatform::MakeScreenParts(host);
    }
};

}  // namespace

Platform& GetPlatform() {
    static IDiagnosticSink& diagnostics = InstallDiagnostics();
    static LinuxPlatformParts parts(diagnostics);
    static Platform platform = PlatformOver(parts);
    return platform;
}

}  // namespace platform
