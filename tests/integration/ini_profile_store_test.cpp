// The Linux settings store on real files. Its agreement with the Windows
// profile functions is checked by ini_agreement.sh; these tests cover what
// only the Linux store promises: untouched lines stay byte for byte, the
// file's encoding is kept, and a write never leaves half a file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include <chrono>
#include <filesystem>
#include <future>

#include "integration/temp_folder.h"
#include "platform/linux/files/ini_profile_store.h"
#include "platform/linux/files/utf8.h"

namespace {

using gtkplatform::CIniProfileStore;

class IniProfileStoreTest : public ::testing::Test {
protected:
    std::wstring Wide(const std::string& text) { return gtkplatform::DecodeUtf8Lenient(text); }

    TempFolder folder;
    CIniProfileStore store{936};
    std::string path = folder.File("Vantel.ini");
};

TEST_F(IniProfileStoreTest, WritingOneKeyLeavesEveryOtherLineAsItWas) {
    const std::string before =
        "; channel file\n\n[Common]\n  Refer = abc  \nUID=u\n\n[Install]\r\nInstallTime=x\n";
    WriteBytes(path, before);
    ASSERT_TRUE(store.WriteString(L"Common", L"UID", L"v", Wide(path)));
    EXPECT_EQ(ReadBytes(path),
              "; channel file\n\n[Common]\n  Refer = abc  \nUID=v\n\n[Install]\r\nInstallTime=x\n");
    ASSERT_TRUE(store.WriteString(L"common", L"RunCount", L"1", Wide(path)));
    EXPECT_EQ(ReadBytes(path),
              "; channel file\n\n[Common]\n  Refer = abc  \nUID=v\nRunCount=1\n\n[Install]\r\n"
              "InstallTime=x\n");
    EXPECT_EQ(store.ReadString(L"Common", L"Refer", L"", Wide(path)), L"abc");
}

TEST_F(IniProfileStoreTest, NewFileIsWrittenWithWindowsLineEnds) {
    ASSERT_TRUE(store.WriteString(L"Install", L"InstallTime", L"2026-12-18 09:05:07", Wide(path)));
    ASSERT_TRUE(store.WriteString(L"Common", L"RunCount", L"1", Wide(path)));
    EXPECT_EQ(ReadBytes(path),
              "[Install]\r\nInstallTime=2026-12-18 09:05:07\r\n[Common]\r\nRunCount=1\r\n");
}

TEST_F(IniProfileStoreTest, LegacyCodePageFileIsReadAndKeptInItsCodePage) {
    WriteBytes(path, "[Common]\r\nRefer=\xD6\xD0\xCE\xC4\r\n");
    EXPECT_EQ(store.ReadString(L"Common", L"Refer", L"", Wide(path)), L"中文");
    ASSERT_TRUE(store.WriteString(L"Common", L"UID", L"渠道", Wide(path)));
    EXPECT_EQ(ReadBytes(path), "[Common]\r\nRefer=\xD6\xD0\xCE\xC4\r\nUID=\xC7\xFE\xB5\xC0\r\n");
}

TEST_F(IniProfileStoreTest, LegacyFileTurnsUtf8WhenANewValueHasNoPlaceInTheCodePage) {
    WriteBytes(path, "[Common]\r\nRefer=\xD6\xD0\r\n");
    ASSERT_TRUE(store.WriteString(L"Common", L"UID", L"\u0E01", Wide(path)));  // Thai, not in 936
    EXPECT_EQ(ReadBytes(path), "[Common]\r\nRefer=\xE4\xB8\xAD\r\nUID=\xE0\xB8\x81\r\n");
    EXPECT_EQ(store.ReadString(L"Common", L"Refer", L"", Wide(path)), L"中");
}

TEST_F(IniProfileStoreTest, Utf8FileIsReadAsUtf8) {
    WriteBytes(path, "[Common]\nRefer=中文\n");
    EXPECT_EQ(store.ReadString(L"Common", L"Refer", L"", Wide(path)), L"中文");
}

TEST_F(IniProfileStoreTest, MissingFileOrFolderGivesDefaultsAndAFailedWrite) {
    EXPECT_EQ(store.ReadString(L"Common", L"Refer", L"Zivevuviz  ", Wide(path)), L"Zivevuviz");
    EXPECT_EQ(store.ReadInt(L"Common", L"RunCount", 5, Wide(path)), 5);
    const std::string nowhere = folder.File("missing/Vantel.ini");
    EXPECT_FALSE(store.WriteString(L"Common", L"RunCount", L"1", Wide(nowhere)));
}

TEST_F(IniProfileStoreTest, WriteLeavesNoTemporaryFileBehind) {
    WriteBytes(path, "[Common]\r\nRunCount=1\r\n");
    ASSERT_TRUE(store.WriteString(L"Common", L"RunCount", L"2", Wide(path)));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(store.ReadInt(L"Common", L"RunCount", 0, Wide(path)), 2);
}

// UTF-16 in either byte order and files with carriage returns only are read
// as the profile functions read them, and written back in their own form.
TEST_F(IniProfileStoreTest, Utf16BigEndianAndCarriageReturnFilesKeepTheirForm) {
    // "[Common]\r\nRefer=中\r\n" in UTF-16BE.
    auto be = [](const std::string& ascii) {
        std::string out;
        for (char ch : ascii) {
            out.push_back('\0');
            out.push_back(ch);
        }
        return out;
    };
    const std::string bom = "\xFE\xFF";
    WriteBytes(path, bom + be("[Common]\r\nRefer=") + "\x4E\x2D" + be("\r\n"));
    EXPECT_EQ(store.ReadString(L"Common", L"Refer", L"", Wide(path)), L"中");
    ASSERT_TRUE(store.WriteString(L"Common", L"RunCount", L"1", Wide(path)));
    EXPECT_EQ(ReadBytes(path),
              bom + be("[Common]\r\nRefer=") + "\x4E\x2D" + be("\r\nRunCount=1\r\n"));

    WriteBytes(path, "[Common]\rRefer=abc\rRunCount=41\r[Install]\rInstallTime=x");
    EXPECT_EQ(store.ReadInt(L"Common", L"RunCount", 0, Wide(path)), 41);
    ASSERT_TRUE(store.WriteString(L"Common", L"RunCount", L"42", Wide(path)));
    ASSERT_TRUE(store.WriteString(L"Common", L"ActiveCount", L"1", Wide(path)));
    ASSERT_TRUE(store.WriteString(L"Install", L"GUID", L"G", Wide(path)));
    EXPECT_EQ(
        ReadBytes(path),
        "[Common]\rRefer=abc\rRunCount=42\rActiveCount=1\r[Install]\rInstallTime=x\rGUID=G\r");
}

mode_t ModeOf(const std::string& file) {
    struct stat info {};
    ::lstat(file.c_str(), &info);
    return info.st_mode & 07777;
}

// Writing replaces the file atomically, yet as the same file: its mode and
// owner stay, a link stays a link and its target gets the change, and a file
// without write permission is left alone, as the profile functions leave a
// read-only file.
TEST_F(IniProfileStoreTest, ModeOwnerAndLinksAreKeptAndReadOnlyFilesLeftAlone) {
    for (const mode_t mode : {0600, 0640, 0664}) {
        WriteBytes(path, "[Common]\r\nRunCount=1\r\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(store.WriteString(L"Common", L"RunCount", L"2", Wide(path)));
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(store.ReadInt(L"Common", L"RunCount", 0, Wide(path)), 2);
    }
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_TRUE(store.WriteString(L"Common", L"RunCount", L"3", Wide(path)));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }

    const std::string before = "[Common]\r\nRunCount=1\r\n";
    WriteBytes(path, before);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(store.WriteString(L"Common", L"RunCount", L"2", Wide(path)));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ModeOf(path), 0444u);
    ::chmod(path.c_str(), 0644);

