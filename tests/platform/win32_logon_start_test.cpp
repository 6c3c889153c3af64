// The logon start entry in the real registry (the per-user Run key of the
// Wine prefix, or of the user on Windows): the written value read back as
// the quoted path, a space and the argument, with the path one argument
// even with spaces in it; a value of any type counts as registered; deleting
// a missing value answers false (in the logon start contract suite,
// contract/logon_start_contract.cpp).

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/desktop/win32_logon_start.h"

namespace {

using win32platform::kRunKeyPath;

// A name of the tests' own, so a run on a real machine leaves the
// launcher's own entry alone.
constexpr wchar_t kName[] = L"Tarvolen logon start test";

class Win32LogonStart : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKeyPath, kName); }
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKeyPath, kName); }

    // The value as the registry holds it: its type and raw bytes.
    static bool ReadValue(DWORD& type, std::vector<BYTE>& data) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS) {
            return false;
        }
        DWORD size = 0;
        LSTATUS status = RegQueryValueExW(key, kName, nullptr, &type, nullptr, &size);
        if (status == ERROR_SUCCESS) {
            data.assign(size, 0);
            status = RegQueryValueExW(key, kName, nullptr, &type, data.data(), &size);
        }
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }

    void WriteByHand(DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKeyPath, kName, type, data, size),
                  ERROR_SUCCESS);
    }

    win32platform::CWin32LogonStart m_logonStart;
};

TEST_F(Win32LogonStart, RegisterWritesTheQuotedPathAndArgumentAsOneString) {
    const std::wstring path = L"C:\\Program Files (x86)\\Tarvolen Game\\XqVantel.exe";
    EXPECT_FALSE(m_logonStart.IsRegistered(kName));
    ASSERT_TRUE(m_logonStart.Register(kName, path, L"/autorun"));

    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadValue(type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    const std::wstring expected = L"\"" + path + L"\" /autorun";
    // The size counts the terminating null.
    ASSERT_EQ(data.size(), (expected.size() + 1) * sizeof(wchar_t));
    const auto* text = reinterpret_cast<const wchar_t*>(data.data());
    EXPECT_EQ(text[expected.size()], L'\0');
    EXPECT_EQ(std::wstring(text), expected);

    // Split as a command line, the path with its spaces stays one argument.
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(text, &count);
    ASSERT_NE(arguments, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::wstring(arguments[0]), path);
    EXPECT_EQ(std::wstring(arguments[1]), L"/autorun");
    LocalFree(arguments);

    EXPECT_TRUE(m_logonStart.IsRegistered(kName));
    EXPECT_TRUE(m_logonStart.Unregister(kName));
    EXPECT_FALSE(m_logonStart.IsRegistered(kName));
    EXPECT_FALSE(ReadValue(type, data));
}

TEST_F(Win32LogonStart, AValueOfAnyTypeWrittenByHandCountsAsRegistered) {
    const DWORD number = 1;
    const wchar_t other[] = L"notepad.exe";
    struct Case {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
    };
    const Case cases[] = {
        {"a number", REG_DWORD, &number, sizeof number},
        {"another program", REG_SZ, other, sizeof other},
        {"an empty string", REG_SZ, L"", sizeof(wchar_t)},
        {"no data at all", REG_BINARY, nullptr, 0},
        {"an expandable string", REG_EXPAND_SZ, other, sizeof other},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        WriteByHand(one.type, one.data, one.size);
        EXPECT_TRUE(m_logonStart.IsRegistered(kName));
        EXPECT_TRUE(m_logonStart.Unregister(kName));
        EXPECT_FALSE(m_logonStart.IsRegistered(kName));
    }
}

TEST_F(Win32LogonStart, RegisterReplacesAValueOfAnotherType) {
    const DWORD number = 7;
    WriteByHand(REG_DWORD, &number, sizeof number);
    ASSERT_TRUE(m_logonStart.Register(kName, L"D:\\Games\\XqVantel.exe", L"/autorun"));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadValue(type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(data.data())),
              L"\"D:\\Games\\XqVantel.exe\" /autorun");
}

}  // namespace
