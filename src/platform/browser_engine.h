#pragma once
// The browser engine boundary: an embedded browser as a child window that
// reports the raw engine events and carries out the view's commands. The
// event contract itself (ids, address filters, top-frame tracking,
// cancelling) is the portable browser view's. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window_types.h"

namespace platform {

// A stable value per frame of the page for as long as the frame lives; 0 is
// no frame.
using FrameId = std::uintptr_t;

// The status of a navigation that the engine or the user aborted; such an
// error is no error for the view.
inline constexpr std::int32_t kNavigationAborted = static_cast<std::int32_t>(0x80004004);

// The raw events, raised synchronously from the engine's own event calls, in
// the order the engine raises them.
class IBrowserEvents {
public:
    virtual ~IBrowserEvents() = default;
    // Before any frame navigates; setting cancel stops that navigation.
    virtual void OnBeforeNavigate(FrameId frame, const std::wstring& url, bool& cancel) = 0;
    // A frame's navigation has been committed (the new document is coming).
    virtual void OnNavigateComplete(FrameId frame, const std::wstring& url) = 0;
    // A frame's document has finished loading.
    virtual void OnDocumentComplete(FrameId frame, const std::wstring& url) = 0;
    // A frame's navigation failed with the status; setting cancel suppresses
    // the engine's own error page.
    virtual void OnNavigateError(FrameId frame, const std::wstring& url, std::int32_t status,
                                 bool& cancel) = 0;
    virtual void OnTitleChange(const std::wstring& title) = 0;
    // The page asks for the host's external object; a handler may store one
    // in the slot (an IDispatch pointer on Windows).
    virtual void OnGetExternal(void** dispatchSlot) = 0;
    // The process that ran the page has ended (crashed, killed, out of
    // memory); the page is gone and shows at most its last frame. The
    // engine has said why on the diagnostic channel. The next Navigate or
    // Refresh loads in a new process.
    virtual void OnProcessTerminated() = 0;

    // The page asks to show an element over the whole screen (enter), or
    // has left full screen (its own exit, or Escape). True takes an enter
    // request, and the host lays its window out for it; a host that does
    // not answer refuses, and the page stays where it is.
    virtual bool OnFullScreen(bool enter) {
        (void)enter;
        return false;
    }
};

class IBrowserEngine {
public:
    virtual ~IBrowserEngine() = default;

    // Creates the browser as a visible child window of parent at the
    // rectangle (parent client coordinates) and starts loading the address;
    // the events go to the given sink from then on. Turns off the engine as
    // a drop target. Null on failure.
    virtual WindowHandle Create(const std::wstring& initialUrl, const WindowRect& rect,
                                WindowHandle parent, IBrowserEvents& events) = 0;
    // Whether the engine can be reached (created and alive).
    virtual bool IsReachable() = 0;
    // Starts loading the address in the top frame; false when the engine
    // refuses it.
    virtual bool Navigate(const std::wstring& url) = 0;
    // No dialogs from page scripts from now on (script errors, alerts).
    virtual void SetSilent() = 0;
    virtual void Refresh() = 0;
    // Stops the top frame's load in progress; the engine reports it as an
    // aborted navigation, if at all.
    virtual void Stop() = 0;
    // Gives the page's window the keyboard focus.
    virtual void FocusPage() = 0;
    // Installs the document-level host answers on the current document.
    virtual void InstallDocumentHandler() = 0;
    // Hides the scroll bars of the frame's document.
    virtual void HideScrollBars(FrameId frame) = 0;
    // MoveWindow of the browser's window.
    virtual void Move(int x, int y, int width, int height, bool repaint) = 0;
    // The browser's own window; null before Create.
    virtual WindowHandle GetWindow() = 0;
    // Whether the window is the browser's window or a descendant of it.
    virtual bool OwnsWindow(WindowHandle window) = 0;
    // WM_FORWARDMSG: offers a queued message to the page; true when the page
    // translated it and it must not be dispatched.
    virtual bool ForwardMessage(const WindowMessage& message) = 0;
};

class IBrowserFactory {
public:
    virtual ~IBrowserFactory() = default;
    // A new engine, not created yet; never null.
    virtual std::unique_ptr<IBrowserEngine> NewEngine() = 0;
};

}  // namespace platform
