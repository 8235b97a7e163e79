/*
 * Runs a loopback HTTP server that answers from registered routes, then from uploads kept in
 * memory, then from files under a static root, and that can delay, hold, fail or drop requests on
 * demand. A pool thread runs each connection's request loop; the library calls Handle, which
 * counts and logs around Respond, and Respond applies the scripted behaviour before Serve picks
 * the answer. Tests steer and inspect it through the public methods, which share state with the
 * request threads under one mutex. Routes and the request log are read without that mutex, so they
 * must be set before Start. Stop is final: it wakes the waiting handlers, then joins the listener,
 * and the object cannot be started again.
 */
#include "localserver/HttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace LocalServer {
namespace fs = std::filesystem;

namespace {

constexpr const char* loopback = "127.0.0.1";
// Enough for delayed requests not to hold up the others.
constexpr std::size_t serverThreads = 32;
// 1 GiB. ReadFile holds a whole file in memory, and a larger one is answered with 500.
constexpr std::uintmax_t maxStaticFileBytes = std::uintmax_t{1} << 30;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for a negative char, which a byte
               // above 0x7F can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A strong entity tag from the content's SHA-256.
std::string ETagOf(std::string_view content) {
    // SHA-256 fills 32 of these bytes, so a tag is 64 hex digits and two quotes. The quotes belong
    // to the tag and take part in comparisons.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(content.data(), content.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    std::string tag = "\"";
    for (unsigned int i = 0; i < length; ++i) {
        tag.push_back(digits[digest[i] >> 4]);
        tag.push_back(digits[digest[i] & 0x0f]);
    }
    tag.push_back('"');
    return tag;
}

// If-None-Match uses the weak comparison: "W/" is ignored, "*" matches any current entity.
bool IfNoneMatchHits(std::string_view header, std::string_view etag) {
    std::size_t start = 0;
    // With `W/"a", "b"` the first comma is at 5, giving `W/"a"` and, without the prefix, `"a"`;
    // the next candidate starts at 6 and is trimmed to `"b"`. The `<=` lets a trailing comma yield
    // one last empty candidate, which equals no quoted tag.
    while (start <= header.size()) {
        auto comma = header.find(',', start);
        auto candidate = Trim(header.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (candidate == "*") return true;
        if (candidate.starts_with("W/")) candidate.remove_prefix(2);
        if (candidate == etag) return true;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return false;
}

std::string ContentTypeOf(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".json", "application/json"}, {".txt", "text/plain; charset=utf-8"}, {".csv", "text/csv; charset=utf-8"},
        {".html", "text/html; charset=utf-8"}, {".png", "image/png"}, {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"}, {".gif", "image/gif"}, {".mp4", "video/mp4"}, {".wav", "audio/wav"},
        {".zip", "application/zip"},
    };
    auto ext = file.extension().string();
    // Lower-casing lets "A.PNG" find ".png". An unknown or absent extension falls back to plain
    // bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = types.find(ext);
    return it != types.end() ? it->second : "application/octet-stream";
}

enum class Resolve { Found, NotFound, Forbidden };

// Maps a decoded request path below `root` (already canonical). Any "." or ".." segment, a
// backslash or a NUL is refused outright; a symbolic link that leads out of the root too.
Resolve ResolveStatic(const fs::path& root, const std::string& urlPath, fs::path& file) {
    // Without a static root there is nothing to serve, so even a malformed path is a 404 here, not
    // a 403.
    if (root.empty()) return Resolve::NotFound;
    if (urlPath.empty() || urlPath.front() != '/') return Resolve::Forbidden;
    fs::path relative;
    std::size_t start = 1;
    while (start <= urlPath.size()) {
        auto slash = urlPath.find('/', start);
        auto segment = urlPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment == "." || segment == ".." || segment.find('\\') != std::string::npos ||
            segment.find('\0') != std::string::npos)
            return Resolve::Forbidden;
        // Empty segments are skipped, so "/a//b" resolves to "a/b". This also keeps `relative`
        // from ever receiving an absolute piece, which would replace what was joined so far.
        if (!segment.empty()) relative /= segment;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // A trailing "/" names a folder, and folders are not served.
    if (relative.empty() || urlPath.back() == '/') return Resolve::NotFound;
    std::error_code ec;
    // Follows symbolic links and fails when a component does not exist, so what is compared below
    // is the real location.
    auto resolved = fs::canonical(root / relative, ec);
    if (ec) return Resolve::NotFound;
    // Compares whole path components, not characters: with root /srv/www, /srv/www/x uses up the
    // root and passes, while /srv/www2/x stops at "www2" and is refused. The root must be
    // canonical too, which Start sees to.
    auto [rootEnd, _] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    if (rootEnd != root.end()) return Resolve::Forbidden;
    if (!fs::is_regular_file(resolved, ec)) return Resolve::NotFound;
    // `file` is written on Found alone; callers must not use it after the other results.
    file = resolved;
    return Resolve::Found;
}

// What a file's entity tag is computed from: the same size and modification time are taken to
// mean the same content.
struct FileVersion {
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    bool operator==(const FileVersion&) const = default;
};

// Gives nothing when either the size or the time cannot be read, for instance because the file is
// gone.
std::optional<FileVersion> VersionOf(const fs::path& file) {
    std::error_code ec;
    FileVersion version{fs::file_size(file, ec), {}};
    if (ec) return std::nullopt;
    version.modified = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return version;
}

struct FileContent {
    std::string bytes;
    std::optional<FileVersion> version;  // nothing when the file changed while it was read
};

std::optional<FileContent> ReadFile(const fs::path& file) {
    const auto before = VersionOf(file);
    // The size is checked before the buffer is allocated, since the buffer takes the full size at
    // once.
    if (!before || before->size > maxStaticFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    FileContent content{std::string(static_cast<std::size_t>(before->size), '\0'), before};
    in.read(content.bytes.data(), static_cast<std::streamsize>(content.bytes.size()));
    // Fewer bytes than announced mean the file shrank or a read failed; the partial content is
    // discarded.
    if (static_cast<std::uintmax_t>(in.gcount()) != before->size) return std::nullopt;
    // A different size or time, or a file that has vanished, means the bytes may mix two states.
    // They are still returned, but without a version, so FileETag does not remember their tag.
    if (VersionOf(file) != before) content.version.reset();
    return content;
}

// The library's server, running each connection's request loop itself so that a handler knows the
// socket it answers on: the library hands every accepted connection to this virtual (its TLS
// server does the same), and the loop is the library's own, one request after another through its
// socket stream, until the keep-alive count or timeout ends it or the server stops.
class ConnectionServer final : public httplib::Server {
public:
    // The socket of the connection whose request this thread is handling.
    static socket_t CurrentConnection() { return current; }

private:
    bool process_and_close_socket(socket_t sock) override {
        // The whole loop runs on one pool thread, so this stays right for each request of the
        // connection.
        current = sock;
        bool served = false;
        // Ends when the allowed number of requests is used up, when stop() has invalidated the
        // listening socket, or when no further request comes.
        for (auto left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET && WaitForRequest(sock);
             --left) {
            bool closed = false;
            served = httplib::detail::process_client_socket(
                sock, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_, write_timeout_usec_,
                [&](httplib::Stream& stream) { return process_request(stream, left == 1, closed, nullptr); });
            if (!served || closed) break;
        }
        // Cleared before the descriptor is closed, because the system may give the same number to
        // a new connection at once.
        current = INVALID_SOCKET;
        ::shutdown(sock, SHUT_RDWR);
        httplib::detail::close_socket(sock);
        return served;
    }

    // Waits up to the keep-alive timeout for the next request (or the connection's end), in short
    // slices so that a stopping server is noticed.
    bool WaitForRequest(socket_t sock) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
        for (;;) {
            pollfd ready{sock, POLLIN, 0};
            const int events = ::poll(&ready, 1, 10);
            // A hang-up or socket error also counts as an event; the read that follows then finds
            // the connection ended.
            if (events > 0) return true;
            // A signal interrupting poll is no failure: the loop goes on to the stop and deadline
            // checks.
            if (events < 0 && errno != EINTR) return false;
            if (svr_sock_ == INVALID_SOCKET || std::chrono::steady_clock::now() >= deadline) return false;
        }
    }

    // One value per pool thread, so DropConnection reaches the connection its own thread is
    // serving and no other.
    static thread_local socket_t current;
};

thread_local socket_t ConnectionServer::current = INVALID_SOCKET;

// The client sees its connection end without any answer. The socket is only shut down: the
// connection loop still owns it, finds it ended and closes it.
void DropConnection() { ::shutdown(ConnectionServer::CurrentConnection(), SHUT_RDWR); }

// Methods the library would read a body for before routing, but that nothing here serves.
bool IsUnservedBodyMethod(const std::string& method) { return method == "PATCH" || method == "PRI"; }

// Respond answers TooLarge with 413 and Malformed with 400, and goes on only with Complete.
enum class BodyRead { Complete, TooLarge, Malformed };

// Reads the body through the library, whatever its transfer encoding, keeping at most `cap` bytes.
// A body over the cap is still read to its end (as the library does with a counted one) so that
// the connection stays in step and the client gets its 413. Multipart parts are counted, not kept.
BodyRead ReadBody(const httplib::Request& request, const httplib::ContentReader& reader,
                  const httplib::Response& response, std::size_t cap, std::string& body) {
    const bool keep = !request.is_multipart_form_data();
    std::size_t received = 0;
    bool tooLarge = false;
    auto receive = [&](const char* data, std::size_t length) {
        // Returning true keeps the library reading; false would abort the read and leave the rest
        // of the body in the socket.
        if (tooLarge) return true;
        // Subtracting cannot wrap, since `received` never passes `cap`, whereas adding could
        // overflow. With a cap of 10 and 8 received, a block of 3 exceeds the 2 left.
        if (length > cap - received) {
            tooLarge = true;
            // Swapping with an empty string releases the memory at once; clear() may keep the
            // capacity.
            std::string().swap(body);
            return true;
        }
        received += length;
        if (keep) body.append(data, length);
        return true;
    };
    // Multipart bodies need the reader's two-callback form; the first accepts each part's header,
    // the second sees its data.
    const bool read = keep ? reader(receive)
                           : reader([](const httplib::MultipartFormData&) { return true; }, receive);
    // The library refuses a counted body over its payload limit with 413 before reading it.
    if (tooLarge || (!read && response.status == 413)) return BodyRead::TooLarge;
    return read ? BodyRead::Complete : BodyRead::Malformed;
}

// Uploads by path, oldest first out once their bytes together pass the budget. Not thread-safe.
class UploadStore {
public:
    // Shares ownership of the upload, so a caller can go on using the bytes after the lock is
    // released, even if the entry is replaced or evicted meanwhile.
    struct Found {
        std::shared_ptr<const StoredUpload> upload;
        std::string etag;
    };

    explicit UploadStore(std::size_t budget) : budget_(budget) {}

    // False, and nothing kept, when the upload alone is over the budget.
    bool Put(const std::string& path, StoredUpload upload, std::string etag) {
        const std::size_t bytes = path.size() + upload.contentType.size() + upload.body.size();
        // Checked before anything is erased, so a refused upload leaves an earlier one at the same
        // path in place. It also ensures that evicting can make enough room.
        if (bytes > budget_) return false;
        // Replacing frees the old entry's bytes first and makes the path the youngest. With a
        // budget of 100, entries of 60 and 30 and a new one of 50, the eviction that follows
        // removes the 60 if it is the oldest, leaving 30 + 50 = 80.
        Erase(path);
        while (!ages_.empty() && bytes > budget_ - total_) Erase(ages_.front());
        ages_.push_back(path);
        // The entry keeps its position in `ages_`, so Erase needs no search; list iterators stay
        // valid while other nodes come and go.
        entries_[path] = Entry{std::make_shared<const StoredUpload>(std::move(upload)), std::move(etag), bytes,
                               std::prev(ages_.end())};
        total_ += bytes;
        return true;
    }

    std::optional<Found> Find(std::string_view path) const {
        auto it = entries_.find(path);
        if (it == entries_.end()) return std::nullopt;
        return Found{it->second.upload, it->second.etag};
    }

    bool Erase(std::string_view path) {
        auto it = entries_.find(path);
        if (it == entries_.end()) return false;
        total_ -= it->second.bytes;
        // During an eviction `path` views the string in this very node, so it must not be read
        // after this line.
        ages_.erase(it->second.age);
        entries_.erase(it);
        return true;
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        // Sorted by path, as the map is, not by age.
        for (const auto& [path, _] : entries_) paths.push_back(path);
        return paths;
    }

    void Clear() {
        entries_.clear();
        ages_.clear();
        total_ = 0;
    }

private:
    // Each entry has exactly one node in `ages_`, and `total_` is the sum of all `bytes`, never
    // above `budget_`. Put, Erase and Clear must change the three together.
    struct Entry {
        std::shared_ptr<const StoredUpload> upload;
        std::string etag;
        std::size_t bytes;
        std::list<std::string>::iterator age;
    };

    std::size_t budget_;
    std::size_t total_ = 0;
    // std::less<> allows lookups by string_view without building a string.
    std::map<std::string, Entry, std::less<>> entries_;
    std::list<std::string> ages_;  // paths, oldest first
};

}  // namespace

RouteResponse RouteResponse::Redirect(int status, std::string location) {
    RouteResponse answer;
    answer.status = status;
    answer.body = "moved\n";
    answer.contentType = "text/plain";
    answer.headers.emplace_back("Location", std::move(location));
    return answer;
}

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    // A header recorded more than once gives its first value.
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

// The state shared between the public methods and the request threads. The mutex guards the stop
// flag, failures, delays, held PUTs, uploads, recorded requests and file tags. `root`, `port`,
// `routes` and `requestLog` are read without it, which works because they are settled before the
// listener thread starts.
struct HttpServer::Impl {
    struct FileTag {
        FileVersion version;
        std::string etag;
    };

