#include "net/download_runner.h"

#include "base/text_helpers.h"
#include "net/block_file_writer.h"
#include "net/download_worker.h"

namespace {

static_assert(kDownloadReadSize <= CBlockFileWriter::kBlockSize - CBlockFileWriter::kPageSize,
              "a piece always finds room in a block");

void Notify(const DownloadWorkerState& worker, const CDownloadTask& task, std::int32_t event,
            std::int32_t result, std::intptr_t value) {
    if (task.callback == nullptr || worker.IsLetGo()) {
        return;
    }
    // Shutdown closes the gate before anything the callback reaches goes.
    CCallbackGate* gate = worker.callbacks.get();
    if (gate != nullptr && !gate->Enter()) {
        return;
    }
    task.callback(task.callbackContext, task.taskId, event, result, value);
    if (gate != nullptr) {
        gate->Leave();
    }
}

// Adds the file name to a destination folder, once per task. A name that is
// not a plain file name is refused and the destination left as it is.
void ResolveFileName(const DownloadServices& services, CDownloadTask& task) {
    if (task.nameResolved || (task.nameFromUrl == 0 && task.uniqueName == 0)) {
        return;
    }
    task.nameResolved = true;
    const std::wstring urlName = GetUrlFileName(task.url);
    std::wstring name;
    if (task.nameFromUrl != 0) {
        name = urlName;
    } else {
        name = services.guids.NewGuidString() + L"_" + urlName;
    }
    if (!IsPlainFileName(name)) {
        task.nameRefused = true;
        return;
    }
    task.destination = AddTrailingBackslash(task.destination) + name;
}

// The percent of length received, 0 to 100, without overflow.
std::intptr_t Percent(std::uint32_t received, std::uint32_t length) {
    if (length == 0) {
        return 100;
    }
    const std::uint64_t percent = static_cast<std::uint64_t>(received) * 100u / length;
    return static_cast<std::intptr_t>(percent > 100 ? 100 : percent);
}

std::int32_t CopyPieces(const DownloadWorkerState& worker, const CDownloadTask& task,
                        platform::IHttpRequest& request, CBlockFileWriter& writer,
                        std::uint32_t length) {
    std::uint32_t remaining = length;
    while (remaining > 0) {
        if (worker.StopRequested()) {
            return DOWNLOAD_STOPPED;
        }
        // Never past the announced end: a longer body is cut at its
        // announced length.
        const std::uint32_t wanted = remaining < kDownloadReadSize ? remaining : kDownloadReadSize;
        std::uint8_t* room = writer.Room(wanted);
        if (room == nullptr) {
            return DOWNLOAD_WRITE_FAILED;
        }
        std::uint32_t read = 0;
        if (!request.ReadPiece(room, wanted, read)) {
            return DOWNLOAD_READ_FAILED;
        }
        if (read == 0) {
            // The body ended before its announced length.
            return DOWNLOAD_READ_FAILED;
        }
        remaining -= read;
        Notify(worker, task, DOWNLOAD_PROGRESS, 0, Percent(length - remaining, length));
        writer.Add(read);
    }
    return DOWNLOAD_OK;
}

// Copies the body into the file. What was received is in the file however
// the copy ends, since a failed task may keep its partial file.
std::int32_t CopyBody(const DownloadWorkerState& worker, const CDownloadTask& task,
                      platform::IHttpRequest& request, platform::IOutputFile& file,
                      std::uint32_t length) {
    CBlockFileWriter writer(file);
    const std::int32_t result = CopyPieces(worker, task, request, writer, length);
    if (!writer.Flush() && result == DOWNLOAD_OK) {
        return DOWNLOAD_WRITE_FAILED;
    }
    return result;
}

}  // namespace

