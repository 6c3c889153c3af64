// The Linux platform of the process.

#include "app/build_settings.h"
#include "platform/gtk/absent_registry.h"
#include "platform/gtk/curl_http_client.h"
#include "platform/gtk/gtk_window_system.h"
#include "platform/gtk/ini_profile_store.h"
#include "platform/gtk/legacy_text_codec.h"
#include "platform/gtk/libpng_image_codec.h"
#include "platform/gtk/linux_os_version.h"
#include "platform/gtk/linux_processor_control.h"
#include "platform/gtk/linux_resources.h"
#include "platform/gtk/linux_shell.h"
#include "platform/gtk/linux_system_info.h"
#include "platform/gtk/openssl_md5.h"
#include "platform/gtk/package_signature.h"
#include "platform/gtk/posix_clock.h"
#include "platform/gtk/posix_file_system.h"
#include "platform/gtk/posix_program_launcher.h"
#include "platform/gtk/proc_process_list.h"
#include "platform/gtk/random_guid_source.h"
#include "platform/gtk/sysfs_disk_identification.h"
#include "platform/gtk/sysfs_network_adapters.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Holds one object for each service of the platform, so that all of them share a single lifetime.
// Members are built in the order they stand here and destroyed in reverse. The profile store and
// the text codec get the same code page, so the two must be changed together.
struct LinuxPlatformParts {
    gtkplatform::CGtkWindowSystem windows;
    gtkplatform::CIniProfileStore profiles{kLegacyCodePage};
    gtkplatform::CPosixFileSystem files;
    gtkplatform::CLinuxSystemInfo system;
    gtkplatform::CPosixClock clock;
    gtkplatform::CLinuxShell shell;
    gtkplatform::CLinuxResources resources;
    gtkplatform::CLegacyTextCodec codec{kLegacyCodePage};
    gtkplatform::CRandomGuidSource guids;
    gtkplatform::CPosixProgramLauncher launcher;
    gtkplatform::CPackageSignature signatures{kPackagePublicKey};
    gtkplatform::CCurlHttpClient http;
    gtkplatform::CLinuxProcessorControl processor;
    gtkplatform::CSysfsDiskIdentification disks;
    gtkplatform::CSysfsNetworkAdapters adapters;
    gtkplatform::CAbsentRegistry registry;
    gtkplatform::CProcProcessList processes;
    gtkplatform::CLinuxOsVersion os;
    gtkplatform::COpenSslMd5 md5;
    gtkplatform::CLibpngImageCodec images;
};

}  // namespace

// Both statics are built on the first call, which C++ makes safe against several threads calling
// at once, and later calls return the same object. parts has to come first: platform is
// initialized from its members and, being built later, is destroyed before them.
Platform& GetPlatform() {
    static LinuxPlatformParts parts;
    // The list goes by position, not by name. A new service needs its member in the struct above
    // and its entry here at the place where Platform expects it.
    static Platform platform{parts.windows,   parts.profiles, parts.files,      parts.system,
                             parts.clock,     parts.shell,    parts.resources,  parts.codec,
                             parts.guids,     parts.launcher, parts.signatures, parts.http,
                             parts.processor, parts.disks,    parts.adapters,   parts.registry,
                             parts.processes, parts.os,       parts.md5,        parts.images};
    return platform;
}

}  // namespace platform