    explicit Impl(HttpServerOptions serverOptions)
        : options(std::move(serverOptions)), uploads(options.maxStoredUploadBytes) {}

    // Must stay declared before `uploads`, whose budget is read from it: members are initialised
    // in declaration order.
    const HttpServerOptions options;
    fs::path root;  // canonical static root, or empty
    ConnectionServer server;
    std::thread listener;
    int port = -1;
    bool started = false;
    bool stopped = false;

    mutable std::mutex mutex;
    // Signalled for a stop and also for the release of held PUTs, so waiters must test their own
    // condition on waking.
    std::condition_variable stopRequested;
    bool stopping = false;
    std::map<std::string, FailureScript, std::less<>> failures;
    std::map<std::string, double, std::less<>> delays;
    bool holdingPuts = false;
    int heldPuts = 0;
    // Atomic, so that InFlight can be read without the mutex.
    std::atomic<int> inFlight{0};
    RequestLog requestLog;  // fixed once serving
    UploadStore uploads;
    std::deque<RecordedRequest> requests;  // the last options.maxRecordedRequests
    std::map<fs::path, FileTag> fileTags;  // by canonical path
    std::vector<std::pair<std::string, RouteHandler>> routes;  // fixed once serving

    void Install();
    // `reader` reads the body of the methods that may carry one; null for GET and HEAD.
    void Handle(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader* reader);
    // Handle's work; false when the connection was dropped without an answer.
    bool Respond(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader* reader);
    std::optional<double> DelayOf(const std::string& path);
    void Record(const httplib::Request& request);
    std::optional<FailureScript> TakeFailure(const std::string& path);
    // Waits `seconds` of real time; false when the server stops first.
    bool Delay(double seconds);
    // Waits while PUTs are held; false when the server stops first.
    bool AwaitPutRelease();
    void Serve(const httplib::Request& request, std::string body, httplib::Response& response);
    bool ServeRoute(const httplib::Request& request, httplib::Response& response);
    void ServeFile(const httplib::Request& request, httplib::Response& response, const fs::path& file);
    std::string FileETag(const fs::path& file, const FileContent& content);
    void Answer(RouteResponse answer, httplib::Response& response);
    void ServeContent(const httplib::Request& request, httplib::Response& response, const std::string& content,
                      const std::string& contentType, const std::string& etag);
};

void HttpServer::Impl::Install() {
    // The library takes ownership of the pool. A connection occupies one of its threads until it
    // closes, not just during a request.
    server.new_task_queue = [] { return new httplib::ThreadPool(serverThreads); };
    // One second, so that an idle connection gives its thread back soon.
    server.set_keep_alive_timeout(1);
    // The library's default adds SO_REUSEPORT, which would let two servers share a given port.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        // Lets a new server take a fixed port while old connections on it are still in TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Covers bodies with a declared length; ReadBody applies the same limit to the bytes that
    // actually arrive.
    server.set_payload_max_length(options.maxUploadBytes);
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response, nullptr);
    };
    auto handleWithBody = [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) { Handle(request, response, &reader); };
    // Every path, also a decoded one holding a line break, which "." would not match.
    const std::string anyPath = "[\\s\\S]*";
    // The library also sends HEAD requests to Get handlers and leaves out the body itself.
    server.Get(anyPath, handle);
    server.Put(anyPath, handleWithBody);
    server.Post(anyPath, handleWithBody);
    // Registered with a reader so that a DELETE body is consumed and not taken for the start of
    // the next request.
    server.Delete(anyPath, handleWithBody);
    // Answered as before (no handler: 404), but before the library buffers their bodies unbounded.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // These requests skip Handle: they reach the log, but are neither recorded nor counted as
        // in flight.
        if (!IsUnservedBodyMethod(request.method)) return httplib::Server::HandlerResponse::Unhandled;
        response.status = 404;
        if (requestLog) requestLog(request.method, request.path, response.status);
        return httplib::Server::HandlerResponse::Handled;
    });
    // Receives what Handle rethrows, such as an exception from a route handler.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("internal error\n", "text/plain");
    });
}

