#pragma once
// The screen parts of a run that shows no windows (the report and
// show-desktop runs): the message-target window system, and for drawing, the
// browsers, the tray and the URL cache what the GTK parts answer without a
// display: nothing is drawn or shown, every such call fails, and the URL
// cache has no browser's cache to clear. Needs neither GTK nor WebKit.

#include "platform/linux/screen_parts.h"
#include "platform/linux/windows/message_window_system.h"

namespace gtkplatform {

class CScreenlessGraphics final : public platform::IGraphics {
public:
    std::unique_ptr<platform::IDeviceContext> BeginPaint(WindowHandle) override { return nullptr; }
    std::unique_ptr<platform::IDeviceContext> GetWindowContext(WindowHandle) override {
        return nullptr;
    }
    std::unique_ptr<platform::IDeviceContext> CreateMemoryContext(
        platform::IDeviceContext*) override {
        return nullptr;
    }
    BitmapHandle CreateCompatibleBitmap(platform::IDeviceContext&, int, int) override {
        return nullptr;
    }
    BitmapHandle LoadBitmapResource(InstanceHandle, int) override { return nullptr; }
    BitmapHandle CreateAlphaBitmap(platform::PixelImage&) override { return nullptr; }
    bool GetBitmapSize(BitmapHandle, int&, int&) override { return false; }
    void DeleteBitmap(BitmapHandle) override {}
    FontHandle CreateFont(const platform::FontSpec&) override { return nullptr; }
    void DeleteFont(FontHandle) override {}
    bool UpdateLayeredWindow(WindowHandle, const WindowPoint*, const WindowSize&,
                             platform::IDeviceContext&, const WindowPoint&,
                             const platform::BlendFunction&) override {
        return false;
    }
    bool SetLayeredAttributes(WindowHandle, ColorRef, std::uint8_t, std::uint32_t) override {
        return false;
    }
};

// An engine that is never created: Create fails, nothing is reachable.
class CScreenlessBrowserEngine final : public platform::IBrowserEngine {
public:
    WindowHandle Create(const std::wstring&, const WindowRect&, WindowHandle,
                        platform::IBrowserEvents&) override {
        return nullptr;
    }
    bool IsReachable() override { return false; }
    bool Navigate(const std::wstring&) override { return false; }
    void SetSilent() override {}
    void Refresh() override {}
    void Stop() override {}
    void FocusPage() override {}
    void InstallDocumentHandler() override {}
    void HideScrollBars(platform::FrameId) override {}
    void Move(int, int, int, int, bool) override {}
    WindowHandle GetWindow() override { return nullptr; }
    bool OwnsWindow(WindowHandle) override { return false; }
    bool ForwardMessage(const WindowMessage&) override { return false; }
};

class CScreenlessBrowserFactory final : public platform::IBrowserFactory {
public:
    std::unique_ptr<platform::IBrowserEngine> NewEngine() override {
        return std::make_unique<CScreenlessBrowserEngine>();
    }
};

class CScreenlessNotificationArea final : public platform::INotificationArea {
public:
    platform::IconHandle LoadIcon(InstanceHandle, int) override { return nullptr; }
    bool AddIcon(const platform::NotifyIconRecord&) override { return false; }
    bool DeleteIcon(const platform::NotifyIconRecord&) override { return false; }
};

// No browser was made, so there is no cache to clear and ClearAll has
// nothing to do, as WebKit's cache before its first browser.
class CScreenlessUrlCache final : public platform::IUrlCache {
public:
    bool ClearAll() override { return true; }
    platform::UrlCacheEnumeration FindFirstEntry(void*, std::uint32_t&) override { return nullptr; }
    bool FindNextEntry(platform::UrlCacheEnumeration, void*, std::uint32_t&) override {
        return false;
    }
    std::wstring EntrySourceUrl(const void*) override { return std::wstring(); }
    bool DeleteEntry(const std::wstring&) override { return false; }
    void CloseEnumeration(platform::UrlCacheEnumeration) override {}
};

class CScreenlessParts final : public IScreenParts {
public:
    platform::IWindowSystem& Windows() override { return m_windows; }
    platform::IGraphics& Graphics() override { return m_graphics; }
    platform::IBrowserFactory& Browsers() override { return m_browsers; }
    platform::INotificationArea& Tray() override { return m_tray; }
    platform::IUrlCache& UrlCache() override { return m_urlCache; }

private:
    CMessageWindowSystem m_windows;
    CScreenlessGraphics m_graphics;
    CScreenlessBrowserFactory m_browsers;
    CScreenlessNotificationArea m_tray;
    CScreenlessUrlCache m_urlCache;
};

}  // namespace gtkplatform
