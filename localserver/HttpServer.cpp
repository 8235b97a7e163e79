#include "localserver/HttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace LocalServer {
namespace fs = std::filesystem;

namespace {

constexpr const char* loopback = "127.0.0.1";
// Enough for delayed requests not to hold up the others.
constexpr std::size_t serverThreads = 32;
constexpr std::uintmax_t maxStaticFileBytes = std::uintmax_t{1} << 30;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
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
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = types.find(ext);
    return it != types.end() ? it->second : "application/octet-stream";
}

enum class Resolve { Found, NotFound, Forbidden };

// Maps a decoded request path below `root` (already canonical). Any "." or ".." segment, a
// backslash or a NUL is refused outright; a symbolic link that leads out of the root too.
Resolve ResolveStatic(const fs::path& root, const std::string& urlPath, fs::path& file) {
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
        if (!segment.empty()) relative /= segment;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (relative.empty()) return Resolve::NotFound;
    std::error_code ec;
    auto resolved = fs::canonical(root / relative, ec);
    if (ec) return Resolve::NotFound;
    auto [rootEnd, _] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    if (rootEnd != root.end()) return Resolve::Forbidden;
    if (!fs::is_regular_file(resolved, ec)) return Resolve::NotFound;
    file = resolved;
    return Resolve::Found;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size > maxStaticFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
    return content;
}

int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The request's connection is closed under the server's feet: the client sees the connection end
// without any answer. The socket is found by its two ports among this process's descriptors and
// only shut down, so the serving thread still owns (and later closes) the descriptor.
void DropConnection(const httplib::Request& request) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) {
        int fd = -1;
        try {
            fd = std::stoi(it->path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        if (PortOf(local) == request.local_port && PortOf(peer) == request.remote_port) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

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
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

struct HttpServer::Impl {
    HttpServerOptions options;
    fs::path root;  // canonical static root, or empty
    httplib::Server server;
    std::thread listener;
    int port = -1;
    bool started = false;
    bool stopped = false;

    mutable std::mutex mutex;
    std::condition_variable stopRequested;
    bool stopping = false;
    std::map<std::string, FailureScript, std::less<>> failures;
    std::map<std::string, StoredUpload, std::less<>> uploads;
    std::vector<RecordedRequest> requests;
    std::vector<std::pair<std::string, RouteHandler>> routes;  // fixed once serving

    void Install();
    void Handle(const httplib::Request& request, httplib::Response& response);
    std::optional<FailureScript> TakeFailure(const std::string& path);
    // Waits `seconds` of real time; false when the server stops first.
    bool Delay(double seconds);
    void Serve(const httplib::Request& request, httplib::Response& response);
    bool ServeRoute(const httplib::Request& request, httplib::Response& response);
    void Answer(RouteResponse answer, httplib::Response& response);
    void ServeContent(const httplib::Request& request, httplib::Response& response, const std::string& content,
                      const std::string& contentType);
};

void HttpServer::Impl::Install() {
    server.new_task_queue = [] { return new httplib::ThreadPool(serverThreads); };
    server.set_keep_alive_timeout(1);
    // The library's default adds SO_REUSEPORT, which would let two servers share a given port.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_payload_max_length(options.maxUploadBytes);
    auto handle = [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); };
    server.Get(".*", handle);
    server.Put(".*", handle);
    server.Post(".*", handle);
    server.Delete(".*", handle);
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("internal error\n", "text/plain");
    });
}

void HttpServer::Impl::Handle(const httplib::Request& request, httplib::Response& response) {
    {
        RecordedRequest recorded{request.method, request.path, request.version, {}, request.target};
        for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);
        std::lock_guard lock(mutex);
        requests.push_back(std::move(recorded));
    }
    if (auto script = TakeFailure(request.path)) {
        if (script->delaySeconds > 0 && !Delay(script->delaySeconds)) {
            DropConnection(request);
            return;
        }
        if (script->dropConnection) {
            DropConnection(request);
            return;
        }
        if (script->status != 0) {
            response.status = script->status;
            response.set_content("scripted failure " + std::to_string(script->status) + "\n", "text/plain");
            return;
        }
    }
    Serve(request, response);
}

std::optional<FailureScript> HttpServer::Impl::TakeFailure(const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = failures.find(path);
    if (it == failures.end()) return std::nullopt;
    auto script = it->second;
    if (it->second.times > 0 && --it->second.times == 0) failures.erase(it);
    return script;
}

bool HttpServer::Impl::Delay(double seconds) {
    std::unique_lock lock(mutex);
    return !stopRequested.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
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
            while (Delay(3600)) {
            }
            return false;
        });
}

bool HttpServer::Impl::ServeRoute(const httplib::Request& request, httplib::Response& response) {
    for (const auto& [prefix, handler] : routes) {
        if (!request.path.starts_with(prefix)) continue;
        const auto question = request.target.find('?');
        RouteRequest routed{request.method, request.path,
                            question == std::string::npos ? std::string() : request.target.substr(question + 1),
                            "http://" + std::string(loopback) + ":" + std::to_string(port)};
        Answer(handler(routed), response);
        return true;
    }
    return false;
}