    // Vantel.ini -> chain.ini -> real/settings.ini, the links relative.
    std::filesystem::create_directory(folder.File("real"));
    const std::string real = folder.File("real/settings.ini");
    WriteBytes(real, before);
    ::chmod(real.c_str(), 0600);
    std::filesystem::remove(path);
    std::filesystem::create_symlink("real/settings.ini", folder.File("chain.ini"));
    std::filesystem::create_symlink("chain.ini", path);
    ASSERT_TRUE(store.WriteString(L"Common", L"RunCount", L"2", Wide(path)));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("chain.ini")));
    EXPECT_EQ(ReadBytes(real), "[Common]\r\nRunCount=2\r\n");
    EXPECT_EQ(ModeOf(real), 0600u);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("real"))) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "nothing but the target in its folder";

    // A link that loops is no file to write.
    std::filesystem::create_symlink("loop.ini", folder.File("loop.ini"));
    EXPECT_FALSE(store.WriteString(L"Common", L"RunCount", L"2", Wide(folder.File("loop.ini"))));
}

// Runs body in a child process and returns its id. With shutFolder the child
// cannot add files to the test's folder, though it may write the settings
// file: the tests run as root drop the child to "nobody" (the folder stays
// root's), others close the folder to everyone.
pid_t Spawn(const TempFolder& folder, bool shutFolder, const std::function<void()>& body) {
    ::chmod(folder.Path().c_str(), shutFolder && ::geteuid() != 0 ? 0555 : 0755);
    const pid_t child = ::fork();
    if (child == 0) {
        if (shutFolder && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        body();
        ::_exit(0);
    }
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every key of the file, as "section/key", counting duplicates.
std::multiset<std::string> KeysOf(const std::string& bytes) {
    std::multiset<std::string> keys;
    std::string section;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        end = end == std::string::npos ? bytes.size() : end;
        const std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
        } else if (line.find('=') != std::string::npos) {
            keys.insert(section + "/" + line.substr(0, line.find('=')));
        }
        start = end + 1;
    }
    return keys;
}

