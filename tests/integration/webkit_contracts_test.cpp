// The browser engine contract over the WebKitGTK engine, on the test run's
// display in a plain GTK window.

#include <memory>

#include "contract/browser_engine_contract.h"
#include "integration/temp_folder.h"
#include "integration/webkit_test_support.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_browser_factory.h"

namespace {

// Runs the shared browser engine contract against an engine from the WebKitGTK factory. Each
// subject builds its own host, factory and engine over its own data folder.
class WebKitEngine : public BrowserEngineSubject {
public:
    WebKitEngine() {
        EXPECT_TRUE(OpenTestDisplay()) << "no display";
        m_host = std::make_unique<TestWindowHost>();
        m_factory = std::make_unique<gtkplatform::CWebKitBrowserFactory>(
            *m_host, [this] { return gtkplatform::DecodeUtf8Lenient(m_data.Path().string()); });
        m_engine = m_factory->NewEngine();
    }
    ~WebKitEngine() override {
        // The engine goes before the factory that made it, and the factory before the host it
        // holds by reference. m_data is destroyed after this body, so the folder callback stays
        // valid throughout.
        m_engine.reset();
        m_factory.reset();
        m_host.reset();
    }
    platform::IBrowserEngine& Engine() override { return *m_engine; }
    WindowHandle Parent() override { return kTestParent; }
    bool PumpUntil(const std::function<bool()>& condition, int milliseconds) override {
        // The timeout must not be negative: -1 would become 4294967295 as a guint.
        return WaitFor(condition, static_cast<guint>(milliseconds));
    }

private:
    TempFolder m_data;
    std::unique_ptr<TestWindowHost> m_host;
    std::unique_ptr<gtkplatform::CWebKitBrowserFactory> m_factory;
    std::unique_ptr<platform::IBrowserEngine> m_engine;
};

}  // namespace

TARVOLEN_CONTRACT(BrowserEngineContract, WebKit, [] { return std::make_unique<WebKitEngine>(); });
