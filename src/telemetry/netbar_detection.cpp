#include "telemetry/netbar_detection.h"

#include <algorithm>
#include <vector>

namespace {

constexpr NetbarCheckKind kKey = NetbarCheckKind::Key;
constexpr NetbarCheckKind kProcess = NetbarCheckKind::Process;

}  // namespace

// Checked from top to bottom; several rows share a code.
const NetbarCheck kNetbarChecks[kNetbarCheckCount] = {
    {kKey, L"SOFTWARE\\Hintsoft\\PubwinClient", 0},
    {kKey, L"SOFTWARE\\Hintsoft\\pubwin", 0},
    {kKey, L"SOFTWARE\\Sicent\\wx2004Clt", 1},
    {kKey, L"SOFTWARE\\MpSoft\\smenu", 2},
    {kKey, L"SOFTWARE\\Microsoft\\jingzu", 4},
    {kKey, L"SOFTWARE\\iCafe8", 6},
    {kKey, L"SOFTWARE\\Goyoo\\i8desk", 7},
    {kKey, L"SOFTWARE\\Hintsoft1\\XunShanPro", 8},
    {kKey, L"SOFTWARE\\SyncExpertNetBar", 9},
    {kKey, L"SOFTWARE\\EYOOCLIENTSTATUS", 11},
    {kKey, L"SOFTWARE\\Richtech", 12},
    {kKey, L"SOFTWARE\\杭州顺网信息技术有限公司\\网维大师蝌蚪娱乐平台", 14},
    {kKey, L"SOFTWARE\\Sicent\\WxAdv", 15},
    {kKey, L"SOFTWARE\\Grabsun\\Netsense", 16},
    {kProcess, L"娱乐中心.exe", 17},
    {kProcess, L"网吧游戏外挂总管管理器.exe", 19},
    {kProcess, L"QQmenu.exe", 20},
    {kProcess, L"Txwu.exe", 20},
    {kProcess, L"网吧游戏管理专家2006.exe", 21},
    {kProcess, L"connetbar.exe", 22},
    {kKey, L"SOFTWARE\\MpSoft\\scon", 24},
    {kProcess, L"wbc.exe", 26},
    {kProcess, L"sunflowerTools.exe", 27},
    {kKey, L"SOFTWARE\\MpSoft\\VOD", 30},
    {kProcess, L"LBSserver.exe", 31},
    {kKey, L"\\QvodNetBar\\install", 32},
    {kProcess, L"TLnbLdr.exe", 33},
    {kProcess, L"DeepinStatus.exe", 35},
    {kKey, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\网升游戏更新客户端", 36},
};

bool HklmKeyExists(platform::IRegistry& registry, const std::wstring& key) {
    // The table lists what 32-bit café programs register, which a 64-bit
    // build finds only in the 32-bit view; keys outside SOFTWARE are the
    // same in both views.
    return registry.OpenLocalMachineKey(
               key, platform::kKeyQueryValue | platform::kKeyWow64_32Key) != nullptr;
}

std::int32_t DetectNetbarSoftware(platform::IRegistry& registry,
                                  platform::IProcessList& processes) {
    // One snapshot, taken at the first process row, serves every process row
    // of this pass: a walk of the process list costs far more than the pass
    // takes, so another walk would see the same processes.
    std::vector<std::wstring> names;
    enum class Snapshot { NotTaken, Taken, Failed } snapshot = Snapshot::NotTaken;
    for (const NetbarCheck& check : kNetbarChecks) {
        bool found = false;
        if (check.kind == NetbarCheckKind::Key) {
            found = HklmKeyExists(registry, check.name);
        } else {
            if (snapshot == Snapshot::NotTaken) {
                snapshot = processes.Snapshot(names) ? Snapshot::Taken : Snapshot::Failed;
            }
            found = snapshot == Snapshot::Taken &&
                    std::find(names.begin(), names.end(), check.name) != names.end();
        }
        if (found) {
            return check.code;
        }
    }
    return -1;
}
