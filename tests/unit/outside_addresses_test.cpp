// Where addresses that the browser views do not load go, and the download
// names a server suggests made safe.

#include <gtest/gtest.h>

#include "base/outside_addresses.h"
#include "base/safe_file_name.h"
#include "fakes/fake_platform.h"

namespace {

struct RouteCase {
    const wchar_t* url;
    EOutsideRoute route;
    bool page;
};

TEST(OutsideAddressesTest, SchemesDecideTheRouteAndWhetherAViewLoadsTheAddress) {
    const RouteCase cases[] = {
        {L"http://pay.example/recharge", EOutsideRoute::Browser, true},
        {L"HTTPS://pay.example/", EOutsideRoute::Browser, true},
        {L"mailto:service@example.com?subject=x", EOutsideRoute::MailHandler, false},
        {L"MailTo:a@b", EOutsideRoute::MailHandler, false},
        {L"foo://bar", EOutsideRoute::Ignored, false},
        {L"javascript:alert(1)", EOutsideRoute::Ignored, true},
        {L"about:blank", EOutsideRoute::Ignored, true},
        {L"data:text/html,x", EOutsideRoute::Ignored, true},
        {L"file:///etc/passwd", EOutsideRoute::Ignored, true},
        {L"blob:http://a/1", EOutsideRoute::Ignored, true},
        // A look-alike scheme and texts without one.
        {L"httpx://a", EOutsideRoute::Ignored, false},
        {L"http", EOutsideRoute::Ignored, false},
        {L"", EOutsideRoute::Ignored, false},
        {L":http://a", EOutsideRoute::Ignored, false},
        {L"1http://a", EOutsideRoute::Ignored, false},
        {L"/relative/http://a", EOutsideRoute::Ignored, false},
        {L"ht tp://a", EOutsideRoute::Ignored, false},
    };
    for (const RouteCase& c : cases) {
        EXPECT_EQ(OutsideRouteOf(c.url), c.route) << c.url;
        EXPECT_EQ(IsPageAddress(c.url), c.page) << c.url;
    }
}

TEST(OutsideAddressesTest, OnlyAClickHandsAnAddressOnAndOnlyToItsHandler) {
    FakeShell shell;
    EXPECT_TRUE(OpenOutsideAddress(shell, L"https://pay.example/", true, L"new window"));
    EXPECT_TRUE(OpenOutsideAddress(shell, L"mailto:a@b", true, L"link"));
    EXPECT_FALSE(OpenOutsideAddress(shell, L"foo://bar", true, L"link"));
    EXPECT_FALSE(OpenOutsideAddress(shell, L"file:///etc/passwd", true, L"new window"));
    EXPECT_FALSE(OpenOutsideAddress(shell, L"http://popup.example/", false, L"new window"));
    EXPECT_FALSE(OpenOutsideAddress(shell, L"mailto:spam@example", false, L"link"));
    EXPECT_EQ(shell.opened, (std::vector<std::wstring>{L"https://pay.example/"}));
    EXPECT_EQ(shell.mailed, (std::vector<std::wstring>{L"mailto:a@b"}));
}

TEST(SafeFileNameTest, ServerNamesLoseFoldersHidingControlsAndDotRuns) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"readme.txt", L"readme.txt"},
        {L"client setup 1.2.exe", L"client setup 1.2.exe"},
        {L".bashrc", L"bashrc"},
        {L"../.config/autostart/evil.desktop", L"evil.desktop"},
        {L"..\\..\\Windows\\evil.dll", L"evil.dll"},
        {L"/etc/passwd", L"passwd"},
        {L"a..b...c", L"a.b.c"},
        {L"..", L"download"},
        {L".", L"download"},
        {L"", L"download"},
        {L"dir/", L"download"},
        {L" . .name. . ", L"name"},
        {L"bad\nname\r\t\x7f\x85.txt", L"badname.txt"},
        {L"right\x202e"
         L"txt.exe",
         L"righttxt.exe"},
        {L"游戏补丁.zip", L"游戏补丁.zip"},
    };
    for (const auto& [suggested, safe] : cases) {
        EXPECT_EQ(SafeFileName(suggested), safe) << testing::PrintToString(suggested);
    }
}

TEST(SafeFileNameTest, LongNamesAreCutKeepingTheirExtension) {
    const std::wstring name = SafeFileName(std::wstring(300, L'x') + L".zip");
    EXPECT_EQ(name.size(), 200u);
    EXPECT_EQ(name.substr(196), L".zip");
    EXPECT_EQ(SafeFileName(std::wstring(300, L'y')), std::wstring(200, L'y'));
}

}  // namespace
