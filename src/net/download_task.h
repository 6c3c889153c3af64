#pragma once
// One HTTP job of the download service: the request, where its body goes and
// whom to tell about it.

#include <cstdint>
#include <memory>
#include <string>

// Called on a worker thread: (callbackContext, taskId, event, result, value).
using DownloadCallback = void (*)(void* context, std::int32_t taskId, std::int32_t event,
                                  std::int32_t result, std::intptr_t value);

// Events: once when a worker takes the task; after every read of the body
// with the percent received; once after the attempts with the result and the
// task's address, unless the worker was asked to stop.
inline constexpr std::int32_t DOWNLOAD_STARTED = 1;
inline constexpr std::int32_t DOWNLOAD_PROGRESS = 2;
inline constexpr std::int32_t DOWNLOAD_FINISHED = 3;

// Result codes of an attempt and of the task.
inline constexpr std::int32_t DOWNLOAD_OK = 0;
inline constexpr std::int32_t DOWNLOAD_STOPPED = -1;
inline constexpr std::int32_t DOWNLOAD_NO_CONNECTION = -2;
inline constexpr std::int32_t DOWNLOAD_REQUEST_FAILED = -3;
inline constexpr std::int32_t DOWNLOAD_BAD_ANSWER = -4;
inline constexpr std::int32_t DOWNLOAD_FILE_NOT_CREATED = -5;
inline constexpr std::int32_t DOWNLOAD_READ_FAILED = -6;
inline constexpr std::int32_t DOWNLOAD_WRITE_FAILED = -7;

struct CDownloadTask {
    CDownloadTask() = default;
    CDownloadTask(const CDownloadTask&) = delete;
    CDownloadTask& operator=(const CDownloadTask&) = delete;
    CDownloadTask(CDownloadTask&&) = default;
    CDownloadTask& operator=(CDownloadTask&&) = default;

    // Replaces the body with a copy of the bytes; the request becomes a POST.
    void SetPostData(const void* bytes, std::int32_t length);

    std::wstring url;
    // Empty: only the status is checked. Otherwise a file, or a folder when
    // nameFromUrl or uniqueName is set; the full path is then written back.
    std::wstring destination;
    std::unique_ptr<std::uint8_t[]> postData;
    std::int32_t postLength = 0;
    std::int32_t retryCount = 0;
    DownloadCallback callback = nullptr;
    void* callbackContext = nullptr;
    std::int32_t taskId = 0;
    std::int32_t nameFromUrl = 0;
    std::int32_t uniqueName = 0;
    std::int32_t deleteOnFailure = 1;

    // Kept by the downloader: the file name was added to destination (once
    // per task), or refused because it would leave the destination folder.
    bool nameResolved = false;
    bool nameRefused = false;
};

// The copy that the downloader queues: every field a submitter fills, the
// body only when present and longer than 0. Throws std::bad_alloc.
std::unique_ptr<CDownloadTask> CopyTaskForQueue(const CDownloadTask& task);

// The text after the last "/" of the address, query included; empty when the
// address holds no "/".
std::wstring GetUrlFileName(const std::wstring& url);

// Whether a file name taken from an address stays inside the destination
// folder and is a plain file name on every platform: not empty, not "." or
// "..", not a Windows device name (CON, NUL, COM1, ... in any case, with any
// extension), and without path separators of either platform or characters
// that Windows refuses in file names.
bool IsPlainFileName(const std::wstring& name);
