// The download service on libcurl against the devsite: every result code a
// server can cause, the requests it sends, retries and a stop mid-transfer.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "base/guid_text.h"
#include "integration/dev_site_process.h"
#include "integration/temp_folder.h"
#include "net/http_downloader.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/net/curl_http_client.h"
#include "platform/linux/system/random_guid_source.h"

namespace {

using namespace std::chrono_literals;

const char kRoutes[] =
    "/missing status=404 body=gone\n"
    "/error status=500 body=broken\n"
    "/nolength length=none body=hello\n"
    "/short length=100 body=tenbytes!!\n"
    "/long length=4 body=0123456789\n"
    "/empty body=\n"
    "/redirect status=302 location=/three.txt\n"
    "/big size=25000\n"
    "/slow size=2000000 slow=20\n"
    "/stalled size=30000 slow=4000\n"
    "/echo body=ok\n"
    "/dir/sub/start status=302 location=next.ini\n"
    "/dir/sub/next.ini body=relative\n"
    "/dir/sub/up status=302 location=../up.ini?v=1\n"
    "/dir/up.ini body=up\n"
    "/next.ini body=wrong\n"
    "/up.ini body=wrong\n"
    "/drip size=3 slow=1500 piece=1\n"
    // A forward proxy's view: the whole address on the request line.
    "http://origin.invalid:81/dir/file.ini "
    "raw=HTTP/1.1%20200%20OK%0D%0AContent-Length:%205%0D%0A%0D%0Aproxy\n";

// Sets an environment variable for one test.
class ScopedEnvironment {
public:
    // Overwrites a value the caller's environment may already hold, so the test sees its own
    // whatever the shell had set.
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { ::unsetenv(m_name); }
    // A copy's destructor would unset the variable while the first object still counts on it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass string
    // literals.
    const char* m_name;
};

std::wstring Wide(const std::string& text) {
    return gtkplatform::DecodeUtf8Lenient(text);
}

// The pauses between attempts, added up instead of waited out.
class CountingClock : public platform::IClock {
public:
    bool NowLocal(platform::LocalTime&) override { return false; }
    // Returns at once, which lets a test with retries run without the real delay. The sum is
    // atomic because it is added to by the code under test and read by the test's own thread.
    void Pause(std::uint32_t milliseconds) override { paused += milliseconds; }
    std::atomic<std::uint64_t> paused{0};
};

// Collects one task's events and waits for its end.
class EventLog {
public:
    // The context is the log that the task was given as callbackContext, which must live until the
    // task's last event. The value depends on the event: a percentage for progress, a pointer to
    // the task for the end. The lock is held throughout, since the test thread waits on the same
    // vectors.
    static void OnEvent(void* context, std::int32_t, std::int32_t event, std::int32_t result,
                        std::intptr_t value) {
        auto& self = *static_cast<EventLog*>(context);
        std::lock_guard<std::mutex> guard(self.m_lock);
        if (event == DOWNLOAD_PROGRESS) {
            self.percents.push_back(value);
        } else if (event == DOWNLOAD_FINISHED) {
            self.results.push_back(result);
            // The string is copied here, so the test can look at it after the task itself is gone.
            self.destination = reinterpret_cast<const CDownloadTask*>(value)->destination;
        } else {
            // Whatever is neither progress nor the end counts as a start, so an unexpected kind of
            // event would also raise this number.
            ++self.started;
        }
        self.m_changed.notify_all();
    }

    // Returns at once if a result is already there. A log that has seen one task end therefore
    // cannot wait for a second one, and tests that run several tasks give each its own log. False
    // means 30 seconds passed without an end.
    bool WaitForFinished() {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, 30s, [this] { return !results.empty(); });
    }

    bool WaitForProgress() {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, 30s, [this] { return !percents.empty(); });
    }

    // The tests read these fields without the lock, after a wait has succeeded or the workers have
    // stopped.
    int started = 0;
    std::vector<std::intptr_t> percents;
    std::vector<std::int32_t> results;
    std::wstring destination;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

class DownloadServiceTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the site's folder exists by now. The name
    // with a space serves the test of how a path is encoded in the request line.
    DownloadServiceTest() {
        WriteBytes(site.FilesFolder() + "/three.txt", "abc");
        std::filesystem::create_directories(site.FilesFolder() + "/Xq/qk/official");
        WriteBytes(site.FilesFolder() + "/Xq/qk/official/app.ini", "[version]\n");
        WriteBytes(site.FilesFolder() + "/a b.txt", "spaced");
    }

    // Events go to the fixture's log unless the test replaces callbackContext afterwards.
    CDownloadTask Task(const std::string& url, const std::string& destination) {
        CDownloadTask task;
        task.url = Wide(url);
        task.destination = Wide(destination);
        task.callback = &EventLog::OnEvent;
        task.callbackContext = &events;
        return task;
    }

    // Runs one task to its end on a fresh pool.
    void Fetch(const CDownloadTask& task) {
        // The downloader is local, so it is destroyed before Fetch returns, and the caller looks
        // at files and events only after that.
        CHttpDownloader downloader(services);
        ASSERT_EQ(downloader.StartWorkers(), 1);
        ASSERT_EQ(downloader.AddTask(task), 1);
        ASSERT_TRUE(events.WaitForFinished());
    }

    DevSiteProcess site{kRoutes};
    TempFolder out;
    gtkplatform::CCurlHttpClient http;
    gtkplatform::CPosixFileSystem files;
    gtkplatform::CRandomGuidSource guidSource;
    CGuidText guids{guidSource};
    CountingClock clock;
    // Built from members declared above it. Members are initialised in order of declaration, so
    // this line has to stay below them, as guids has to stay below guidSource.
    DownloadServices services{http, files, guids, clock};
    EventLog events;
};

TEST_F(DownloadServiceTest, EveryResultThatAServerCanCause) {
    struct Case {
        std::string url;
        std::int32_t result;
        bool fileKept;
        std::string content;
    };
    // Nothing is expected to listen on port 1 of the loopback address, so the connection is
    // refused.
    const std::string closedPort = "http://127.0.0.1:1/three.txt";
    // An answer without a length is refused even with status 200, while a length of 0 is a success
    // that leaves an empty file. Of a body longer than announced only the announced part is kept:
    // "0123" of ten digits. An address without a host gives another code than a host that refuses
    // the connection.
    const Case cases[] = {
        {site.Url("/three.txt"), DOWNLOAD_OK, true, "abc"},
        {site.Url("/missing"), DOWNLOAD_BAD_ANSWER, false, ""},
        {site.Url("/error"), DOWNLOAD_BAD_ANSWER, false, ""},
        {site.Url("/nolength"), DOWNLOAD_BAD_ANSWER, false, ""},
        {site.Url("/short"), DOWNLOAD_READ_FAILED, false, ""},
        {site.Url("/long"), DOWNLOAD_OK, true, "0123"},
        {site.Url("/empty"), DOWNLOAD_OK, true, ""},
        {site.Url("/redirect"), DOWNLOAD_OK, true, "abc"},
        {closedPort, DOWNLOAD_REQUEST_FAILED, false, ""},
        {"http://", DOWNLOAD_NO_CONNECTION, false, ""},
    };
    for (const Case& c : cases) {
        EventLog log;
        CDownloadTask task = Task(c.url, out.File("file.bin"));
        task.callbackContext = &log;
        {
            // The inner block ends the downloader before the file is checked, because a failed
            // attempt's file is deleted only after the finished callback.
            CHttpDownloader downloader(services);
            downloader.StartWorkers();
            downloader.AddTask(task);
            ASSERT_TRUE(log.WaitForFinished()) << c.url;
        }
        EXPECT_EQ(log.started, 1) << c.url;
        // Comparing the whole vector also proves that the end was reported exactly once.
        EXPECT_EQ(log.results, std::vector<std::int32_t>{c.result}) << c.url;
        EXPECT_EQ(std::filesystem::exists(out.File("file.bin")), c.fileKept) << c.url;
        if (c.fileKept) {
            EXPECT_EQ(ReadBytes(out.File("file.bin")), c.content) << c.url;
            // All cases share one path, so the next one must not find this file.
            std::filesystem::remove(out.File("file.bin"));
        }
    }
}