void HttpServer::Impl::Handle(const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader* reader) {
    bool answered = false;
    ++inFlight;
    // Lowers the count on a normal return and on an exception alike, in both cases after the
    // request was logged. The library sends the response later, so a count of 0 does not mean the
    // client has its answer, and a stalled body is not counted.
    struct Leave {
        std::atomic<int>& count;
        ~Leave() { --count; }
    } leave{inFlight};
    try {
        answered = Respond(request, response, reader);
    } catch (...) {
        // The library's exception handler answers 500.
        if (requestLog) requestLog(request.method, request.path, 500);
        throw;
    }
    // A dropped connection is logged with status 0, as no status was sent.
    if (requestLog) requestLog(request.method, request.path, answered ? response.status : 0);
}

bool HttpServer::Impl::Respond(const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader* reader) {
    // Recorded before anything can go wrong, so refused, held and dropped requests show up in
    // Requests too.
    Record(request);
    std::string body;
    // The body is read before any hold or delay: a held PUT has been received in full, but is
    // stored only once released.
    if (reader) {
        switch (ReadBody(request, *reader, response, options.maxUploadBytes, body)) {
            case BodyRead::Complete:
                break;
            case BodyRead::TooLarge:
                response.status = 413;
                response.set_content("the body is larger than " + std::to_string(options.maxUploadBytes) + " bytes\n",
                                     "text/plain");
                return true;
            case BodyRead::Malformed:
                response.status = 400;
                response.set_content("malformed body\n", "text/plain");
                return true;
        }
    }
    if (request.method == "PUT" && !AwaitPutRelease()) {
        DropConnection();
        return false;
    }
    // This delay and the failure script's own add up: 2 s here and 1 s there make the client wait
    // 3 s.
    if (auto delay = DelayOf(request.path); delay && !Delay(*delay)) {
        DropConnection();
        return false;
    }
    // Uses up one of the script's times even when the server stops during the script's delay.
    if (auto script = TakeFailure(request.path)) {
        if (script->delaySeconds > 0 && !Delay(script->delaySeconds)) {
            DropConnection();
            return false;
        }
        if (script->dropConnection) {
            DropConnection();
            return false;
        }
        // A script with status 0 and no drop only slows the request down, which is then served
        // normally.
        if (script->status != 0) {
            response.status = script->status;
            response.set_content("scripted failure " + std::to_string(script->status) + "\n", "text/plain");
            return true;
        }
    }
    Serve(request, std::move(body), response);
    return true;
}

