// Files and folders by path, as every implementation of the file system
// boundary handles them.

#include "contract/file_system_contract.h"

namespace {

// Passes the characters on as raw bytes without a terminator, so the expected contents are exactly
// the text's own length.
bool WriteText(platform::IOutputFile& file, const std::string& text) {
    return file.Write(reinterpret_cast<const std::uint8_t*>(text.data()),
                      static_cast<std::uint32_t>(text.size()));
}

// The inner blocks let go of the output file before Contents reads the path, so the case asks
// nothing about what is visible while a file is still open.
TEST_P(FileSystemContract, AnOutputFileReplacesWhatWasThereAndTakesEveryWrite) {
    platform::IFileSystem& files = subject->Files();
    const std::wstring path = subject->Path(L"f.bin");
    // The old content is longer than the new, 11 bytes against 9, so an implementation that
    // overwrites without truncating would leave "nt" at the end and fail the comparison.
    subject->PlantFile(path, "old content");
    {
        auto file = files.CreateOutputFile(path);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(WriteText(*file, "new"));
        EXPECT_TRUE(WriteText(*file, " bytes"));
    }
    EXPECT_EQ(subject->Contents(path), std::optional<std::string>("new bytes"));

    {
        const std::wstring fresh = subject->Path(L"fresh.bin");
        auto file = files.CreateOutputFile(fresh);
        ASSERT_NE(file, nullptr);
        // Dropped without a single Write: creating alone must leave an empty file, which Contents
        // reports as an empty string and not as nullopt.
        file.reset();
        EXPECT_EQ(subject->Contents(fresh), std::optional<std::string>(""));
    }
}

// Failure is a null pointer here, and a failed call must not change what is at the path.
TEST_P(FileSystemContract, NoOutputFileInAMissingFolderOrOverAFolder) {
    platform::IFileSystem& files = subject->Files();
    EXPECT_EQ(files.CreateOutputFile(subject->Path(L"missing/f.bin")), nullptr);
    const std::wstring folder = subject->Path(L"dir");
    subject->PlantFolder(folder);
    EXPECT_EQ(files.CreateOutputFile(folder), nullptr);
    // The folder has to outlive the refused attempt; an implementation that first removes what is
    // in the way would fail here.
    EXPECT_TRUE(subject->IsFolder(folder));
}

TEST_P(FileSystemContract, RemoveFileDeletesOnlyFilesAndAnswersWhetherOneWent) {
    platform::IFileSystem& files = subject->Files();
    const std::wstring file = subject->Path(L"f.bin");
    const std::wstring folder = subject->Path(L"dir");
    subject->PlantFile(file, "x");
    subject->PlantFolder(folder);
    EXPECT_TRUE(files.RemoveFile(file));
    EXPECT_EQ(subject->Contents(file), std::nullopt);
    // The file went two lines earlier, so the same call now finds nothing and has to answer false.
    EXPECT_FALSE(files.RemoveFile(file));
    EXPECT_FALSE(files.RemoveFile(subject->Path(L"never-made.bin")));
    // A folder is refused even though it is empty, and the next check makes sure that the refusal
    // left it in place.
    EXPECT_FALSE(files.RemoveFile(folder));
    EXPECT_TRUE(subject->IsFolder(folder));
}

TEST_P(FileSystemContract, PathExistsForFilesAndFoldersOnly) {
    platform::IFileSystem& files = subject->Files();
    const std::wstring file = subject->Path(L"f.bin");
    const std::wstring folder = subject->Path(L"dir");
    subject->PlantFile(file, "x");
    subject->PlantFolder(folder);
    EXPECT_TRUE(files.PathExists(file));
    EXPECT_TRUE(files.PathExists(folder));
    // Callers may pass a folder with or without its closing separator; both forms name the same
    // folder.
    EXPECT_TRUE(files.PathExists(folder + platform::kPathSeparator));
    EXPECT_FALSE(files.PathExists(subject->Path(L"missing")));
    // Here the parent is missing as well, which must give a plain false just like a missing last
    // part.
    EXPECT_FALSE(files.PathExists(subject->Path(L"missing/f.bin")));
}

TEST_P(FileSystemContract, CreateFolderMakesOneLevelUnderAnExistingFolder) {
    platform::IFileSystem& files = subject->Files();
    const std::wstring folder = subject->Path(L"made");
    EXPECT_TRUE(files.CreateFolder(folder));
    EXPECT_TRUE(subject->IsFolder(folder));
    EXPECT_TRUE(files.PathExists(folder));
    // Made already: nothing to make.
    EXPECT_FALSE(files.CreateFolder(folder));
    // The false above means only that nothing was made; the existing folder stays.
    EXPECT_TRUE(subject->IsFolder(folder));
    // The next level, once its parent is there.
    EXPECT_TRUE(files.CreateFolder(subject->Path(L"made/deeper")));
    EXPECT_TRUE(subject->IsFolder(subject->Path(L"made/deeper")));
    // Never two levels at once.
    EXPECT_FALSE(files.CreateFolder(subject->Path(L"missing/deeper")));
    // A refused two-level call must not leave the first level behind as half of its work.
    EXPECT_FALSE(subject->IsFolder(subject->Path(L"missing")));
}

TEST_P(FileSystemContract, CanWriteInFolderOnlyForAnExistingFolder) {
    platform::IFileSystem& files = subject->Files();
    const std::wstring folder = subject->Path(L"dir");
    const std::wstring file = subject->Path(L"f.bin");
    subject->PlantFolder(folder);
    subject->PlantFile(file, "x");
    EXPECT_TRUE(files.CanWriteInFolder(folder));
    EXPECT_TRUE(files.CanWriteInFolder(folder + platform::kPathSeparator));
    EXPECT_FALSE(files.CanWriteInFolder(subject->Path(L"missing")));
    // The path exists, so an implementation that answers from existence alone would pass the other
    // checks and fail this one.
    EXPECT_FALSE(files.CanWriteInFolder(file)) << "a file";
}

}  // namespace
