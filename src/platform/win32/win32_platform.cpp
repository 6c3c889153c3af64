// The Windows platform of the process.

#include "platform/platform.h"
#include "platform/win32/authenticode_signature.h"
#include "platform/win32/cryptoapi_md5.h"
#include "platform/win32/gdiplus_image_codec.h"
#include "platform/win32/win32_disk_identification.h"
#include "platform/win32/win32_network_adapters.h"
#include "platform/win32/win32_process_list.h"
#include "platform/win32/win32_processor_control.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_program_launcher.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_resources.h"
#include "platform/win32/win32_services.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/wininet_http_client.h"

namespace platform {

namespace {

struct WindowsPlatformParts {
    win32platform::CWin32WindowSystem windows;
    win32platform::CWin32ProfileStore profiles;
    win32platform::CWin32FileSystem files;
    win32platform::CWin32SystemInfo system;
    win32platform::CWin32Clock clock;
    win32platform::CWin32Shell shell;
    win32platform::CWin32Resources resources;
    win32platform::CWin32TextCodec codec;
    win32platform::CWin32GuidSource guids;
    win32platform::CWin32ProgramLauncher launcher;
    win32platform::CAuthenticodeSignature signatures;
    win32platform::CWinInetHttpClient http;
    win32platform::CWin32ProcessorControl processor;
    win32platform::CWin32DiskIdentification disks;
    win32platform::CWin32NetworkAdapters adapters;
    win32platform::CWin32Registry registry;
    win32platform::CWin32ProcessList processes;
    win32platform::CWin32OsVersion os;
    win32platform::CCryptoApiMd5 md5;
    win32platform::CGdiplusImageCodec images;
};

}  // namespace

Platform& GetPlatform() {
    static WindowsPlatformParts parts;
    static Platform platform{parts.windows,   parts.profiles, parts.files,      parts.system,
                             parts.clock,     parts.shell,    parts.resources,  parts.codec,
                             parts.guids,     parts.launcher, parts.signatures, parts.http,
                             parts.processor, parts.disks,    parts.adapters,   parts.registry,
                             parts.processes, parts.os,       parts.md5,        parts.images};
    return platform;
}

}  // namespace platform