std::optional<double> HttpServer::Impl::DelayOf(const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = delays.find(path);
    if (it == delays.end()) return std::nullopt;
    return it->second;
}

void HttpServer::Impl::Record(const httplib::Request& request) {
    // Copied before taking the lock, to keep the locked part short. `path` is decoded, `target` is
    // as sent.
    RecordedRequest recorded{request.method, request.path, request.version, {}, request.target};
    for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);
    std::lock_guard lock(mutex);
    // Needed before the next check: with a limit of 0 the empty queue would count as full, and
    // pop_front on it is undefined.
    if (options.maxRecordedRequests == 0) return;
    if (requests.size() == options.maxRecordedRequests) requests.pop_front();
    requests.push_back(std::move(recorded));
}

std::optional<FailureScript> HttpServer::Impl::TakeFailure(const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = failures.find(path);
    if (it == failures.end()) return std::nullopt;
    // Copied first, because the erase below invalidates the iterator.
    auto script = it->second;
    // With times = 2 the first request leaves 1, the second removes the script, and the third is
    // served normally. A negative value is never counted down and lasts until it is replaced or
    // cleared.
    if (it->second.times > 0 && --it->second.times == 0) failures.erase(it);
    return script;
}

bool HttpServer::Impl::Delay(double seconds) {
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value, so true means stopping and is negated. A wake-up
    // meant for held PUTs finds the predicate false and the wait continues.
    return !stopRequested.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
}

