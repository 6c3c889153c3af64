#pragma once
// Gives each navigation that WebKitGTK asks about a frame identity. The
// engine's UI-process interface does not say which frame a navigation is for
// (the frame name of a navigation action is only a link's target), so the
// frame is inferred from what is known at that moment:
//
// - a server redirect belongs to the frame of the navigation before it;
// - a navigation to the view's own address is the main frame's (the view
//   takes the address of its own loads and reloads at once);
// - a navigation whose referrer is the current document of a sub-frame is
//   that sub-frame's;
// - a plain ("other") navigation that the main document asks for while it
//   is still loading (committed, not finished), with the main document as
//   its referrer, is a new sub-frame (an iframe of the page);
// - everything else (links, forms and scripts of the main document) is the
//   main frame's.
//
// It cannot tell apart: a main-document script that navigates the main frame
// while the page is still loading (taken for a sub-frame), an iframe added
// after the page finished or sent without a referrer (taken for the main
// frame), and a sub-frame's own child frames (given the sub-frame's value).

#include <map>
#include <string>

#include "platform/browser_engine.h"

namespace gtkplatform {

class CWebKitFrameTracker {
public:
    // The main frame's value, the same for the whole life of the view.
    static constexpr platform::FrameId kMainFrame = 1;

    struct Navigation {
        std::string url;       // the address asked for
        std::string referrer;  // the request's Referer header, empty when none
        std::string viewUrl;   // the view's address at the time
        bool isRedirect = false;
        bool isOtherType = false;  // neither a link, a form, a reload nor history
    };

    platform::FrameId FrameOf(const Navigation& navigation);
    // The main frame committed a new document at the address: its sub-frames
    // are gone, and the new document's own ones are loading.
    void MainCommitted(const std::string& url);
    // The main document finished loading (or its load failed).
    void MainFinished();

private:
    bool IsMainDocument(const std::string& referrer) const;

    bool m_mainLoading = false;
    std::string m_mainUrl;
    std::string m_mainOrigin;
    std::map<std::string, platform::FrameId> m_subFrameDocuments;
    platform::FrameId m_lastFrame = 0;
    platform::FrameId m_nextSubFrame = kMainFrame + 1;
};

}  // namespace gtkplatform
