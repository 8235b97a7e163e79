#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace LocalServer {

// What a scripted path does instead of answering normally.
struct FailureScript {
    int status = 0;               // answer with this status; 0 answers normally (after the delay)
    double delaySeconds = 0;      // real seconds to wait first; other requests are served meanwhile
    bool dropConnection = false;  // close the connection without any answer
    int times = -1;               // how many requests it applies to; -1 until cleared
};

// A body uploaded by PUT or POST, kept by its path.
struct StoredUpload {
    std::string method;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // as received, grouped by name
    // The first value of a header, by name in any case; empty when it was not sent.
    std::string Header(std::string_view name) const;
};

// One request as it arrived.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string version;                                       // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // grouped by name
    std::string target;                                        // path and query as sent, undecoded

    // The first header of that name (any case), or nothing.
    std::optional<std::string> Header(std::string_view name) const;
};

// A request for a route, and the route's answer.
struct RouteRequest {
    std::string method;
    std::string path;     // decoded
    std::string query;    // as sent, without the "?"
    std::string baseUrl;  // of this server, "http://127.0.0.1:<port>"
};

struct RouteResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers = {};  // more fields ("Location" for a redirect)
    // Sends the status, headers and body, then keeps the connection open without another byte
    // until the server stops: a peer that stalls mid-answer.
    bool stallAfterBody = false;

    // A redirect to `location` with that status (301, 302, 303, 307, 308).
    static RouteResponse Redirect(int status, std::string location);
};

using RouteHandler = std::function<RouteResponse(const RouteRequest&)>;

// Told of every request the server answered: its method, decoded path and status (0 when the
// connection was dropped without an answer). Called on the serving threads, several at once.
using RequestLog = std::function<void(const std::string& method, const std::string& path, int status)>;

struct HttpServerOptions {
    int port = 0;                         // 0: the system picks a free one
    std::filesystem::path staticRoot;     // files served by GET; empty: none
    std::size_t maxUploadBytes = 64 << 20;  // per request body, whatever its transfer encoding
    std::size_t maxStoredUploadBytes = std::size_t{256} << 20;  // all kept uploads together
    std::size_t maxRecordedRequests = 10000;
};

// The loopback HTTP side of the local server (content server and object store):
//  - GET/HEAD serve an uploaded body at that path, else a file below the static root, with an
//    ETag from the content's hash (a file's is computed once per size and modification time); a
//    matching If-None-Match answers 304. Paths that would leave the root are refused with 403; a
//    path ending in "/" names a folder, and folders are not served (404).
//  - PUT stores the body (200 with its ETag); POST stores it too and answers it back; DELETE
//    removes an upload. A body over maxUploadBytes, counted or chunked, is answered 413 and not
//    kept. Uploads together stay under maxStoredUploadBytes: the oldest go first. Tests read
//    uploads back through Upload().
//  - Scripted failures per path: a status code, a delay, or a dropped connection; and scripted
//    delays per path that hold every answer for that path back.
//  - PUTs can be held back until released (HoldPuts), for clients that must cope with a slow
//    object store.
//  - Routes: requests below a path prefix are answered by a handler (after scripted failures),
//    before uploads and files.
//  - The last maxRecordedRequests requests are kept for tests (Requests, RequestCount).
// Listens on 127.0.0.1 only; requests are served on a pool of its own threads. Thread-safe.
class HttpServer {
public:
    explicit HttpServer(HttpServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; throws std::runtime_error when the port cannot be bound.
    void Start();
    // Ends delays in progress, stops serving and waits for the serving threads. Idempotent.
    void Stop();
    bool IsRunning() const;

    int port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

    // Sends requests whose decoded path starts with `prefix` to `handler`, which may run on several
    // serving threads at once. The first matching route answers. Call before Start.
    void Route(std::string prefix, RouteHandler handler);

    // Replaces the script of `path` (the decoded request path, "/a/b.txt").
    void ScriptFailure(std::string path, FailureScript script);
    void ClearFailures();
    // Holds every answer for `path` back by `seconds` of real time (before any scripted failure);
    // 0 or less removes the delay.
    void ScriptDelay(std::string path, double seconds);
    // While on, every PUT waits, its body read, before it is served; turning it off lets the
    // waiting ones through. A stop drops them unanswered.
    void HoldPuts(bool hold);
    // Requests being served now (PUTs held included), and the held PUTs among them.
    int InFlight() const;
    int HeldPuts() const;

    // Installs the request log; call before Start.
    void SetRequestLog(RequestLog log);

    std::optional<StoredUpload> Upload(std::string_view path) const;
    std::vector<std::string> UploadPaths() const;
    void ClearUploads();

    // The recorded requests, oldest first, and how many of them asked for `path`.
    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount(std::string_view path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace LocalServer