TEST_F(DownloadServiceTest, FileFailuresGiveTheirCodes) {
    Fetch(Task(site.Url("/three.txt"), out.File("no/such/folder/file")));
    EXPECT_EQ(events.results.back(), DOWNLOAD_FILE_NOT_CREATED);

    EventLog full;
    // Linux lets this device be opened but fails every write with "no space left", which separates
    // a failed write from a file that could not be created.
    CDownloadTask task = Task(site.Url("/three.txt"), "/dev/full");
    task.callbackContext = &full;
    // Keeps the clean-up after the failure from trying to delete the device node.
    task.deleteOnFailure = 0;
    // Declared after the log, so it is destroyed first and no event can reach a log that is gone.
    CHttpDownloader downloader(services);
    downloader.StartWorkers();
    downloader.AddTask(task);
    ASSERT_TRUE(full.WaitForFinished());
    EXPECT_EQ(full.results.back(), DOWNLOAD_WRITE_FAILED);
}

// A report's answer file in the shared temporary folder, planted by another
// user as a link or a FIFO: the task ends with -5 and the link's target is
// untouched.
TEST_F(DownloadServiceTest, PlantedAnswerFilesEndTheTaskUntouched) {
    WriteBytes(out.File("victim"), "the player's file");
    std::filesystem::create_symlink(out.File("victim"), out.File("InstallStat.tmp"));
    // Nobody reads this FIFO, so a plain blocking open for writing would hang and the wait below
    // would run out.
    ASSERT_EQ(::mkfifo(out.File("UninstallStat.tmp").c_str(), 0666), 0);
    for (const char* name : {"InstallStat.tmp", "UninstallStat.tmp"}) {
        EventLog log;
        CDownloadTask task = Task(site.Url("/three.txt"), out.File(name));
        task.callbackContext = &log;
        CHttpDownloader downloader(services);
        downloader.StartWorkers();
        downloader.AddTask(task);
        ASSERT_TRUE(log.WaitForFinished()) << name;
        EXPECT_EQ(log.results.back(), DOWNLOAD_FILE_NOT_CREATED) << name;
    }
    // Opening through the link with truncation would already have emptied this file, even without
    // a byte written.
    EXPECT_EQ(ReadBytes(out.File("victim")), "the player's file");
}

TEST_F(DownloadServiceTest, AServerThatStopsSendingEndsTheAttemptAfterTheStallTime) {
    // A stall time of 1 second against pieces 4 seconds apart: the gap after a piece is enough to
    // end the attempt.
    gtkplatform::CCurlHttpClient impatient(1);
    DownloadServices quick{impatient, files, guids, clock};
    CHttpDownloader downloader(quick);
    downloader.StartWorkers();
    // The whole body would arrive, a piece every 4 seconds, if nothing gave up.
    downloader.AddTask(Task(site.Url("/stalled"), out.File("stalled.bin")));
    ASSERT_TRUE(events.WaitForFinished());
    EXPECT_EQ(events.results, std::vector<std::int32_t>{DOWNLOAD_READ_FAILED});
    // The failed attempt's file goes after its callback: the worker has
    // deleted it once it has ended.
    downloader.StopWorkers();
    EXPECT_FALSE(std::filesystem::exists(out.File("stalled.bin")));
}

TEST_F(DownloadServiceTest, ABodyThatStillDripsIsNotIdle) {
    // A byte every 1.5 seconds is under a byte a second on average, but
    // never 2 seconds without one.
    gtkplatform::CCurlHttpClient impatient(2);
    // Only the client differs from the fixture's services. The limit of 2 seconds applies to the
    // gap between bytes, here 1.5 seconds, and not to the average rate.
    DownloadServices quick{impatient, files, guids, clock};
    CHttpDownloader downloader(quick);
    downloader.StartWorkers();
    downloader.AddTask(Task(site.Url("/drip"), out.File("drip.bin")));
    ASSERT_TRUE(events.WaitForFinished());
    EXPECT_EQ(events.results, std::vector<std::int32_t>{DOWNLOAD_OK});
    // The length is given because the first byte is zero, and a string built from the literal
    // alone would be empty. Generated bodies count up from 0, as the test of the long body checks.
    EXPECT_EQ(ReadBytes(out.File("drip.bin")), std::string("\0\1\2", 3));
}

