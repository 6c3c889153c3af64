#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>

#include "fakes/fake_platform.h"
#include "net/download_runner.h"
#include "net/download_worker.h"

namespace {

// One callback as it arrived. The value is a percentage for a progress event and a pointer to the
// task for the finished event. The task is handed over to RunTask and cannot be read after it
// returns, so its destination is copied during the call.
struct Event {
    std::int32_t event;
    std::int32_t result;
    std::intptr_t value;
    std::wstring destination;  // of the finished task, read during the call
};

class DownloadRunnerTest : public ::testing::Test {
protected:
    DownloadRunnerTest() {
        // The worker and the fixture hold the same flag object, so a store through stop is seen by
        // the running download.
        worker.stopRequested = stop;
        fake.files.folders.insert(Folder());
        fake.http.status = 200;
    }

    static std::wstring Folder() { return NativePath(L"/downloads"); }
    static std::wstring File() { return NativePath(L"/downloads/file.bin"); }

    // Static because the task takes a plain function pointer; the fixture travels in the context
    // pointer. The task id must be the 7 that Task sets.
    static void OnEvent(void* context, std::int32_t taskId, std::int32_t event, std::int32_t result,
                        std::intptr_t value) {
        auto& self = *static_cast<DownloadRunnerTest*>(context);
        EXPECT_EQ(taskId, 7);
        Event recorded{event, result, value, L""};
        if (event == DOWNLOAD_FINISHED) {
            recorded.destination = reinterpret_cast<const CDownloadTask*>(value)->destination;
        }
        self.events.push_back(recorded);
    }

    // Leaves retryCount and deleteOnFailure at their defaults: a single attempt, and the
    // destination is deleted when the task fails.
    std::unique_ptr<CDownloadTask> Task(const std::wstring& url, const std::wstring& destination) {
        auto task = std::make_unique<CDownloadTask>();
        task->url = url;
        task->destination = destination;
        task->callback = &OnEvent;
        task->callbackContext = this;
        task->taskId = 7;
        return task;
    }

    // Keeps the announced length equal to the body. Tests about a wrong length set the two fields
    // apart.
    void Serve(const std::string& body) {
        fake.http.body = body;
        fake.http.contentLength = static_cast<std::uint32_t>(body.size());
    }

    // Bypasses RunTask, so there are no retries, and a partial file from a failed attempt stays
    // for the test to see.
    std::int32_t Once(const std::wstring& destination) {
        auto task = Task(L"http://example.test:8080/a/b?c=1", destination);
        return DownloadOnce(services, worker, *task);
    }

    void Run(std::unique_ptr<CDownloadTask> task) { RunTask(services, worker, std::move(task)); }

    std::vector<std::int32_t> EventIds() const {
        std::vector<std::int32_t> ids;
        for (const Event& event : events) {
            ids.push_back(event.event);
        }
        return ids;
    }

    std::vector<std::intptr_t> Percents() const {
        std::vector<std::intptr_t> percents;
        for (const Event& event : events) {
            if (event.event == DOWNLOAD_PROGRESS) {
                percents.push_back(event.value);
            }
        }
        return percents;
    }

    bool Called(const std::string& prefix) {
        const auto calls = fake.http.Calls();
        // Calling rfind with position 0 can match at the very start only, which makes it a test
        // for a prefix.
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }

