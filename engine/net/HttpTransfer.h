#pragma once

// Worker-side state of one transfer: its easy handle and what has arrived. Created on the main
// thread, then used only by the network worker; the main thread reads the progress counters alone.
// Holds no engine objects, so its last owner may be on either thread.

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace Engine::Net::Detail {

class HttpTransfer {
public:
    // curl's own limits in real seconds, backing up the main thread's checks; 0: none.
    struct Backstops {
        double wholeSeconds = 0;
        double stallSeconds = 0;
    };

    // `request` without its progress callback, which stays on the main thread.
    HttpTransfer(std::uint64_t id, HttpRequest request, bool reportsProgress, Backstops backstops);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    std::uint64_t id() const { return id_; }
    CURL* easy() const { return easy_; }

    // Worker: creates and configures the easy handle; false (with the reason) when it cannot.
    bool Prepare(std::string& error);
    // Worker: after curl finished a hop, whether its answer is a redirect this request follows. If
    // so, the transfer is prepared for the next hop (a new easy handle) and goes back to curl; when
    // that preparation fails, `error` says why and the transfer is to be finished as failed.
    bool StartNextHop(int curlCode, std::string& error);
    // Worker: the response once curl is done with the handle (already removed from the multi
    // handle); releases the handle. A completed download is left in `finishedFile` for the main
    // thread to move into place, or to delete when the request was cancelled meanwhile.
    HttpResponse Finish(int curlCode, std::filesystem::path& finishedFile);
    const std::filesystem::path& destination() const { return request_.destination; }
    // Worker: drops the transfer without an answer and removes any partial file.
    void Abort();

    // Called on the worker when new progress is waiting and none was queued yet.
    std::function<void()> onProgress;
    std::uint64_t ProgressReceived() const { return received_.load(std::memory_order_relaxed); }
    std::int64_t ProgressTotal() const { return total_.load(std::memory_order_relaxed); }
    // Main: marks the waiting progress as delivered, so the next change queues again.
    void ProgressDelivered() { progressQueued_.store(false); }
    // Grows with every byte that arrives or leaves (headers and bodies, all hops): the main
    // thread's stall guard watches it.
    std::uint64_t Activity() const { return activity_.load(std::memory_order_relaxed); }

private:
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static int OnTransferInfo(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t);

    void HeaderLine(std::string_view line);
    std::size_t Body(const char* data, std::size_t length);
    bool WritesToFile() const;
    bool OpenFile();
    void CloseFile();
    void RemovePartialFile();
    void ReleaseHandle();
    bool FollowRedirect(const std::string& target);
    void ForgetResponse();

    std::uint64_t id_;
    HttpRequest request_;
    bool reportsProgress_;
    Backstops backstops_;
    int redirects_ = 0;
    bool tooManyRedirects_ = false;
    CURL* easy_ = nullptr;
    struct curl_slist* headerList_ = nullptr;
    char errorBuffer_[256] = {};

    long status_ = 0;
    std::string reason_;
    std::vector<HttpHeaders::Entry> headerEntries_;
    std::string body_;
    std::uint64_t bodyBytes_ = 0;
    bool tooLarge_ = false;
    bool fileFailed_ = false;
    std::string fileError_;
    std::FILE* file_ = nullptr;
    std::filesystem::path partialPath_;

    std::atomic<std::uint64_t> received_{0};
    std::atomic<std::int64_t> total_{-1};
    std::atomic<bool> progressQueued_{false};
    std::atomic<std::uint64_t> activity_{0};
    curl_off_t uploaded_ = 0;
};

}  // namespace Engine::Net::Detail