bool HttpServer::Impl::AwaitPutRelease() {
    std::unique_lock lock(mutex);
    if (!holdingPuts) return true;
    ++heldPuts;
    // The mutex is released while waiting, so other requests, HeldPuts and HoldPuts can proceed.
    stopRequested.wait(lock, [this] { return stopping || !holdingPuts; });
    --heldPuts;
    // A stop wins over a release that happens at the same time.
    return !stopping;
}

void HttpServer::Impl::Answer(RouteResponse answer, httplib::Response& response) {
    response.status = answer.status;
    for (auto& [name, value] : answer.headers) response.set_header(name, value);
    if (!answer.stallAfterBody) {
        response.set_content(answer.body, answer.contentType);
        return;
    }
    // Chunked, so the client has no length telling it the body is complete.
    response.set_chunked_content_provider(
        answer.contentType, [this, body = std::move(answer.body), sent = false](std::size_t, httplib::DataSink& sink) mutable {
            // An empty chunk would end the body: only a non-empty one is sent.
            if (!sent && !body.empty() && !sink.write(body.data(), body.size())) return false;
            sent = true;
            // Delay returns true after each full hour and false on a stop, so this worker thread
            // is occupied until Stop. Returning false then aborts the response without the final
            // chunk, and the client sees an incomplete body.
            while (Delay(3600)) {
            }
            return false;
        });
}

