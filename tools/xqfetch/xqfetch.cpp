#include "xqfetch.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "net/http_downloader.h"

namespace xqfetch {

namespace {

constexpr char kUsage[] =
    "usage: xqfetch [--idle-limit SECONDS] [--post DATA] [--retry N] [--name-from-url | "
    "--unique-name] "
    "[--keep-on-failure] [--stop-after N | --stop-at-percent N] URL [DESTINATION]";

// Shared by Run, the event callback and the counting request. lock guards the counters and the
// flags that Run waits on. console and the two limits are set before the workers start and only
// read afterwards; lastPercent is touched by the callback alone once they run.
struct FetchState {
    const Console* console = nullptr;
    std::mutex lock;
    std::condition_variable finishedSignal;
    bool finished = false;
    std::int32_t result = 0;
    std::int32_t progressEvents = 0;
    std::int32_t stopAfter = 0;       // 0: never
    std::int32_t stopAtPercent = -1;  // -1: never
    std::intptr_t lastPercent = -1;
    bool stopReached = false;
    // Reads of the body begun so far, and how many had begun when the
    // percent was reached: the stop waits for the read after that one.
    std::int32_t readsBegun = 0;
    std::int32_t readsAtPercent = -1;
};

// The HTTP client with every body read counted as it begins, so that a stop
// can wait until the worker is inside its next read.
class CountedRequest : public platform::IHttpRequest {
public:
    CountedRequest(std::unique_ptr<platform::IHttpRequest> inner, std::shared_ptr<FetchState> state)
        : m_inner(std::move(inner)), m_state(std::move(state)) {}
    bool AddHeader(const std::wstring& line) override { return m_inner->AddHeader(line); }
    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        return m_inner->Send(body, length);
    }
    bool QueryStatusCode(std::uint32_t& status) override {
        return m_inner->QueryStatusCode(status);
    }
    bool QueryContentLength(std::uint32_t& length) override {
        return m_inner->QueryContentLength(length);
    }
    bool ReadPiece(std::uint8_t* buffer, std::uint32_t capacity,
                   std::uint32_t& bytesRead) override {
        {
            // The guard ends with this inner block, before the real read. That read may wait a
            // long time for the server, and holding the lock through it would block both the
            // callback and Run.
            std::lock_guard<std::mutex> guard(m_state->lock);
            ++m_state->readsBegun;
            // The main thread waits for a read only once the percent to stop
            // at has come.
            if (m_state->readsAtPercent >= 0) {
                m_state->finishedSignal.notify_all();
            }
        }
        return m_inner->ReadPiece(buffer, capacity, bytesRead);
    }

private:
    std::unique_ptr<platform::IHttpRequest> m_inner;
    std::shared_ptr<FetchState> m_state;
};

class CountedConnection : public platform::IHttpConnection {
public:
    CountedConnection(std::unique_ptr<platform::IHttpConnection> inner,
                      std::shared_ptr<FetchState> state)
        : m_inner(std::move(inner)), m_state(std::move(state)) {}
    std::unique_ptr<platform::IHttpRequest> OpenRequest(const std::wstring& verb,
                                                        const std::wstring& path) override {
        auto request = m_inner->OpenRequest(verb, path);
        // A failed open stays null, so the caller sees the same failure it would get from the
        // unwrapped client. The session and the client below do likewise.
        return request ? std::make_unique<CountedRequest>(std::move(request), m_state) : nullptr;
    }

private:
    std::unique_ptr<platform::IHttpConnection> m_inner;
    std::shared_ptr<FetchState> m_state;
};

class CountedSession : public platform::IHttpSession {
public:
    CountedSession(std::unique_ptr<platform::IHttpSession> inner, std::shared_ptr<FetchState> state)
        : m_inner(std::move(inner)), m_state(std::move(state)) {}
    std::unique_ptr<platform::IHttpConnection> Connect(const std::wstring& host, std::uint16_t port,
                                                       const std::wstring& userName,
                                                       const std::wstring& password) override {
        auto connection = m_inner->Connect(host, port, userName, password);
        return connection ? std::make_unique<CountedConnection>(std::move(connection), m_state)
                          : nullptr;
    }

private:
    std::unique_ptr<platform::IHttpSession> m_inner;
    std::shared_ptr<FetchState> m_state;
};

class CountedClient : public platform::IHttpClient {
public:
    CountedClient(platform::IHttpClient& inner, std::shared_ptr<FetchState> state)
        : m_inner(inner), m_state(std::move(state)) {}
    bool SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) override {
        return m_inner.SplitUrl(url, parts);
    }
    std::unique_ptr<platform::IHttpSession> OpenSession(const std::wstring& agent) override {
        auto session = m_inner.OpenSession(agent);
        return session ? std::make_unique<CountedSession>(std::move(session), m_state) : nullptr;
    }

private:
    // Not owned: the client given to Run has to outlive this wrapper.
    platform::IHttpClient& m_inner;
    std::shared_ptr<FetchState> m_state;
};

