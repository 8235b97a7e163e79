/*
 * Runs one HTTP request through a curl easy handle, hop by hop. Prepare turns the request into
 * curl options, curl's callbacks then collect status, headers and body, and either StartNextHop
 * rewrites the request for a redirect and prepares a new handle, or Finish turns what was
 * collected into an HttpResponse. A body goes to memory, or to a partial file beside the
 * destination when the status is 2xx. The callbacks share their state with the worker without a
 * lock; just the progress and activity counters are atomic, because the main thread reads them.
 */
#include "engine/net/HttpTransfer.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

namespace Engine::Net::Detail {
namespace {

// Redirects followed at most; one more ends the request as a transport failure.
constexpr int maxRedirects = 5;

// Where an address leads: two addresses are of one origin when all three are equal.
struct Origin {
    std::string scheme;
    std::string host;
    long port = 0;
    friend bool operator==(const Origin&, const Origin&) = default;
};

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 0x7f become where char is signed. Null gives an empty string.
std::string Lowered(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The origin of an absolute http or https address; nothing for any other address.
std::optional<Origin> OriginOf(const std::string& url) {
    // Spaces and control characters are refused before parsing, so they never reach the comparison
    // of origins.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    CURLU* parsed = curl_url();
    if (!parsed) return std::nullopt;
    std::optional<Origin> origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // The chain stops at the first failure and leaves the later pointers null, which curl_free
    // accepts, so a single cleanup path serves every outcome. CURLU_DEFAULT_PORT supplies the
    // scheme's port when the address names none.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        Origin found{Lowered(scheme), Lowered(host), std::strtol(port, nullptr, 10)};
        if (found.scheme == "http" || found.scheme == "https") origin = std::move(found);
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return origin;
}

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The only caller-set headers that go to another origin: they say what the caller can read.
bool TravelsAcrossOrigins(const std::string& header) {
    return HttpHeaders::NameEquals(header, "Accept") || HttpHeaders::NameEquals(header, "Accept-Language");
}

std::string_view TrimLine(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

std::string HeaderLineFor(const std::string& name, const std::string& value) {
    // curl sends "Name;" as a header with an empty value; "Name:" would remove the header.
    return value.empty() ? name + ";" : name + ": " + value;
}

bool IsBodyMethod(const std::string& method) { return method == "POST" || method == "PUT" || method == "PATCH"; }

}  // namespace

HttpTransfer::HttpTransfer(std::uint64_t id, HttpRequest request, bool reportsProgress, Backstops backstops)
    : id_(id), request_(std::move(request)), reportsProgress_(reportsProgress), backstops_(backstops) {
    request_.progress = nullptr;
}

// The file is closed before it is removed. After a successful Finish the partial path is empty, so
// the finished download stays on disk.
HttpTransfer::~HttpTransfer() {
    CloseFile();
    RemovePartialFile();
    ReleaseHandle();
}

// Runs once for each hop. On failure a handle may already exist; ReleaseHandle, called by
// StartNextHop or the destructor, frees it.
bool HttpTransfer::Prepare(std::string& error) {
    easy_ = curl_easy_init();
    if (!easy_) {
        error = "cannot create a transfer";
        return false;
    }
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str()) != CURLE_OK ||
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
        error = "cannot configure the transfer";
        return false;
    }
    // The certificate directory is cleared too, so that curl's default directory is not consulted
    // beside the given file.
    if (!request_.options.trustedCertificates.empty() &&
        (curl_easy_setopt(easy_, CURLOPT_CAINFO, request_.options.trustedCertificates.c_str()) != CURLE_OK ||
         curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr) != CURLE_OK)) {
        error = "cannot use the trusted certificates";
        return false;
    }
    // Redirects are followed here, hop by hop (StartNextHop), so each can be checked.
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    // Loopback servers never go through a proxy from the environment.
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION,
                     request_.options.version == HttpVersion::Http2 ? CURL_HTTP_VERSION_2_0 : CURL_HTTP_VERSION_1_1);
    // The backstops are bounded by the client far below what a long holds in milliseconds.
    if (backstops_.wholeSeconds > 0)
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(backstops_.wholeSeconds * 1000));
    // Truncating and adding one puts curl's limit just after the requested one: 2.5 becomes 3 and
    // 10 becomes 11. The main thread's own check can therefore act first. Less than one byte per
    // second for that long counts as a stall.
    if (backstops_.stallSeconds > 0) {
        const long stallSeconds = static_cast<long>(backstops_.stallSeconds) + 1;
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, stallSeconds);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    }

    const auto& method = request_.method;
    if (method == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Without NOBODY curl would wait for a body that an answer to HEAD never has.
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    } else {
        // POSTFIELDS alone already makes curl send a POST; other methods need their name set as
        // well.
        if (method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
        // POST, PUT and PATCH set the fields even for an empty body, so a length of zero is sent.
        // Other methods, such as DELETE, do so only when there is a body.
        if (IsBodyMethod(method) || !request_.body.empty()) {
            // curl keeps this pointer and copies nothing, so request_.body must not change while
            // the transfer runs.
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        }
    }

    const auto& headers = request_.options.headers;
    // curl_slist_append copies the text, so the temporary string may go at once. A header set by
    // the caller wins over the ones derived below.
    for (const auto& h : headers) headerList_ = curl_slist_append(headerList_, HeaderLineFor(h.name, h.value).c_str());
    if (!request_.contentType.empty() && !headers.Contains("Content-Type"))
        headerList_ = curl_slist_append(headerList_, ("Content-Type: " + request_.contentType).c_str());
    else if (IsBodyMethod(method) && !headers.Contains("Content-Type"))
        headerList_ = curl_slist_append(headerList_, "Content-Type:");  // not curl's form default
    if (!request_.options.ifNoneMatch.empty() && !headers.Contains("If-None-Match"))
        headerList_ = curl_slist_append(headerList_, ("If-None-Match: " + request_.options.ifNoneMatch).c_str());
    // Removes the "Expect: 100-continue" that curl may add to larger bodies, which would hold the
    // body back until the server answers or a wait runs out.
    if (IsBodyMethod(method)) headerList_ = curl_slist_append(headerList_, "Expect:");
    if (headerList_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // Always on: upload progress is activity for the stall guard.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnTransferInfo);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    return true;
}

// True means that the redirect was taken, even if Prepare then failed; in that case `error` is set
// and easy() is null. False leaves the current answer for Finish to report.
bool HttpTransfer::StartNextHop(int curlCode, std::string& error) {
    if (curlCode != CURLE_OK || !easy_ || !IsRedirectStatus(status_)) return false;
    char* target = nullptr;
    // curl has already resolved the Location header against the current address, so a relative one
    // arrives here as absolute. Null means there was none.
    if (curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || !target) return false;
    // Five redirects bring the count to 5; the sixth sets the flag, which Finish turns into an
    // error although curl itself reported success.
    if (redirects_ == maxRedirects) {
        tooManyRedirects_ = true;
        return false;
    }
    if (!FollowRedirect(target)) return false;
    ++redirects_;
    // Must come after FollowRedirect: `target` belongs to the old handle and dies with it, and by
    // now request_.url holds a copy.
    ReleaseHandle();
    ForgetResponse();
    if (!Prepare(error)) ReleaseHandle();
    return true;
}

// Turns the request into its next hop when the redirect may be followed; otherwise leaves it as
// it is and the redirect's own answer is the response.
bool HttpTransfer::FollowRedirect(const std::string& target) {
    // Every refusal comes before the first change to request_, so a redirect that is not followed
    // leaves the request whole.
    const auto from = OriginOf(request_.url);
    const auto to = OriginOf(target);
    if (!from || !to) return false;
    // A step down from https to http is refused even when cross-origin redirects are allowed.
    if (from->scheme == "https" && to->scheme == "http") return false;
    const bool crossOrigin = *from != *to;
    if (crossOrigin && !request_.options.allowCrossOriginRedirects) return false;

    // 303 asks for a GET of the new address; after a 301 or 302 a POST becomes a GET too, as
    // browsers do. 307 and 308 repeat the request as it was.
    std::string method = request_.method;
    // A PUT answered with 301 stays a PUT, but answered with 303 it becomes a GET. The
    // cross-origin test below sees the new method, so a POST may cross after a 303 but not after a
    // 307.
    if ((status_ == 303 && method != "HEAD") || ((status_ == 301 || status_ == 302) && method == "POST")) method = "GET";
    // A request that carries a body or changes something is never sent on to another origin.
    if (crossOrigin && method != "GET" && method != "HEAD") return false;

    if (method != request_.method) {
        request_.method = std::move(method);
        request_.body.clear();
        request_.contentType.clear();
    }
    // Headers such as Authorization or Cookie stay behind, and so does the entity tag, which means
    // something only to the server that issued it. The loss is lasting: a later hop back to the
    // first origin does not restore them.
    if (crossOrigin) {
        HttpHeaders kept;
        for (const auto& header : request_.options.headers)
            if (TravelsAcrossOrigins(header.name)) kept.Add(header.name, header.value);
        request_.options.headers = std::move(kept);
        request_.options.ifNoneMatch.clear();
        request_.contentType.clear();
        request_.body.clear();
    }
    request_.url = target;
    return true;
}

// Clears what belongs to a single hop. uploaded_ restarts because a new handle counts its upload
// from zero, while activity_ keeps growing across hops. The flags tooLarge_ and fileFailed_ need
// no reset: setting them aborts the transfer, and a failed transfer has no next hop.
void HttpTransfer::ForgetResponse() {
    status_ = 0;
    reason_.clear();
    headerEntries_.clear();
    body_.clear();
    bodyBytes_ = 0;
    uploaded_ = 0;
    errorBuffer_[0] = '\0';
}

// curl passes one complete header line per call; returning any other count than it gave would
// abort the transfer.
std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<HttpTransfer*>(self);
    t.activity_.fetch_add(size * count, std::memory_order_relaxed);
    t.HeaderLine(std::string_view(data, size * count));
    return size * count;
}

