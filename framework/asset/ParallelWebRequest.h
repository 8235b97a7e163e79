#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/rx/TimeOperators.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/asset/IDownloader.h"
#include "framework/asset/ParallelLoadParam.h"
#include "framework/asset/RequestResult.h"

namespace Brivel::Asset {

// The per-frame download scheduler: a waiting list and an active list of downloaders, started with
// the shared HTTP client up to the parallel limit and examined once a frame on the main loop. Every
// outcome goes out on one result stream; some failures are tried once more on a copy.
//
// Results are published from inside the frame's walk over a snapshot of the active list, one by
// one, oldest started first; a finished download has left the lists when its result goes out. A
// subscriber may add requests (the same key again too), clear or even destroy the scheduler from
// its handler: a Clear (or the scheduler's end) ends that frame's work at once. A downloader
// member that throws is logged and reported as a failure with status -1, never retried.
// Main-thread object.
template <class T>
class ParallelWebRequest {
public:
    using Downloader = std::shared_ptr<IDownloader<T>>;
    using Client = typename IDownloader<T>::Client;

    ParallelWebRequest(Client httpClient, std::string baseUrl, ParallelLoadParam param)
        : core_(std::make_shared<Core>(std::move(httpClient), std::move(baseUrl), param)) {}
    ~ParallelWebRequest() { core_->Dispose(); }
    ParallelWebRequest(const ParallelWebRequest&) = delete;
    ParallelWebRequest& operator=(const ParallelWebRequest&) = delete;

    // Hot: a subscriber sees only what is published after it subscribed.
    Engine::Rx::Observable<RequestResult<T>> ResultObservable() const { return core_->resultSubject; }
    // The finished count as last published; it notifies only changes.
    Engine::Rx::ReadOnlyReactiveProperty<float> DownloadedCount() const { return core_->downloadedCountProperty; }

    // Queues the downloader (at the front with insertTop) unless one of the same key is waiting or
    // active, and runs the per-frame step. ObjectDisposedException after Dispose.
    void AddRequest(Downloader downloader, bool insertTop = false) { core_->AddRequest(std::move(downloader), insertTop); }
    // Drops every waiting and active download without results; running ones see their token
    // cancelled, later ones get a fresh token.
    void Clear() { core_->Clear(); }
    // Clear, then completes the result stream.
    void Dispose() { core_->Dispose(); }
    void ResetProgressCount() { core_->ResetProgressCount(); }
    void UpdateHttpClient(Client client) { core_->httpClient = std::move(client); }
    void ChangeBaseUrl(std::string newUrl) { core_->baseUrl = std::move(newUrl); }
    void UpdateLoadParam(ParallelLoadParam param) { core_->loadParam = param; }

    const std::string& baseUrl() const { return core_->baseUrl; }
    const ParallelLoadParam& loadParam() const { return core_->loadParam; }
    const Client& httpClient() const { return core_->httpClient; }
    std::size_t WaitingCount() const { return core_->waitingList.size(); }
    std::size_t ActiveCount() const { return core_->downloadList.size(); }
    bool IsUpdating() const { return !core_->updateDisposable.IsEmpty(); }
    std::int32_t downloadedCount() const { return core_->downloadedCount; }

private:
    struct Entry {
        Downloader downloader;
        std::string key;         // read once when queued: every result of it carries this key
        bool retryCopy = false;  // a copy made by the retry rule is never retried again
    };

    struct Core : std::enable_shared_from_this<Core> {
        Core(Client client, std::string base, ParallelLoadParam param)
            : loadParam(param), baseUrl(std::move(base)), httpClient(std::move(client)) {}
        ~Core() { StopUpdate(); }

