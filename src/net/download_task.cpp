/*
 * Copies a task so that the queue owns its own request body, and derives and checks the file name
 * taken from an address. GetUrlFileName only cuts the text and filters nothing, so its result has
 * to pass IsPlainFileName before it is joined to a folder. Both work on the text alone and touch
 * no file.
 */
#include "net/download_task.h"

#include <cstring>
#include <cwchar>

void CDownloadTask::SetPostData(const void* bytes, std::int32_t length) {
    if (bytes == nullptr || length <= 0) {
        postData.reset();
        postLength = 0;
        return;
    }
    // When this allocation throws, the old body and its length are both still in place.
    postData = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length));
    std::memcpy(postData.get(), bytes, static_cast<std::size_t>(length));
    postLength = length;
}

std::unique_ptr<CDownloadTask> CopyTaskForQueue(const CDownloadTask& task) {
    // nameResolved and nameRefused are not copied, so the queued task starts with its name still
    // to be resolved.
    auto copy = std::make_unique<CDownloadTask>();
    copy->url = task.url;
    copy->destination = task.destination;
    copy->retryCount = task.retryCount;
    copy->callback = task.callback;
    copy->callbackContext = task.callbackContext;
    copy->taskId = task.taskId;
    copy->nameFromUrl = task.nameFromUrl;
    copy->deleteOnFailure = task.deleteOnFailure;
    copy->uniqueName = task.uniqueName;
    if (task.postData != nullptr && task.postLength > 0) {
        copy->SetPostData(task.postData.get(), task.postLength);
    }
    return copy;
}

std::wstring GetUrlFileName(const std::wstring& url) {
    const std::size_t slash = url.rfind(L'/');
    if (slash == std::wstring::npos) {
        return std::wstring();
    }
    // "/a/b.zip?v=1" gives "b.zip?v=1", which IsPlainFileName refuses for its "?"; an address
    // ending in "/" gives an empty name, refused too.
    return url.substr(slash + 1);
}

namespace {

wchar_t AsciiUpper(wchar_t ch) {
    return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

// Windows opens a device, not a file, for these names whatever their case,
// with or without an extension, and with trailing dots or spaces (which it
// strips) before the extension or at the end.
bool IsWindowsDeviceName(const std::wstring& name) {
    // "nul .txt" is cut to "nul ", trimmed to "nul" and raised to "NUL", which matches; without a
    // dot the whole name is taken.
    std::wstring base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') {
        base.pop_back();
    }
    for (wchar_t& ch : base) {
        ch = AsciiUpper(ch);
    }
    static const wchar_t* const kDevices[] = {L"CON", L"PRN",    L"AUX",
                                              L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : kDevices) {
        if (base == device) {
            return true;
        }
    }
    // COM0 to COM9 and LPT0 to LPT9, and with a superscript 1, 2 or 3.
    if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
        const wchar_t digit = base[3];
        return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
               digit == L'\u00B3';
    }
    return false;
}

}  // namespace

bool IsPlainFileName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L".." || IsWindowsDeviceName(name)) {
        return false;
    }
    for (wchar_t ch : name) {
        // The first test also catches a zero character, which wcschr would match with the list's
        // terminator.
        if (ch < 0x20 || ch == 0x7F || std::wcschr(L"/\\<>:\"|?*", ch) != nullptr) {
            return false;
        }
    }
    return true;
}
