// The per-user logon start entry, as every implementation of the logon
// start boundary keeps it.

#include "contract/logon_start_contract.h"

namespace {

// One path has spaces in its folders and the other has none, so a start command that splits or
// quotes a path wrongly shows up in one of the two.
TEST_P(LogonStartContract, ARegisteredEntryStartsTheProgramWithItsOneArgument) {
    platform::ILogonStart& logonStart = subject->LogonStart();
    EXPECT_FALSE(logonStart.IsRegistered(kContractEntryName));
#ifdef _WIN32
    const std::wstring paths[] = {L"C:\\Program Files (x86)\\Tarvolen Game\\XqVantel.exe",
                                  L"D:\\Games\\XqVantel.exe"};
#else
    const std::wstring paths[] = {L"/home/player/My Games/Tarvolen/xqvantel",
                                  L"/opt/tarvolen/xqvantel"};
#endif
    // Nothing is unregistered between the passes, so the second Register must replace the first
    // entry under the same name.
    for (const std::wstring& path : paths) {
        ASSERT_TRUE(logonStart.Register(kContractEntryName, path, L"/autorun"));
        EXPECT_TRUE(logonStart.IsRegistered(kContractEntryName));
        // Exactly two elements are expected: a path broken at its spaces would give more of them.
        EXPECT_EQ(subject->StartCommand(kContractEntryName),
                  (std::vector<std::wstring>{path, L"/autorun"}));
    }
    // This name begins with the whole of the registered one, so a lookup by prefix would find it
    // by mistake.
    EXPECT_FALSE(logonStart.IsRegistered(kContractOtherEntryName));
    EXPECT_TRUE(logonStart.Unregister(kContractEntryName));
    EXPECT_FALSE(logonStart.IsRegistered(kContractEntryName));
}

TEST_P(LogonStartContract, UnregisterOfAMissingEntryAnswersFalse) {
    platform::ILogonStart& logonStart = subject->LogonStart();
    EXPECT_FALSE(logonStart.Unregister(kContractEntryName));
    ASSERT_TRUE(logonStart.Register(kContractEntryName, L"/opt/xqvantel", L"/autorun"));
    EXPECT_TRUE(logonStart.Unregister(kContractEntryName));
    // The call above took the entry away, so a repeat has nothing to remove and must say so.
    EXPECT_FALSE(logonStart.Unregister(kContractEntryName));
}

TEST_P(LogonStartContract, AnEntryWrittenByHandCountsAndIsReplacedByRegister) {
    platform::ILogonStart& logonStart = subject->LogonStart();
    // The planted entry is not in Register's form, so IsRegistered and Unregister have to go by
    // its name and not by its contents.
    subject->PlantForeignEntry(kContractEntryName);
    EXPECT_TRUE(logonStart.IsRegistered(kContractEntryName));
    EXPECT_FALSE(logonStart.IsRegistered(kContractOtherEntryName));
    EXPECT_TRUE(logonStart.Unregister(kContractEntryName));
    EXPECT_FALSE(logonStart.IsRegistered(kContractEntryName));

    // Planted anew because the Unregister above removed the first one. Comparing the whole command
    // then shows that Register leaves nothing of the planted entry behind.
    subject->PlantForeignEntry(kContractEntryName);
    ASSERT_TRUE(logonStart.Register(kContractEntryName, L"/opt/xqvantel", L"/autorun"));
    EXPECT_EQ(subject->StartCommand(kContractEntryName),
              (std::vector<std::wstring>{L"/opt/xqvantel", L"/autorun"}));
    EXPECT_TRUE(logonStart.Unregister(kContractEntryName));
}

}  // namespace
