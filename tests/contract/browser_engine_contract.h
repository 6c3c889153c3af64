#pragma once
// The browser engine boundary's contract (platform/browser_engine.h): the
// raw events a real engine raises for pages of a local server, and what its
// commands do. The fake engine is scripted event by event by its tests and
// loads nothing, so it has no part here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contract/contract.h"
#include "contract/local_http_server.h"
#include "platform/browser_engine.h"

class BrowserEngineSubject {
public:
    virtual ~BrowserEngineSubject() = default;
    // A new engine, not created yet.
    virtual platform::IBrowserEngine& Engine() = 0;
    // A shown window the engine can be created in.
    virtual WindowHandle Parent() = 0;
    // Runs the engine's main loop until the condition holds or the time is
    // up; whether it holds.
    virtual bool PumpUntil(const std::function<bool()>& condition, int milliseconds) = 0;
};

// One raw event as the case's sink got it.
struct BrowserEvent {
    std::string kind;  // before, complete, document, error, title
    platform::FrameId frame = 0;
    std::wstring text;  // the address, or the title
    std::int32_t status = 0;
};

class BrowserEngineContract : public ContractTest<BrowserEngineSubject>,
                              public platform::IBrowserEvents {
protected:
    void OnBeforeNavigate(platform::FrameId frame, const std::wstring& url, bool& cancel) override;
    void OnNavigateComplete(platform::FrameId frame, const std::wstring& url) override;
    void OnDocumentComplete(platform::FrameId frame, const std::wstring& url) override;
    void OnNavigateError(platform::FrameId frame, const std::wstring& url, std::int32_t status,
                         bool& cancel) override;
    void OnTitleChange(const std::wstring& title) override;
    void OnGetExternal(void**) override {}
    void OnProcessTerminated() override {}

    // The index of the first event of the kind with the text, from start
    // on; -1 when none.
    int Find(const std::string& kind, const std::wstring& text, int start = 0) const;
    // Creates the engine on the blank page and waits until it is there.
    void CreateOnBlank();
    // Waits for an event of the kind with the text from start on, then a
    // moment longer for any that would follow it.
    bool WaitFor(const std::string& kind, const std::wstring& text, int start);
    std::wstring Url(const std::string& path) const;
    int EventCount() const { return static_cast<int>(events.size()); }

    LocalHttpServer server;
    std::vector<BrowserEvent> events;
    // Navigations to addresses that contain it are cancelled.
    std::wstring cancelMarker;
};