// context is the FetchState set in Run. The meaning of value depends on the event: a percent for
// progress, a pointer to the task for the finish.
void OnEvent(void* context, std::int32_t, std::int32_t event, std::int32_t result,
             std::intptr_t value) {
    auto& state = *static_cast<FetchState*>(context);
    if (event == DOWNLOAD_STARTED) {
        state.console->printLine("started");
        // -1 is no real percent, so the first progress event prints a line even when it reports 0.
        state.lastPercent = -1;
    } else if (event == DOWNLOAD_PROGRESS) {
        // A line when the percent changes, not for every piece of 10 KiB; and
        // the main thread is woken only when it has something to do.
        if (value != state.lastPercent) {
            state.lastPercent = value;
            state.console->printLine("progress " + std::to_string(value));
        }
        std::lock_guard<std::mutex> guard(state.lock);
        // Counts events, not printed lines. Percents 0, 0, 1 print two lines but count as three
        // events, enough for a stop after 3.
        ++state.progressEvents;
        if (state.stopAtPercent >= 0 && value >= state.stopAtPercent && state.readsAtPercent < 0) {
            // Set once, by the first event that reaches the percent. If five reads have begun by
            // then, this becomes 5 and Run wakes when the sixth begins. Nothing is signalled here,
            // because the two counts are still equal and Run would only go back to sleep.
            state.readsAtPercent = state.readsBegun;
        }
        // Equality makes this fire once, at the Nth event, however many more follow before the
        // workers stop.
        if (state.stopAfter > 0 && state.progressEvents == state.stopAfter) {
            state.stopReached = true;
            state.finishedSignal.notify_all();
        }
    } else if (event == DOWNLOAD_FINISHED) {
        // The task is read before finished is set, since Run may go on to shut the downloader down
        // as soon as it sees that flag.
        const auto* task = reinterpret_cast<const CDownloadTask*>(value);
        std::string line = "finished " + std::to_string(result);
        if (!task->destination.empty()) {
            // Appended in two steps: GCC 12 warns (-Wrestrict) about a false
            // overlap in " " + std::string.
            line += ' ';
            line += state.console->toUtf8(task->destination);
        }
        state.console->printLine(line);
        // Taken after printing, so the last line is out before Run can return. result is set under
        // the same lock as finished, so Run never sees one without the other.
        std::lock_guard<std::mutex> guard(state.lock);
        state.finished = true;
        state.result = result;
        state.finishedSignal.notify_all();
    }
}

// Accepts one to six decimal digits and nothing else, so signs and spaces are refused. The largest
// value, 999999, cannot overflow. "042" goes through 0 and 4 to 42. After a failure count may hold
// a partial value ("12x" leaves 12), so callers must test the result first.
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

// Handles the first occurrence only. A second one stays in the list and makes Run print the usage.
long TakeIdleLimit(std::vector<std::wstring>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != L"--idle-limit") {
            continue;
        }
        std::int32_t seconds = 0;
        const bool valid = i + 1 < arguments.size() && ParseCount(arguments[i + 1], seconds) &&
                           seconds >= 1 && seconds <= 3600;
        // The value goes along with the option even when it is invalid. With three arguments and
        // the option at index 1, indexes 1 and 2 are erased; at index 2 there is no value, and
        // only the option is.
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
    std::int32_t stopAtPercent = -1;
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
        } else if (argument == L"--stop-at-percent" && hasValue) {
            if (!ParseCount(arguments[++i], stopAtPercent) || stopAtPercent > 100) {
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
    if (positional.empty() || positional.size() > 2 || (task.nameFromUrl && task.uniqueName) ||
        (stopAfter > 0 && stopAtPercent >= 0)) {
        console.printError(kUsage);
        return 2;
    }
    task.url = positional[0];
    if (positional.size() == 2) {
        task.destination = positional[1];
    }

    // Shared with the counting client, which a worker let go at the stop
    // may still use after this returns.
    auto shared = std::make_shared<FetchState>();
    FetchState& state = *shared;
    state.console = &console;
    state.stopAfter = stopAfter;
    state.stopAtPercent = stopAtPercent;
    task.callback = &OnEvent;
    task.callbackContext = &state;
    auto counted = std::make_shared<CountedClient>(services.http, shared);
    {
        CHttpDownloader downloader(
            DownloadServices{*counted, services.files, services.guids, services.clock}, counted);
        // Queued first, so that the one worker started finds the task and
        // never waits for it.
        if (downloader.AddTask(task) == 0 || downloader.StartWorkers() == 0) {
            console.printError("xqfetch: the download service could not start");
            return 1;
        }
        if (stopAfter == 0 && stopAtPercent < 0) {
            // Nothing to stop: the worker ends after the task, and this
            // thread sleeps once, until it has.
            downloader.FinishWorkers();
            std::lock_guard<std::mutex> guard(state.lock);
            return state.finished && state.result == DOWNLOAD_OK ? 0 : 1;
        }
        std::unique_lock<std::mutex> guard(state.lock);
        state.finishedSignal.wait(guard, [&state] {
            return state.finished || state.stopReached ||
                   (state.readsAtPercent >= 0 && state.readsBegun > state.readsAtPercent);
        });
        // Leaving the block stops the workers, after the worker has deleted
        // the file of a failed or stopped task.
    }
    return state.finished && state.result == DOWNLOAD_OK ? 0 : 1;
}

Console StandardConsole(std::function<std::string(const std::wstring& text)> toUtf8) {
    Console console;
    console.printLine = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    console.printError = [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    };
    console.toUtf8 = std::move(toUtf8);
    return console;
}

}  // namespace xqfetch