bool HttpServer::Impl::ServeRoute(const httplib::Request& request, httplib::Response& response) {
    // The first matching prefix in order of registration wins, not the longest: "/api/v1" must be
    // added before "/api". The method is not considered, and the body already read is not passed
    // on.
    for (const auto& [prefix, handler] : routes) {
        if (!request.path.starts_with(prefix)) continue;
        // The query comes from the raw target and stays undecoded: "/a?x=%20" gives "x=%20". An
        // encoded "%3F" in the path is not mistaken for the separator.
        const auto question = request.target.find('?');
        RouteRequest routed{request.method, request.path,
                            question == std::string::npos ? std::string() : request.target.substr(question + 1),
                            "http://" + std::string(loopback) + ":" + std::to_string(port)};
        Answer(handler(routed), response);
        return true;
    }
    return false;
}

void HttpServer::Impl::Serve(const httplib::Request& request, std::string body, httplib::Response& response) {
    // Routes come first, so a PUT to a routed path goes to its handler and is never stored.
    if (ServeRoute(request, response)) return;
    const auto& method = request.method;
    if (method == "PUT" || method == "POST") {
        const auto contentType = request.get_header_value("Content-Type");
        // Hashed here, before the body is moved away and outside the lock, so a large upload does
        // not hold up other requests.
        const auto etag = ETagOf(body);
        // A POST is answered with its own body, which is copied because the original moves into
        // the store.
        const std::string echo = method == "POST" ? body : std::string();
        bool kept = false;
        {
            std::lock_guard lock(mutex);
            std::vector<std::pair<std::string, std::string>> headers(request.headers.begin(), request.headers.end());
            kept = uploads.Put(request.path, StoredUpload{method, contentType, std::move(body), std::move(headers)}, etag);
        }
        if (!kept) {
            response.status = 413;
            response.set_content("the upload is larger than the server keeps\n", "text/plain");
            return;
        }
        response.status = 200;
        response.set_header("ETag", etag);
        if (method == "POST") response.set_content(echo, contentType.empty() ? "application/octet-stream" : contentType);
        return;
    }
    if (method == "DELETE") {
        std::lock_guard lock(mutex);
        // Removes uploads only, never files on disk. If the static root has a file at the same
        // path, the next GET serves that file.
        response.status = uploads.Erase(request.path) ? 204 : 404;
        return;
    }

    // An upload hides a static file of the same path. Declared outside the locked block so that
    // its shared pointer keeps the content alive while the response is built without the lock.
    std::optional<UploadStore::Found> upload;
    {
        std::lock_guard lock(mutex);
        upload = uploads.Find(request.path);
    }
    if (upload) {
        const auto& stored = *upload->upload;
        ServeContent(request, response, stored.body,
                     stored.contentType.empty() ? "application/octet-stream" : stored.contentType, upload->etag);
        return;
    }
    fs::path file;
    switch (ResolveStatic(root, request.path, file)) {
        case Resolve::Forbidden:
            response.status = 403;
            response.set_content("forbidden\n", "text/plain");
            return;
        case Resolve::NotFound:
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        case Resolve::Found:
            ServeFile(request, response, file);
            return;
    }
}

