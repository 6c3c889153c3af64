#include "xqfetch.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "net/http_downloader.h"

namespace xqfetch {

namespace {

constexpr char kUsage[] =
    "usage: xqfetch [--idle-limit SECONDS] [--post DATA] [--retry N] [--name-from-url | "
    "--unique-name] "
    "[--keep-on-failure] [--stop-after N] URL [DESTINATION]";

struct FetchState {
    const Console* console = nullptr;
    std::mutex lock;
    std::condition_variable finishedSignal;
    bool finished = false;
    std::int32_t result = 0;
    // Only the worker touches these two.
    std::int32_t progressEvents = 0;
    std::intptr_t lastPercent = -1;
    bool stopReached = false;
    std::int32_t stopAfter = 0;  // 0: never
};

void OnEvent(void* context, std::int32_t, std::int32_t event, std::int32_t result,
             std::intptr_t value) {
    auto& state = *static_cast<FetchState*>(context);
    if (event == DOWNLOAD_STARTED) {
        state.console->printLine("started");
        state.lastPercent = -1;
    } else if (event == DOWNLOAD_PROGRESS) {
        // A line when the percent changes, not for every piece of 10 KiB; and
        // the main thread is woken only when it has something to do.
        if (value != state.lastPercent) {
            state.lastPercent = value;
            state.console->printLine("progress " + std::to_string(value));
        }
        ++state.progressEvents;
        if (state.stopAfter > 0 && state.progressEvents == state.stopAfter) {
            std::lock_guard<std::mutex> guard(state.lock);
            state.stopReached = true;
            state.finishedSignal.notify_all();
        }
    } else if (event == DOWNLOAD_FINISHED) {
        const auto* task = reinterpret_cast<const CDownloadTask*>(value);
        std::string line = "finished " + std::to_string(result);
        if (!task->destination.empty()) {
            // Appended in two steps: GCC 12 warns (-Wrestrict) about a false
            // overlap in " " + std::string.
            line += ' ';
            line += state.console->toUtf8(task->destination);
        }
        state.console->printLine(line);
        std::lock_guard<std::mutex> guard(state.lock);
        state.finished = true;
        state.result = result;
        state.finishedSignal.notify_all();
    }
}

bool ParseCount(const std::wstring& text, std::int32_t& count) {
    if (text.empty() || text.size() > 6) {
        return false;
    }
    count = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') {
            return false;
        }
        count = count * 10 + (ch - L'0');
    }
    return true;
}

}  // namespace

long TakeIdleLimit(std::vector<std::wstring>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != L"--idle-limit") {
            continue;
        }
        std::int32_t seconds = 0;
        const bool valid = i + 1 < arguments.size() && ParseCount(arguments[i + 1], seconds) &&
                           seconds >= 1 && seconds <= 3600;
        arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.begin() +
                            static_cast<std::ptrdiff_t>(i + 2 <= arguments.size() ? i + 2 : i + 1));
        return valid ? seconds : -1;
    }
    return 0;
}

int Run(const std::vector<std::wstring>& arguments, const DownloadServices& services,
        const Console& console) {
    CDownloadTask task;
    std::int32_t stopAfter = 0;
    std::vector<std::wstring> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == L"--post" && hasValue) {
            const std::string body = console.toUtf8(arguments[++i]);
            task.SetPostData(body.data(), static_cast<std::int32_t>(body.size()));
        } else if (argument == L"--retry" && hasValue) {
            if (!ParseCount(arguments[++i], task.retryCount)) {
                console.printError(kUsage);
                return 2;
            }
        } else if (argument == L"--stop-after" && hasValue) {
            if (!ParseCount(arguments[++i], stopAfter) || stopAfter == 0) {
                console.printError(kUsage);
                return 2;
            }
        } else if (argument == L"--name-from-url") {
            task.nameFromUrl = 1;
        } else if (argument == L"--unique-name") {
            task.uniqueName = 1;
        } else if (argument == L"--keep-on-failure") {
            task.deleteOnFailure = 0;
        } else if (argument.rfind(L"--", 0) == 0) {
            console.printError(kUsage);
            return 2;
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.empty() || positional.size() > 2 || (task.nameFromUrl && task.uniqueName)) {
        console.printError(kUsage);
        return 2;
    }
    task.url = positional[0];
    if (positional.size() == 2) {
        task.destination = positional[1];
    }

    FetchState state;
    state.console = &console;
    state.stopAfter = stopAfter;
    task.callback = &OnEvent;
    task.callbackContext = &state;
    {
        CHttpDownloader downloader(services);
        if (downloader.StartWorkers() == 0 || downloader.AddTask(task) == 0) {
            console.printError("xqfetch: the download service could not start");
            return 1;
        }
        std::unique_lock<std::mutex> guard(state.lock);
        state.finishedSignal.wait(guard, [&state] { return state.finished || state.stopReached; });
        // Leaving the block stops the workers, after the worker has deleted
        // the file of a failed or stopped task.
    }
    return state.finished && state.result == DOWNLOAD_OK ? 0 : 1;
}

}  // namespace xqfetch