// A return of 0 for a chunk that was not empty makes curl stop with a write error; the flags set
// in Body tell Finish the real cause.
std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<HttpTransfer*>(self);
    t.activity_.fetch_add(size * count, std::memory_order_relaxed);
    return t.Body(data, size * count);
}

// Returns 0 on every path, since another value could abort the transfer. Upload counts are running
// totals, so just the difference is added to the activity.
int HttpTransfer::OnTransferInfo(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t,
                                 curl_off_t uploadNow) {
    auto& t = *static_cast<HttpTransfer*>(self);
    if (uploadNow > t.uploaded_) {
        t.activity_.fetch_add(static_cast<std::uint64_t>(uploadNow - t.uploaded_), std::memory_order_relaxed);
        t.uploaded_ = uploadNow;
    }
    // The body of a redirect is not what the caller asked for: progress starts with the next hop.
    if (!t.reportsProgress_ || IsRedirectStatus(t.status_)) return 0;
    auto received = static_cast<std::uint64_t>(downloadNow < 0 ? 0 : downloadNow);
    // curl gives 0 for an unknown length; it is passed on as -1.
    auto total = static_cast<std::int64_t>(downloadTotal > 0 ? downloadTotal : -1);
    bool changed = t.received_.exchange(received) != received;
    // The exchange stands on the left of || so that it runs even when `changed` is already true;
    // the other way round the new total would be lost.
    changed = t.total_.exchange(total) != total || changed;
    // The counters are stored before the flag is raised. Further changes queue nothing until
    // ProgressDelivered lowers it, so a burst of chunks costs one callback, which reads the latest
    // values.
    if (changed && t.onProgress && !t.progressQueued_.exchange(true)) t.onProgress();
    return 0;
}