    FakePlatform fake;
    CGuidText guids{fake.guids};
    DownloadServices services{fake.http, fake.files, guids, fake.clock};
    std::shared_ptr<std::atomic<std::int32_t>> stop =
        std::make_shared<std::atomic<std::int32_t>>(0);
    DownloadWorkerState worker;
    std::vector<Event> events;
};

TEST_F(DownloadRunnerTest, AGetTakesItsStepsInOrderAndClosesInReverse) {
    Serve("abc");
    EXPECT_EQ(Once(File()), DOWNLOAD_OK);
    // The connect entry ends with user and password around a colon, both empty here. A single read
    // is enough: reading ends when the announced 3 bytes are in, not at an empty read.
    const std::vector<std::string> expected = {
        "split http://example.test:8080/a/b?c=1",
        "session HTTPDownloader",
        "connect example.test:8080 :",
        "open GET /a/b?c=1",
        "send 0",
        "status",
        "length",
        "read 3",
        "close request",
        "close connection",
        "close session",
    };
    EXPECT_EQ(fake.http.Calls(), expected);
    EXPECT_EQ(fake.files.files[File()], "abc");
}

TEST_F(DownloadRunnerTest, APostAddsTheOneFormHeaderAndSendsItsBody) {
    // 63 characters of text plus the closing CR and LF. A change to the header's wording has to
    // change this number too.
    EXPECT_EQ(std::wcslen(kFormContentTypeHeader), 65u);
    Serve("");
    auto task = Task(L"http://u:p@example.test/post", L"");
    // The 7 bytes of body turn the request into a POST. The empty destination leaves the answer's
    // body unread.
    task->SetPostData("a=1&b=2", 7);
    EXPECT_EQ(DownloadOnce(services, worker, *task), DOWNLOAD_OK);
    const auto calls = fake.http.Calls();
    ASSERT_GE(calls.size(), 6u);
    // The address names no port, so 80 is used, and its user and password are passed on to the
    // connection.
    EXPECT_EQ(calls[2], "connect example.test:80 u:p");
    EXPECT_EQ(calls[3], "open POST /post");
    EXPECT_EQ(calls[4],
              "header Content-Type: application/x-www-form-urlencoded; charset=UTF-8;\r\n");
    EXPECT_EQ(calls[5], "send 7");
    EXPECT_EQ(fake.http.sentBody, "a=1&b=2");
}

TEST_F(DownloadRunnerTest, EachFailingStepGivesItsResultCode) {
    struct Case {
        const char* name;
        std::function<void(FakePlatform&)> script;
        std::int32_t result;
        bool fileMade;
    };
    const Case cases[] = {
        {"address cannot be split", [](FakePlatform& f) { f.http.splitFails = true; },
         DOWNLOAD_NO_CONNECTION, false},
        {"no session", [](FakePlatform& f) { f.http.sessionFails = true; }, DOWNLOAD_NO_CONNECTION,
         false},
        {"no connection", [](FakePlatform& f) { f.http.connectFails = true; },
         DOWNLOAD_NO_CONNECTION, false},
        {"request not opened", [](FakePlatform& f) { f.http.openFails = true; },
         DOWNLOAD_REQUEST_FAILED, false},
        {"not sent", [](FakePlatform& f) { f.http.sendFails = true; }, DOWNLOAD_REQUEST_FAILED,
         false},
        {"no status", [](FakePlatform& f) { f.http.statusFails = true; }, DOWNLOAD_BAD_ANSWER,
         false},
        {"status 404", [](FakePlatform& f) { f.http.status = 404; }, DOWNLOAD_BAD_ANSWER, false},
        {"status 400", [](FakePlatform& f) { f.http.status = 400; }, DOWNLOAD_BAD_ANSWER, false},
        {"status 399", [](FakePlatform& f) { f.http.status = 399; }, DOWNLOAD_OK, true},
        {"no length header", [](FakePlatform& f) { f.http.contentLength.reset(); },
         DOWNLOAD_BAD_ANSWER, false},
        {"file not created",
         [](FakePlatform& f) { f.files.refuseFiles.insert(NativePath(L"/downloads/file.bin")); },
         DOWNLOAD_FILE_NOT_CREATED, false},
        {"read fails", [](FakePlatform& f) { f.http.failingRead = 0; }, DOWNLOAD_READ_FAILED, true},
        {"body ends early", [](FakePlatform& f) { f.http.contentLength = 10; },
         DOWNLOAD_READ_FAILED, true},
        {"write fails", [](FakePlatform& f) { f.files.writesFail = true; }, DOWNLOAD_WRITE_FAILED,
         true},
    };
    for (const Case& c : cases) {
        FakePlatform local;
        local.files.folders.insert(Folder());
        local.http.body = "abc";
        local.http.contentLength = 3;
        c.script(local);
        CGuidText localGuids(local.guids);
        DownloadServices localServices{local.http, local.files, localGuids, local.clock};
        auto task = Task(L"http://example.test/file.bin", File());
        EXPECT_EQ(DownloadOnce(localServices, worker, *task), c.result) << c.name;
        EXPECT_EQ(local.files.files.count(File()) != 0, c.fileMade) << c.name;
        // Whatever was opened was closed.
        const auto calls = local.http.Calls();
        for (const char* what : {"session", "connection", "request"}) {
            const auto closes =
                std::count(calls.begin(), calls.end(), std::string("close ") + what);
            EXPECT_LE(closes, 1) << c.name;
        }
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "close session"),
                  local.http.sessionFails ? 0 : local.http.sessions)
            << c.name;
    }
}

