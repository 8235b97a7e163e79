#include "engine/net/HttpTransfer.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine::Net::Detail {
namespace {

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

HttpTransfer::HttpTransfer(std::uint64_t id, HttpRequest request, bool reportsProgress, double safetyTimeoutSeconds)
    : id_(id), request_(std::move(request)), reportsProgress_(reportsProgress), safetyTimeoutSeconds_(safetyTimeoutSeconds) {
    request_.progress = nullptr;
}

HttpTransfer::~HttpTransfer() {
    CloseFile();
    RemovePartialFile();
    ReleaseHandle();
}

bool HttpTransfer::Prepare(std::string& error) {
    easy_ = curl_easy_init();
    if (!easy_) {
        error = "cannot create a transfer";
        return false;
    }
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str()) != CURLE_OK ||
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
        error = "cannot configure the transfer";
        return false;
    }
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
    // Loopback servers never go through a proxy from the environment.
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION,
                     request_.options.version == HttpVersion::Http2 ? CURL_HTTP_VERSION_2_0 : CURL_HTTP_VERSION_1_1);
    if (safetyTimeoutSeconds_ > 0)
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(safetyTimeoutSeconds_ * 1000));

    const auto& method = request_.method;
    if (method == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (IsBodyMethod(method) || !request_.body.empty()) {
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        }
    }

    const auto& headers = request_.options.headers;
    for (const auto& h : headers) headerList_ = curl_slist_append(headerList_, HeaderLineFor(h.name, h.value).c_str());
    if (!request_.contentType.empty() && !headers.Contains("Content-Type"))
        headerList_ = curl_slist_append(headerList_, ("Content-Type: " + request_.contentType).c_str());
    else if (IsBodyMethod(method) && !headers.Contains("Content-Type"))
        headerList_ = curl_slist_append(headerList_, "Content-Type:");  // not curl's form default
    if (!request_.options.ifNoneMatch.empty() && !headers.Contains("If-None-Match"))
        headerList_ = curl_slist_append(headerList_, ("If-None-Match: " + request_.options.ifNoneMatch).c_str());
    if (IsBodyMethod(method)) headerList_ = curl_slist_append(headerList_, "Expect:");
    if (headerList_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (reportsProgress_) {
        curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnTransferInfo);
        curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    }
    return true;
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<HttpTransfer*>(self)->HeaderLine(std::string_view(data, size * count));
    return size * count;
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<HttpTransfer*>(self)->Body(data, size * count);
}

int HttpTransfer::OnTransferInfo(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto& t = *static_cast<HttpTransfer*>(self);
    auto received = static_cast<std::uint64_t>(downloadNow < 0 ? 0 : downloadNow);
    auto total = static_cast<std::int64_t>(downloadTotal > 0 ? downloadTotal : -1);
    bool changed = t.received_.exchange(received) != received;
    changed = t.total_.exchange(total) != total || changed;
    if (changed && t.onProgress && !t.progressQueued_.exchange(true)) t.onProgress();
    return 0;
}

void HttpTransfer::HeaderLine(std::string_view raw) {
    if (raw.starts_with("HTTP/")) {
        // A new response begins (after a redirect): only the final one counts.
        status_ = 0;
        reason_.clear();
        headerEntries_.clear();
        body_.clear();
        auto line = TrimLine(raw);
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

bool HttpTransfer::WritesToFile() const { return !request_.destination.empty() && status_ >= 200 && status_ < 300; }

std::size_t HttpTransfer::Body(const char* data, std::size_t length) {
    if (bodyBytes_ + length > request_.options.maxBodyBytes) {
        tooLarge_ = true;
        return 0;  // aborts the transfer
    }
    if (WritesToFile()) {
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
    partialPath_ = request_.destination;
    partialPath_ += "." + std::to_string(id_) + ".part";
    std::error_code ignored;
    if (request_.destination.has_parent_path())
        std::filesystem::create_directories(request_.destination.parent_path(), ignored);
    file_ = std::fopen(partialPath_.c_str(), "wb");
    if (file_) return true;
    fileFailed_ = true;
    fileError_ = std::string("cannot create the download file: ") + std::strerror(errno);
    partialPath_.clear();
    return false;
}

HttpResponse HttpTransfer::Finish(int curlCode, std::filesystem::path& finishedFile) {
    HttpResponse response;
    response.statusCode = status_;
    response.reasonPhrase = reason_;
    for (auto& entry : headerEntries_) response.headers.Add(std::move(entry.name), std::move(entry.value));
    headerEntries_.clear();
    response.body = std::move(body_);
    response.receivedBytes = bodyBytes_;
    response.curlCode = curlCode;

    if (curlCode == CURLE_OK && WritesToFile()) {
        bool ok = true;
        // An empty body still makes an (empty) file.
        if (!file_ && !OpenFile()) ok = false;
        if (ok && std::fclose(file_) != 0) {
            ok = false;
            fileError_ = std::string("cannot write the download file: ") + std::strerror(errno);
        }
        file_ = nullptr;
        if (ok) {
            finishedFile = std::move(partialPath_);
            partialPath_.clear();
        } else {
            response.error = HttpError::File;
            response.errorMessage = fileError_;
            RemovePartialFile();
        }
    } else if (curlCode != CURLE_OK) {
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

void HttpTransfer::ReleaseHandle() {
    if (easy_) curl_easy_cleanup(easy_);
    easy_ = nullptr;
    if (headerList_) curl_slist_free_all(headerList_);
    headerList_ = nullptr;
}

}  // namespace Engine::Net::Detail
