// Frame identities inferred for the navigations WebKitGTK asks about.

#include <gtest/gtest.h>

#include "platform/linux/web/webkit_frame_tracker.h"

namespace {

using gtkplatform::CWebKitFrameTracker;
using Navigation = CWebKitFrameTracker::Navigation;
constexpr platform::FrameId kMain = CWebKitFrameTracker::kMainFrame;

TEST(WebKitFrameTracker, PagesFramesAndTheirOwnNavigationsKeepTheirIdentities) {
    CWebKitFrameTracker tracker;
    const std::string page = "http://a.test/login.php?x=1";
    // The view's own load, and a redirect of it.
    EXPECT_EQ(tracker.FrameOf({page, "", page, false, true}), kMain);
    EXPECT_EQ(tracker.FrameOf({"http://a.test/moved", "", page, true, true}), kMain);
    tracker.MainCommitted(page + "#top");

    // Frames of the loading page, one of another origin that is sent only
    // the page's origin.
    const platform::FrameId first =
        tracker.FrameOf({"http://a.test/frame1.html", page, page, false, true});
    const platform::FrameId second =
        tracker.FrameOf({"http://b.test/ad.html", "http://a.test/", page, false, true});
    EXPECT_NE(first, kMain);
    EXPECT_NE(second, kMain);
    EXPECT_NE(first, second);
    // A redirect of the second frame stays with it.
    EXPECT_EQ(tracker.FrameOf({"http://b.test/ad2.html", "", page, true, true}), second);
    tracker.MainFinished();

    // The first frame navigates itself (a link in it), then again from its
    // new document.
    EXPECT_EQ(tracker.FrameOf(
                  {"http://a.test/frame2.html", "http://a.test/frame1.html", page, false, false}),
              first);
    EXPECT_EQ(tracker.FrameOf(
                  {"http://a.test/frame3.html", "http://a.test/frame2.html", page, false, true}),
              first);
    // After the page finished, its own links, forms and scripts move the main
    // frame, also to the address a frame shows.
    EXPECT_EQ(tracker.FrameOf({"http://a.test/enter.php?wd_entergame=1", page, page, false, false}),
              kMain);
    EXPECT_EQ(tracker.FrameOf({"http://a.test/next", page, page, false, true}), kMain);
    EXPECT_EQ(tracker.FrameOf({"http://a.test/frame1.html", page, page, false, false}), kMain);

    // A new page forgets the old page's frames.
    tracker.MainCommitted("http://a.test/next");
    tracker.MainFinished();
    EXPECT_EQ(tracker.FrameOf({"http://a.test/frame4.html", "http://a.test/frame3.html",
                               "http://a.test/next", false, false}),
              kMain);
}

}  // namespace