TEST_F(DownloadRunnerTest, AnUnsplittableAddressMakesNoRequestAndIsRetried) {
    fake.http.splitFails = true;
    auto task = Task(L"not an address", File());
    // One retry means two attempts, which is why the address is split twice below while the events
    // still come once.
    task->retryCount = 1;
    Run(std::move(task));
    EXPECT_EQ(fake.http.sessions, 0);
    ASSERT_EQ(EventIds(), (std::vector<std::int32_t>{DOWNLOAD_STARTED, DOWNLOAD_FINISHED}));
    EXPECT_EQ(events.back().result, DOWNLOAD_NO_CONNECTION);
    const auto calls = fake.http.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "split not an address"), 2);
}

TEST_F(DownloadRunnerTest, WithoutDestinationOnlyTheStatusCounts) {
    Serve("a body that is never read");
    Run(Task(L"http://example.test/report", L""));
    EXPECT_FALSE(Called("length"));
    EXPECT_FALSE(Called("read"));
    EXPECT_TRUE(fake.files.files.empty());
    ASSERT_EQ(EventIds(), (std::vector<std::int32_t>{DOWNLOAD_STARTED, DOWNLOAD_FINISHED}));
    EXPECT_EQ(events.back().result, DOWNLOAD_OK);
}

TEST_F(DownloadRunnerTest, AnEmptyBodyMakesAnEmptyFileWithoutProgress) {
    Serve("");
    Run(Task(L"http://example.test/empty", File()));
    EXPECT_EQ(fake.files.files.count(File()), 1u);
    EXPECT_EQ(fake.files.files[File()], "");
    // With a length of 0 the transfer is complete before the first read, so the file is created
    // but no progress is told.
    EXPECT_FALSE(Called("read"));
    EXPECT_EQ(EventIds(), (std::vector<std::int32_t>{DOWNLOAD_STARTED, DOWNLOAD_FINISHED}));
    EXPECT_EQ(events.back().result, DOWNLOAD_OK);
}

TEST_F(DownloadRunnerTest, ALongBodyIsReadInPiecesOfAtMostTheBufferWithOneEventEach) {
    std::string body(25000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The factor 7 shares no divisor with 256, so the pattern runs through all byte values,
        // zeros included, and shows that the body is handled as bytes and not as text.
        body[i] = static_cast<char>(i * 7);
    }
    Serve(body);
    Run(Task(L"http://example.test/long", File()));
    EXPECT_EQ(fake.files.files[File()], body);
    const auto calls = fake.http.Calls();
    // 25000 bytes are two full buffers of 10240 and a rest of 4520. The percentages are cut, not
    // rounded: 10240 of 25000 is 40.96 and gives 40, 20480 is 81.92 and gives 81.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "read 10240"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "read 4520"), 1);
    EXPECT_EQ(Percents(), (std::vector<std::intptr_t>{40, 81, 100}));
    EXPECT_EQ(events.back().event, DOWNLOAD_FINISHED);
    EXPECT_EQ(events.back().result, DOWNLOAD_OK);
}

TEST_F(DownloadRunnerTest, ShortReadsEachGiveTheirOwnProgressEvent) {
    Serve(std::string(3000, 'x'));
    // The fake hands out at most 1000 bytes a read, so 3000 bytes take three reads, and 33.3 and
    // 66.6 percent are cut to 33 and 66.
    fake.http.pieceSize = 1000;
    Run(Task(L"http://example.test/slow", File()));
    EXPECT_EQ(Percents(), (std::vector<std::intptr_t>{33, 66, 100}));
}

TEST_F(DownloadRunnerTest, TheBodyIsWrittenInWholePagesWhateverTheReadsGive) {
    std::string body(200001, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(i * 13 + i / 4096);
    }
    Serve(body);
    fake.http.pieceSize = 3001;
    Run(Task(L"http://example.test/long", File()));
    EXPECT_EQ(events.back().result, DOWNLOAD_OK);
    EXPECT_EQ(fake.files.files[File()], body);
    const std::vector<std::uint32_t>& sizes = fake.files.writeSizes;
    ASSERT_FALSE(sizes.empty());
    EXPECT_LE(sizes.size(), 5u) << "blocks, not one write a read";
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
        EXPECT_EQ(sizes[i] % 4096, 0u) << "write " << i;
        EXPECT_LE(sizes[i], 65536u) << "write " << i;
    }
}

