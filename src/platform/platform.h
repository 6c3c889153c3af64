#pragma once
// Everything the core needs of the machine, in one place. Each backend builds
// one for the process (GetPlatform); tests build one of fakes.

#include "platform/browser_engine.h"
#include "platform/clock.h"
#include "platform/code_signature.h"
#include "platform/device_context.h"
#include "platform/disk_identification.h"
#include "platform/file_system.h"
#include "platform/guid_source.h"
#include "platform/http_client.h"
#include "platform/image_codec.h"
#include "platform/logon_start.h"
#include "platform/md5.h"
#include "platform/network_adapters.h"
#include "platform/notification_area.h"
#include "platform/os_version.h"
#include "platform/process_list.h"
#include "platform/processor_control.h"
#include "platform/profile_store.h"
#include "platform/program_launcher.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
#include "platform/system_info.h"
#include "platform/text_codec.h"
#include "platform/url_cache.h"
#include "platform/window_system.h"

namespace platform {

struct Platform {
    IWindowSystem& windows;
    IProfileStore& profiles;
    IFileSystem& files;
    ISystemInfo& system;
    IClock& clock;
    IShell& shell;
    IResources& resources;
    ITextCodec& codec;
    IGuidSource& guids;
    IProgramLauncher& launcher;
    ICodeSignature& signatures;
    IHttpClient& http;
    IProcessorControl& processor;
    IDiskIdentification& disks;
    INetworkAdapters& adapters;
    IRegistry& registry;
    IProcessList& processes;
    IOsVersion& os;
    IMd5& md5;
    IImageCodec& images;
    IGraphics& graphics;
    IBrowserFactory& browsers;
    INotificationArea& tray;
    ILogonStart& logonStart;
    IUrlCache& urlCache;
    ISingleInstance& instance;
};

// The platform over a backend's parts: an object with a member of each name
// above, the machine's among them in a member of its own named machine, so
// every backend assembles it the same way.
template <class Parts>
Platform PlatformOver(Parts& parts) {
    return Platform{parts.windows,
                    parts.profiles,
                    parts.files,
                    parts.system,
                    parts.clock,
                    parts.shell,
                    parts.resources,
                    parts.codec,
                    parts.guids,
                    parts.launcher,
                    parts.signatures,
                    parts.http,
                    parts.machine.processor,
                    parts.machine.disks,
                    parts.machine.adapters,
                    parts.machine.registry,
                    parts.machine.processes,
                    parts.machine.os,
                    parts.machine.md5,
                    parts.images,
                    parts.graphics,
                    parts.browsers,
                    parts.tray,
                    parts.logonStart,
                    parts.urlCache,
                    parts.instance};
}

// The process's platform, made on first use and alive until the process ends.
// Each backend provides it.
Platform& GetPlatform();

}  // namespace platform
