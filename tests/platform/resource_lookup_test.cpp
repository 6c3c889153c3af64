// The program's resources found by id through the platform's own lookup:
// the Windows module's resources compiled by windres, or the table
// embedded in the Linux program.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "common/image_table.h"
#include "platform/platform.h"
#include "resource_ids.h"
#include "ui/toolkit/png_image.h"

namespace {

using platform::MenuItem;

platform::IResources& Resources() {
    return platform::GetPlatform().resources;
}

struct ExpectedCommand {
    int id;
    const wchar_t* text;
};

// Groups what one menu resource should hold: id selects the resource, popupCaption belongs to its
// single top-level popup, and commands lists the popup's entries in display order, since they are
// compared index by index.
struct ExpectedMenu {
    int id;
    const wchar_t* popupCaption;
    std::vector<ExpectedCommand> commands;
};

TEST(ResourceLookup, StringsResolveById) {
    EXPECT_EQ(Resources().LoadText(IDS_APP_TITLE, 260), L"Tarvolen");
    EXPECT_EQ(Resources().LoadText(IDS_WINDOW_CLASS, 260), L"XqVantel");
    // The limit leaves room for a terminator: with 3, two characters of the class name fit and the
    // result is cut to Xq.
    EXPECT_EQ(Resources().LoadText(IDS_WINDOW_CLASS, 3), L"Xq");
    // An id without a string yields an empty text, not an error, so callers can tell the two apart
    // only by emptiness.
    EXPECT_EQ(Resources().LoadText(104, 260), L"");
}

TEST(ResourceLookup, MenusHoldTheirPopupWithCommandsInOrder) {
    const ExpectedMenu menus[] = {
        {IDR_SETTINGS_MENU,
         L"刷新",
         {{ID_REFRESH, L"刷新"}, {ID_CLEAR_CACHE, L"清理缓存"}, {ID_AUTORUN, L"开机启动"}}},
        {IDR_TRAY_MENU, L"Mirelund", {{ID_TRAY_OPEN, L"打开"}, {ID_TRAY_EXIT, L"退出"}}},
    };
    for (const ExpectedMenu& expected : menus) {
        SCOPED_TRACE(expected.id);
        std::vector<MenuItem> items;
        ASSERT_TRUE(Resources().LoadMenuItems(expected.id, items));
        // Both this size check and the one on the inner list must stop the test, because the
        // indexing below relies on them.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, MenuItem::Kind::Popup);
        EXPECT_EQ(items[0].text, expected.popupCaption);
        ASSERT_EQ(items[0].items.size(), expected.commands.size());
        for (std::size_t i = 0; i < expected.commands.size(); ++i) {
            EXPECT_EQ(items[0].items[i].kind, MenuItem::Kind::Command);
            EXPECT_EQ(items[0].items[i].commandId, expected.commands[i].id);
            EXPECT_EQ(items[0].items[i].text, expected.commands[i].text);
            EXPECT_TRUE(items[0].items[i].items.empty());
        }
    }
    // Starts with one entry so that the last check proves the failed lookup emptied the vector.
    std::vector<MenuItem> items{MenuItem{}};
    EXPECT_FALSE(Resources().LoadMenuItems(150, items));
    EXPECT_TRUE(items.empty());
}

#ifdef _WIN32
// Asks for the exact language, since a plain lookup by id would accept a menu in another one. The
// id is built as sublanguage 2 shifted left by 10 plus primary language 4, which is 2052.
TEST(ResourceLookup, MenusAreInSimplifiedChinese) {
    const WORD language = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    ASSERT_EQ(language, 2052);
    for (int id : {IDR_SETTINGS_MENU, IDR_TRAY_MENU}) {
        EXPECT_NE(FindResourceExW(nullptr, RT_MENU, MAKEINTRESOURCEW(id), language), nullptr) << id;
    }
}
#endif

TEST(ResourceLookup, EveryBitmapResolvesAtItsSizeWithItsKeyColourUse) {
    std::set<int> seen;
    for (const imagetable::BitmapEntry& entry : imagetable::kBitmaps) {
        SCOPED_TRACE(entry.file);
        // The second member of insert's result is false when the id was already in the set, which
        // exposes a duplicate table row.
        EXPECT_TRUE(seen.insert(entry.id).second) << "id listed twice";
        platform::BitmapPixels bitmap;
        ASSERT_TRUE(Resources().LoadBitmapPixels(entry.id, bitmap));
        ASSERT_EQ(bitmap.width, entry.width);
        ASSERT_EQ(bitmap.height, entry.height);
        // Three bytes per pixel with no padding at the end of a row: a 5 by 3 bitmap must give 45
        // bytes, not the 48 of rows aligned to four bytes.
        ASSERT_EQ(bitmap.bgr.size(), static_cast<std::size_t>(entry.width * entry.height * 3));
        EXPECT_EQ(imagetable::KeyUseOf(bitmap), entry.keyUse);
    }
    platform::BitmapPixels missing;
    EXPECT_FALSE(Resources().LoadBitmapPixels(179, missing));  // the login window asks for it
    // The id exists, but as a PNG resource, so a lookup for bitmaps must not find it.
    EXPECT_FALSE(Resources().LoadBitmapPixels(IDR_LOGIN_SKIN, missing));
}

TEST(ResourceLookup, TheSkinIsAPngResourceOfTypePng) {
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(Resources().LoadResourceData(IDR_LOGIN_SKIN, kPngResourceType, data));
    ASSERT_GT(data.size(), 8u);
    EXPECT_EQ(data[1], 'P');
    EXPECT_EQ(data[2], 'N');
    EXPECT_EQ(data[3], 'G');
    // The vector still holds the PNG from the first call, so finding it empty afterwards shows
    // that a failed lookup clears it.
    EXPECT_FALSE(Resources().LoadResourceData(IDR_LOGIN_SKIN, L"GIF", data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(Resources().LoadResourceData(171, kPngResourceType, data));
}

}  // namespace
