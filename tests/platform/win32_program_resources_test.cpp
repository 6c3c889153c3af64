// The launcher's program file as Windows reads it: its version resource
// (file and product version 3.0.0.0, product, company and original file
// name) and its application manifest (run as the invoker, Windows 7 to 11,
// common controls 6, not DPI aware). The program is read from beside this
// test program, where the build puts both.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A null module handle yields the path of the running test program. The substring keeps the last
// separator, so C:\out\tests.exe and a name a.exe give C:\out\a.exe. Without any separator
// find_last_of returns npos, npos + 1 wraps to 0 and the bare name is left.
std::wstring Beside(const wchar_t* name) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

// Reads one named string from the version block. The key fixes a single language and code page
// table, so a string stored under another table counts as missing. The value points into the block
// and is copied into the returned string.
std::wstring VersionText(const std::vector<BYTE>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT size = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    if (!VerQueryValueW(block.data(), key.c_str(), &value, &size) || size == 0) {
        // A marker instead of an empty string, so a failed comparison shows that the entry was
        // absent.
        return L"<missing>";
    }
    return static_cast<const wchar_t*>(value);
}

// The parameter is a program's file name; both tests below run once for each name in the list at
// the end.
class ProgramResources : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(ProgramResources, VersionResourceNamesTheBuildsVersionProductAndFile) {
    const std::wstring program = Beside(GetParam());
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    // Each double word packs two version parts, the first in its high half: 0x00030000 is 3.0, and
    // with the low double word 0 the whole reads 3.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00030000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00030000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(VersionText(block, L"FileVersion"), L"3.0.0.0");
    EXPECT_EQ(VersionText(block, L"ProductVersion"), L"3.0.0.0");
    EXPECT_EQ(VersionText(block, L"ProductName"), L"Tarvolen");
    EXPECT_EQ(VersionText(block, L"CompanyName"), L"Tarvolen");
    EXPECT_EQ(VersionText(block, L"OriginalFilename"), GetParam());
}

TEST_P(ProgramResources, ManifestRunsAsInvokerOnWindows7To11WithCommonControls6NotDpiAware) {
    // Mapped as data, the program's resources can be read without running its code or loading the
    // libraries it imports.
    HMODULE module = LoadLibraryExW(Beside(GetParam()).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no application manifest";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // The resource is not zero-terminated and lives in the mapped module, so it is copied by its
    // size before FreeLibrary unmaps it.
    const std::string manifest(bytes, SizeofResource(module, found));
    FreeLibrary(module);
    // A plain substring search: spacing, quoting and attribute order in the manifest must match
    // these pieces exactly.
    for (const char* part : {
             "level=\"asInvoker\"",
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             ">false</dpiAware>",
             ">unaware</dpiAwareness>",
         }) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources,
                         ::testing::Values(L"XqVantel.exe", L"XqVantelScripted.exe"));

}  // namespace
