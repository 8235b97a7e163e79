/*
 * Fetches one GIF, from its stored copy or over HTTP, keeps the body deflated in a file named
 * after its entity tag, and decodes it unless only the download is wanted. Send starts Run, which
 * awaits Fetch and turns its result or exception into the done, error and refused flags that the
 * owner reads afterwards. With caps a downloaded GIF is decoded before it is stored, without caps
 * after. writtenFile_ and readFile_ name the copy that Run deletes when a step throws.
 */
#include "app/asset/GifDownloader.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>
#include <utility>

#include "app/asset/GifData.h"
#include "engine/core/Exceptions.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/DownloadFailure.h"
#include "framework/asset/PoolWork.h"
#include "framework/core/DataCompressor.h"

namespace Tamsine {
namespace {

namespace fs = std::filesystem;
using BytesGifDownloader = std::vector<std::uint8_t>;

// Hex keeps characters such as "/" or "*" out of the file name and tells "a" (61) from "A" (41)
// even where file names ignore case. The tag "a/b" becomes "612f62", an empty tag an empty string.
std::string EncodeTagGifDownloader(std::string_view etag) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(etag.size() * 2);
    for (const char c : etag) {
        // Without the cast a byte above 127 could be negative and index outside digits.
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

// Tags are kept without quotes; Fetch puts them back for the request header.
std::string WithoutQuotesGifDownloader(std::string text) {
    std::erase(text, '"');
    return text;
}

BytesGifDownloader ReadWholeFileGifDownloader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Engine::IOException("Cannot open " + file.string() + ".");
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0) throw Engine::IOException("Cannot read " + file.string() + ".");
    // Checked before the buffer is allocated, so an oversized file costs no memory. This bounds
    // the deflated size; LoadRawData bounds the inflated one.
    if (static_cast<std::uint64_t>(length) > GifDownloader::MaxBodyBytes)
        throw Engine::IOException("The stored GIF is larger than " + std::to_string(GifDownloader::MaxBodyBytes) + " bytes.");
    in.seekg(0, std::ios::beg);
    BytesGifDownloader bytes(static_cast<std::size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), length))
        throw Engine::IOException("Cannot read " + file.string() + ".");
    return bytes;
}

// Worker pool: the deflated body goes beside the copy and is moved into place, so no half-written
// copy is ever seen under a tag.
bool StoreBodyGifDownloader(const fs::path& oldFile, const fs::path& newFile, const std::string& body,
                            const std::atomic<bool>& cancelled) {
    const BytesGifDownloader deflated = Brivel::DataCompressor::Compress(
        std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    std::error_code ec;
    fs::create_directories(newFile.parent_path(), ec);
    if (ec) throw Engine::IOException("Cannot create " + newFile.parent_path().string() + ": " + ec.message());
    // An empty oldFile means there is no earlier copy to remove.
    if (!oldFile.empty()) fs::remove(oldFile, ec);
    const fs::path partial = newFile.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(deflated.data()), static_cast<std::streamsize>(deflated.size()));
        // Closed by hand so that a failure to flush the last bytes shows in the stream state
        // tested next.
        if (out) out.close();
        if (!out || cancelled.load()) {
            fs::remove(partial, ec);
            if (cancelled.load()) throw Engine::OperationCanceledException();
            throw Engine::IOException("Cannot write " + partial.string() + ".");
        }
    }
    // The rename replaces a copy already stored under the same tag.
    fs::rename(partial, newFile, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw Engine::IOException("Cannot store " + newFile.string() + ": " + ec.message());
    }
    return true;
}

}  // namespace

GifDownloader::GifDownloader(Passkey, std::string key, std::string url, std::string etag, std::string savePath,
                             bool downloadOnly, bool local, Caps caps)
    : key_(std::move(key)),
      url_(std::move(url)),
      filePath_(std::move(savePath)),
      local_(local),
      etag_(std::move(etag)),
      downloadOnly_(downloadOnly),
      caps_(std::move(caps)) {}

std::shared_ptr<GifDownloader> GifDownloader::Create(std::string key, std::string url, std::string etag,
                                                     std::string savePath, bool downloadOnly, Caps caps) {
    return std::make_shared<GifDownloader>(Passkey{}, std::move(key), std::move(url), std::move(etag), std::move(savePath),
                                           downloadOnly, false, std::move(caps));
}

