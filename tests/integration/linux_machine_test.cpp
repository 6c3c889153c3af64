// The Linux processor control, OS version and MD5 on the real system, and
// the machine identifier made from the real Linux parts.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <sched.h>
#include <sys/utsname.h>

#include <cpuid.h>

#include <thread>

#include "base/build_settings.h"
#include "base/text_helpers.h"
#include "integration/fake_tree.h"
#include "integration/temp_folder.h"
#include "platform/linux/files/legacy_text_codec.h"
#include "platform/linux/system/linux_machine_parts.h"
#include "telemetry/machine_fingerprint.h"

namespace {

using gtkplatform::CLinuxProcessorControl;

// Checks the processor pinning, MD5, OS version and machine identifier against answers obtained
// independently from the system or from known digests. The processor and identifier tests run on a
// thread of their own, because reading the CPU text moves the calling thread to processor 0 for a
// while. Affinity is read before and after such a read to show that it was put back. What a test
// may expect depends on whether its thread is allowed on all online processors, so restricted
// machines take a different branch.
cpu_set_t ThreadAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

// Runs body on a thread of its own, so affinity changes stay there.
template <class Body>
void OnOwnThread(Body body) {
    // A failed ASSERT inside body leaves only body, not the calling test. The join makes the test
    // wait, so the references and results used on the thread are finished with before the test
    // ends.
    std::thread thread(body);
    thread.join();
}

bool MayRunEverywhere() {
    cpu_set_t set = ThreadAffinity();
    // Compares the processors allowed with those online. With 8 online and a thread held to 2, the
    // counts differ and the answer is false.
    return CPU_COUNT(&set) == sysconf(_SC_NPROCESSORS_ONLN);
}

TEST(LinuxProcessorControl, PinsTheCallingThreadToProcessorZeroAndPutsItsAffinityBack) {
    OnOwnThread([] {
        CLinuxProcessorControl processor;
        CCpuTextCache cache;
        CHardwareProbe probe;
        std::wstring text;
        const cpu_set_t before = ThreadAffinity();
        const bool used = GetCpuIdText(probe, processor, text, cache);
        const cpu_set_t after = ThreadAffinity();
        // Checked before the branch, because the affinity must be unchanged whether or not the CPU
        // text was obtained.
        EXPECT_TRUE(CPU_EQUAL(&before, &after));
        if (!MayRunEverywhere()) {
            EXPECT_FALSE(used);  // a restricted test run gets no CPU part
            return;
        }
        ASSERT_TRUE(used);
        ASSERT_EQ(text.size(), 35U);

        // The same read made by hand on processor 0.
        cpu_set_t zero;
        CPU_ZERO(&zero);
        CPU_SET(0, &zero);
        // This pin is never undone, which is harmless only because the thread ends with the test
        // body.
        ASSERT_EQ(sched_setaffinity(0, sizeof zero, &zero), 0);
        unsigned eax = 0;
        unsigned ebx = 0;
        unsigned ecx = 0;
        unsigned edx = 0;
        // Leaf 1 includes the identifier of the processor it runs on, so the read matches only
        // when both are made on the same processor.
        __get_cpuid(1, &eax, &ebx, &ecx, &edx);
        EXPECT_EQ(text, FormatCpuIdText({eax, ebx, ecx, edx}));
    });
}

TEST(LinuxProcessorControl, AThreadHeldToFewerProcessorsGetsNoCpuPart) {
    OnOwnThread([] {
        CLinuxProcessorControl processor;
        CCpuTextCache cache;
        CHardwareProbe probe;
        std::wstring text;
        // The first half needs a processor 1 to move to and a thread that starts unrestricted.
        // Elsewhere it is skipped, and the second half still covers the refusal.
        if (sysconf(_SC_NPROCESSORS_ONLN) > 1 && MayRunEverywhere()) {
            const cpu_set_t all = ThreadAffinity();
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(1, &one);
            ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
            EXPECT_FALSE(GetCpuIdText(probe, processor, text, cache));
            const cpu_set_t after = ThreadAffinity();
            // The refusal must leave the thread on processor 1, not widen it to all processors or
            // leave it on processor 0.
            EXPECT_TRUE(CPU_EQUAL(&one, &after));
            sched_setaffinity(0, sizeof all, &all);
        }
        // More processors online than the thread may use.
        TempFolder folder;
        // The range 0-1023 claims 1024 online processors, read from the scratch tree in place of
        // the real system folder.
        FakeTree(folder.Path()).File("devices/system/cpu/online", "0-1023\n");
        CLinuxProcessorControl large(folder.Path().string());
        std::uintptr_t processMask = 0;
        std::uintptr_t systemMask = 0;
        ASSERT_TRUE(large.GetAffinityMasks(processMask, systemMask));
        EXPECT_NE(processMask, systemMask);
        EXPECT_FALSE(GetCpuIdText(probe, large, text, cache));
        // A refused read must not mark the cache as filled, or later calls would take the missing
        // text for a result.
        EXPECT_FALSE(cache.cpuTextCached);
    });
}

TEST(OpenSslMd5, GivesTheDigestsOfRfc1321) {
    gtkplatform::COpenSslMd5 md5;
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L"d41d8cd98f00b204e9800998ecf8427e"},
        {"a", L"0cc175b9c0f1b6a831c399e269772661"},
        {"abc", L"900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", L"f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         L"57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) {
        // Starts zeroed, so a Digest that returned true without writing would fail the comparison.
        std::uint8_t digest[16] = {};
        ASSERT_TRUE(md5.Digest(text, digest));
        EXPECT_EQ(DigestToHex(digest), hex) << text;
    }
}

