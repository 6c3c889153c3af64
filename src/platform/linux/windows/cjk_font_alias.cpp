#include "platform/linux/windows/cjk_font_alias.h"

#include <fontconfig/fontconfig.h>

namespace gtkplatform {

namespace {

// "微软雅黑" (Microsoft YaHei) and its English name resolve to the simplified
// Chinese Noto Sans CJK, then to any CJK sans face fontconfig knows.
const char kAliases[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>微软雅黑</family>
    <prefer>
      <family>Noto Sans CJK SC</family>
      <family>Source Han Sans SC</family>
      <family>WenQuanYi Micro Hei</family>
    </prefer>
  </alias>
  <alias binding="same">
    <family>Microsoft YaHei</family>
    <prefer>
      <family>Noto Sans CJK SC</family>
      <family>Source Han Sans SC</family>
      <family>WenQuanYi Micro Hei</family>
    </prefer>
  </alias>
</fontconfig>
)";

}  // namespace

void AddWindowsFontAliases() {
    static const bool added = [] {
        FcConfig* config = FcConfigGetCurrent();
        return config != nullptr &&
               FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAliases),
                                              FcTrue) == FcTrue;
    }();
    (void)added;
}

}  // namespace gtkplatform