// Two launchers writing the one settings file at once lose nothing and
// duplicate nothing: through the rename, and in place where the folder takes
// no new file.
TEST_F(IniProfileStoreTest, TwoWritersAtOnceKeepEveryKey) {
    constexpr int kKeys = 200;
    for (const bool shutFolder : {false, true}) {
        WriteBytes(path, "[Install]\r\nInstallTime=x\r\n");
        ::chmod(path.c_str(), 0666);
        std::vector<pid_t> writers;
        for (const char* name : {"A", "B"}) {
            writers.push_back(Spawn(folder, shutFolder, [&, name] {
                CIniProfileStore own(936);
                for (int i = 0; i < kKeys; ++i) {
                    const std::wstring key = Wide(name + std::to_string(i));
                    own.WriteString(L"Common", key, L"v", Wide(path));
                }
            }));
        }
        for (const pid_t writer : writers) {
            EXPECT_EQ(Wait(writer), 0);
        }
        ::chmod(folder.Path().c_str(), 0755);
        const std::multiset<std::string> keys = KeysOf(ReadBytes(path));
        EXPECT_EQ(keys.size(), 2u * kKeys + 1) << (shutFolder ? "in place" : "renamed");
        for (const char* name : {"A", "B"}) {
            for (int i = 0; i < kKeys; ++i) {
                EXPECT_EQ(keys.count(std::string("Common/") + name + std::to_string(i)), 1u);
            }
        }
        EXPECT_EQ(keys.count("Install/InstallTime"), 1u);
    }
}

// When the disk takes no more bytes (here a file size limit), a rewrite
// leaves the old file whole; in place, shorter content is cut exactly.
TEST_F(IniProfileStoreTest, AFullDiskLeavesTheOldFileWhole) {
    const std::string before = "[Common]\r\nRefer=" + std::string(3000, 'r') + "\r\n";
    for (const bool shutFolder : {false, true}) {
        WriteBytes(path, before);
        ::chmod(path.c_str(), 0666);
        const pid_t child = Spawn(folder, shutFolder, [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            CIniProfileStore own(936);
            const bool longer =
                own.WriteString(L"Common", L"UID", Wide(std::string(2000, 'u')), Wide(path));
            const bool shorter = own.WriteString(L"Common", L"Refer", L"abc", Wide(path));
            ::_exit(!longer && shorter ? 0 : 1);
        });
        EXPECT_EQ(Wait(child), 0) << (shutFolder ? "in place" : "renamed");
        ::chmod(folder.Path().c_str(), 0755);
        EXPECT_EQ(ReadBytes(path), "[Common]\r\nRefer=abc\r\n");
    }
}

