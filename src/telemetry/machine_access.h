#pragma once
// The parts of the platform that the machine identifier reads.

#include "platform/disk_identification.h"
#include "platform/md5.h"
#include "platform/network_adapters.h"
#include "platform/os_version.h"
#include "platform/processor_control.h"
#include "platform/registry.h"
#include "platform/text_codec.h"

namespace platform {
struct Platform;
}  // namespace platform

struct MachineAccess {
    platform::IProcessorControl& processor;
    platform::IDiskIdentification& disks;
    platform::INetworkAdapters& adapters;
    platform::IRegistry& registry;
    platform::IOsVersion& os;
    platform::IMd5& md5;
    platform::ITextCodec& codec;

    static MachineAccess Of(platform::Platform& machine);
};