TEST_F(DownloadRunnerTest, AFailingWriteEndsTheTransferAtTheFirstBlock) {
    Serve(std::string(300000, 'w'));
    fake.files.writesFail = true;
    Run(Task(L"http://example.test/file.bin", File()));
    EXPECT_EQ(events.back().result, DOWNLOAD_WRITE_FAILED);
    const auto calls = fake.http.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "read 10240"), 6)
        << "the body is not read on once a block could not be written";
    EXPECT_EQ(fake.files.files.count(File()), 0u);
}

TEST_F(DownloadRunnerTest, AStoppedTransferKeepsWhatCameWhenItsFileIsKept) {
    std::string body(30000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>('a' + i % 26);
    }
    Serve(body);
    int reads = 0;
    fake.http.beforeStep = [&](const std::string& step) {
        if (step == "read" && ++reads == 2) {
            stop->store(1);
        }
    };
    auto keep = Task(L"http://example.test/file.bin", File());
    keep->deleteOnFailure = 0;
    Run(std::move(keep));
    EXPECT_EQ(fake.files.files[File()], body.substr(0, 20480));
}

TEST_F(DownloadRunnerTest, ABodyLongerThanAnnouncedIsCutAtItsAnnouncedLength) {
    fake.http.body = "0123456789ab";
    fake.http.contentLength = 5;
    Run(Task(L"http://example.test/long", File()));
    EXPECT_EQ(fake.files.files[File()], "01234");
    // Entry 7 follows split, session, connect, open, send, status and length. The read asks for
    // the 5 announced bytes instead of a full buffer, so the rest of the body is never fetched.
    EXPECT_EQ(fake.http.Calls()[7], "read 5");
    EXPECT_EQ(Percents(), (std::vector<std::intptr_t>{100}));
    EXPECT_EQ(events.back().result, DOWNLOAD_OK);
}

TEST_F(DownloadRunnerTest, ABodyThatEndsEarlyFailsAfterOneEmptyRead) {
    fake.http.body = "abc";
    // The first read brings 3 bytes and the second none while 99997 are still due. That empty read
    // is taken as the end of the body and fails the attempt.
    fake.http.contentLength = 100000;
    Run(Task(L"http://example.test/cut", File()));
    const auto calls = fake.http.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("read", 0) == 0; }),
              2);
    EXPECT_EQ(events.back().result, DOWNLOAD_READ_FAILED);
    EXPECT_EQ(fake.files.files.count(File()), 0u) << "the partial file is deleted";
}

TEST_F(DownloadRunnerTest, AStopFoundAtEachCheckEndsTheAttemptThere) {
    struct Case {
        const char* step;       // the stop is requested during this step
        const char* notCalled;  // the first step that no longer happens
    };
    const Case cases[] = {
        {"session", "connect"}, {"connect", "open"}, {"open", "send"},
        {"send", "status"},     {"length", "read"},
    };
    for (const Case& c : cases) {
        FakePlatform local;
        local.files.folders.insert(Folder());
        local.http.body = std::string(30000, 'z');
        local.http.contentLength = 30000;
        stop->store(0);
        local.http.beforeStep = [&](const std::string& step) {
            if (step == c.step) {
                stop->store(1);
            }
        };
        CGuidText localGuids(local.guids);
        DownloadServices localServices{local.http, local.files, localGuids, local.clock};
        auto task = Task(L"http://example.test/file.bin", File());
        EXPECT_EQ(DownloadOnce(localServices, worker, *task), DOWNLOAD_STOPPED) << c.step;
        const auto calls = local.http.Calls();
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind(c.notCalled, 0) == 0;
        })) << c.step;
        EXPECT_EQ(local.files.files.count(File()), 0u) << c.step;
        EXPECT_EQ(calls.back(), "close session") << c.step;
    }
}