void HttpTransfer::HeaderLine(std::string_view raw) {
    // Interim answers such as "100 Continue" start a new block in the same way.
    if (raw.starts_with("HTTP/")) {
        // A new response begins (after a redirect): only the final one counts.
        status_ = 0;
        reason_.clear();
        headerEntries_.clear();
        body_.clear();
        auto line = TrimLine(raw);
        // "HTTP/1.1 404 Not Found" gives 404 and "Not Found"; "HTTP/2 200" gives 200 and an empty
        // reason. A line without a space leaves the status at 0.
        auto space = line.find(' ');
        if (space == std::string_view::npos) return;
        auto rest = line.substr(space + 1);
        long code = 0;
        std::size_t i = 0;
        for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && i < 3; ++i) code = code * 10 + (rest[i] - '0');
        status_ = code;
        reason_ = std::string(TrimLine(rest.substr(i)));
        return;
    }
    if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
        // An obsolete folded continuation of the previous field.
        auto more = TrimLine(raw);
        if (!headerEntries_.empty() && !more.empty()) headerEntries_.back().value += " " + std::string(more);
        return;
    }
    auto line = TrimLine(raw);
    if (line.empty()) return;
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return;
    headerEntries_.push_back({std::string(line.substr(0, colon)), std::string(TrimLine(line.substr(colon + 1)))});
}

// Depends on the status line having been read. The body of a 404 goes to memory, so an error page
// never takes the place of the download.
bool HttpTransfer::WritesToFile() const { return !request_.destination.empty() && status_ >= 200 && status_ < 300; }

