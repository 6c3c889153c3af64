// Prints the places of the program's own controls and the entries of its
// menus, from the tables and the resources the windows are built from, so
// the end-to-end checks find a control by its name rather than by copied
// pixel offsets (tests/lib/layout.sh reads it):
//
//   login.close 831 231 876 274         left top right bottom, window coordinates
//   game.settings 1083 5 1121 23        for the game window's client size
//   menu.settings.autorun 3 开机启动    the entry's position, counted from 1
//
//   layout-dump [GAME_WIDTH GAME_HEIGHT]   (the game window's client area,
//                                           1250 x 700 when not given)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resource_ids.h"
#include "ui/forms/form_game.h"
#include "ui/forms/form_login.h"

namespace {

// The names the checks give the menus' commands.
struct SCommandName {
    int commandId;
    const char* name;
};
constexpr SCommandName kCommandNames[] = {
    {ID_REFRESH, "refresh"}, {ID_CLEAR_CACHE, "clear-cache"}, {ID_AUTORUN, "autorun"},
    {ID_TRAY_OPEN, "open"},  {ID_TRAY_EXIT, "exit"},
};

std::string Utf8(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text) {
        const auto code = static_cast<std::uint32_t>(ch);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

void PrintRect(const char* form, const char* name, const WindowRect& rect) {
    std::printf("%s.%s %d %d %d %d\n", form, name, rect.left, rect.top, rect.right, rect.bottom);
}

SImageSize BitmapSize(platform::IResources& resources, int id) {
    platform::BitmapPixels pixels;
    if (!resources.LoadBitmapPixels(id, pixels)) {
        return SImageSize{};
    }
    return SImageSize{pixels.width, pixels.height};
}

const char* CommandName(int commandId) {
    for (const SCommandName& command : kCommandNames) {
        if (command.commandId == commandId) {
            return command.name;
        }
    }
    return nullptr;
}

// Each command of the menu's shown popup with its position among the
// entries a Down key stops at (separators are passed over).
bool PrintMenu(platform::IResources& resources, const char* menu, int menuId) {
    std::vector<platform::MenuItem> popup;
    if (!LoadFirstPopup(resources, menuId, popup)) {
        std::fprintf(stderr, "layout-dump: menu %d is missing\n", menuId);
        return false;
    }
    int position = 0;
    for (const platform::MenuItem& item : popup) {
        if (item.kind == platform::MenuItem::Kind::Separator) {
            continue;
        }
        ++position;
        const char* name = CommandName(item.commandId);
        if (item.kind == platform::MenuItem::Kind::Command && name != nullptr) {
            std::printf("menu.%s.%s %d %s\n", menu, name, position, Utf8(item.text).c_str());
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int width = kGameWindowWidth;
    int height = kGameWindowHeight;
    if (argc == 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: layout-dump [GAME_WIDTH GAME_HEIGHT]\n");
        return 2;
    }
    platform::IResources& resources = platform::GetPlatform().resources;

    for (const SFormButton<CFormLogin>& row : CFormLogin::Buttons()) {
        PrintRect("login", row.name, row.bounds.value_or(WindowRect{}));
    }
    PrintRect("login", "browser", kLoginBrowserPlace);
    PrintRect("login", "retry", kRetryLabelBounds);

    STitleBarMeasures measures;
    measures.bar = BitmapSize(resources, IDB_GAME_TITLE_BAR);
    measures.logo = BitmapSize(resources, IDB_GAME_LOGO);
    for (const SFormButton<CFormGame>& row : CFormGame::Buttons()) {
        measures.buttons.push_back(BitmapSize(resources, row.bitmaps.normal));
    }
    const STitleBarPlaces places =
        CFormGame::PlaceTitleBar(WindowRect{0, 0, width, height}, false, measures);
    PrintRect("game", "titlebar", places.bar);
    for (std::size_t i = 0; i < places.buttons.size(); ++i) {
        PrintRect("game", CFormGame::Buttons()[i].name, places.buttons[i]);
    }
    PrintRect("game", "logo", places.logo);
    PrintRect("game", "title", places.title);
    PrintRect("game", "browser", places.browser);

    const bool menus = PrintMenu(resources, "settings", IDR_SETTINGS_MENU) &&
                       PrintMenu(resources, "tray", IDR_TRAY_MENU);
    return menus ? 0 : 1;
}