void HttpServer::Impl::Serve(const httplib::Request& request, httplib::Response& response) {
    if (ServeRoute(request, response)) return;
    const auto& method = request.method;
    if (method == "PUT" || method == "POST") {
        auto contentType = request.get_header_value("Content-Type");
        {
            std::lock_guard lock(mutex);
            uploads[request.path] = StoredUpload{method, contentType, request.body};
        }
        response.status = 200;
        response.set_header("ETag", ETagOf(request.body));
        if (method == "POST") response.set_content(request.body, contentType.empty() ? "application/octet-stream" : contentType);
        return;
    }
    if (method == "DELETE") {
        std::lock_guard lock(mutex);
        response.status = uploads.erase(request.path) > 0 ? 204 : 404;
        return;
    }

    std::optional<StoredUpload> upload;
    {
        std::lock_guard lock(mutex);
        auto it = uploads.find(request.path);
        if (it != uploads.end()) upload = it->second;
    }
    if (upload) {
        ServeContent(request, response, upload->body,
                     upload->contentType.empty() ? "application/octet-stream" : upload->contentType);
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
            break;
    }
    auto content = ReadFile(file);
    if (!content) {
        response.status = 500;
        response.set_content("unreadable\n", "text/plain");
        return;
    }
    ServeContent(request, response, *content, ContentTypeOf(file));
}

void HttpServer::Impl::ServeContent(const httplib::Request& request, httplib::Response& response,
                                    const std::string& content, const std::string& contentType) {
    auto etag = ETagOf(content);
    response.set_header("ETag", etag);
    if (request.has_header("If-None-Match") && IfNoneMatchHits(request.get_header_value("If-None-Match"), etag)) {
        response.status = 304;
        return;
    }
    response.status = 200;
    response.set_content(content, contentType);
}

HttpServer::HttpServer(HttpServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Start() {
    auto& impl = *impl_;
    if (impl.started || impl.stopped) throw std::runtime_error("the HTTP server was already started");
    if (!impl.options.staticRoot.empty()) {
        std::error_code ec;
        impl.root = fs::canonical(impl.options.staticRoot, ec);
        if (ec || !fs::is_directory(impl.root))
            throw std::runtime_error("static root is not a folder: " + impl.options.staticRoot.string());
    }
    impl.Install();
    if (impl.options.port == 0) {
        impl.port = impl.server.bind_to_any_port(loopback);
    } else {
        impl.port = impl.server.bind_to_port(loopback, impl.options.port) ? impl.options.port : -1;
    }
    if (impl.port <= 0) throw std::runtime_error("cannot listen on " + std::string(loopback) + ":" + std::to_string(impl.options.port));
    impl.started = true;
    impl.listener = std::thread([&impl] { impl.server.listen_after_bind(); });
    // stop() only works once the accept loop runs.
    while (!impl.server.is_running()) std::this_thread::yield();
}

void HttpServer::Stop() {
    auto& impl = *impl_;
    if (!impl.started) return;
    {
        std::lock_guard lock(impl.mutex);
        impl.stopping = true;
    }
    impl.stopRequested.notify_all();
    impl.server.stop();
    if (impl.listener.joinable()) impl.listener.join();
    impl.started = false;
    impl.stopped = true;
}

bool HttpServer::IsRunning() const { return impl_->started && impl_->server.is_running(); }

int HttpServer::port() const { return impl_->port; }

std::string HttpServer::BaseUrl() const { return "http://" + std::string(loopback) + ":" + std::to_string(impl_->port); }

void HttpServer::Route(std::string prefix, RouteHandler handler) {
    if (impl_->started) throw std::runtime_error("routes are added before the HTTP server starts");
    impl_->routes.emplace_back(std::move(prefix), std::move(handler));
}

void HttpServer::ScriptFailure(std::string path, FailureScript script) {
    std::lock_guard lock(impl_->mutex);
    if (script.times == 0) {
        impl_->failures.erase(path);
        return;
    }
    impl_->failures[std::move(path)] = script;
}

void HttpServer::ClearFailures() {
    std::lock_guard lock(impl_->mutex);
    impl_->failures.clear();
}

std::optional<StoredUpload> HttpServer::Upload(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->uploads.find(path);
    if (it == impl_->uploads.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> HttpServer::UploadPaths() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> paths;
    for (const auto& [path, _] : impl_->uploads) paths.push_back(path);
    return paths;
}

void HttpServer::ClearUploads() {
    std::lock_guard lock(impl_->mutex);
    impl_->uploads.clear();
}

std::vector<RecordedRequest> HttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::size_t HttpServer::RequestCount(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(
        std::count_if(impl_->requests.begin(), impl_->requests.end(), [&](const auto& r) { return r.path == path; }));
}

}  // namespace LocalServer