void HttpServer::Impl::ServeFile(const httplib::Request& request, httplib::Response& response, const fs::path& file) {
    auto content = ReadFile(file);
    // The path was resolved a moment ago, so this means the file vanished, shrank, cannot be
    // opened or is over the size limit.
    if (!content) {
        response.status = 500;
        response.set_content("unreadable\n", "text/plain");
        return;
    }
    ServeContent(request, response, content->bytes, ContentTypeOf(file), FileETag(file, *content));
}

std::string HttpServer::Impl::FileETag(const fs::path& file, const FileContent& content) {
    // Without a reliable version the tag is computed from these bytes and not cached, or it could
    // later be given out for different content.
    if (!content.version) return ETagOf(content.bytes);
    {
        std::lock_guard lock(mutex);
        auto it = fileTags.find(file);
        // An unchanged size and time spare the hashing, though the file itself is still read for
        // each request.
        if (it != fileTags.end() && it->second.version == *content.version) return it->second.etag;
    }
    // Hashed without the lock. Two threads may both do the work for one file; the later one simply
    // overwrites the entry.
    auto etag = ETagOf(content.bytes);
    std::lock_guard lock(mutex);
    fileTags[file] = FileTag{*content.version, etag};
    return etag;
}

void HttpServer::Impl::ServeContent(const httplib::Request& request, httplib::Response& response,
                                    const std::string& content, const std::string& contentType,
                                    const std::string& etag) {
    // Set before the comparison, so a 304 carries the tag as well.
    response.set_header("ETag", etag);
    if (request.has_header("If-None-Match") && IfNoneMatchHits(request.get_header_value("If-None-Match"), etag)) {
        response.status = 304;
        return;
    }
    response.status = 200;
    response.set_content(content, contentType);
}