TEST_F(DownloadRunnerTest, AStopDuringTheTransferDropsTheTaskAndItsPartialFile) {
    // 30000 bytes need three reads: 10240, 10240 and 9520.
    Serve(std::string(30000, 'z'));
    int reads = 0;
    fake.http.beforeStep = [&](const std::string& step) {
        // The counter goes up only for read steps, because the right side of && is not evaluated
        // for others. The stop comes as the second read begins; that piece is still taken and
        // reported, hence two progress events.
        if (step == "read" && ++reads == 2) {
            stop->store(1);
        }
    };
    // Closing a request whose body has not all come may take long: the
    // partial file is gone before, in case the worker is let go meanwhile.
    bool goneBeforeClose = false;
    fake.http.afterCall = [&](const std::string& call) {
        if (call == "close request") {
            goneBeforeClose = fake.files.files.count(File()) == 0;
        }
    };
    Run(Task(L"http://example.test/file.bin", File()));
    EXPECT_EQ(reads, 2) << "the stop is seen before the third read";
    EXPECT_EQ(EventIds(),
              (std::vector<std::int32_t>{DOWNLOAD_STARTED, DOWNLOAD_PROGRESS, DOWNLOAD_PROGRESS}));
    // This also fails if the request was never closed, since the flag starts as false.
    EXPECT_TRUE(goneBeforeClose);
    EXPECT_EQ(fake.files.files.count(File()), 0u);
}

TEST_F(DownloadRunnerTest, AStopAfterASuccessfulAttemptStillDeletesTheFile) {
    Serve("abc");
    fake.http.beforeStep = [&](const std::string& step) {
        if (step == "read") {
            stop->store(1);
        }
    };
    // The stop is set as the only read begins, so the body arrives complete and its progress is
    // told. RunTask still sees the stop afterwards, sends no finished event and deletes the
    // complete file.
    Run(Task(L"http://example.test/file.bin", File()));
    EXPECT_EQ(EventIds(), (std::vector<std::int32_t>{DOWNLOAD_STARTED, DOWNLOAD_PROGRESS}));
    EXPECT_EQ(fake.files.files.count(File()), 0u);
}

TEST_F(DownloadRunnerTest, AStopBeforeTheTaskStartsStillTellsItStarted) {
    stop->store(1);
    fake.files.files[File()] = "old";
    Run(Task(L"http://example.test/file.bin", File()));
    EXPECT_EQ(EventIds(), std::vector<std::int32_t>{DOWNLOAD_STARTED});
    EXPECT_EQ(fake.http.sessions, 0);
    // The older file goes too, although no attempt was made: a stopped task deletes its
    // destination whatever put it there.
    EXPECT_EQ(fake.files.files.count(File()), 0u);
}

TEST_F(DownloadRunnerTest, AFailedTaskDeletesAnOlderFileOnlyWhenAsked) {
    fake.http.status = 404;
    // A 404 ends the attempt before the destination is touched, so the deletion checked below is
    // the work of RunTask.
    fake.files.files[File()] = "older upgrader";
    Run(Task(L"http://example.test/file.bin", File()));
    EXPECT_EQ(events.back().result, DOWNLOAD_BAD_ANSWER);
    EXPECT_EQ(fake.files.files.count(File()), 0u);

    fake.files.files[File()] = "older upgrader";
    auto keep = Task(L"http://example.test/file.bin", File());
    keep->deleteOnFailure = 0;
    Run(std::move(keep));
    EXPECT_EQ(fake.files.files[File()], "older upgrader");

    fake.http.status = 200;
    Serve("new");
    Run(Task(L"http://example.test/file.bin", File()));
    // A successful download replaces the older content completely, with nothing of the longer text
    // left behind.
    EXPECT_EQ(fake.files.files[File()], "new");
}

TEST_F(DownloadRunnerTest, NameFromUrlAddsTheLastPartToTheFolder) {
    Serve("[version]");
    auto task = Task(L"http://example.test/Xq/qk/official/app.ini", Folder());
    // The destination is then a folder, and RunTask joins the last part of the address to it. The
    // finished event carries the joined path.
    task->nameFromUrl = 1;
    task->uniqueName = 1;  // ignored
    Run(std::move(task));
    const std::wstring expected = NativePath(L"/downloads/app.ini");
    EXPECT_EQ(fake.files.files[expected], "[version]");
    ASSERT_EQ(events.back().event, DOWNLOAD_FINISHED);
    EXPECT_EQ(events.back().destination, expected);
}

