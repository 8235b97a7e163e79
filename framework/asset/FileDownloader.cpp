/*
 * Sends one text download and leaves the outcome in flags and strings that the owner polls. Send
 * joins and checks the address, then starts Run, which waits for the response, stores the text or
 * the failure, and settles isError_ last. The object must be owned by a shared_ptr before Send,
 * since Run keeps it alive through shared_from_this.
 */
#include "framework/asset/FileDownloader.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/DownloadFailure.h"

namespace Brivel::Asset {
namespace {

// UTF-8 without its byte-order mark; ill-formed sequences become U+FFFD.
std::string TextOfBodyFileDownloader(std::string body) {
    if (body.starts_with("\xEF\xBB\xBF")) body.erase(0, 3);
    return Engine::ToUtf8(Engine::ToUtf16(body));
}

}  // namespace

FileDownloader::FileDownloader(std::string key, std::string path) : key_(std::move(key)), filePath_(std::move(path)) {}

std::shared_ptr<IDownloader<std::string>> FileDownloader::Clone() const {
    return std::make_shared<FileDownloader>(key_, filePath_);
}

void FileDownloader::Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) {
    std::string address = DownloadAddress::Combine(baseUrl, filePath_);
    if (!DownloadAddress::IsAllowed(address)) {
        // Refused before a request goes out, so the response code stays 0.
        isError_ = true;
        error_ = std::string(DownloadAddress::RefusedMessage);
        return;
    }
    Run(shared_from_this(), client, std::move(address), token).Forget();
}

// The parameters are values because Send may have returned before the response arrives; references
// to its arguments could dangle.
Engine::Task<void> FileDownloader::Run(std::shared_ptr<FileDownloader> self, Client client, std::string address,
                                       Engine::CancellationToken token) {
    try {
        if (!client) throw Engine::InvalidOperationException("http client is null.");
        Engine::Net::HttpOptions options;
        options.maxBodyBytes = MaxBodyBytes;
        const Engine::Net::HttpResponse response = co_await client->GetAsync(address, options, token);
        self->responseCode_ = response.statusCode;
        if (response.IsSuccess()) {
            self->value_ = TextOfBodyFileDownloader(response.body);
            // Set only after the text is converted: if that throws, isDone_ stays false and the
            // last line turns the failure into an error.
            self->isDone_ = true;
        } else {
            self->error_ = DescribeDownloadFailure(response, MaxBodyBytes);
        }
    } catch (...) {
        self->error_ = Engine::ExceptionMessage(std::current_exception());
    }
    self->isError_ = !self->isDone_;
}

}  // namespace Brivel::Asset
