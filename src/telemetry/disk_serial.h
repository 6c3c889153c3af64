#pragma once
// The disk part of the hardware text: the first serial number that the
// platform's probes find, tried in their order of preference.

#include <string>

#include "platform/disk_identification.h"
#include "platform/os_version.h"
#include "platform/processor_control.h"
#include "telemetry/hardware_probe.h"

// Windows NT family: SMART, then the SCSI miniport, then the storage query,
// each only when the ones before found nothing. Windows 9x (any other
// Windows platform): the IDE driver, up to 10 attempts. Linux: the kernel's
// IDENTIFY data, then its serial numbers. True, with the first serial found
// (at most 63 characters, possibly empty) in out, when any probe found one.
bool GetDiskSerial(CHardwareProbe& probe, platform::IOsVersion& os,
                   platform::IDiskIdentification& disks, platform::IProcessorControl& processor,
                   std::wstring& out);