TEST_F(DownloadServiceTest, RelativeRedirectsResolveAgainstTheAnsweredAddress) {
    // From /dir/sub/start, "next.ini" leads to /dir/sub/next.ini; from /dir/sub/up,
    // "../up.ini?v=1" leads to /dir/up.ini?v=1.
    const std::pair<const char*, const char*> cases[] = {
        {"/dir/sub/start", "relative"},
        {"/dir/sub/up", "up"},
    };
    for (const auto& [path, content] : cases) {
        EventLog log;
        CDownloadTask task = Task(site.Url(path), out.File("f"));
        task.callbackContext = &log;
        {
            CHttpDownloader downloader(services);
            downloader.StartWorkers();
            downloader.AddTask(task);
            ASSERT_TRUE(log.WaitForFinished()) << path;
        }
        EXPECT_EQ(log.results, std::vector<std::int32_t>{DOWNLOAD_OK}) << path;
        // Both cases write the same file without removing it. The second also shows that old
        // content is dropped: "up" written over "relative" without truncation would read
        // "uplative".
        EXPECT_EQ(ReadBytes(out.File("f")), content) << path;
    }
    const auto requests = site.Requests();
    // Two cases of two requests each, the redirect and its target, so index 3 is the target of the
    // second. Its query must survive from the Location header.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_NE(requests[3].find("\"path\":\"/dir/up.ini?v=1\""), std::string::npos) << requests[3];
}

TEST_F(DownloadServiceTest, AProxyFromTheEnvironmentGetsTheAbsoluteFormUnlessBypassed) {
    {
        // The test site plays the proxy. The variable is unset at the end of this block, before
        // the dead proxy is set.
        ScopedEnvironment proxy("http_proxy", site.Url(""));
        // The origin does not exist: only the proxy can answer.
        Fetch(Task("http://origin.invalid:81/dir/file.ini?x=1", out.File("proxied")));
        EXPECT_EQ(events.results.back(), DOWNLOAD_OK);
        EXPECT_EQ(ReadBytes(out.File("proxied")), "proxy");
        const auto requests = site.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_NE(requests[0].find("\"path\":\"http://origin.invalid:81/dir/file.ini?x=1\""),
                  std::string::npos)
            << requests[0];
    }
    // A proxy that refuses connections: the download below can succeed only if no_proxy makes the
    // client go straight to the site.
    ScopedEnvironment deadProxy("http_proxy", "http://127.0.0.1:1");
    ScopedEnvironment bypass("no_proxy", "127.0.0.1");
    // The fixture's log already holds the first download's result, so waiting on it would return
    // at once.
    EventLog direct;
    CDownloadTask task = Task(site.Url("/three.txt"), out.File("direct"));
    task.callbackContext = &direct;
    {
        CHttpDownloader downloader(services);
        downloader.StartWorkers();
        downloader.AddTask(task);
        ASSERT_TRUE(direct.WaitForFinished());
    }
    EXPECT_EQ(direct.results, std::vector<std::int32_t>{DOWNLOAD_OK});
    EXPECT_EQ(ReadBytes(out.File("direct")), "abc");
}

TEST_F(DownloadServiceTest, AThreeByteFileGivesOneProgressEventOfAHundred) {
    Fetch(Task(site.Url("/three.txt"), out.File("three.txt")));
    // All three bytes come in a single read, and 3 of 3 is 100 percent.
    EXPECT_EQ(events.percents, std::vector<std::intptr_t>{100});
    EXPECT_EQ(ReadBytes(out.File("three.txt")), "abc");
}

TEST_F(DownloadServiceTest, ALongBodyArrivesWholeInPiecesOfAtMostTheBuffer) {
    Fetch(Task(site.Url("/big"), out.File("big.bin")));
    ASSERT_EQ(events.results.back(), DOWNLOAD_OK);
    const std::string body = ReadBytes(out.File("big.bin"));
    ASSERT_EQ(body.size(), 25000u);
    // The pattern repeats every 251 bytes, which does not divide the 10240-byte buffer. A buffer
    // lost or written twice would shift the rest by 200 (10240 = 40 * 251 + 200) and fail here.
    for (std::size_t i = 0; i < body.size(); ++i) {
        ASSERT_EQ(static_cast<unsigned char>(body[i]), i % 251) << i;
    }
    // 25000 bytes need at least three reads, such as 10240 + 10240 + 4520; the network may split
    // them further, hence no exact count.
    ASSERT_GE(events.percents.size(), 3u) << "no read gives more than 10240 bytes";
    EXPECT_TRUE(std::is_sorted(events.percents.begin(), events.percents.end()));
    EXPECT_EQ(events.percents.back(), 100);
}