std::size_t HttpTransfer::Body(const char* data, std::size_t length) {
    // A body of exactly maxBodyBytes passes: with a cap of 1000 and 900 received, a chunk of 100
    // is taken and one of 101 ends the transfer with nothing of it stored.
    if (bodyBytes_ + length > request_.options.maxBodyBytes) {
        tooLarge_ = true;
        return 0;  // aborts the transfer
    }
    if (WritesToFile()) {
        // Opened at the first chunk, because the status that decides on a file is not known
        // earlier.
        if (!file_ && !OpenFile()) return 0;
        if (length > 0 && std::fwrite(data, 1, length, file_) != length) {
            fileFailed_ = true;
            fileError_ = std::string("cannot write the download file: ") + std::strerror(errno);
            return 0;
        }
    } else {
        body_.append(data, length);
    }
    bodyBytes_ += length;
    return length;
}

bool HttpTransfer::OpenFile() {
    // Destination "data.zip" and id 7 give "data.zip.7.part". The id keeps two downloads to one
    // destination apart, and the shared folder lets the finished file be moved by a plain rename.
    partialPath_ = request_.destination;
    partialPath_ += "." + std::to_string(id_) + ".part";
    std::error_code ignored;
    if (request_.destination.has_parent_path())
        std::filesystem::create_directories(request_.destination.parent_path(), ignored);
    // A folder that could not be created shows up here as a failed open, so its own error can be
    // ignored.
    file_ = std::fopen(partialPath_.c_str(), "wb");
    if (file_) return true;
    fileFailed_ = true;
    fileError_ = std::string("cannot create the download file: ") + std::strerror(errno);
    // Nothing was opened, so there must be nothing for RemovePartialFile to delete.
    partialPath_.clear();
    return false;
}

// Moves the collected data out, so it is good for one call. A failed transfer still carries the
// status, headers and body bytes that arrived; `error` tells whether they are usable.
HttpResponse HttpTransfer::Finish(int curlCode, std::filesystem::path& finishedFile) {
    HttpResponse response;
    response.statusCode = status_;
    response.reasonPhrase = reason_;
    for (auto& entry : headerEntries_) response.headers.Add(std::move(entry.name), std::move(entry.value));
    headerEntries_.clear();
    response.body = std::move(body_);
    response.receivedBytes = bodyBytes_;
    response.curlCode = curlCode;

    if (tooManyRedirects_) {
        response.error = HttpError::Transport;
        response.curlCode = CURLE_TOO_MANY_REDIRECTS;
        response.errorMessage = "more than " + std::to_string(maxRedirects) + " redirects";
    } else if (curlCode == CURLE_OK && WritesToFile()) {
        bool ok = true;
        // An empty body still makes an (empty) file.
        if (!file_ && !OpenFile()) ok = false;
        // Closing flushes buffered data, so a full disk may show only now. The stream is gone even
        // when closing fails, hence file_ is nulled either way.
        if (ok && std::fclose(file_) != 0) {
            ok = false;
            fileError_ = std::string("cannot write the download file: ") + std::strerror(errno);
        }
        file_ = nullptr;
        if (ok) {
            // Hands the file over to the caller. The explicit clear is needed because a moved-from
            // path has no specified value, and the destructor would delete whatever it still
            // named.
            finishedFile = std::move(partialPath_);
            partialPath_.clear();
        } else {
            response.error = HttpError::File;
            response.errorMessage = fileError_;
            RemovePartialFile();
        }
    } else if (curlCode != CURLE_OK) {
        // The flags are asked first: curl reports both causes as the same write error, which would
        // otherwise pass for a transport failure.
        if (tooLarge_) {
            response.error = HttpError::BodyTooLarge;
            response.errorMessage =
                "the response body is larger than " + std::to_string(request_.options.maxBodyBytes) + " bytes";
        } else if (fileFailed_) {
            response.error = HttpError::File;
            response.errorMessage = fileError_;
        } else {
            response.error = curlCode == CURLE_OPERATION_TIMEDOUT ? HttpError::Timeout : HttpError::Transport;
            response.errorMessage =
                errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        }
        CloseFile();
        RemovePartialFile();
    }
    ReleaseHandle();
    return response;
}

// May be repeated, or follow Finish: each step resets what it released, so the destructor finds
// nothing left to do.
void HttpTransfer::Abort() {
    CloseFile();
    RemovePartialFile();
    ReleaseHandle();
}

void HttpTransfer::CloseFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void HttpTransfer::RemovePartialFile() {
    if (partialPath_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(partialPath_, ignored);
    partialPath_.clear();
}

// The header list is freed after the handle, because curl holds a pointer to it rather than a
// copy.
void HttpTransfer::ReleaseHandle() {
    if (easy_) curl_easy_cleanup(easy_);
    easy_ = nullptr;
    if (headerList_) curl_slist_free_all(headerList_);
    headerList_ = nullptr;
}

}  // namespace Engine::Net::Detail
