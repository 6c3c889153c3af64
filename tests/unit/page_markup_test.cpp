#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/page_markup.h"

namespace {

TEST(PageMarkup, ReadsTitleRefreshAndBackgroundOfAPage) {
    const PageMarkup page = ReadPageMarkup(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Login</title>"
        "<meta http-equiv=\"refresh\" content=\"0.5;url=http://h/e.php?wd_entergame=1&amp;a=b\">"
        "</head><body bgcolor=\"#00C853\">x</body></html>");
    EXPECT_TRUE(page.hasTitle);
    EXPECT_EQ(page.title, L"Login");
    ASSERT_TRUE(page.hasRefresh);
    EXPECT_DOUBLE_EQ(page.refreshSeconds, 0.5);
    EXPECT_EQ(page.refreshUrl, L"http://h/e.php?wd_entergame=1&a=b");
    ASSERT_TRUE(page.hasBackground);
    EXPECT_EQ(page.background, 0x00C853u);
}

TEST(PageMarkup, TitleCases) {
    struct Case {
        const char* html;
        bool found;
        std::wstring title;
    };
    const Case cases[] = {
        {"<html><body>no title</body></html>", false, L""},
        {"<TITLE>Upper</TITLE>", true, L"Upper"},
        {"<title>  two \n  words\t</title>", true, L"two words"},
        {"<title>a &amp; b &lt;c&gt; &#65;&#x42; &bogus;</title>", true, L"a & b <c> AB &bogus;"},
        {"<title>\xe5\xa4\xa9\xe7\xa9\xba</title>", true, L"\u5929\u7a7a"},
        {"<title>\xf0\x9f\x98\x80</title>", true, std::wstring(L"\U0001F600")},
        // Malformed UTF-8 gives replacement characters, not a crash.
        {"<title>a\xff\xc3</title>", true, L"a\uFFFD\uFFFD"},
        {"<title>first</title><title>second</title>", true, L"first"},
        {"<!-- <title>hidden</title> --><title>shown</title>", true, L"shown"},
        {"<titles>no</titles>", false, L""},
        {"<title>never closed", true, L"never closed"},
        {"<title></title>", true, L""},
        {"<script>var t = '<title>in a script</title>';</script><title>real</title>", true,
         L"real"},
    };
    for (const Case& c : cases) {
        const PageMarkup page = ReadPageMarkup(c.html);
        EXPECT_EQ(page.hasTitle, c.found) << c.html;
        EXPECT_EQ(page.title, c.title) << c.html;
    }
}

TEST(PageMarkup, RefreshCases) {
    struct Case {
        const char* html;
        bool found;
        double seconds;
        std::wstring url;
    };
    const Case cases[] = {
        {"<meta http-equiv=\"refresh\" content=\"3;url=http://a/b\">", true, 3, L"http://a/b"},
        {"<META HTTP-EQUIV=Refresh CONTENT='1.25; URL=/next'>", true, 1.25, L"/next"},
        {"<meta http-equiv=\"refresh\" content=\"0,url='http://a/q'\">", true, 0, L"http://a/q"},
        {"<meta content=\"2;url=http://a/\" http-equiv=\"refresh\"/>", true, 2, L"http://a/"},
        {"<meta http-equiv=\"refresh\" content=\".5;url=/x\">", true, 0.5, L"/x"},
        // No address: the page reloads itself.
        {"<meta http-equiv=\"refresh\" content=\"4\">", true, 4, L""},
        {"<meta http-equiv=\"refresh\" content=\"soon;url=/x\">", false, 0, L""},
        {"<meta http-equiv=\"refresh\" content=\"-1;url=/x\">", false, 0, L""},
        {"<meta http-equiv=\"refresh\" content=\".;url=/x\">", false, 0, L""},
        {"<meta http-equiv=\"refresh\">", false, 0, L""},
        {"<meta http-equiv=\"content-type\" content=\"3;url=/x\">", false, 0, L""},
        {"<meta name=\"refresh\" content=\"3;url=/x\">", false, 0, L""},
        {"<meta http-equiv=\"refresh\" content=\"999999999;url=/x\">", false, 0, L""},
        {"<metadata http-equiv=\"refresh\" content=\"1;url=/x\">", false, 0, L""},
        {"<!-- <meta http-equiv=\"refresh\" content=\"1;url=/x\"> -->", false, 0, L""},
        {"<meta http-equiv=\"refresh\" content=\"1;url=/first\">"
         "<meta http-equiv=\"refresh\" content=\"2;url=/second\">",
         true, 1, L"/first"},
    };
    for (const Case& c : cases) {
        const PageMarkup page = ReadPageMarkup(c.html);
        EXPECT_EQ(page.hasRefresh, c.found) << c.html;
        if (c.found) {
            EXPECT_DOUBLE_EQ(page.refreshSeconds, c.seconds) << c.html;
            EXPECT_EQ(page.refreshUrl, c.url) << c.html;
        }
    }
}

TEST(PageMarkup, BackgroundCases) {
    struct Case {
        const char* html;
        bool found;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"<body bgcolor=\"#d81b60\">", true, 0xD81B60},
        {"<BODY BGCOLOR=1030F0>", true, 0x1030F0},
        {"<body class=\"x\" bgcolor = '#FFD600' >", true, 0xFFD600},
        {"<body>", false, 0},
        {"<body bgcolor=\"red\">", false, 0},
        {"<body bgcolor=\"#12345\">", false, 0},
        {"<body bgcolor=\"#1234567\">", false, 0},
        {"<body bgcolor=\"#12G456\">", false, 0},
        // Only the first body counts.
        {"<body><body bgcolor=\"#000000\">", false, 0},
        {"<bodyx bgcolor=\"#000000\">", false, 0},
    };
    for (const Case& c : cases) {
        const PageMarkup page = ReadPageMarkup(c.html);
        EXPECT_EQ(page.hasBackground, c.found) << c.html;
        if (c.found) {
            EXPECT_EQ(page.background, c.colour) << c.html;
        }
    }
}

TEST(PageMarkup, BrokenInputNeverCrashes) {
    const char* broken[] = {
        "",
        "<",
        "<<<<",
        "<title",
        "<title>",
        "<meta",
        "<meta http-equiv=\"refresh",
        "<meta http-equiv=refresh content=",
        "<body bgcolor=",
        "<body bgcolor=\"#",
        "<!--",
        "<!-- -",
        "&",
        "<title>&#",
        "<title>&#x;</title>",
        "<title>&#99999999999;</title>",
        "<script>",
        "<a b='",
        "</title>",
    };
    for (const char* html : broken) {
        const PageMarkup page = ReadPageMarkup(html);
        static_cast<void>(page);
    }
    // Random bytes made of the characters markup is built of.
    const std::string alphabet = "<>/=\"' !-#&;:.,0123456789abcdefrsuhlmtyqABCDEF\xc3\xa4\xff";
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string html;
        const std::size_t length = random() % 120;
        for (std::size_t i = 0; i < length; ++i) {
            html.push_back(alphabet[random() % alphabet.size()]);
        }
        html = (round % 2 == 0 ? "<title>" : "<meta http-equiv=refresh content=\"") + html;
        const PageMarkup page = ReadPageMarkup(html);
        if (page.hasRefresh) {
            EXPECT_GE(page.refreshSeconds, 0.0);
        }
    }
}

}  // namespace