        ParallelLoadParam loadParam;
        std::string baseUrl;
        std::int32_t downloadedCount = 0;
        std::int32_t waitFrame = 0;
        std::int32_t frameLoadedCount = 0;
        Client httpClient;
        Engine::CancellationTokenSource cancellationTokenSource;
        std::deque<Entry> waitingList;
        std::deque<Entry> downloadList;  // the front is the newest started
        std::vector<std::string> retryList;
        Engine::Rx::Subject<RequestResult<T>> resultSubject;
        Engine::Rx::ReactiveProperty<float> downloadedCountProperty{0.0f};
        Engine::Disposable updateDisposable;
        std::uint64_t clearGeneration = 0;  // moves on every Clear: a walk that sees it move ends
        bool disposed = false;

        bool HasKey(const std::string& key) const {
            const auto same = [&](const Entry& entry) { return entry.key == key; };
            return std::any_of(waitingList.begin(), waitingList.end(), same) ||
                   std::any_of(downloadList.begin(), downloadList.end(), same);
        }

        void AddRequest(Downloader downloader, bool insertTop) {
            if (disposed) throw Engine::ObjectDisposedException("ParallelWebRequest");
            if (!downloader) throw Engine::ArgumentNullException("downloader");
            std::string key = downloader->Key();
            if (HasKey(key)) return;
            Entry entry{std::move(downloader), std::move(key), false};
            if (insertTop)
                waitingList.push_front(std::move(entry));
            else
                waitingList.push_back(std::move(entry));
            StartUpdate();
        }

        void StartUpdate() {
            waitFrame = 0;
            retryList.clear();
            // Already running: the subscription stays, so a request added from a result handler
            // does not give the scheduler a second step in the same frame.
            if (!updateDisposable.IsEmpty()) return;
            std::weak_ptr<Core> weak = this->shared_from_this();
            updateDisposable = Engine::Rx::EveryUpdate().Subscribe([weak](std::int64_t) {
                if (auto self = weak.lock()) self->EveryUpdate();
            });
        }

        void StopUpdate() {
            std::exchange(updateDisposable, {}).Dispose();
            retryList.clear();
        }

        void UpdateProgress() { downloadedCountProperty.SetValue(static_cast<float>(downloadedCount)); }

        void ResetProgressCount() {
            downloadedCount = 0;
            downloadedCountProperty.SetValue(0.0f);
        }

        // False when a subscriber cleared or ended the scheduler meanwhile.
        bool Publish(RequestResult<T> result, std::uint64_t generation) {
            try {
                resultSubject.OnNext(result);
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
            }
            return generation == clearGeneration;
        }

        static void DisposeDownloader(const Downloader& downloader) {
            try {
                downloader->Dispose();
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
            }
        }

        void RemoveActive(const Downloader& downloader) {
            const auto found = std::find_if(downloadList.begin(), downloadList.end(),
                                            [&](const Entry& entry) { return entry.downloader == downloader; });
            if (found != downloadList.end()) downloadList.erase(found);
        }

        // A downloader that has finished leaves the active list before its result goes out, so a
        // subscriber may ask for the same key again at once; it is counted and disposed after.
        bool Finish(const Downloader& downloader, RequestResult<T> result, std::uint64_t generation) {
            RemoveActive(downloader);
            const bool goOn = Publish(std::move(result), generation);
            ++downloadedCount;
            DisposeDownloader(downloader);
            return goOn;
        }

        // A member threw: the download ends as a failure with status -1.
        bool FailWithException(const Entry& entry, std::exception_ptr error, std::uint64_t generation) {
            Engine::Debug::LogException(error);
            return Finish(entry.downloader, {T{}, entry.key, -1, Engine::ExceptionMessage(error)}, generation);
        }

        // True when the failed download is replaced by a copy.
        bool Retry(const Entry& entry) {
            const std::int64_t status = entry.downloader->ResponseCode();
            if (status == 0 || (status >= 400 && status <= 599) || !entry.downloader->IsRetryable()) return false;
            const std::string& filePath = entry.downloader->FilePath();
            const auto known = std::find(retryList.begin(), retryList.end(), filePath);
            if (entry.retryCopy || known != retryList.end()) {
                if (known != retryList.end()) retryList.erase(known);
                return false;
            }
            auto copy = entry.downloader->Clone();
            if (!copy) throw Engine::InvalidOperationException("Clone gave no downloader.");
            waitingList.push_back(Entry{std::move(copy), entry.key, true});
            retryList.push_back(filePath);
            return true;
        }

