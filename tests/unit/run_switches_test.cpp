#include "base/run_switches.h"

#include <gtest/gtest.h>

namespace {

TEST(RunSwitchesTest, SwitchesAnywhereInTheCommandLineAndWhichRunShowsWindows) {
    struct Case {
        const wchar_t* commandLine;
        bool install, uninstall, desktop, windows;
    };
    const Case cases[] = {
        {L"/opt/tarvolen/xqvantel", false, false, false, true},
        {L"/opt/tarvolen/xqvantel /autorun", false, false, false, true},
        {L"/opt/tarvolen/xqvantel /setupsucc", true, false, false, false},
        {L"/opt/tarvolen/xqvantel /uninstallsucc", false, true, false, false},
        {L"/opt/tarvolen/xqvantel /ShowDeskTop", false, false, true, false},
        // Found inside other text, as the core has always read them.
        {L"/opt/tarvolen/xqvantel x/setupsuccy", true, false, false, false},
        {L"/opt/tarvolen/xqvantel /uninstallsucc /ShowDeskTop", false, true, true, false},
        // The switches are case-sensitive.
        {L"/opt/tarvolen/xqvantel /SETUPSUCC /showdesktop", false, false, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.commandLine);
        const RunSwitches switches = ReadRunSwitches(test.commandLine);
        EXPECT_EQ(switches.installReport, test.install);
        EXPECT_EQ(switches.uninstallReport, test.uninstall);
        EXPECT_EQ(switches.showDesktop, test.desktop);
        EXPECT_EQ(RunShowsWindows(switches), test.windows);
    }
}

}  // namespace