std::int32_t DownloadOnce(const DownloadServices& services, const DownloadWorkerState& worker,
                          CDownloadTask& task) {
    platform::HttpUrlParts parts;
    if (!services.http.SplitUrl(task.url, parts)) {
        // No server can be named, so none can be reached.
        return DOWNLOAD_NO_CONNECTION;
    }
    // Declared in this order so that they close in the reverse one.
    std::unique_ptr<platform::IHttpSession> session = services.http.OpenSession(kDownloadAgent);
    if (session == nullptr) {
        return DOWNLOAD_NO_CONNECTION;
    }
    if (worker.StopRequested()) {
        return DOWNLOAD_STOPPED;
    }
    std::unique_ptr<platform::IHttpConnection> connection =
        session->Connect(parts.host, parts.port, parts.userName, parts.password);
    if (connection == nullptr) {
        return DOWNLOAD_NO_CONNECTION;
    }
    if (worker.StopRequested()) {
        return DOWNLOAD_STOPPED;
    }
    const bool post = task.postData != nullptr && task.postLength > 0;
    std::unique_ptr<platform::IHttpRequest> request =
        connection->OpenRequest(post ? L"POST" : L"GET", parts.path);
    if (request == nullptr) {
        return DOWNLOAD_REQUEST_FAILED;
    }
    if (post && !request->AddHeader(kFormContentTypeHeader)) {
        return DOWNLOAD_REQUEST_FAILED;
    }
    if (worker.StopRequested()) {
        return DOWNLOAD_STOPPED;
    }
    if (!request->Send(post ? task.postData.get() : nullptr,
                       post ? static_cast<std::uint32_t>(task.postLength) : 0)) {
        return DOWNLOAD_REQUEST_FAILED;
    }
    if (worker.StopRequested()) {
        return DOWNLOAD_STOPPED;
    }
    std::uint32_t status = 0;
    if (!request->QueryStatusCode(status) || status >= 400) {
        return DOWNLOAD_BAD_ANSWER;
    }
    if (task.destination.empty()) {
        return DOWNLOAD_OK;
    }
    ResolveFileName(services, task);
    std::uint32_t length = 0;
    if (!request->QueryContentLength(length)) {
        return DOWNLOAD_BAD_ANSWER;
    }
    if (worker.StopRequested()) {
        return DOWNLOAD_STOPPED;
    }
    if (task.nameRefused) {
        return DOWNLOAD_FILE_NOT_CREATED;
    }
    bool letGo = false;
    std::unique_ptr<platform::IOutputFile> file = worker.partialFile.Create(
        services.files, task.destination, task.deleteOnFailure != 0, letGo);
    if (letGo) {
        return DOWNLOAD_STOPPED;
    }
    if (file == nullptr) {
        return DOWNLOAD_FILE_NOT_CREATED;
    }
    const std::int32_t result = CopyBody(worker, task, *request, *file, length);
    file.reset();
    if (result == DOWNLOAD_STOPPED && task.deleteOnFailure != 0 && worker.partialFile.Done()) {
        // Now, before the request is closed: closing one whose body has not
        // all come may take long (Wine's WinINet reads the rest first), and
        // a worker that shutdown lets go meanwhile would leave the file.
        services.files.RemoveFile(task.destination);
    }
    return result;
}

void RunTask(const DownloadServices& services, const DownloadWorkerState& worker,
             std::unique_ptr<CDownloadTask> task) {
    Notify(worker, *task, DOWNLOAD_STARTED, 0, 0);
    std::int32_t result = DOWNLOAD_STOPPED;
    if (!worker.StopRequested()) {
        for (std::int32_t attempt = 0; attempt <= task->retryCount; ++attempt) {
            result = DownloadOnce(services, worker, *task);
            if (result == DOWNLOAD_OK || worker.StopRequested()) {
                break;
            }
            if (attempt == task->retryCount) {
                break;
            }
            // About a second between attempts, cut short by a stop.
            for (int pause = 0; pause < 10 && !worker.StopRequested(); ++pause) {
                services.clock.Pause(100);
            }
            if (worker.StopRequested()) {
                break;
            }
        }
    }
    // Before the callback, which may take long with a finished file (the
    // package is verified and started from it): from here on the file is
    // no partial one for a let-go to remove. When a let-go removed it
    // already, the path is left alone.
    const bool fileIsOurs = worker.partialFile.Done();
    if (!worker.StopRequested()) {
        Notify(worker, *task, DOWNLOAD_FINISHED, result,
               reinterpret_cast<std::intptr_t>(task.get()));
        if (result == DOWNLOAD_OK) {
            return;
        }
    }
    // A refused name left the destination a folder: there is no file of
    // this task to delete.
    if (fileIsOurs && !task->destination.empty() && task->deleteOnFailure != 0 &&
        !task->nameRefused) {
        services.files.RemoveFile(task->destination);
    }
}
