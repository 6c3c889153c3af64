// Files written and deleted by the download service on Linux.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "integration/temp_folder.h"
#include "platform/gtk/posix_file_system.h"
#include "platform/gtk/utf8.h"

namespace {

std::wstring Wide(const std::string& text) {
    return gtkplatform::DecodeUtf8Lenient(text);
}

TEST(PosixFileSystem, AnOutputFileReplacesWhatWasThere) {
    TempFolder folder;
    WriteBytes(folder.File("f.bin"), "old content");
    gtkplatform::CPosixFileSystem files;
    {
        auto file = files.CreateOutputFile(Wide(folder.File("f.bin")));
        ASSERT_NE(file, nullptr);
        const std::uint8_t bytes[] = {'n', 'e', 'w'};
        EXPECT_TRUE(file->Write(bytes, 3));
    }
    EXPECT_EQ(ReadBytes(folder.File("f.bin")), "new");
    EXPECT_EQ(files.CreateOutputFile(Wide(folder.File("missing/f.bin"))), nullptr);
    EXPECT_EQ(files.CreateOutputFile(Wide(folder.Path().string())), nullptr) << "a folder";
}

TEST(PosixFileSystem, RemoveFileDeletesOnlyFiles) {
    TempFolder folder;
    WriteBytes(folder.File("f.bin"), "x");
    std::filesystem::create_directory(folder.File("dir"));
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    gtkplatform::CPosixFileSystem files;
    EXPECT_TRUE(files.RemoveFile(Wide(folder.File("f.bin"))));
    EXPECT_FALSE(std::filesystem::exists(folder.File("f.bin")));
    EXPECT_FALSE(files.RemoveFile(Wide(folder.File("f.bin"))));
    EXPECT_FALSE(files.RemoveFile(Wide(folder.File("dir"))));
    EXPECT_FALSE(files.RemoveFile(Wide(folder.File("fifo"))));
    EXPECT_TRUE(std::filesystem::exists(folder.File("dir")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("fifo")));
}

TEST(PosixFileSystem, CanWriteInFolderOnlyForAnExistingFolderWithWriteAccess) {
    TempFolder folder;
    WriteBytes(folder.File("f.bin"), "x");
    gtkplatform::CPosixFileSystem files;
    EXPECT_TRUE(files.CanWriteInFolder(Wide(folder.Path().string())));
    EXPECT_TRUE(files.CanWriteInFolder(Wide(folder.Path().string() + "/")));
    EXPECT_FALSE(files.CanWriteInFolder(Wide(folder.File("missing"))));
    EXPECT_FALSE(files.CanWriteInFolder(Wide(folder.File("f.bin")))) << "a file";
    std::filesystem::create_directory(folder.File("locked"));
    ::chmod(folder.File("locked").c_str(), 0555);
    // The superuser may write anywhere; everybody else is refused here.
    EXPECT_EQ(files.CanWriteInFolder(Wide(folder.File("locked"))), ::geteuid() == 0);
}

}  // namespace
