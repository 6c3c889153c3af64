// Prints what the launcher reports about this machine: the machine
// identifier, the hardware text it is made from and its three parts, and the
// netbar detection result. One "name=value" line each, UTF-8; a part whose
// probe failed has no line.
//
//   machine-info

#include <cstdio>
#include <string>

#include "telemetry/machine_fingerprint.h"
#include "telemetry/netbar_detection.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/system/win32_machine_parts.h"
#else
#include "base/build_settings.h"
#include "platform/linux/files/legacy_text_codec.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/system/linux_machine_parts.h"
#endif

namespace {

#ifdef _WIN32
// Puts the text codec beside the Windows probes, so that Run finds the same member names on both
// platforms and needs no conditional code.
struct MachineParts : win32platform::WindowsMachineParts {
    win32platform::CWin32TextCodec codec;
};

// The first call only measures the UTF-8 length and the second fills a buffer of that size. Sizes
// are passed explicitly, so no terminator is counted. Empty text makes both calls return 0 and
// yields an empty string.
std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}
#else
struct MachineParts : gtkplatform::LinuxMachineParts {
    gtkplatform::CLegacyTextCodec codec{kLegacyCodePage};
};

std::string Utf8(const std::wstring& text) {
    return gtkplatform::EncodeUtf8(text);
}
#endif

void PrintLine(const char* name, const std::wstring& value) {
    const std::string line = std::string(name) + "=" + Utf8(value) + "\n";
    // The length comes from the string, so a percent sign or a NUL inside a value is written as it
    // is.
    std::fwrite(line.data(), 1, line.size(), stdout);
}

int Run() {
    MachineParts parts;
    // parts is declared before machine and so outlives it. The order of the members here must
    // follow that of MachineAccess.
    const MachineAccess machine{parts.processor, parts.disks, parts.adapters, parts.registry,
                                parts.os,        parts.md5,   parts.codec};
    const HardwareParts hardware = ReadHardwareParts(machine);
    const std::wstring text = JoinHardwareText(hardware);
    // The identifier is made from the very text printed on the next line, so the two lines always
    // belong to the same reading of the hardware.
    PrintLine("machineUid", MachineUidOfText(text, machine));
    PrintLine("hardwareText", text);
    if (hardware.hasCpu) {
        PrintLine("cpu", hardware.cpu);
    }
    if (hardware.hasDisk) {
        PrintLine("disk", hardware.disk);
    }
    if (hardware.hasMac) {
        PrintLine("mac", hardware.mac);
    }
    // Printed whatever the code is, unlike the three parts above.
    PrintLine("netbarCode", std::to_wstring(DetectNetbarSoftware(parts.registry, parts.processes)));
    // Output may still sit in the buffer. Flushing here lets a failed write, such as a full disk,
    // turn into exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
int wmain() {
    return Run();
}
#else
int main() {
    return Run();
}
#endif
