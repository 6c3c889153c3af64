/*
 * Checks the pure helpers around a download task: cutting a file name out of an address, deciding
 * whether that name may be used in a folder, and copying a task for the queue. The name is cut out
 * without any judgement, query and all, so the second check has to refuse what is unusable.
 */
#include <gtest/gtest.h>

#include "fakes/fake_http_client.h"
#include "net/download_task.h"

namespace {

TEST(GetUrlFileName, IsTheTextAfterTheLastSlashWithItsQuery) {
    EXPECT_EQ(GetUrlFileName(L"http://host/Xq/qk/official/app.ini"), L"app.ini");
    EXPECT_EQ(GetUrlFileName(L"http://host/app.ini?x=1"), L"app.ini?x=1");
    EXPECT_EQ(GetUrlFileName(L"http://host/dir/"), L"");
    EXPECT_EQ(GetUrlFileName(L"no slash at all"), L"");
}

TEST(IsPlainFileName, RefusesNamesThatLeaveTheFolderOrWindowsRefuses) {
    // Near misses that must pass: COM10 has two digits, LPT has none, and the others merely
    // contain a device name.
    for (const wchar_t* name : {L"app.ini", L"..app", L"a b.txt", L"\u4e2d.exe", L"CONFIG.ini",
                                L"nully", L"COM10", L"LPT", L"xNUL", L"com1x.txt", L"auxiliary"}) {
        EXPECT_TRUE(IsPlainFileName(name)) << Narrow(name);
    }
    // Windows device names, in any case, with any extension or trailing
    // dots and spaces.
    for (const wchar_t* name :
         {L"NUL", L"nul.txt", L"AUX", L"con", L"Prn.ini", L"COM1", L"com9.a.b", L"LPT1", L"lpt0",
          L"COM\u00B9", L"NUL.", L"nul ", L"CON .txt", L"aux...", L"conin$", L"CONOUT$.log"}) {
        EXPECT_FALSE(IsPlainFileName(name)) << Narrow(name);
    }
    for (const wchar_t* name : {L"", L".", L"..", L"a\\..\\..\\x", L"a/b", L"app.ini?x=1", L"c:x",
                                L"a\"b", L"a|b", L"a*", L"a<b>", L"tab\there"}) {
        EXPECT_FALSE(IsPlainFileName(name)) << Narrow(name);
    }
}

TEST(CopyTaskForQueue, CopiesEveryFieldAndAPrivateBody) {
    CDownloadTask task;
    task.url = L"http://host/a";
    task.destination = L"dest";
    task.retryCount = 2;
    task.callbackContext = &task;
    task.taskId = 5;
    task.nameFromUrl = 1;
    task.uniqueName = 1;
    task.deleteOnFailure = 0;
    task.SetPostData("a=1", 3);
    const auto copy = CopyTaskForQueue(task);
    // Changing the source after the copy shows that the copy has its own buffer; a shared one
    // would read "X=1" below.
    task.postData[0] = 'X';
    EXPECT_EQ(copy->url, L"http://host/a");
    EXPECT_EQ(copy->destination, L"dest");
    EXPECT_EQ(copy->retryCount, 2);
    EXPECT_EQ(copy->callbackContext, &task);
    EXPECT_EQ(copy->taskId, 5);
    EXPECT_EQ(copy->nameFromUrl, 1);
    EXPECT_EQ(copy->uniqueName, 1);
    EXPECT_EQ(copy->deleteOnFailure, 0);
    ASSERT_EQ(copy->postLength, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->postData.get()), 3), "a=1");
}

TEST(CopyTaskForQueue, DropsABodyWithoutBytesSoTheCopyIsAGet) {
    CDownloadTask noBytes;
    // A length without bytes. The copy resets both fields, so nobody reads 7 bytes through a null
    // pointer.
    noBytes.postLength = 7;
    EXPECT_EQ(CopyTaskForQueue(noBytes)->postData, nullptr);
    EXPECT_EQ(CopyTaskForQueue(noBytes)->postLength, 0);

    CDownloadTask zeroLength;
    zeroLength.SetPostData("abc", 3);
    // The opposite case: bytes are there, but the length says none, and the copy drops them.
    zeroLength.postLength = 0;
    EXPECT_EQ(CopyTaskForQueue(zeroLength)->postData, nullptr);

    CDownloadTask defaults;
    EXPECT_EQ(CopyTaskForQueue(defaults)->deleteOnFailure, 1);
}

}  // namespace