TEST_F(DownloadServiceTest, TheRequestsCarryTheAgentVerbPathAndTheOneFormHeader) {
    Fetch(Task(site.Url("/a b.txt?q=1"), out.File("spaced")));
    EXPECT_EQ(ReadBytes(out.File("spaced")), "spaced");
    CDownloadTask post = Task(site.Url("/echo?x=y"), "");
    // The length is that of the text, and the server must see the same 7 as Content-Length.
    post.SetPostData("a=1&b=2", 7);
    EventLog postEvents;
    post.callbackContext = &postEvents;
    {
        CHttpDownloader downloader(services);
        downloader.StartWorkers();
        downloader.AddTask(post);
        ASSERT_TRUE(postEvents.WaitForFinished());
    }
    EXPECT_EQ(postEvents.results.back(), DOWNLOAD_OK);
    const auto requests = site.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The whole record is compared, so an additional header fails the test too, such as the Accept
    // that libcurl sends by default. The space in the path must arrive as %20 while the query
    // stays as it is.
    EXPECT_EQ(requests[0],
              "{\"method\":\"GET\",\"path\":\"/a%20b.txt?q=1\",\"headers\":{\"Host\":\"127.0.0.1:" +
                  std::to_string(site.Port()) +
                  "\",\"User-Agent\":\"HTTPDownloader\"},\"body\":\"\"}");
    EXPECT_EQ(requests[1],
              "{\"method\":\"POST\",\"path\":\"/echo?x=y\",\"headers\":{\"Content-Length\":\"7\","
              "\"Content-Type\":\"application/x-www-form-urlencoded; charset=UTF-8;\","
              "\"Host\":\"127.0.0.1:" +
                  std::to_string(site.Port()) +
                  "\",\"User-Agent\":\"HTTPDownloader\"},\"body\":\"a=1&b=2\"}");
}

TEST_F(DownloadServiceTest, AnHttpsAddressIsFetchedOverPlainHttpOnItsPort) {
    Fetch(Task("https://127.0.0.1:" + std::to_string(site.Port()) + "/three.txt",
               out.File("three.txt")));
    EXPECT_EQ(events.results.back(), DOWNLOAD_OK);
    EXPECT_EQ(ReadBytes(out.File("three.txt")), "abc");
}

TEST_F(DownloadServiceTest, NameFromUrlStoresTheFileUnderItsLastPart) {
    // The destination is the folder here; with nameFromUrl set, the file's name comes from the
    // address.
    CDownloadTask task = Task(site.Url("/Xq/qk/official/app.ini"), out.Path().string());
    task.nameFromUrl = 1;
    Fetch(task);
    // The task handed to the finished event carries the full path, folder and name, not the folder
    // that was passed in.
    EXPECT_EQ(events.destination, Wide(out.File("app.ini")));
    EXPECT_EQ(ReadBytes(out.File("app.ini")), "[version]\n");
}

TEST_F(DownloadServiceTest, RetriesAskTheServerAgainAboutASecondApart) {
    CDownloadTask task = Task(site.Url("/missing"), out.File("missing"));
    task.retryCount = 2;
    Fetch(task);
    // Three attempts have two pauses between them, about 2000 milliseconds in all; the bound
    // leaves some room below that.
    EXPECT_GE(clock.paused, 1900u);
    EXPECT_EQ(site.Requests().size(), 3u);
    // The failed attempts before the last one report no end of their own.
    EXPECT_EQ(events.results, std::vector<std::int32_t>{DOWNLOAD_BAD_ANSWER});
}

TEST_F(DownloadServiceTest, AStopInMidTransferDropsTheTaskAndDeletesThePartialFile) {
    {
        CHttpDownloader downloader(services);
        downloader.StartWorkers();
        downloader.AddTask(Task(site.Url("/slow"), out.File("slow.bin")));
        // Waiting for progress makes sure that the body has begun to arrive, so the stop falls
        // inside the transfer and the partial file is there to be deleted.
        ASSERT_TRUE(events.WaitForProgress());
        EXPECT_TRUE(std::filesystem::exists(out.File("slow.bin")));
        const auto start = std::chrono::steady_clock::now();
        downloader.StopWorkers();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "seen at the next read";
    }
    EXPECT_TRUE(events.results.empty()) << "no finished event";
    // Shows that the stop really came before the end of the body; the list cannot be empty after
    // the wait for progress.
    EXPECT_LT(events.percents.back(), 100);
    EXPECT_FALSE(std::filesystem::exists(out.File("slow.bin")));
}

}  // namespace
