/*
 * Answers processor, disk, registry and MD5 requests from tables and flags that a test fills in,
 * and notes what was asked. Opening a device or key looks up its path, raises openNow and returns
 * an object whose destructor lowers it again, so the owner must outlive what it hands out. Opens,
 * device controls, processor calls and digest inputs are noted before any check, so refused ones
 * are seen too.
 */
#include "fakes/fake_machine.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Hex(std::uintptr_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// Works on its own copy of the script taken at opening, so later changes to the devices table
// reach only devices opened after them.
class FakeDevice : public platform::IDevice {
public:
    FakeDevice(FakeDiskIdentification& owner, std::wstring path,
               const FakeDiskIdentification::Device& script)
        : m_owner(owner), m_path(std::move(path)), m_script(script) {}
    ~FakeDevice() override { --m_owner.openNow; }

    bool Control(std::uint32_t code, const std::vector<std::uint8_t>& input,
                 std::vector<std::uint8_t>& output, std::uint32_t announcedOutputSize) override {
        // Notes both the real size of the output buffer and the size the caller announced, so a
        // test can compare the two.
        m_owner.controls.push_back({m_path, code, input, output.size(), announcedOutputSize});
        FakeDiskIdentification::Answer answer;
        // A respond function takes precedence over the answers table and can choose by input as
        // well as by code. Without one, a code missing from the table fails.
        if (m_script.respond) {
            answer = m_script.respond(code, input);
        } else {
            const auto found = m_script.answers.find(code);
            if (found == m_script.answers.end()) {
                return false;
            }
            answer = found->second;
        }
        // The output buffer is never resized: a 512-byte answer into 24 bytes gives its first 24,
        // and a shorter answer leaves the tail as it was. The bytes are copied even when the
        // answer reports failure.
        std::copy_n(answer.bytes.begin(), std::min(answer.bytes.size(), output.size()),
                    output.begin());
        return answer.ok;
    }

private:
    FakeDiskIdentification& m_owner;
    std::wstring m_path;
    FakeDiskIdentification::Device m_script;
};

class FakeKey : public platform::IRegistryKey {
public:
    FakeKey(FakeRegistry& owner, const FakeRegistry::Key& key) : m_owner(owner), m_key(key) {}
    ~FakeKey() override { --m_owner.openNow; }

    bool QueryValue(const std::wstring& name, std::size_t capacity,
                    std::vector<std::uint8_t>& data) override {
        const auto found = m_key.values.find(name);
        // A value of exactly capacity bytes still fits. A missing and a too large value fail
        // alike, and data is left unchanged.
        if (found == m_key.values.end() || found->second.size() > capacity) {
            return false;
        }
        data = found->second;
        return true;
    }

private:
    FakeRegistry& m_owner;
    FakeRegistry::Key m_key;
};

}  // namespace

bool FakeProcessorControl::GetAffinityMasks(std::uintptr_t& process, std::uintptr_t& system) {
    calls.push_back("masks");
    if (!masksReadable) {
        return false;
    }
    process = processMask;
    system = systemMask;
    return true;
}

bool FakeProcessorControl::SetAffinityMask(std::uintptr_t mask) {
    calls.push_back("set " + Hex(mask));
    // The mask must name at least one processor and none outside systemMask. With systemMask 0x3,
    // 0x1 is accepted, while 0x5 is refused because 0x5 & 0x3 is 0x1. A refusal keeps the current
    // mask.
    if (!setSucceeds || mask == 0 || (mask & systemMask) != mask) {
        return false;
    }
    currentMask = mask;
    return true;
}

void FakeProcessorControl::YieldTimeSlice() {
    calls.push_back("yield");
}

bool FakeProcessorControl::ReadCpuId(std::uint32_t leaf, platform::CpuIdRegisters& out) {
    calls.push_back("cpuid " + std::to_string(leaf));
    if (!hasCpuId) {
        return false;
    }
    // Treats the highest set bit of currentMask as the processor the code runs on, so 0x4 and 0x6
    // both give 2. The affinity must be set before the read for the id to follow it.
    std::uint32_t apicId = 0;
    for (std::uint32_t cpu = 0; cpu < 64; ++cpu) {
        if ((currentMask >> cpu) & 1U) {
            apicId = cpu;
        }
    }
    out = leaf1;
    // CPUID leaf 1 reports the initial APIC id in the top byte of EBX, so only that byte is
    // replaced. The leaf asked for is just logged; the registers are those of leaf1 in any case.
    out.ebx = (leaf1.ebx & 0x00FFFFFF) | (apicId << 24);
    return true;
}

bool FakeProcessorControl::SetPriorityClass(std::uint32_t priorityClass) {
    calls.push_back("priority " + Hex(priorityClass));
    return true;
}

std::unique_ptr<platform::IDevice> FakeDiskIdentification::OpenDevice(
    const platform::DeviceOpenRequest& request) {
    opens.push_back(request);
    const auto found = devices.find(request.path);
    // A device with refuseReadWrite still opens when no access is asked for (access 0), so a
    // fallback to such an open can be tested.
    if (found == devices.end() || (found->second.refuseReadWrite && request.access != 0)) {
        return nullptr;
    }
    ++openNow;
    // Keeps the peak, which shows whether a caller closed one device before opening the next.
    mostOpenAtOnce = std::max(mostOpenAtOnce, openNow);
    return std::make_unique<FakeDevice>(*this, request.path, found->second);
}

std::vector<FakeDiskIdentification::ControlCall> FakeDiskIdentification::CallsTo(
    const std::wstring& path, std::uint32_t code) const {
    std::vector<ControlCall> calls;
    for (const ControlCall& call : controls) {
        if (call.path == path && call.code == code) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::unique_ptr<platform::IRegistryKey> FakeRegistry::OpenLocalMachineKey(const std::wstring& path,
                                                                          std::uint32_t access) {
    opened.push_back(path);
    accesses.push_back(access);
    // The WOW64 flag picks a separate table, so one path can hold different values in the 32-bit
    // view.
    auto& view = (access & platform::kKeyWow64_32Key) != 0 ? keys32 : keys;
    const auto found = view.find(path);
    // A key that forbids queries looks just like a missing one, but only if the query right was
    // asked for.
    if (found == view.end() ||
        ((access & platform::kKeyQueryValue) != 0 && !found->second.queryAllowed)) {
        return nullptr;
    }
    ++openNow;
    return std::make_unique<FakeKey>(*this, found->second);
}

// Builds string data as the registry stores it: UTF-16, low byte first, with the terminating zero
// included. "A" becomes 41 00 00 00.
std::vector<std::uint8_t> FakeRegistry::Text(const std::wstring& text) {
    std::vector<std::uint8_t> data;
    for (const wchar_t ch : text + L'\0') {
        data.push_back(static_cast<std::uint8_t>(ch & 0xFF));
        data.push_back(static_cast<std::uint8_t>((ch >> 8) & 0xFF));
    }
    return data;
}

// Low byte first: 0x12345678 becomes 78 56 34 12.
std::vector<std::uint8_t> FakeRegistry::Dword(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// No hash is computed; the scripted result is returned for every input. On failure the digest is
// left unwritten.
bool FakeMd5::Digest(const std::string& bytes, std::uint8_t (&digest)[16]) {
    inputs.push_back(bytes);
    if (fails) {
        return false;
    }
    std::copy(std::begin(result), std::end(result), std::begin(digest));
    return true;
}
