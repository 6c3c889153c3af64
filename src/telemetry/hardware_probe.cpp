/*
 * Appends serials in call order, so the first one added stays in slot 0.
 */
#include "telemetry/hardware_probe.h"

bool AddDiskSerial(CHardwareProbe& probe, const std::wstring& text) {
    if (probe.serialCount >= kMaxDiskSerials) {
        return false;
    }
    probe.serials[probe.serialCount] = text.substr(0, kDiskSerialCapacity);
    ++probe.serialCount;
    return true;
}
