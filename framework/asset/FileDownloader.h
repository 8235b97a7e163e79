/*
 * Keeps the state of one text download and answers the scheduler's polls from it. A downloader
 * starts with both flags false and ends with exactly one of them true; the text is meaningful once
 * IsDone is true. ParallelFileDownloader runs such downloads through the shared scheduler
 * template.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/asset/IDownloader.h"
#include "framework/asset/ParallelWebRequest.h"

namespace Brivel::Asset {

// Fetches one text into memory: no disk cache, no intermediate result. The text is UTF-8 with a
// byte-order mark dropped and ill-formed sequences read as U+FFFD.
class FileDownloader final : public IDownloader<std::string>, public std::enable_shared_from_this<FileDownloader> {
public:
    // Longest text body accepted.
    static constexpr std::uint64_t MaxBodyBytes = std::uint64_t{8} << 20;

    FileDownloader(std::string key, std::string path);

    const std::string& Key() const override { return key_; }
    const std::string& FilePath() const override { return filePath_; }
    bool IsDone() const override { return isDone_; }
    bool IsError() const override { return isError_; }
    std::int64_t ResponseCode() const override { return responseCode_; }
    const std::string& Error() const override { return error_; }
    // No partial progress is kept: the value stays 0 during the transfer and also after a failure.
    float Progress() const override { return isDone_ ? 1.0f : 0.0f; }
    void Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) override;
    // Returns a copy, so it can be called again; the text is empty until a response has been
    // converted.
    std::string GetContent() override { return value_; }
    // Nothing to release: a transfer in flight holds its own pointer to the object, and stopping
    // it is left to the token given to Send.
    void Dispose() override {}
    bool PopNotify() override { return false; }
    std::shared_ptr<IDownloader<std::string>> Clone() const override;

private:
    static Engine::Task<void> Run(std::shared_ptr<FileDownloader> self, Client client, std::string address,
                                  Engine::CancellationToken token);

    std::string key_;
    std::string filePath_;
    bool isDone_ = false;
    bool isError_ = false;
    std::int64_t responseCode_ = 0;
    std::string error_;
    std::string value_;
};

// The scheduler over text downloads.
class ParallelFileDownloader final : public ParallelWebRequest<std::string> {
public:
    ParallelFileDownloader(Client client, std::string baseUrl, ParallelLoadParam param)
        : ParallelWebRequest<std::string>(std::move(client), std::move(baseUrl), param) {}
};

}  // namespace Brivel::Asset
