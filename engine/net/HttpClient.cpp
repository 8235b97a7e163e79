/*
 * Sends HTTP requests for the main thread and turns their outcomes into task results. Send checks
 * the request, records it in the pending map under a fresh id and hands the transfer to the
 * network worker, whose reports are posted back to the main thread before they touch any state.
 * Completion, cancellation and timeout compete for the map entry: whichever removes it settles the
 * task, and the others then find nothing. Close stops the worker first and then cancels what is
 * left. Callbacks hold the core weakly, so late ones do nothing but delete a finished download.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/net/CurlWorker.h"
#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpTransfer.h"

namespace Engine::Net {
namespace {

// curl's own limits trail the engine-clock timeouts by this much: they only catch frames that stall.
constexpr double safetyGraceSeconds = 30;
// A timeout longer than this is as good as none; it also keeps every conversion (clock ticks,
// curl's milliseconds) far inside its range.
constexpr double longestTimeoutSeconds = 1e9;  // about 31 years
// Runs after the engine has abandoned pending tasks at shutdown.
constexpr int shutdownOrder = 1000;

bool IsTokenChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsTokenChar(c)) return false;
    return true;
}

// The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
bool HasControlBreak(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && HttpHeaders::NameEquals(text.substr(0, prefix.size()), prefix);
}

// Outside input never changes what is sent beyond its own field: no header splitting, no other scheme.
std::optional<std::string> ProblemWith(const HttpRequest& request) {
    if (!IsToken(request.method)) return "the method is not a valid HTTP method";
    if (!StartsWithIgnoreCase(request.url, "http://") && !StartsWithIgnoreCase(request.url, "https://"))
        return "only http and https addresses are allowed";
    // Without the cast a byte from 0x80 up could be negative and count as a control character;
    // with it, UTF-8 bytes pass.
    for (char c : request.url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "the address contains spaces or control characters";
    for (const auto& h : request.options.headers) {
        if (!IsToken(h.name)) return "a header name is not valid: " + h.name;
        if (HasControlBreak(h.value)) return "the value of header " + h.name + " contains a line break";
    }
    if (HasControlBreak(request.contentType)) return "the content type contains a line break";
    if (HasControlBreak(request.options.ifNoneMatch)) return "the entity tag contains a line break";
    for (double seconds : {request.options.timeoutSeconds, request.options.stallSeconds}) {
        if (std::isnan(seconds)) return "a timeout is not a number";
        if (seconds < 0) return "a timeout is negative";
    }
    return std::nullopt;
}

// The timeout a request asked for, or nothing for none (0, infinite or beyond any real wait).
std::optional<double> TimeoutOf(double seconds) {
    if (seconds > 0 && seconds <= longestTimeoutSeconds) return seconds;
    return std::nullopt;
}

// None counts as endless: 30 and 10 give 10, none and 10 give 10, and two nones give none.
std::optional<double> ShorterTimeout(std::optional<double> a, std::optional<double> b) {
    if (a && b) return std::min(*a, *b);
    return a ? a : b;
}

// Only clocks that run on while frames stall get a real-time backstop in curl.
double BackstopFor(std::optional<double> seconds, Clock clock) {
    // A 60 second limit on the real or wall clock becomes 90 in curl, so the check made each frame
    // normally fires first; the other clocks get 0.
    if (!seconds || (clock != Clock::Real && clock != Clock::Wall)) return 0;
    return *seconds + safetyGraceSeconds;
}

HttpResponse InvalidRequest(std::string message) {
    HttpResponse response;
    response.error = HttpError::InvalidRequest;
    response.errorMessage = std::move(message);
    return response;
}

void RemoveFile(const std::filesystem::path& file) {
    if (file.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

// On failure only the error fields change; the rest of the response stays as the transfer left it,
// and the finished file is removed rather than left behind.
void MoveIntoPlace(const std::filesystem::path& finished, const std::filesystem::path& destination, HttpResponse& response) {
    std::error_code ec;
    std::filesystem::rename(finished, destination, ec);
    if (!ec) return;
    RemoveFile(finished);
    response.error = HttpError::File;
    response.errorMessage = "cannot move the download into place: " + ec.message();
}

HttpResponse TimedOut(std::string message) {
    HttpResponse response;
    response.error = HttpError::Timeout;
    response.curlCode = CURLE_OPERATION_TIMEDOUT;
    response.errorMessage = std::move(message);
    return response;
}

// to_string writes six decimals: 2.5 comes as 2.500000 and is cut to 2.5, while 60.000000 is cut
// to "60." and then loses the dot. The dot stops the trimming, so the zero of 60 itself survives.
std::string SecondsText(double seconds) {
    auto text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// Shared ownership exists for the callbacks: they keep a weak pointer and lock it while they run,
// so a client destroyed from inside one of them leaves the core alive until that callback returns.
struct HttpClient::Core : std::enable_shared_from_this<Core> {
    struct Pending {
        TaskCompletionSource<HttpResponse> promise;
        Clock clock = Clock::Real;
        std::optional<Deadline> deadline;
        double timeoutSeconds = 0;
        // The stall guard: restarted whenever the transfer's activity count moves.
        std::optional<Deadline> stallDeadline;
        double stallSeconds = 0;
        std::uint64_t lastActivity = 0;
        HttpProgress progress;
        // Tells a first report of 0 bytes with an unknown length from no report at all, since
        // those are also the starting values below.
        bool reportedProgress = false;
        std::uint64_t reportedReceived = 0;
        std::int64_t reportedTotal = -1;
        std::shared_ptr<Detail::HttpTransfer> transfer;
        CancellationTokenRegistration cancellation;
    };

    explicit Core(HttpClientSettings settings) : settings(std::move(settings)) {}

    HttpClientSettings settings;
    std::map<std::uint64_t, Pending> pending;
    std::uint64_t lastId = 0;
    std::unique_ptr<Detail::CurlWorker> worker;
    PlayerLoopRegistration timeoutCheck;
    PlayerLoopRegistration shutdownHook;
    bool closed = false;

    ~Core() { Close(); }

    // Separate from the constructor because weak_from_this yields an empty pointer until a
    // shared_ptr owns the object.
    void Open() {
        std::weak_ptr<Core> weak = weak_from_this();
        // Runs on the network thread: it only posts; the core is touched on the main thread alone.
        worker = std::make_unique<Detail::CurlWorker>(
            [weak](std::uint64_t id, HttpResponse response, std::filesystem::path finishedFile) {
                MainThread::Post([weak, id, response = std::move(response), finishedFile = std::move(finishedFile)]() mutable {
                    if (auto core = weak.lock())
                        core->Complete(id, std::move(response), finishedFile);
                    else
                        RemoveFile(finishedFile);
                });
            });
        shutdownHook = Application::OnShutdown(
            [weak] {
                if (auto core = weak.lock()) core->DropAll();
            },
            shutdownOrder);
    }

    // The early returns take no id and start no transfer, so a cancelled token, a closed client or
    // a bad request never shows in pending. A cancelled token wins over the other two.
    Task<HttpResponse> Send(HttpRequest request, const CancellationToken& token) {
        ENGINE_ASSERT_MAIN_THREAD("Engine::Net::HttpClient");
        if (token.IsCancellationRequested()) return Tasks::FromCanceled<HttpResponse>();
        if (closed) return Tasks::FromResult(InvalidRequest("the HTTP client is closed"));
        if (auto problem = ProblemWith(request)) return Tasks::FromResult(InvalidRequest(std::move(*problem)));
        if (settings.preferHttp2) request.options.version = HttpVersion::Http2;

        // Ids start at 1 and are not reused, so a late report or cancel for an old request cannot
        // hit a newer one.
        const auto id = ++lastId;
        // Refers into request, so it must not be read after request has been moved into the
        // transfer below.
        const auto& options = request.options;
        Pending entry;
        entry.clock = options.timeoutClock;
        const auto whole = ShorterTimeout(TimeoutOf(options.timeoutSeconds), TimeoutOf(settings.timeoutSeconds));
        const auto stall = TimeoutOf(options.stallSeconds);
        if (whole) {
            entry.deadline = Deadline::After(*whole, entry.clock);
            entry.timeoutSeconds = *whole;
        }
        if (stall) {
            entry.stallDeadline = Deadline::After(*stall, entry.clock);
            entry.stallSeconds = *stall;
        }
        const Detail::HttpTransfer::Backstops backstops{BackstopFor(whole, entry.clock), BackstopFor(stall, entry.clock)};
        entry.progress = std::move(request.progress);
        auto transfer =
            std::make_shared<Detail::HttpTransfer>(id, std::move(request), static_cast<bool>(entry.progress), backstops);
        std::weak_ptr<Core> weak = weak_from_this();
        // Set before Add, as the network thread may use the transfer from then on.
        if (entry.progress) {
            transfer->onProgress = [weak, id] {
                MainThread::Post([weak, id] {
                    if (auto core = weak.lock()) core->DeliverProgress(id);
                });
            };
        }
        entry.transfer = transfer;
        auto task = entry.promise.GetTask();
        const bool timed = entry.deadline || entry.stallDeadline;
        if (token.CanBeCanceled()) {
            entry.cancellation = token.Register([weak, id] {
                if (auto core = weak.lock()) core->Cancel(id);
            });
        }
        pending.emplace(id, std::move(entry));
        worker->Add(std::move(transfer));
        if (timed) EnsureTimeoutCheck();
        return task;
    }

    std::optional<Pending> Take(std::uint64_t id) {
        auto it = pending.find(id);
        if (it == pending.end()) return std::nullopt;
        Pending entry = std::move(it->second);
        pending.erase(it);
        return entry;
    }

    void Complete(std::uint64_t id, HttpResponse response, const std::filesystem::path& finishedFile) {
        auto entry = Take(id);
        if (!entry) {
            // Cancelled or timed out meanwhile: a download that finished anyway is not kept.
            RemoveFile(finishedFile);
            return;
        }
        if (!finishedFile.empty()) MoveIntoPlace(finishedFile, entry->transfer->destination(), response);
        // A last progress call brings the callback up to the final counts unless it has already
        // been given exactly these. With 900 of 1000 bytes reported and 1000 received, it runs
        // once more with 1000. The entry has left the map, so a cancel made in the callback no
        // longer changes the outcome.
        if (entry->progress && entry->transfer) {
            auto received = response.receivedBytes;
            auto total = entry->transfer->ProgressTotal();
            if (!entry->reportedProgress || received != entry->reportedReceived || total != entry->reportedTotal)
                entry->progress(received, total);
        }
        entry->promise.TrySetResult(std::move(response));
    }

    // An update posted before the request ended finds no entry and is dropped, so no progress
    // arrives after the result.
    void DeliverProgress(std::uint64_t id) {
        auto it = pending.find(id);
        if (it == pending.end()) return;
        auto& entry = it->second;
        entry.transfer->ProgressDelivered();
        auto received = entry.transfer->ProgressReceived();
        auto total = entry.transfer->ProgressTotal();
        if (entry.reportedProgress && received == entry.reportedReceived && total == entry.reportedTotal) return;
        // Stored before the callback runs, since that may remove the entry and leave the reference
        // dangling.
        entry.reportedProgress = true;
        entry.reportedReceived = received;
        entry.reportedTotal = total;
        // A copy: the callback may cancel this very transfer.
        auto callback = entry.progress;
        callback(received, total);
    }

    // Runs when the request's token is cancelled. The worker is told before the task is settled; a
    // report already posted finds no entry and has its file deleted.
    void Cancel(std::uint64_t id) {
        auto entry = Take(id);
        if (!entry) return;
        if (worker) worker->Cancel(id);
        entry->promise.TrySetCanceled();
    }

    void EnsureTimeoutCheck() {
        // One check serves all requests; it is disposed once no timed request is left, and the
        // next timed Send registers it again.
        if (timeoutCheck.IsActive()) return;
        std::weak_ptr<Core> weak = weak_from_this();
        timeoutCheck = PlayerLoop::Register(
            FramePhase::Update,
            [weak] {
                if (auto core = weak.lock()) core->CheckTimeouts();
            },
            0, PlayerLoopLifetime::Process);
    }

    static bool IsTimed(const Pending& entry) { return entry.deadline || entry.stallDeadline; }

    // Why the entry ran out of time now, or nothing.
    static std::optional<std::string> Expiry(Pending& entry) {
        // The whole-request deadline is tested first, so it gives the message when both limits
        // have run out.
        if (entry.deadline && entry.deadline->Reached())
            return "the request did not complete within " + SecondsText(entry.timeoutSeconds) + " seconds";
        if (!entry.stallDeadline) return std::nullopt;
        // New activity is looked at before the stall deadline, so data that came during a long
        // frame still saves the request. The new deadline counts from this check: with 60 seconds
        // and movement seen at second 10, the stall is reported at the first check from second 70.
        const auto activity = entry.transfer->Activity();
        if (activity != entry.lastActivity) {
            entry.lastActivity = activity;
            entry.stallDeadline = Deadline::After(entry.stallSeconds, entry.clock);
            return std::nullopt;
        }
        if (entry.stallDeadline->Reached()) return "no data arrived for " + SecondsText(entry.stallSeconds) + " seconds";
        return std::nullopt;
    }

    void CheckTimeouts() {
        // Collected first and ended afterwards, because Take erases from the map being walked and
        // settling a task may run code that changes it too.
        std::vector<std::pair<std::uint64_t, std::string>> expired;
        for (auto& [id, entry] : pending)
            if (auto why = Expiry(entry)) expired.emplace_back(id, std::move(*why));
        for (auto& [id, why] : expired) {
            // Settling the previous task may have closed the client, which leaves worker null.
            if (closed) return;
            auto entry = Take(id);
            if (!entry) continue;
            worker->Cancel(id);
            entry->promise.TrySetResult(TimedOut(std::move(why)));
        }
        if (closed) return;
        bool anyTimed = false;
        // Scanned after the settling, so a timed request sent meanwhile, which found the check
        // still active, keeps it.
        for (const auto& [id, entry] : pending) anyTimed = anyTimed || IsTimed(entry);
        if (!anyTimed) timeoutCheck.Dispose();
    }

    // Engine shutdown: the tasks were abandoned already; only the transfers are left to stop.
    void DropAll() {
        auto all = std::move(pending);
        pending.clear();
        if (worker)
            for (const auto& [id, entry] : all) worker->Cancel(id);
        timeoutCheck.Dispose();
    }

    void Close() {
        if (closed) return;
        // Set before anything else, so a nested Close returns at once and a request sent by code
        // that the cancelled tasks resume is refused.
        closed = true;
        timeoutCheck.Dispose();
        shutdownHook.Dispose();
        // Joins the network thread, so this waits for it. Afterwards no new report can be posted,
        // and those already posted find pending empty and delete their files.
        worker.reset();
        auto all = std::move(pending);
        pending.clear();
        for (auto& [id, entry] : all) entry.promise.TrySetCanceled();
    }
};

HttpClient::HttpClient() : HttpClient(HttpClientSettings{}) {}

HttpClient::HttpClient(HttpClientSettings settings) {
    if (std::isnan(settings.timeoutSeconds) || settings.timeoutSeconds < 0)
        throw ArgumentOutOfRangeException("settings", "The client's timeout is negative or not a number.");
    core_ = std::make_shared<Core>(std::move(settings));
    ENGINE_ASSERT_MAIN_THREAD("Engine::Net::HttpClient");
    core_->Open();
}

HttpClient::~HttpClient() { core_->Close(); }

Task<HttpResponse> HttpClient::SendAsync(HttpRequest request, CancellationToken token) {
    return core_->Send(std::move(request), token);
}

Task<HttpResponse> HttpClient::GetAsync(std::string url, HttpOptions options, CancellationToken token) {
    HttpRequest request;
    request.url = std::move(url);
    request.options = std::move(options);
    return SendAsync(std::move(request), std::move(token));
}

// Differs from GetAsync by the destination and the progress callback; Complete moves the finished
// file into place before the task settles.
Task<HttpResponse> HttpClient::DownloadAsync(std::string url, std::filesystem::path destination, HttpProgress progress,
                                             HttpOptions options, CancellationToken token) {
    HttpRequest request;
    request.url = std::move(url);
    request.destination = std::move(destination);
    request.progress = std::move(progress);
    request.options = std::move(options);
    return SendAsync(std::move(request), std::move(token));
}

Task<HttpResponse> HttpClient::PutAsync(std::string url, std::string body, std::string contentType, HttpOptions options,
                                        CancellationToken token) {
    HttpRequest request;
    request.method = "PUT";
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.options = std::move(options);
    return SendAsync(std::move(request), std::move(token));
}

Task<HttpResponse> HttpClient::PostAsync(std::string url, std::string body, std::string contentType, HttpOptions options,
                                         CancellationToken token) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.options = std::move(options);
    return SendAsync(std::move(request), std::move(token));
}

// A transfer that curl has finished still counts until its posted report has run on the main
// thread.
std::size_t HttpClient::PendingCount() const { return core_->pending.size(); }

const HttpClientSettings& HttpClient::Settings() const { return core_->settings; }

void HttpClient::Close() {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Net::HttpClient");
    core_->Close();
}

bool HttpClient::IsClosed() const { return core_->closed; }

}  // namespace Engine::Net