TEST_F(DownloadRunnerTest, UniqueNameIsAGuidAndTheLastPartMadeOncePerTask) {
    // The expected name writes this GUID in upper case with leading zeros, so 0x00EF becomes 00EF.
    // The first two of the eight bytes form the fourth group, the other six the fifth.
    fake.guids.queue.push_back(
        platform::Guid{0x0123ABCD, 0x00EF, 0xA1B2, {1, 2, 3, 4, 5, 6, 7, 8}});
    // A spare that must still be queued at the end. It would be used up if each attempt made a new
    // name.
    fake.guids.queue.push_back(platform::Guid{0xFFFFFFFF, 0, 0, {}});
    Serve("abc");
    fake.http.failingRead = 0;  // first attempt fails in the body
    // The folder ends in a separator here, unlike in the test before, and the expected path still
    // has just one.
    auto task = Task(L"http://example.test/x/pkg.exe", Folder() + platform::kPathSeparator);
    task->uniqueName = 1;
    task->retryCount = 1;
    task->deleteOnFailure = 0;
    Run(std::move(task));
    const std::wstring expected =
        NativePath(L"/downloads/0123ABCD-00EF-A1B2-0102-030405060708_pkg.exe");
    EXPECT_EQ(fake.http.sessions, 2);
    EXPECT_EQ(fake.guids.queue.size(), 1u) << "one GUID for both attempts";
    EXPECT_EQ(events.back().destination, expected);
    EXPECT_EQ(events.back().result, DOWNLOAD_OK);
    EXPECT_EQ(fake.files.files[expected], "abc");
}

TEST_F(DownloadRunnerTest, ANameThatWouldLeaveTheFolderIsRefusedAndNothingIsTouched) {
    const wchar_t* urls[] = {
        L"http://example.test/a/..",
        L"http://example.test/a\\..\\..\\evil.exe",
        L"http://example.test/dir/",
        L"http://example.test/app.ini?x=1",
    };
    for (const wchar_t* url : urls) {
        FakePlatform local;
        local.files.folders.insert(Folder());
        local.http.body = "evil";
        local.http.contentLength = 4;
        CGuidText localGuids(local.guids);
        DownloadServices localServices{local.http, local.files, localGuids, local.clock};
        events.clear();
        auto task = Task(url, Folder());
        task->nameFromUrl = 1;
        RunTask(localServices, worker, std::move(task));
        ASSERT_EQ(events.back().event, DOWNLOAD_FINISHED) << Narrow(url);
        EXPECT_EQ(events.back().result, DOWNLOAD_FILE_NOT_CREATED) << Narrow(url);
        EXPECT_EQ(events.back().destination, Folder()) << Narrow(url);
        EXPECT_TRUE(local.files.files.empty()) << Narrow(url);
        EXPECT_TRUE(local.files.removed.empty()) << Narrow(url);
    }
}

TEST_F(DownloadRunnerTest, RetriesComeAboutASecondApartAndReportOnce) {
    fake.http.sendFails = true;
    auto task = Task(L"http://unreachable.test/x", File());
    task->retryCount = 2;
    Run(std::move(task));
    const std::uint64_t elapsed = fake.clock.paused;
    EXPECT_EQ(fake.http.sessions, 3);
    EXPECT_GE(elapsed, 1900u);
    ASSERT_EQ(EventIds(), (std::vector<std::int32_t>{DOWNLOAD_STARTED, DOWNLOAD_FINISHED}));
    EXPECT_EQ(events.back().result, DOWNLOAD_REQUEST_FAILED);
}

TEST_F(DownloadRunnerTest, AStopDuringThePauseEndsItEarlyWithoutAFinishedEvent) {
    fake.http.sendFails = true;
    auto task = Task(L"http://unreachable.test/x", File());
    task->retryCount = 5;
    // The stop comes a quarter of a second into the first pause.
    fake.clock.onPause = [this] {
        if (fake.clock.paused >= 250) {
            stop->store(1);
        }
    };
    Run(std::move(task));
    const std::uint64_t elapsed = fake.clock.paused;
    EXPECT_EQ(fake.http.sessions, 1);
    EXPECT_LT(elapsed, 900u);
    EXPECT_EQ(EventIds(), std::vector<std::int32_t>{DOWNLOAD_STARTED});
}

TEST_F(DownloadRunnerTest, AWorkerThatWasLetGoTellsNobodyAnything) {
    Serve("abc");
    worker.letGo = true;
    Run(Task(L"http://example.test/file.bin", File()));
    // Not even the started event comes, unlike for a stopped worker.
    EXPECT_TRUE(events.empty());
}

}  // namespace
