/*
 * Gathers references to the platform services in one value that is cheap to pass on. It owns none
 * of them, so they must outlive it.
 */
#pragma once
// The parts of the platform that the machine identifier reads.

#include "platform/platform.h"

struct MachineAccess {
    platform::IProcessorControl& processor;
    platform::IDiskIdentification& disks;
    platform::INetworkAdapters& adapters;
    platform::IRegistry& registry;
    platform::IOsVersion& os;
    platform::IMd5& md5;
    platform::ITextCodec& codec;

    static MachineAccess Of(platform::Platform& machine) {
        // Members are filled by position, so this list follows their declaration order.
        return MachineAccess{machine.processor, machine.disks, machine.adapters, machine.registry,
                             machine.os,        machine.md5,   machine.codec};
    }
};
