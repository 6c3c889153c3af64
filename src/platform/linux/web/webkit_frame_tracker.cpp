// Frame identities of WebKitGTK navigations (the rules are in the header).

#include "platform/linux/web/webkit_frame_tracker.h"

namespace gtkplatform {

namespace {

std::string WithoutFragment(const std::string& url) {
    return url.substr(0, url.find('#'));
}

// "scheme://host:port/" of an address; empty when it has no host part.
std::string OriginOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return std::string();
    }
    const std::size_t path = url.find_first_of("/?#", scheme + 3);
    return (path == std::string::npos ? url : url.substr(0, path)) + "/";
}

}  // namespace

platform::FrameId CWebKitFrameTracker::FrameOf(const Navigation& navigation) {
    platform::FrameId frame = kMainFrame;
    const auto known = navigation.referrer.empty() ? m_subFrameDocuments.end()
                                                   : m_subFrameDocuments.find(navigation.referrer);
    if (navigation.isRedirect && m_lastFrame != 0) {
        frame = m_lastFrame;
    } else if (navigation.url == navigation.viewUrl) {
        frame = kMainFrame;
    } else if (known != m_subFrameDocuments.end()) {
        frame = known->second;
    } else if (m_mainLoading && navigation.isOtherType && IsMainDocument(navigation.referrer)) {
        frame = m_nextSubFrame++;
    }
    if (frame != kMainFrame) {
        // The sub-frame's next document, so that its own navigations find it.
        m_subFrameDocuments[WithoutFragment(navigation.url)] = frame;
    }
    m_lastFrame = frame;
    return frame;
}

void CWebKitFrameTracker::MainCommitted(const std::string& url) {
    m_mainLoading = true;
    m_mainUrl = WithoutFragment(url);
    m_mainOrigin = OriginOf(url);
    m_subFrameDocuments.clear();
}

void CWebKitFrameTracker::MainFinished() {
    m_mainLoading = false;
}

bool CWebKitFrameTracker::IsMainDocument(const std::string& referrer) const {
    // A cross-origin frame is sent only the page's origin as its referrer.
    return !referrer.empty() && (referrer == m_mainUrl || referrer == m_mainOrigin);
}

}  // namespace gtkplatform
