/*
 * These are compile-time tables of what the shipped pictures must look like, together with a way
 * to work out the one property that is not a plain number. A bitmap decoded elsewhere goes through
 * KeyUseOf, and the result can be compared with the keyUse of the row with the same id. The hover
 * table refers to the bitmap table by resource id, so an id changed in one has to change in the
 * other. Nothing here loads a file or holds state.
 */
#pragma once
// The program's image resources as the windows expect them: id, file under
// resources/images, size and how the key colour RGB(255,128,255) is used.

#include <cstddef>

#include "platform/resources.h"
#include "resource_ids.h"

namespace imagetable {

enum class KeyUse {
    KeyOnly,  // every pixel is the key colour
    Keyed,    // some pixels are the key colour (see-through), some are not
    None,     // no pixel is the key colour
};

// How a bitmap's pixels use the key colour.
inline KeyUse KeyUseOf(const platform::BitmapPixels& bitmap) {
    std::size_t keyed = 0;
    // Testing i + 2 keeps an empty buffer out of the loop without an unsigned subtraction that
    // would wrap. Steps of three bytes skip no row padding, so the rows have to be packed tightly.
    for (std::size_t i = 0; i + 2 < bitmap.bgr.size(); i += 3) {
        // Red and blue are both 255 in the key colour, so swapping these two channels would not
        // change the count.
        keyed += bitmap.bgr[i] == 255 && bitmap.bgr[i + 1] == 128 && bitmap.bgr[i + 2] == 255;
    }
    // The zero test has to come first: an empty bitmap would also match 0 == 0 / 3 and count as
    // KeyOnly. A 29 by 30 bitmap has 2610 bytes, so 870 keyed pixels give KeyOnly and 869 give
    // Keyed.
    return keyed == 0                       ? KeyUse::None
           : keyed == bitmap.bgr.size() / 3 ? KeyUse::KeyOnly
                                            : KeyUse::Keyed;
}

// Rows fill this by position, and width and height are both int, so swapping them in a row still
// compiles.
struct BitmapEntry {
    int id;
    const char* file;
    int width;
    int height;
    KeyUse keyUse;
};

// The background is the only KeyOnly row and the title bar the only None row. A hover picture has
// the same size as its normal one.
inline constexpr BitmapEntry kBitmaps[] = {
    {IDB_LOGIN_CLOSE, "134_login_close.bmp", 45, 43, KeyUse::Keyed},
    {IDB_LOGIN_CLOSE_HOVER, "168_login_close_hover.bmp", 45, 43, KeyUse::Keyed},
    {IDB_LOGIN_MINIMIZE, "135_login_minimize.bmp", 40, 40, KeyUse::Keyed},
    {IDB_LOGIN_MINIMIZE_HOVER, "169_login_minimize_hover.bmp", 40, 40, KeyUse::Keyed},
    {IDB_LOGIN_BACKGROUND, "136_login_background.bmp", 29, 30, KeyUse::KeyOnly},
    {IDB_LOGIN_FORUM, "171_login_forum.bmp", 135, 36, KeyUse::Keyed},
    {IDB_LOGIN_FORUM_HOVER, "175_login_forum_hover.bmp", 135, 36, KeyUse::Keyed},
    {IDB_LOGIN_GIFT, "172_login_gift.bmp", 130, 35, KeyUse::Keyed},
    {IDB_LOGIN_GIFT_HOVER, "176_login_gift_hover.bmp", 130, 35, KeyUse::Keyed},
    {IDB_LOGIN_RECHARGE, "173_login_recharge.bmp", 138, 35, KeyUse::Keyed},
    {IDB_LOGIN_RECHARGE_HOVER, "177_login_recharge_hover.bmp", 138, 35, KeyUse::Keyed},
    {IDB_LOGIN_SERVICE, "174_login_service.bmp", 134, 36, KeyUse::Keyed},
    {IDB_LOGIN_SERVICE_HOVER, "178_login_service_hover.bmp", 134, 36, KeyUse::Keyed},
    {IDB_GAME_TITLE_BAR, "148_game_title_bar.bmp", 1500, 27, KeyUse::None},
    {IDB_GAME_LOGO, "140_game_logo.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_MINIMIZE, "142_game_minimize.bmp", 28, 27, KeyUse::Keyed},
    {IDB_GAME_MINIMIZE_HOVER, "161_game_minimize_hover.bmp", 28, 27, KeyUse::Keyed},
    {IDB_GAME_CLOSE, "138_game_close.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_CLOSE_HOVER, "158_game_close_hover.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_RESTORE, "141_game_restore.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_RESTORE_HOVER, "160_game_restore_hover.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_MAXIMIZE, "143_game_maximize.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_MAXIMIZE_HOVER, "162_game_maximize_hover.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_TRAY, "137_game_tray.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_TRAY_HOVER, "157_game_tray_hover.bmp", 27, 27, KeyUse::Keyed},
    {IDB_GAME_SETTINGS, "147_game_settings.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_SETTINGS_HOVER, "165_game_settings_hover.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_FORUM, "139_game_forum.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_FORUM_HOVER, "159_game_forum_hover.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_OFFICIAL, "144_game_official.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_OFFICIAL_HOVER, "163_game_official_hover.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_RECHARGE, "145_game_recharge.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_RECHARGE_HOVER, "167_game_recharge_hover.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_SERVICE, "146_game_service.bmp", 38, 18, KeyUse::Keyed},
    {IDB_GAME_SERVICE_HOVER, "164_game_service_hover.bmp", 38, 18, KeyUse::Keyed},
};

// Normal and hover pictures of each button; they must differ.
struct HoverPair {
    // Both fields are resource ids, not positions in kBitmaps, so a row has to be found by
    // searching for its id.
    int normal;
    int hover;
};

// Every id here has a row in kBitmaps. The login background, the game title bar and the game logo
// have rows there but no hover picture.
inline constexpr HoverPair kHoverPairs[] = {
    {IDB_LOGIN_CLOSE, IDB_LOGIN_CLOSE_HOVER},       {IDB_LOGIN_MINIMIZE, IDB_LOGIN_MINIMIZE_HOVER},
    {IDB_LOGIN_FORUM, IDB_LOGIN_FORUM_HOVER},       {IDB_LOGIN_GIFT, IDB_LOGIN_GIFT_HOVER},
    {IDB_LOGIN_RECHARGE, IDB_LOGIN_RECHARGE_HOVER}, {IDB_LOGIN_SERVICE, IDB_LOGIN_SERVICE_HOVER},
    {IDB_GAME_MINIMIZE, IDB_GAME_MINIMIZE_HOVER},   {IDB_GAME_CLOSE, IDB_GAME_CLOSE_HOVER},
    {IDB_GAME_RESTORE, IDB_GAME_RESTORE_HOVER},     {IDB_GAME_MAXIMIZE, IDB_GAME_MAXIMIZE_HOVER},
    {IDB_GAME_TRAY, IDB_GAME_TRAY_HOVER},           {IDB_GAME_SETTINGS, IDB_GAME_SETTINGS_HOVER},
    {IDB_GAME_FORUM, IDB_GAME_FORUM_HOVER},         {IDB_GAME_OFFICIAL, IDB_GAME_OFFICIAL_HOVER},
    {IDB_GAME_RECHARGE, IDB_GAME_RECHARGE_HOVER},   {IDB_GAME_SERVICE, IDB_GAME_SERVICE_HOVER},
};

inline constexpr const char* kSkinFile = "170_login_skin.png";
// This matches the 1024 by 700 form the benchmarks use as the login window's size.
inline constexpr int kSkinWidth = 1024;
inline constexpr int kSkinHeight = 700;
inline constexpr const char* kIconFile = "151_app.ico";
// An icon directory stores a width of 256 as the byte 0, so code reading raw entries must map 0 to
// 256 before comparing.
inline constexpr int kIconSizes[] = {16, 32, 48, 256};

}  // namespace imagetable