        // One active downloader; false when the frame's work has to end (a Clear meanwhile).
        bool Examine(const Entry& entry, std::uint64_t generation) {
            const Downloader& downloader = entry.downloader;
            bool done = false;
            bool failed = false;
            try {
                done = downloader->IsDone();
                failed = downloader->IsError();
                const bool notified = !done && !failed && downloader->PopNotify();
                if (!done && !failed && !notified) return true;
                if (failed) {
                    if (Retry(entry)) {
                        RemoveActive(downloader);
                        DisposeDownloader(downloader);
                        return true;
                    }
                    RequestResult<T> failure{T{}, entry.key, downloader->ResponseCode(), downloader->Error(),
                                             !downloader->IsRetryable()};
                    return Finish(downloader, std::move(failure), generation);
                }
            } catch (...) {
                return FailWithException(entry, std::current_exception(), generation);
            }
            RequestResult<T> content;
            content.key = entry.key;
            try {
                content.statusCode = downloader->ResponseCode();
                content.result = downloader->GetContent();
            } catch (...) {
                content = {T{}, entry.key, -1, Engine::ExceptionMessage(std::current_exception())};
            }
            if (done) return Finish(downloader, std::move(content), generation);
            return Publish(std::move(content), generation);
        }

        void EveryUpdate() {
            const auto keepAlive = this->shared_from_this();
            if (waitFrame >= 1) {
                --waitFrame;
                return;
            }
            if (downloadList.empty() && waitingList.empty()) {
                UpdateProgress();
                StopUpdate();
                return;
            }
            const std::uint64_t generation = clearGeneration;
            frameLoadedCount = 0;
            const std::vector<Entry> snapshot(downloadList.rbegin(), downloadList.rend());
            for (const Entry& entry : snapshot) {
                if (!Examine(entry, generation)) return;
                ++frameLoadedCount;
                if (loadParam.OneFrameLimit >= 1 && frameLoadedCount >= loadParam.OneFrameLimit) {
                    waitFrame = loadParam.LoadedWaitFrame;
                    UpdateProgress();
                    return;
                }
            }
            while (!waitingList.empty() &&
                   (loadParam.ParallelLimit < 1 || downloadList.size() < static_cast<std::size_t>(loadParam.ParallelLimit))) {
                Entry entry = std::move(waitingList.front());
                waitingList.pop_front();
                downloadList.push_front(entry);
                try {
                    entry.downloader->Send(httpClient, baseUrl, cancellationTokenSource.Token());
                } catch (...) {
                    if (!FailWithException(entry, std::current_exception(), generation)) return;
                }
            }
            waitFrame = loadParam.UpdateWaitFrame;
            UpdateProgress();
        }

        void Clear() {
            StopUpdate();
            ++clearGeneration;
            auto waiting = std::exchange(waitingList, {});
            auto active = std::exchange(downloadList, {});
            if (!cancellationTokenSource.IsCancellationRequested()) {
                auto cancelled = std::exchange(cancellationTokenSource, Engine::CancellationTokenSource());
                try {
                    cancelled.Cancel();
                } catch (...) {
                    Engine::Debug::LogException(std::current_exception());
                }
            }
            for (const Entry& entry : waiting) DisposeDownloader(entry.downloader);
            for (const Entry& entry : active) DisposeDownloader(entry.downloader);
            retryList.clear();
        }

        void Dispose() {
            if (disposed) return;
            Clear();
            disposed = true;
            try {
                resultSubject.OnCompleted();
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
            }
        }
    };

    std::shared_ptr<Core> core_;
};

}  // namespace Brivel::Asset
