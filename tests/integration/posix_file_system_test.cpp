// Files written and deleted by the download service on Linux: what POSIX
// adds to the file system contract.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "integration/temp_folder.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/files/utf8.h"

namespace {

std::wstring Wide(const std::string& text) {
    return gtkplatform::DecodeUtf8Lenient(text);
}

// What every file system does is in the contract suite
// (contract/file_system_contract.cpp); here is what POSIX files add.

TEST(PosixFileSystem, RemoveFileLeavesAFifo) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    gtkplatform::CPosixFileSystem files;
    EXPECT_FALSE(files.RemoveFile(Wide(folder.File("fifo"))));
    EXPECT_TRUE(std::filesystem::exists(folder.File("fifo")));
}

TEST(PosixFileSystem, CanWriteInFolderFollowsTheFoldersMode) {
    TempFolder folder;
    gtkplatform::CPosixFileSystem files;
    std::filesystem::create_directory(folder.File("locked"));
    ::chmod(folder.File("locked").c_str(), 0555);
    // The superuser may write anywhere; everybody else is refused here.
    EXPECT_EQ(files.CanWriteInFolder(Wide(folder.File("locked"))), ::geteuid() == 0);
}

// What another user may plant in the shared temporary folder under the name
// of an output file is refused: a link (its target stays untouched), a FIFO
// (never waited on) and a file that is not ours (not emptied, not deleted).
TEST(PosixFileSystem, PlantedLinksFifosAndForeignFilesAreRefused) {
    TempFolder folder;
    gtkplatform::CPosixFileSystem files;
    WriteBytes(folder.File("victim"), "the player's file");
    std::filesystem::create_symlink(folder.File("victim"), folder.File("InstallStat.tmp"));
    EXPECT_EQ(files.CreateOutputFile(Wide(folder.File("InstallStat.tmp"))), nullptr);
    EXPECT_EQ(ReadBytes(folder.File("victim")), "the player's file");

    const std::string fifo = folder.File("UninstallStat.tmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    auto open = std::async(std::launch::async,
                           [&] { return files.CreateOutputFile(Wide(fifo)) == nullptr; });
    if (open.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked writer go: a reader that opens and closes ends it.
        ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
        open.wait();
        FAIL() << "opening a FIFO waited for a reader";
    }
    EXPECT_TRUE(open.get());

    if (::geteuid() == 0) {
        WriteBytes(folder.File("ActiveStat.tmp"), "another user's");
        ASSERT_EQ(::chown(folder.File("ActiveStat.tmp").c_str(), 65534, 65534), 0);
        EXPECT_EQ(files.CreateOutputFile(Wide(folder.File("ActiveStat.tmp"))), nullptr);
        EXPECT_FALSE(files.RemoveFile(Wide(folder.File("ActiveStat.tmp"))));
        EXPECT_EQ(ReadBytes(folder.File("ActiveStat.tmp")), "another user's");
    }
    // Devices stay writable: a write to /dev/full fails as a full disk does.
    auto full = files.CreateOutputFile(L"/dev/full");
    ASSERT_NE(full, nullptr);
    const std::uint8_t byte = 'x';
    EXPECT_FALSE(full->Write(&byte, 1));
}

}  // namespace
