#pragma once
// What a worker does with one task: its attempts, each one HTTP exchange in
// a fixed order of steps with a stop check between them.

#include <cstdint>
#include <memory>

#include "base/guid_text.h"
#include "net/download_task.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/http_client.h"

struct DownloadWorkerState;

struct DownloadServices {
    platform::IHttpClient& http;
    platform::IFileSystem& files;
    CGuidText& guids;
    // The pauses between attempts.
    platform::IClock& clock;
};

inline constexpr wchar_t kDownloadAgent[] = L"HTTPDownloader";
inline constexpr wchar_t kFormContentTypeHeader[] =
    L"Content-Type: application/x-www-form-urlencoded; charset=UTF-8;\r\n";
// The largest piece of the body read at once.
inline constexpr std::uint32_t kDownloadReadSize = 10240;

// Tells the callback, attempts the task up to retryCount + 1 times, reports
// the result unless the worker was asked to stop, deletes the destination on
// failure or stop when asked, and frees the task.
void RunTask(const DownloadServices& services, const DownloadWorkerState& worker,
             std::unique_ptr<CDownloadTask> task);

// One attempt; its result code.
std::int32_t DownloadOnce(const DownloadServices& services, const DownloadWorkerState& worker,
                          CDownloadTask& task);
