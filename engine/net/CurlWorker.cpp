/*
 * Runs HTTP transfers on one dedicated thread around a curl multi handle. Add and Cancel only
 * queue a command under the mutex and wake the thread; the loop in Run takes the queues, lets curl
 * work, reports what has finished and sleeps until there is more to do. running_ is touched by the
 * network thread alone and needs no lock, while the two queues and the stop flag are shared. A
 * transfer ends in one report through onFinished_ or, when cancelled or caught by the shutdown, in
 * none.
 */
#include "engine/net/CurlWorker.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "engine/net/HttpTransfer.h"

namespace Engine::Net::Detail {
namespace {

// Longest sleep of the worker when nothing happens; curl's own timers and wake-ups cut it short.
constexpr int idlePollMilliseconds = 1000;

// curl's process-wide set-up, once, before the first worker; undone at exit.
struct CurlGlobal {
    CurlGlobal() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
    }
    ~CurlGlobal() { curl_global_cleanup(); }
};

// The function-local static runs the set-up once even when several threads get here together; if
// it throws, the next call tries again.
void EnsureCurlGlobal() { static CurlGlobal global; }

}  // namespace

CurlWorker::CurlWorker(Finished onFinished) : onFinished_(std::move(onFinished)) {
    EnsureCurlGlobal();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    thread_ = std::thread([this] { Run(); });
}

// The thread is joined before the multi handle is cleaned up, because Run uses the handle until it
// returns.
CurlWorker::~CurlWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
}

void CurlWorker::Add(std::shared_ptr<HttpTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        toAdd_.push_back(std::move(transfer));
    }
    // Sent after the push. curl remembers a wake-up that comes while nobody is polling, so a
    // command queued just before the poll does not wait for it to time out.
    curl_multi_wakeup(multi_);
}

void CurlWorker::Cancel(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        toCancel_.push_back(id);
    }
    curl_multi_wakeup(multi_);
}

void CurlWorker::Run() {
    bool stop = false;
    while (!stop) {
        TakeCommands(stop);
        if (stop) break;
        int running = 0;
        curl_multi_perform(multi_, &running);
        ReportFinished();
        curl_multi_poll(multi_, nullptr, 0, idlePollMilliseconds, nullptr);
    }
    for (auto& [id, transfer] : running_) {
        curl_multi_remove_handle(multi_, transfer->easy());
        transfer->Abort();
    }
    running_.clear();
}

// Swapping the queues out keeps the lock short. Start may report a failure through onFinished_,
// and that callback then runs without the mutex held.
void CurlWorker::TakeCommands(bool& stop) {
    std::vector<std::shared_ptr<HttpTransfer>> adds;
    std::vector<std::uint64_t> cancels;
    {
        std::lock_guard lock(mutex_);
        adds.swap(toAdd_);
        cancels.swap(toCancel_);
        stop = stop_;
    }
    // Adds first: a cancel always follows the add of its transfer.
    for (auto& transfer : adds) Start(transfer);
    for (auto id : cancels) Drop(id);
}

void CurlWorker::Start(const std::shared_ptr<HttpTransfer>& transfer) {
    std::string error;
    if (!transfer->Prepare(error)) {
        Fail(*transfer, error);
        return;
    }
    if (auto code = curl_multi_add_handle(multi_, transfer->easy()); code != CURLM_OK) {
        Fail(*transfer, curl_multi_strerror(code));
        return;
    }
    running_[transfer->id()] = transfer;
}

void CurlWorker::Fail(HttpTransfer& transfer, std::string message) {
    HttpResponse failed;
    failed.error = HttpError::Transport;
    failed.errorMessage = std::move(message);
    transfer.Abort();
    onFinished_(transfer.id(), std::move(failed), {});
}

void CurlWorker::Drop(std::uint64_t id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy());
    it->second->Abort();
    running_.erase(it);
}

void CurlWorker::ReportFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Copied out first, since the message is no longer valid once its handle has been removed.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        HttpTransfer* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        curl_multi_remove_handle(multi_, easy);
        if (!raw) continue;
        auto it = running_.find(raw->id());
        if (it == running_.end()) continue;
        std::string error;
        // True means another hop is wanted, and a non-empty error then says it could not be set
        // up. The handle was removed above, so it has to be added again to run.
        if (it->second->StartNextHop(result, error)) {
            auto code = error.empty() ? curl_multi_add_handle(multi_, it->second->easy()) : CURLM_OK;
            if (error.empty() && code == CURLM_OK) continue;  // the next hop runs under the same id
            auto failed = std::move(it->second);
            running_.erase(it);
            Fail(*failed, error.empty() ? curl_multi_strerror(code) : error);
            continue;
        }
        auto transfer = std::move(it->second);
        running_.erase(it);
        std::filesystem::path finishedFile;
        auto response = transfer->Finish(result, finishedFile);
        onFinished_(transfer->id(), std::move(response), std::move(finishedFile));
    }
}

}  // namespace Engine::Net::Detail
