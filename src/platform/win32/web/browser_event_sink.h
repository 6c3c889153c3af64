#pragma once
// A helper of CWebBrowserEngine: the sink of the WebBrowser control's
// DWebBrowserEvents2 events. Turns the five events the browser view listens to
// (before-navigate, navigate-complete, document-complete, navigate-error,
// title change) into calls of the browser events, with each frame named by its
// identity, and writes the cancel answers back. New-window requests never open
// a window of the control: a clicked one goes to the player's browser by the
// rules of outside addresses. A separate object from the client site, so the
// control's ambient-property questions never reach it.
//
// Cannot: report the end of the control's rendering process (the control has
// no such event) or a full-screen request (not listened for).

#include <windows.h>

#include <oaidl.h>

#include <utility>
#include <vector>

#include "platform/browser_engine.h"
#include "platform/shell.h"
#include "platform/win32/web/com_ptr.h"

namespace win32platform {

// COM objects are released, never deleted through an interface pointer, so
// the interfaces' missing virtual destructors are no fault here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class CBrowserEventSink final : public IDispatch {
public:
    explicit CBrowserEventSink(CSharedRefCount& count) : m_count(count) {}
    CBrowserEventSink(const CBrowserEventSink&) = delete;
    CBrowserEventSink& operator=(const CBrowserEventSink&) = delete;
    virtual ~CBrowserEventSink() = default;

    void SetEvents(platform::IBrowserEvents* events) { m_events = events; }
    // Where clicked new-window addresses go; with none they are dropped.
    void SetShell(platform::IShell* shell) { m_shell = shell; }
    // The frame object of an event being delivered now with that identity;
    // null when no event of that frame is in progress.
    IDispatch* FrameInEvent(platform::FrameId frame) const;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return m_count.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_count.Release(); }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                        EXCEPINFO*, UINT*) override;

private:
    // Keeps the frame of one event findable while the event is delivered.
    class CFrameInEvent;

    void BeforeNavigate(DISPPARAMS& parameters);
    void NavigateComplete(DISPPARAMS& parameters);
    void DocumentComplete(DISPPARAMS& parameters);
    void NavigateError(DISPPARAMS& parameters);
    void TitleChange(DISPPARAMS& parameters);
    void NewWindow(DISPPARAMS& parameters);

    CSharedRefCount& m_count;
    platform::IBrowserEvents* m_events = nullptr;
    platform::IShell* m_shell = nullptr;
    std::vector<std::pair<platform::FrameId, IDispatch*>> m_framesInEvent;
};

#pragma GCC diagnostic pop

}  // namespace win32platform
