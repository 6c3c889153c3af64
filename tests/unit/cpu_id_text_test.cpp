/*
 * Checks how the processor part of the machine text is read: pin the thread to processor 0, run
 * CPUID leaf 1, put the mask back, keep the text. The fake logs its calls as text, so a test can
 * compare the whole sequence and not only the result. The cache is passed in apart from the probe,
 * which lets two probes share it. False is returned for a process restricted to some of the
 * processors, whereas a failed read returns true with an empty text.
 */
#include <gtest/gtest.h>

#include "fakes/fake_machine.h"
#include "telemetry/cpu_id_text.h"

namespace {

using Calls = std::vector<std::string>;

TEST(GetCpuIdText, PinsToProcessorZeroReadsLeafOneAndRestoresTheMask) {
    FakeProcessorControl processor;
    processor.currentMask = 0xF;  // unpinned, the thread runs on processor 3
    // The fake replaces the top byte of EBX with the number of the processor it runs on, so
    // 0x07100800 reads as 00100800 when pinned to processor 0.
    processor.leaf1 = {0x000906EA, 0x07100800, 0x7FFAFBFF, 0xBFEBFBFF};
    CCpuTextCache cache;
    CHardwareProbe probe;
    std::wstring text;

    EXPECT_TRUE(GetCpuIdText(probe, processor, text, cache));
    // The yield stands between pinning and CPUID so that the thread can move before the read. The
    // last call sets the process mask again.
    EXPECT_EQ(processor.calls, (Calls{"masks", "set 0x1", "yield", "cpuid 1", "set 0xf"}));
    // EBX carries the APIC id of processor 0, where the read was pinned.
    EXPECT_EQ(text, L"000906EA-00100800-7FFAFBFF-BFEBFBFF");
    // Four registers of eight digits and three dashes make 35.
    EXPECT_EQ(text.size(), 35U);
    EXPECT_EQ(probe.processMask, 0xFU);
    EXPECT_EQ(probe.systemMask, 0xFU);
    EXPECT_EQ(probe.nextProcessorBit, 2U);
    EXPECT_EQ(processor.currentMask, 0xFU);
    EXPECT_TRUE(cache.cpuTextCached);
    EXPECT_EQ(cache.cpuTextCache, text);
}

TEST(GetCpuIdText, LaterReadsUseTheCacheWithoutTouchingTheAffinity) {
    FakeProcessorControl processor;
    CCpuTextCache cache;
    CHardwareProbe first;
    std::wstring text;
    ASSERT_TRUE(GetCpuIdText(first, processor, text, cache));
    processor.calls.clear();
    // Changed so that a second real read would show up as a different text.
    processor.leaf1.eax = 0x12345678;

    CHardwareProbe second;
    std::wstring again;
    EXPECT_TRUE(GetCpuIdText(second, processor, again, cache));
    EXPECT_EQ(again, text);
    EXPECT_TRUE(processor.calls.empty());
}

TEST(GetCpuIdText, ARestrictedProcessGetsNoCpuPartAndNothingIsCached) {
    FakeProcessorControl processor;
    // The process may use two of the four processors. The masks differ, so the read ends before
    // pinning and there is nothing to restore.
    processor.processMask = 0x3;
    processor.systemMask = 0xF;
    CCpuTextCache cache;
    CHardwareProbe probe;
    std::wstring text;

    EXPECT_FALSE(GetCpuIdText(probe, processor, text, cache));
    EXPECT_EQ(processor.calls, (Calls{"masks"}));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(cache.cpuTextCached);
}

TEST(GetCpuIdText, FailedReadsGiveAnEmptyPartAndAreNotCached) {
    // Unreadable masks stay 0: the read fails and the process mask (0) is
    // set back, which the system refuses.
    {
        FakeProcessorControl processor;
        processor.masksReadable = false;
        CCpuTextCache cache;
        CHardwareProbe probe;
        std::wstring text;
        EXPECT_TRUE(GetCpuIdText(probe, processor, text, cache));
        // Both masks are 0 and therefore equal, so this does not count as a restricted process.
        // Bit 1 is not in the mask, so pinning is skipped.
        EXPECT_EQ(processor.calls, (Calls{"masks", "set 0x0"}));
        EXPECT_TRUE(text.empty());
        EXPECT_FALSE(cache.cpuTextCached);
    }
    // A processor without the instruction: the pinning is undone.
    {
        FakeProcessorControl processor;
        processor.hasCpuId = false;
        CCpuTextCache cache;
        CHardwareProbe probe;
        std::wstring text;
        EXPECT_TRUE(GetCpuIdText(probe, processor, text, cache));
        // The calls are the same as for a successful read; only the empty text and the unfilled
        // cache show the failure.
        EXPECT_EQ(processor.calls, (Calls{"masks", "set 0x1", "yield", "cpuid 1", "set 0xf"}));
        EXPECT_TRUE(text.empty());
        EXPECT_FALSE(cache.cpuTextCached);
    }
}

TEST(GetCpuIdText, ReadsWithoutPinningWhenProcessorZeroIsNotInTheMaskOrPinningFails) {
    // Processors 1 to 3 only: bit 1 is not in the mask, so CPUID runs where
    // the thread happens to be.
    {
        FakeProcessorControl processor;
        processor.processMask = processor.systemMask = processor.currentMask = 0xE;
        CCpuTextCache cache;
        CHardwareProbe probe;
        std::wstring text;
        EXPECT_TRUE(GetCpuIdText(probe, processor, text, cache));
        EXPECT_EQ(processor.calls, (Calls{"masks", "cpuid 1", "set 0xe"}));
        // EBX begins at character 9, after eight digits and a dash, so these two digits are its
        // top byte: the thread ran on processor 3.
        EXPECT_EQ(text.substr(9, 2), L"03");
        EXPECT_TRUE(cache.cpuTextCached);
    }
    {
        FakeProcessorControl processor;
        processor.setSucceeds = false;
        CCpuTextCache cache;
        CHardwareProbe probe;
        std::wstring text;
        EXPECT_TRUE(GetCpuIdText(probe, processor, text, cache));
        // No yield follows a pinning that failed, but CPUID is still read and the mask is still
        // set back.
        EXPECT_EQ(processor.calls, (Calls{"masks", "set 0x1", "cpuid 1", "set 0xf"}));
        EXPECT_EQ(text.size(), 35U);
    }
}

TEST(FormatCpuIdText, WritesEightUpperCaseDigitsPerRegisterWithDashesAt8And17And26) {
    const std::wstring text = FormatCpuIdText({0x1, 0xABCDEF12, 0x0, 0xFFFFFFFF});
    EXPECT_EQ(text, L"00000001-ABCDEF12-00000000-FFFFFFFF");
    // Digits fill 0 to 7, 9 to 16, 18 to 25 and 27 to 34, which leaves 8, 17 and 26 for the
    // dashes.
    EXPECT_EQ(text[8], L'-');
    EXPECT_EQ(text[17], L'-');
    EXPECT_EQ(text[26], L'-');
}

}  // namespace