// The temporary names of a settings file in its folder.
std::vector<std::string> TemporariesOf(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Vantel.ini.", 0) == 0 && name.size() == 17) {
            names.push_back(name);
        }
    }
    return names;
}

// Writers killed at any moment of their write leave no temporary file for
// good: none while they write, and what an older writer left is removed once
// it is stale, while a fresh one (a live writer's) and other files stay.
TEST_F(IniProfileStoreTest, KilledWritersLeaveNoTemporaryFiles) {
    WriteBytes(path, "[Common]\r\nRunCount=1\r\n;" + std::string(1 << 20, 'x') + "\r\n");
    for (int kill = 0; kill < 100; ++kill) {
        const pid_t writer = Spawn(folder, false, [&] {
            CIniProfileStore own(936);
            for (int i = 0;; ++i) {
                own.WriteString(L"Common", L"RunCount", std::to_wstring(i), Wide(path));
            }
        });
        std::this_thread::sleep_for(std::chrono::microseconds(500 + (kill * 137) % 5000));
        ::kill(writer, SIGKILL);
        Wait(writer);
    }
    const std::vector<std::string> left = TemporariesOf(folder);
    // An old writer's leftovers: aged, as if from long ago.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& name : left) {
        std::filesystem::last_write_time(folder.File(name), longAgo);
    }
    WriteBytes(folder.File("Vantel.ini.Ab12Cd"), "stale");
    std::filesystem::last_write_time(folder.File("Vantel.ini.Ab12Cd"), longAgo);
    WriteBytes(folder.File("Vantel.ini.Live00"), "a writer's, now");
    WriteBytes(folder.File("Vantel.ini.bak"), "not a temporary name");
    std::filesystem::last_write_time(folder.File("Vantel.ini.bak"), longAgo);

    ASSERT_TRUE(store.WriteString(L"Common", L"RunCount", L"5", Wide(path)));
    EXPECT_EQ(TemporariesOf(folder), std::vector<std::string>{"Vantel.ini.Live00"})
        << left.size() << " left by the killed writers";
    EXPECT_TRUE(std::filesystem::exists(folder.File("Vantel.ini.bak")));
    EXPECT_EQ(store.ReadInt(L"Common", L"RunCount", 0, Wide(path)), 5);
}

// Only regular files are settings files: a FIFO is never waited on, a
// device never read, and a file far larger than any settings file is
// neither read nor replaced.
TEST_F(IniProfileStoreTest, SpecialAndHugeFilesGiveDefaultsAndAreNeverWritten) {
    const std::string fifo = folder.File("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto read = std::async(std::launch::async, [&] {
        return store.ReadString(L"Common", L"Refer", L"def", Wide(fifo));
    });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked reader go: a writer that opens and closes ends it.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ::close(writer);
        read.wait();
        FAIL() << "reading a FIFO waited for a writer";
    }
    EXPECT_EQ(read.get(), L"def");
    EXPECT_FALSE(store.WriteString(L"Common", L"RunCount", L"1", Wide(fifo)));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    const std::string zero = folder.File("zero.ini");
    std::filesystem::create_symlink("/dev/zero", zero);
    EXPECT_EQ(store.ReadInt(L"Common", L"RunCount", 7, Wide(zero)), 7);
    EXPECT_FALSE(store.WriteString(L"Common", L"RunCount", L"1", Wide(zero)));
    EXPECT_TRUE(std::filesystem::is_symlink(zero));

    std::string huge = "[Common]\r\nRunCount=41\r\n";
    huge.append(17u * 1024 * 1024, ';');
    WriteBytes(path, huge);
    EXPECT_EQ(store.ReadInt(L"Common", L"RunCount", 0, Wide(path)), 0);
    EXPECT_FALSE(store.WriteString(L"Common", L"RunCount", L"42", Wide(path)));
    EXPECT_EQ(std::filesystem::file_size(path), huge.size());
}

// A link to a regular settings file is read through.
TEST_F(IniProfileStoreTest, ALinkToASettingsFileIsRead) {
    WriteBytes(path, "[Common]\nRefer=abc\n");
    const std::string link = folder.File("link.ini");
    std::filesystem::create_symlink(path, link);
    EXPECT_EQ(store.ReadString(L"Common", L"Refer", L"", Wide(link)), L"abc");
}

}  // namespace
