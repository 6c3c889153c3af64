#pragma once
// Fakes of the machine facts the identity code reads: processors, disks,
// network adapters, registry, processes, OS version and MD5. Each records
// what it was asked, in order.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/disk_identification.h"
#include "platform/md5.h"
#include "platform/network_adapters.h"
#include "platform/os_version.h"
#include "platform/process_list.h"
#include "platform/processor_control.h"
#include "platform/registry.h"

// Processors 0 to 3 by default. CPUID reports in EBX bits 24 to 31 the APIC
// id of the processor it runs on, which is the highest one the current
// affinity allows.
class FakeProcessorControl : public platform::IProcessorControl {
public:
    bool GetAffinityMasks(std::uintptr_t& processMask, std::uintptr_t& systemMask) override;
    bool SetAffinityMask(std::uintptr_t mask) override;
    void YieldTimeSlice() override;
    bool ReadCpuId(std::uint32_t leaf, platform::CpuIdRegisters& out) override;
    bool SetPriorityClass(std::uint32_t priorityClass) override;

    bool masksReadable = true;
    std::uintptr_t processMask = 0xF;
    std::uintptr_t systemMask = 0xF;
    std::uintptr_t currentMask = 0xF;
    bool setSucceeds = true;
    bool hasCpuId = true;
    platform::CpuIdRegisters leaf1{0x000906EA, 0x00100800, 0x7FFAFBFF, 0xBFEBFBFF};
    std::vector<std::string> calls;  // "masks", "set 0x1", "yield", "cpuid 1", "priority 0x100"
};

// Devices by path, each answering control codes from a script.
class FakeDiskIdentification : public platform::IDiskIdentification {
public:
    struct Answer {
        bool ok = true;
        std::vector<std::uint8_t> bytes;  // written to the start of the output
    };
    struct Device {
        std::map<std::uint32_t, Answer> answers;  // codes not listed fail
        // When set, answers in place of the table, from the request's input.
        std::function<Answer(std::uint32_t code, const std::vector<std::uint8_t>& input)> respond;
        bool refuseReadWrite = false;  // opens only without access rights
    };
    struct ControlCall {
        std::wstring path;
        std::uint32_t code = 0;
        std::vector<std::uint8_t> input;
        std::size_t outputSize = 0;
        std::uint32_t announcedOutputSize = 0;
    };

    std::unique_ptr<platform::IDevice> OpenDevice(
        const platform::DeviceOpenRequest& request) override;
    std::vector<platform::KernelDisk> ListFixedDisks() override { return kernelDisks; }

    // The control calls made on one path with one code.
    std::vector<ControlCall> CallsTo(const std::wstring& path, std::uint32_t code) const;

    std::map<std::wstring, Device> devices;
    std::vector<platform::KernelDisk> kernelDisks;
    std::vector<platform::DeviceOpenRequest> opens;  // every open asked for
    std::vector<ControlCall> controls;
    int openNow = 0;
    int mostOpenAtOnce = 0;
};

class FakeNetworkAdapters : public platform::INetworkAdapters {
public:
    bool ListAdapters(std::vector<platform::NetworkAdapter>& out) override {
        out = adapters;
        return listable && !adapters.empty();
    }
    bool listable = true;
    std::vector<platform::NetworkAdapter> adapters;
};

// Keys by exact path, in the 64-bit or the 32-bit view.
class FakeRegistry : public platform::IRegistry {
public:
    struct Key {
        std::map<std::wstring, std::vector<std::uint8_t>> values;
        bool queryAllowed = true;  // false: opening for query values is refused
    };

    std::unique_ptr<platform::IRegistryKey> OpenLocalMachineKey(const std::wstring& path,
                                                                std::uint32_t access) override;

    // REG_SZ data with its terminating zero, and REG_DWORD data.
    static std::vector<std::uint8_t> Text(const std::wstring& text);
    static std::vector<std::uint8_t> Dword(std::uint32_t value);

    // The 64-bit view, and what an open with kKeyWow64_32Key sees.
    std::map<std::wstring, Key> keys;
    std::map<std::wstring, Key> keys32;
    std::vector<std::wstring> opened;  // every path asked for, in order
    std::vector<std::uint32_t> accesses;
    int openNow = 0;
};

class FakeProcessList : public platform::IProcessList {
public:
    bool Snapshot(std::vector<std::wstring>& exeFileNames) override {
        ++snapshots;
        exeFileNames = names;
        return available;
    }
    std::vector<std::wstring> names;
    bool available = true;
    int snapshots = 0;
};

// Windows 7 unless a test says otherwise.
class FakeOsVersion : public platform::IOsVersion {
public:
    bool GetVersion(platform::OsVersionInfo& out) override {
        ++calls;
        if (available) {
            out = version;
        }
        return available;
    }
    platform::OsVersionInfo version{6, 1, 7601, platform::kPlatformWin32Nt};
    bool available = true;
    int calls = 0;
};

// Hands out a set digest and keeps what it was given.
class FakeMd5 : public platform::IMd5 {
public:
    bool Digest(const std::string& bytes, std::uint8_t (&digest)[16]) override;
    std::uint8_t result[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                               0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    bool fails = false;
    std::vector<std::string> inputs;
};
