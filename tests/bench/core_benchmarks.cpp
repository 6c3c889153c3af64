// Google Benchmark of the core's hot paths on the Linux backend: the skin's
// premultiply, hit testing of a form, shortening a label's text with real
// text measurement, a read from a settings file of 1,000 lines, the URL
// parameter helpers and the download pool's start and stop. Built when
// Google Benchmark is found; scripts/bench runs it, the tests do not.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/settings_store.h"
#include "base/app_paths.h"
#include "base/text_helpers.h"
#include "fakes/fake_platform.h"
#include "net/download_task.h"
#include "net/http_downloader.h"
#include "platform/linux/files/ini_profile_store.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/system/linux_system_info.h"
#include "platform/linux/windows/cairo_graphics.h"
#include "platform/linux/windows/gtk_window_system.h"
#include "platform/linux/windows/libpng_image_codec.h"
#include "platform/linux/windows/linux_resources.h"
#include "resource_ids.h"
#include "ui/toolkit/png_image.h"
#include "ui/toolkit/zr_form.h"
#include "ui/toolkit/zr_label.h"

namespace {

// The skin as the codec decodes it, before the premultiply.
const platform::PixelImage& DecodedSkin() {
    static const platform::PixelImage image = [] {
        gtkplatform::CLinuxResources resources;
        gtkplatform::CLibpngImageCodec codec;
        std::vector<std::uint8_t> data;
        platform::PixelImage decoded;
        if (!resources.LoadResourceData(IDR_LOGIN_SKIN, kPngResourceType, data) ||
            !codec.DecodePng(data.data(), data.size(), decoded)) {
            std::fprintf(stderr, "core_benchmarks: the skin does not decode\n");
        }
        return decoded;
    }();
    return image;
}

void BM_PremultiplySkin(benchmark::State& state) {
    const platform::PixelImage& skin = DecodedSkin();
    platform::PixelImage copy = skin;
    for (auto _ : state) {
        // A fresh copy each time, as each load premultiplies straight pixels.
        copy.bytes = skin.bytes;
        PremultiplyAlpha(copy.FirstRow(), copy.width, copy.height, copy.pitch);
        benchmark::DoNotOptimize(copy.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(skin.bytes.size()));
    state.SetLabel(std::to_string(skin.width) + "x" + std::to_string(skin.height));
}
BENCHMARK(BM_PremultiplySkin);

// A form of the login window's size with as many buttons in a grid; every
// pixel row of a diagonal is hit-tested once per iteration.
void BM_ControlFromPoint(benchmark::State& state) {
    FakePlatform fake;
    CZRForm form(fake.platform);
    form.SetBounds(WindowRect{0, 0, 1024, 700});
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CZRBaseControl>> controls;
    for (int i = 0; i < count; ++i) {
        auto control = std::make_unique<CZRBaseControl>(fake.platform);
        const int x = (i % 8) * 120, y = (i / 8) * 40;
        control->SetBounds(WindowRect{x, y, x + 100, y + 30});
        form.AddControl(control.get());
        controls.push_back(std::move(control));
    }
    for (auto _ : state) {
        for (int i = 0; i < 700; ++i) {
            benchmark::DoNotOptimize(form.ControlFromPoint(WindowPoint{i * 1024 / 700, i}));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 700);
}
BENCHMARK(BM_ControlFromPoint)->Arg(10)->Arg(100);

class ShorteningLabel : public CZRLabel {
public:
    using CZRLabel::CZRLabel;
    using CZRLabel::ShortenToFit;
};

// A player name of range(0) characters cut to 120 pixels, measured with
// Pango on a cairo memory context as the Linux build draws it.
void BM_ShortenToFit(benchmark::State& state) {
    FakePlatform fake;
    gtkplatform::CLinuxResources resources;
    gtkplatform::CGtkWindowSystem windows;
    gtkplatform::CCairoGraphics graphics(resources, windows);
    ShorteningLabel label(fake.platform);
    std::wstring text;
    for (int i = 0; i < state.range(0); ++i) {
        text.push_back(i % 2 == 0 ? L'玩' : L'a');
    }
    label.SetText(text, false);
    label.SetBounds(WindowRect{0, 0, 120, 20});
    // The label's own font would come from the fake platform; the text is
    // measured in the launcher's face and size instead.
    auto context = graphics.CreateMemoryContext(nullptr);
    platform::FontSpec spec;
    spec.height = 12;
    spec.faceName = L"微软雅黑";
    const FontHandle font = graphics.CreateFont(spec);
    context->SelectFont(font);
    for (auto _ : state) {
        int height = 0;
        benchmark::DoNotOptimize(
            label.ShortenToFit(*context, WindowRect{0, 0, 120, 20}, 120, height));
    }
    context->SelectFont(nullptr);
    graphics.DeleteFont(font);
}
BENCHMARK(BM_ShortenToFit)->Arg(16)->Arg(64);

// The last key of a settings file of 1,000 lines, through the store the
// program uses.
void BM_SettingsRead1000Lines(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tarvolen-bench-" + std::to_string(getpid()));
    {
        std::ofstream out(file, std::ios::binary);
        out << "[Filler]\r\n";
        for (int i = 0; i < 997; ++i) {
            out << "Key" << i << "=some value of a line " << i << "\r\n";
        }
        out << "[Common]\r\nRunCount=41\r\n";
    }
    gtkplatform::CIniProfileStore profiles(936);
    gtkplatform::CLinuxSystemInfo system;
    gtkplatform::CPosixFileSystem files;
    CAppPaths paths(system, files);
    CSettingsStore store(profiles, paths);
    const std::wstring path = file.wstring();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.ReadIniInt(L"Common", L"RunCount", 0, path));
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_SettingsRead1000Lines);

// The address helpers on an enter-game address as the game site sends it:
// two parameters found, one missing, and the file name of the address.
void BM_UrlParams(benchmark::State& state) {
    const std::wstring url =
        L"http://game.example/controller/enter.php?refer=qqgame&uid=0123456789abcdef&"
        L"version=3000&installtime=2024-01-01&runcount=12&curtime=20240101120000&"
        L"showlogintype=3&wd_entergame=1&wd_server=17&wd_username=player";
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetUrlParam(url, L"wd_username"));
        benchmark::DoNotOptimize(GetUrlParam(url, L"wd_server"));
        benchmark::DoNotOptimize(GetUrlParam(url, L"missing"));
        benchmark::DoNotOptimize(GetUrlFileName(url));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4);
}
BENCHMARK(BM_UrlParams);

// What the download service's pool costs a short run: its two workers
// started, one task run (one that does nothing) and the workers stopped.
void BM_DownloadWorkersStartRunStop(benchmark::State& state) {
    for (auto _ : state) {
        std::mutex lock;
        std::condition_variable doneSignal;
        bool done = false;
        CHttpDownloader downloader(
            [&](const DownloadWorkerState&, std::unique_ptr<CDownloadTask>) {
                std::lock_guard<std::mutex> guard(lock);
                done = true;
                doneSignal.notify_all();
            },
            CHttpDownloader::Timing{});
        downloader.StartWorkers();
        CDownloadTask task;
        task.url = L"http://127.0.0.1/none";
        downloader.AddTask(task);
        std::unique_lock<std::mutex> guard(lock);
        doneSignal.wait(guard, [&] { return done; });
        guard.unlock();
        downloader.StopWorkers();
    }
}
BENCHMARK(BM_DownloadWorkersStartRunStop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
