#pragma once
// The window system boundary's contract (platform/window_system.h): windows
// as message targets, the loop with posts and work from other threads, the
// filter, styles and creation. Cases that need a display's input, pixels or
// window manager are each backend's own.

#include <cstdint>
#include <string>
#include <vector>

#include "contract/contract.h"
#include "platform/window_system.h"

class WindowSystemSubject {
public:
    virtual ~WindowSystemSubject() = default;
    // A window system whose UI thread is initialised for the case.
    virtual platform::IWindowSystem& Windows() = 0;
    // Style bits the system gives every top-level window on its own
    // (Windows: WS_CLIPSIBLINGS).
    virtual std::uint32_t SystemStyles() { return 0; }
    // Every message the case's windows got, against those the contract is
    // about: a backend that promises to send no others says so here.
    virtual void ExpectNoOtherMessages(const std::vector<MessageId>& all,
                                       const std::vector<MessageId>& contractual) {
        (void)all;
        (void)contractual;
    }
};

// Each case's windows are of a class of its own, whose procedure records
// every message and posts the quit with its wParam on WM_USER + 7.
class WindowSystemContract : public ContractTest<WindowSystemSubject> {
protected:
    struct Seen {
        WindowHandle window;
        MessageId message;
        LParam lParam;
    };

    void SetUp() override;
    void TearDown() override;
    platform::IWindowSystem& Windows() { return subject->Windows(); }
    WindowHandle Create(std::uint32_t style, int x, int y, int width, int height,
                        WindowHandle parent = nullptr, void* parameter = nullptr);
    // The contractual messages in the order they came, after the backend
    // said whether any other came.
    std::vector<MessageId> Messages();
    static LResult Procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    static inline WindowSystemContract* s_current = nullptr;
    std::wstring m_className;
    std::vector<WindowHandle> m_windows;  // destroyed at the end, last first
    std::vector<Seen> m_seen;
};