// In FIPS mode every digest query asks for the FIPS property, which no MD5
// has; the identifier's digest is asked for without it.
TEST(OpenSslMd5, WorksWhenQueriesAskForFipsAlgorithms) {
    // A null library context means the default one, so the setting holds for the whole process
    // until it is reset below.
    ASSERT_EQ(EVP_set_default_properties(nullptr, "fips=yes"), 1);
    // This proves the setup works: a plain fetch must fail, otherwise the digest below would show
    // nothing.
    EVP_MD* refused = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EXPECT_EQ(refused, nullptr) << "MD5 is refused as in FIPS mode";
    EVP_MD_free(refused);
    gtkplatform::COpenSslMd5 md5;
    std::uint8_t digest[16] = {};
    // The result is kept and asserted only after the properties are reset. An ASSERT here would
    // return early and leave the restriction on for later tests.
    const bool done = md5.Digest("abc", digest);
    EVP_set_default_properties(nullptr, "");
    ASSERT_TRUE(done);
    EXPECT_EQ(DigestToHex(digest), L"900150983cd24fb0d6963f7d28e17f72");
}

TEST(LinuxOsVersion, ReportsTheLinuxPlatformAndTheKernelRelease) {
    gtkplatform::CLinuxOsVersion os;
    platform::OsVersionInfo version;
    ASSERT_TRUE(os.GetVersion(version));
    EXPECT_EQ(version.platformId, platform::kPlatformLinux);
    utsname name{};
    uname(&name);
    // The dot search starts at index 2, past the first dot of a one-digit major version. For
    // "5.15.0-generic" it finds index 4, and the first four characters, "5.15", are compared with
    // the reported numbers.
    EXPECT_EQ(std::to_string(version.majorVersion) + "." + std::to_string(version.minorVersion),
              std::string(name.release).substr(0, std::string(name.release).find('.', 2)));
}

TEST(LinuxMachineUid, IsThirtyTwoLowerCaseHexDigitsAndTheSameEachTime) {
    OnOwnThread([] {
        gtkplatform::LinuxMachineParts parts;
        gtkplatform::CLegacyTextCodec codec(kLegacyCodePage);
        const MachineAccess machine{parts.processor, parts.disks, parts.adapters, parts.registry,
                                    parts.os,        parts.md5,   codec};
        // Two separate caches make the second call read the CPU text again, so equal identifiers
        // show a repeatable result and not a remembered one.
        CCpuTextCache first;
        CCpuTextCache second;
        const std::wstring uid = GetMachineUid(L"", machine, first);
        ASSERT_EQ(uid.size(), 32U);
        EXPECT_EQ(uid.find_first_not_of(L"0123456789abcdef"), std::wstring::npos);
        EXPECT_EQ(GetMachineUid(L"", machine, second), uid);
    });
}

}  // namespace
