#pragma once
// Builders of popup menu entries for the menu tests, and the sample menu
// they show: the settings menu's commands, a separator and a nested popup.

#include <string>
#include <utility>
#include <vector>

#include "platform/resources.h"

namespace menuitems {

inline platform::MenuItem Command(int id, const std::wstring& text, bool checked = false) {
    platform::MenuItem item;
    item.commandId = id;
    item.text = text;
    item.checked = checked;
    return item;
}

inline platform::MenuItem Separator() {
    platform::MenuItem item;
    item.kind = platform::MenuItem::Kind::Separator;
    return item;
}

inline platform::MenuItem Popup(const std::wstring& text, std::vector<platform::MenuItem> items) {
    platform::MenuItem item;
    item.kind = platform::MenuItem::Kind::Popup;
    item.text = text;
    item.items = std::move(items);
    return item;
}

inline std::vector<platform::MenuItem> SampleMenu() {
    return {Command(32774, L"刷新"), Command(32778, L"清理缓存"), Separator(),
            Command(32776, L"开机启动", true),
            Popup(L"More", {Command(7, L"Seven", true), Command(8, L"Eight")})};
}

}  // namespace menuitems