std::shared_ptr<GifDownloader> GifDownloader::CreateForLocal(std::string key, std::string url, std::string etag,
                                                             std::string savePath, bool downloadOnly, Caps caps) {
    return std::make_shared<GifDownloader>(Passkey{}, std::move(key), std::move(url), std::move(etag), std::move(savePath),
                                           downloadOnly, true, std::move(caps));
}

// Copies the request but none of its results, so the clone starts as a job not yet sent.
std::shared_ptr<Brivel::Asset::IDownloader<GifResult>> GifDownloader::Clone() const {
    return std::make_shared<GifDownloader>(Passkey{}, key_, url_, etag_, filePath_, downloadOnly_, local_, caps_);
}

std::string GifDownloader::StoredFile(std::string_view filePath, std::string_view etag) {
    return std::string(filePath) + "." + EncodeTagGifDownloader(etag);
}

GifResult GifDownloader::GetContent() {
    GifResult result;
    result.done = isDone_;
    result.gifData = loadedGifData_;
    result.etag = local_ ? etag_ : responseEtag_;
    return result;
}

// Reading clears the flag, so each notification is seen once. Fetch raises it after loading a
// stored copy.
bool GifDownloader::PopNotify() { return std::exchange(isNext_, false); }

// Reads and inflates on the pool, stopping at MaxBodyBytes of output. Cancellation comes back as
// null, which Fetch turns into an exception again; other errors pass through to Run.
Engine::Task<std::shared_ptr<std::vector<std::uint8_t>>> GifDownloader::LoadRawData(fs::path path,
                                                                                   Engine::CancellationToken token) {
    auto reading = Brivel::Asset::RunOnPool(
        [path](const std::atomic<bool>&) {
            const BytesGifDownloader deflated = ReadWholeFileGifDownloader(path);
            return std::make_shared<BytesGifDownloader>(Brivel::DataCompressor::Decompress(deflated, MaxBodyBytes));
        },
        token);
    try {
        auto bytes = co_await reading;
        co_return bytes;
    } catch (const Engine::OperationCanceledException&) {
        co_return nullptr;
    }
}

Engine::Task<std::shared_ptr<GifData>> GifDownloader::ConvertToGifData(std::vector<std::uint8_t> bytes,
                                                                       Engine::CancellationToken token, Caps caps) {
    if (caps && bytes.size() > caps->maxBytes)
        throw Engine::GifDecodeException("The GIF is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                                         std::to_string(caps->maxBytes) + ".");
    auto data = std::make_shared<GifData>();
    try {
        auto filling = data->SetGifData(std::move(bytes), token, caps.value_or(Engine::GifDecoder::Limits()));
        co_await filling;
    } catch (...) {
        data->DestroyFrames();
        co_return nullptr;
    }
    // SetGifData logs its errors instead of throwing, so an incomplete GIF is recognised by this
    // flag. With caps it is refused; without caps the frames that were made are returned.
    if (caps && !data->Source.complete) {
        data->DestroyFrames();
        throw Engine::GifDecodeException("The GIF is over its caps or could not be read whole.");
    }
    co_return data;
}

void GifDownloader::Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) {
    std::string address = Brivel::Asset::DownloadAddress::Combine(baseUrl, url_);
    // Run holds a shared_ptr to the job, so it lives until the work ends even if the caller lets
    // go. The job must therefore already be owned by a shared_ptr, as Create and CreateForLocal
    // ensure.
    Run(shared_from_this(), client, std::move(address), token).Forget();
}

Engine::Task<void> GifDownloader::Run(std::shared_ptr<GifDownloader> self, Client client, std::string address,
                                      Engine::CancellationToken token) {
    try {
        auto fetching = self->Fetch(std::move(client), std::move(address), token);
        co_await fetching;
    } catch (const Engine::GifDecodeException& refusal) {
        // Only a job with caps lets the decoder's refusals through.
        self->refused_ = true;
        self->isError_ = true;
        self->error_ = refusal.what();
    } catch (...) {
        self->isError_ = true;
        self->error_ = Engine::ExceptionMessage(std::current_exception());
        std::error_code ignored;
        // Deletes the copy this job wrote or was reading when the exception came, so that later
        // jobs do not find it under its tag.
        if (!self->writtenFile_.empty()) fs::remove(self->writtenFile_, ignored);
        if (!self->readFile_.empty()) fs::remove(self->readFile_, ignored);
    }
    if (self->isDone_) {
        self->isError_ = false;
    } else {
        // Fetch leaves isDone_ false after loading a stored copy, so the GIF decides here: present
        // means done, null means failed.
        self->isDone_ = self->loadedGifData_ != nullptr;
        self->isError_ = !self->isDone_;
    }
}

