#include "net/download_task.h"

#include <cstring>
#include <cwchar>

void CDownloadTask::SetPostData(const void* bytes, std::int32_t length) {
    if (bytes == nullptr || length <= 0) {
        postData.reset();
        postLength = 0;
        return;
    }
    postData = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length));
    std::memcpy(postData.get(), bytes, static_cast<std::size_t>(length));
    postLength = length;
}

std::unique_ptr<CDownloadTask> CopyTaskForQueue(const CDownloadTask& task) {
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
    return url.substr(slash + 1);
}

bool IsPlainFileName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..") {
        return false;
    }
    for (wchar_t ch : name) {
        if (ch < 0x20 || ch == 0x7F || std::wcschr(L"/\\<>:\"|?*", ch) != nullptr) {
            return false;
        }
    }
    return true;
}