HttpServer::HttpServer(HttpServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Start() {
    auto& impl = *impl_;
    // `stopped` is never reset, and neither is `stopping`, with which delays and held PUTs would
    // fail at once; a new run needs a new object.
    if (impl.started || impl.stopped) throw std::runtime_error("the HTTP server was already started");
    if (!impl.options.staticRoot.empty()) {
        std::error_code ec;
        // ResolveStatic compares resolved paths with this one component by component, so links in
        // the root itself must be resolved as well.
        impl.root = fs::canonical(impl.options.staticRoot, ec);
        if (ec || !fs::is_directory(impl.root))
            throw std::runtime_error("static root is not a folder: " + impl.options.staticRoot.string());
    }
    impl.Install();
    // Port 0 lets the system choose a free port, and the chosen number is kept for port() and
    // BaseUrl().
    if (impl.options.port == 0) {
        impl.port = impl.server.bind_to_any_port(loopback);
    } else {
        impl.port = impl.server.bind_to_port(loopback, impl.options.port) ? impl.options.port : -1;
    }
    // `started` is still false when this throws, so the destructor's Stop has nothing to join.
    if (impl.port <= 0) throw std::runtime_error("cannot listen on " + std::string(loopback) + ":" + std::to_string(impl.options.port));
    impl.started = true;
    // The reference stays valid because Impl lives on the heap and Stop joins this thread before
    // it is destroyed.
    impl.listener = std::thread([&impl] { impl.server.listen_after_bind(); });
    // stop() only works once the accept loop runs.
    while (!impl.server.is_running()) std::this_thread::yield();
}

void HttpServer::Stop() {
    auto& impl = *impl_;
    // Makes a second call harmless, such as the destructor's after an explicit Stop.
    if (!impl.started) return;
    {
        std::lock_guard lock(impl.mutex);
        // Raised before the server is stopped and the listener joined: the library waits for its
        // workers on the way out, and a held PUT or a stalled body would otherwise keep it
        // waiting.
        impl.stopping = true;
    }
    impl.stopRequested.notify_all();
    impl.server.stop();
    if (impl.listener.joinable()) impl.listener.join();
    impl.started = false;
    impl.stopped = true;
}

bool HttpServer::IsRunning() const { return impl_->started && impl_->server.is_running(); }

// -1 until Start has bound a port; the number stays after Stop.
int HttpServer::port() const { return impl_->port; }

std::string HttpServer::BaseUrl() const { return "http://" + std::string(loopback) + ":" + std::to_string(impl_->port); }

void HttpServer::Route(std::string prefix, RouteHandler handler) {
    if (impl_->started) throw std::runtime_error("routes are added before the HTTP server starts");
    impl_->routes.emplace_back(std::move(prefix), std::move(handler));
}

// The path must equal the decoded request path exactly, without a query. A new script replaces the
// earlier one along with its remaining count, and times = 0 removes it.
void HttpServer::ScriptFailure(std::string path, FailureScript script) {
    std::lock_guard lock(impl_->mutex);
    if (script.times == 0) {
        impl_->failures.erase(path);
        return;
    }
    impl_->failures[std::move(path)] = script;
}

void HttpServer::ScriptDelay(std::string path, double seconds) {
    std::lock_guard lock(impl_->mutex);
    // Written this way so that NaN also clears the delay; `seconds <= 0` would be false for NaN
    // and store it.
    if (!(seconds > 0)) {
        impl_->delays.erase(path);
        return;
    }
    impl_->delays[std::move(path)] = seconds;
}

void HttpServer::HoldPuts(bool hold) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->holdingPuts = hold;
    }
    // Only a release needs waking: raising the hold affects just the PUTs that reach the check
    // afterwards.
    if (!hold) impl_->stopRequested.notify_all();
}

int HttpServer::InFlight() const { return impl_->inFlight.load(); }

int HttpServer::HeldPuts() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->heldPuts;
}

void HttpServer::SetRequestLog(RequestLog log) {
    if (impl_->started) throw std::runtime_error("the request log is set before the HTTP server starts");
    impl_->requestLog = std::move(log);
}

void HttpServer::ClearFailures() {
    std::lock_guard lock(impl_->mutex);
    impl_->failures.clear();
}

std::string StoredUpload::Header(std::string_view name) const {
    // Gives the first match. An absent header and one with an empty value both give an empty
    // string.
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return value;
    }
    return {};
}

std::optional<StoredUpload> HttpServer::Upload(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->uploads.Find(path);
    if (!found) return std::nullopt;
    // Returns a full copy, body included, so the result does not depend on later changes to the
    // store.
    return *found->upload;
}

std::vector<std::string> HttpServer::UploadPaths() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->uploads.Paths();
}

void HttpServer::ClearUploads() {
    std::lock_guard lock(impl_->mutex);
    impl_->uploads.Clear();
}

std::vector<RecordedRequest> HttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    // A snapshot, oldest first; requests arriving later do not alter it.
    return {impl_->requests.begin(), impl_->requests.end()};
}

// Counts among the requests still kept: with a limit of 100 the result is at most 100, however
// many came. The path is compared decoded and without its query.
std::size_t HttpServer::RequestCount(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(
        std::count_if(impl_->requests.begin(), impl_->requests.end(), [&](const auto& r) { return r.path == path; }));
}

}  // namespace LocalServer
