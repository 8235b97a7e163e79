#pragma once

// The network thread of one HttpClient: it drives a curl multi handle over the transfers it is
// given and reports each finished one through `onFinished`, on its own thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpResponse.h"

typedef void CURLM;

namespace Engine::Net::Detail {

class HttpTransfer;

class CurlWorker {
public:
    // `finishedFile`: a completed download waiting to be moved to its destination, or empty.
    using Finished = std::function<void(std::uint64_t id, HttpResponse response, std::filesystem::path finishedFile)>;

    explicit CurlWorker(Finished onFinished);
    // Drops every transfer still running (no report) and joins the thread.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Any thread.
    void Add(std::shared_ptr<HttpTransfer> transfer);
    // Removes the transfer without a report; unknown or finished ids are ignored. Any thread.
    void Cancel(std::uint64_t id);

private:
    void Run();
    void TakeCommands(bool& stop);
    void Start(const std::shared_ptr<HttpTransfer>& transfer);
    // Reports the transfer as a transport failure and drops it.
    void Fail(HttpTransfer& transfer, std::string message);
    void Drop(std::uint64_t id);
    void ReportFinished();

    Finished onFinished_;
    CURLM* multi_ = nullptr;

    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpTransfer>> toAdd_;
    std::vector<std::uint64_t> toCancel_;
    bool stop_ = false;

    std::unordered_map<std::uint64_t, std::shared_ptr<HttpTransfer>> running_;  // worker only
    std::thread thread_;
};

}  // namespace Engine::Net::Detail