Engine::Task<void> GifDownloader::Fetch(Client client, std::string address, Engine::CancellationToken token) {
    if (local_) {
        const fs::path stored = StoredFile(filePath_, etag_);
        std::error_code error;
        // A stored copy is used before the address and the client are checked, so it needs
        // neither. If there is no such file, the job goes on to the network.
        if (fs::is_regular_file(stored, error)) {
            if (downloadOnly_) {
                isDone_ = true;
                co_return;
            }
            // Set only while the file is read and inflated. It is cleared before decoding, so a
            // GIF refused by its caps keeps its stored copy.
            readFile_ = stored;
            auto loading = LoadRawData(stored, token);
            auto raw = co_await loading;
            if (!raw) throw Engine::OperationCanceledException();
            readFile_.clear();
            auto converting = ConvertToGifData(std::move(*raw), token, caps_);
            loadedGifData_ = co_await converting;
            isNext_ = true;
            co_return;
        }
    }
    if (!Brivel::Asset::DownloadAddress::IsAllowed(address))
        throw Engine::ArgumentException(std::string(Brivel::Asset::DownloadAddress::RefusedMessage), "url");
    if (!client) throw Engine::InvalidOperationException("http client is null.");
    // The smaller limit wins, so a body that the caps would refuse for its size is already cut off
    // by the client.
    const std::uint64_t maxBody = caps_ ? std::min<std::uint64_t>(MaxBodyBytes, caps_->maxBytes) : MaxBodyBytes;
    Engine::Net::HttpOptions options;
    options.maxBodyBytes = maxBody;
    if (!etag_.empty()) options.ifNoneMatch = "\"" + etag_ + "\"";
    auto getting = client->GetAsync(address, options, token);
    const Engine::Net::HttpResponse response = co_await getting;
    responseCode_ = response.statusCode;
    if (response.IsSuccess()) {
        const std::optional<std::string> header = response.ETag();
        responseEtag_ = header ? WithoutQuotesGifDownloader(*header) : std::string();
        // A GIF the caps refuse is never stored.
        if (caps_) {
            auto converting = ConvertToGifData(
                std::vector<std::uint8_t>(response.body.begin(), response.body.end()), token, caps_);
            loadedGifData_ = co_await converting;
        }
        // A missing header differs from every tag, even an empty one.
        const fs::path oldFile = !header || responseEtag_ != etag_ ? fs::path(StoredFile(filePath_, etag_)) : fs::path();
        // With etag_ "a" and a response tagged "b", the copy ending in ".61" is removed and ".62"
        // written. With equal tags there is no old file and the rename replaces the copy.
        const fs::path newFile = StoredFile(filePath_, responseEtag_);
        auto storing = Brivel::Asset::RunOnPool(
            [oldFile = oldFile == newFile ? fs::path() : oldFile, newFile, body = response.body](
                const std::atomic<bool>& cancelled) { return StoreBodyGifDownloader(oldFile, newFile, body, cancelled); },
            token);
        co_await storing;
        // Set only after storing succeeded, so Run never deletes a file this job did not put in
        // place.
        writtenFile_ = newFile;
        // With caps the GIF was already decoded above, even for a download-only job, where
        // decoding serves as the check.
        if (!downloadOnly_ && !caps_) {
            auto converting = ConvertToGifData(
                std::vector<std::uint8_t>(response.body.begin(), response.body.end()), token);
            loadedGifData_ = co_await converting;
        }
        isDone_ = true;
    } else if (response.IsNotModified()) {
        // The server sent no new body, so the job is done without a GIF and the stored copy is
        // left as it is.
        loadedGifData_ = nullptr;
        isDone_ = true;
    } else {
        // Nothing is thrown here: Run finds neither isDone_ nor a GIF and keeps the job marked as
        // failed.
        isError_ = true;
        // The same body is cut again at every try, caps or not.
        refused_ = response.error == Engine::Net::HttpError::BodyTooLarge;
        error_ = Brivel::Asset::DescribeDownloadFailure(response, maxBody);
    }
}

}  // namespace Tamsine
