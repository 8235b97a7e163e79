/*
 * Fetches one picture over HTTP, keeps its body on disk in a file whose suffix is the hex form of
 * its ETag, and makes a texture of it unless only the download is wanted. Send starts Run, which
 * awaits Fetch and then settles the done and error flags. A local downloader first hands out the
 * stored picture through PopNotify and GetContent, then asks the server whether it is still
 * current. File access and decoding run on the worker pool; textures are made after the await,
 * back on the main thread.
 */
#include "framework/asset/RawImageDownloader.h"

#include <atomic>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/Tasks.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/DownloadFailure.h"
#include "framework/asset/PoolWork.h"

namespace Brivel::Asset {
namespace {

namespace fs = std::filesystem;

// Carries plain pixels from the worker pool to the main thread, since pool work must not touch
// engine objects such as textures.
struct DecodeOutcomeRawImage {
    bool decoded = false;
    Engine::DecodedImage image;
    std::string error;
};

DecodeOutcomeRawImage DecodeBytesRawImage(std::span<const std::uint8_t> bytes) {
    DecodeOutcomeRawImage outcome;
    Engine::ImageDecodeOptions options;
    // The pixels later go to SetPixels32 exactly as decoded, so the row order is settled here.
    options.bottomRowFirst = true;
    outcome.decoded = Engine::ImageCodec::Decode(bytes, outcome.image, outcome.error, options);
    return outcome;
}

// Main thread: a texture of the decoded pixels, null when the engine refuses its size.
std::shared_ptr<Engine::Texture2D> TextureOfRawImage(const Engine::DecodedImage& image) {
    try {
        // JPEG has no alpha channel, so three bytes per pixel are enough; other types keep their
        // alpha.
        const auto format = image.type == Engine::ImageFileType::Jpeg ? Engine::TextureFormat::RGB24 : Engine::TextureFormat::ARGB32;
        auto texture = Engine::Texture2D::Create(image.width, image.height, format, false);
        texture->SetPixels32(image.rgba.pixels());
        texture->Apply(false);
        return texture;
    } catch (const Engine::Exception& error) {
        Engine::Debug::LogWarning("RawImageDownloader: " + error.Message());
        return nullptr;
    }
}

// Worker pool. The size is checked before the buffer is allocated, so an oversized file costs no
// memory. An empty file gives an empty vector, which is left to the decoder to judge.
std::vector<std::uint8_t> ReadWholeFileRawImage(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Engine::IOException("Cannot open " + file.string() + ".");
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0) throw Engine::IOException("Cannot read " + file.string() + ".");
    if (static_cast<std::uint64_t>(length) > RawImageDownloader::MaxBodyBytes)
        throw Engine::IOException("The stored picture is larger than " + std::to_string(RawImageDownloader::MaxBodyBytes) +
                                  " bytes.");
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), length))
        throw Engine::IOException("Cannot read " + file.string() + ".");
    return bytes;
}

// Worker pool: replaces the picture's stored copy with the new body, written beside it and moved
// into place so no half-written copy is ever seen under a tag.
DecodeOutcomeRawImage StoreBodyRawImage(const fs::path& oldFile, const fs::path& newFile, const std::string& body,
                                        bool decode, const std::atomic<bool>& cancelled) {
    fs::create_directories(newFile.parent_path());
    std::error_code ignored;
    // An empty oldFile means the tag has not changed: the rename below then replaces the copy
    // under the same name. A failed removal does not stop the download.
    if (!oldFile.empty()) fs::remove(oldFile, ignored);
    const fs::path partial = newFile.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) throw Engine::IOException("Cannot write " + partial.string() + ".");
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        // Closed by hand so that an error in the last flush shows in the stream state before the
        // rename, and so that the file is no longer open when it is removed.
        out.close();
        if (!out || cancelled.load()) {
            fs::remove(partial, ignored);
            // A cancel wins over a write error, so the caller sees a cancelled job even when both
            // happened.
            if (cancelled.load()) throw Engine::OperationCanceledException();
            throw Engine::IOException("Cannot write " + partial.string() + ".");
        }
    }
    fs::rename(partial, newFile);
    // The default outcome has decoded = false; Fetch looks at that field only when it asked for
    // decoding.
    if (!decode) return {};
    return DecodeBytesRawImage(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

}  // namespace

RawImageDownloader::RawImageDownloader(Passkey, std::string key, std::string url, std::string etag, std::string saveFilePath,
                                       bool downloadOnly, bool local)
    : key_(std::move(key)),
      url_(std::move(url)),
      filePath_(std::move(saveFilePath)),
      local_(local),
      etag_(std::move(etag)),
      downloadOnly_(downloadOnly) {}

// Not local: Fetch skips the disk lookup and goes straight to the request, still sending a
// non-empty etag as If-None-Match.
std::shared_ptr<RawImageDownloader> RawImageDownloader::Create(std::string key, std::string url, std::string etag,
                                                               std::string saveFilePath, bool downloadOnly) {
    return std::make_shared<RawImageDownloader>(Passkey{}, std::move(key), std::move(url), std::move(etag),
                                                std::move(saveFilePath), downloadOnly, false);
}

// Local: Fetch looks for the stored copy of this etag first and may hand it out before any
// request.
std::shared_ptr<RawImageDownloader> RawImageDownloader::CreateForLocal(std::string key, std::string url, std::string etag,
                                                                       std::string saveFilePath, bool downloadOnly) {
    return std::make_shared<RawImageDownloader>(Passkey{}, std::move(key), std::move(url), std::move(etag),
                                                std::move(saveFilePath), downloadOnly, true);
}

// Copies the request but no flags, response or texture. If Fetch has cleared etag_ because the
// stored copy was missing or unreadable, the copy inherits the empty tag and asks for the whole
// picture.
std::shared_ptr<IDownloader<RawImageResult>> RawImageDownloader::Clone() const {
    return std::make_shared<RawImageDownloader>(Passkey{}, key_, url_, etag_, filePath_, downloadOnly_, local_);
}

// Hex keeps quotes, slashes and other bytes a tag may hold out of the file name: the three
// characters "a" with their quotes become 226122. The cast to unsigned char keeps bytes above 0x7F
// from giving a negative index.
std::string RawImageDownloader::EncodeTag(std::string_view etag) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(etag.size() * 2);
    for (const char c : etag) {
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

// Reverses EncodeTag and accepts only what it can produce: an odd length, a capital A to F or any
// other character gives nullopt. An empty suffix is valid and gives the empty tag.
std::optional<std::string> RawImageDownloader::DecodeTag(std::string_view suffix) {
    if (suffix.size() % 2 != 0) return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string tag;
    tag.reserve(suffix.size() / 2);
    for (std::size_t i = 0; i < suffix.size(); i += 2) {
        const int high = nibble(suffix[i]);
        const int low = nibble(suffix[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        tag += static_cast<char>(high * 16 + low);
    }
    return tag;
}

// File "pic" with tag ab is stored as "pic.6162". An empty tag still leaves the dot, so an answer
// without an ETag is stored as "pic.".
std::string RawImageDownloader::StoredFile(std::string_view filePath, std::string_view etag) {
    return std::string(filePath) + "." + EncodeTag(etag);
}

// Null means the file could not be read, decoded or turned into a texture, with the reason logged;
// a cancel is thrown instead.
Engine::Task<std::shared_ptr<Engine::Texture2D>> RawImageDownloader::LoadLocalTexture(std::filesystem::path filePath,
                                                                                       Engine::CancellationToken token) {
    DecodeOutcomeRawImage outcome;
    try {
        // Named before it is awaited: g++ 12 destroys lambda temporaries in co_await twice.
        auto reading = RunOnPool(
            [filePath](const std::atomic<bool>&) {
                const auto bytes = ReadWholeFileRawImage(filePath);
                return DecodeBytesRawImage(bytes);
            },
            token);
        outcome = co_await reading;
    } catch (const Engine::OperationCanceledException&) {
        // A cancel must not end as null: Fetch takes null for an unreadable file and deletes it.
        throw;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("RawImageDownloader: " + Engine::ExceptionMessage(error));
        co_return nullptr;
    }
    if (!outcome.decoded) {
        Engine::Debug::LogWarning("RawImageDownloader: " + filePath.string() + ": " + outcome.error);
        co_return nullptr;
    }
    co_return TextureOfRawImage(outcome.image);
}

// Serves both the early notice and the final result. Until a response is being stored, the tag is
// the one the request was made for; from then on it is the server's. After a 304 the result is
// done with a null texture, meaning the picture already held is still current.
RawImageResult RawImageDownloader::GetContent() {
    RawImageResult result;
    result.done = isDone_;
    result.etag = storedResponse_ ? responseEtag_ : etag_;
    result.tex = loadedTexture_;
    return result;
}

// Gives true once per notice. Setting notified_ is also what lets Fetch go on from the stored
// picture to its request, so a local download that is never polled stays waiting.
bool RawImageDownloader::PopNotify() {
    const bool next = isNext_;
    isNext_ = false;
    if (next) notified_ = true;
    return next;
}

void RawImageDownloader::Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) {
    std::string address = DownloadAddress::Combine(baseUrl, url_);
    if (!DownloadAddress::IsAllowed(address)) {
        // No coroutine is started for a refused address; the scheduler finds the error flag when
        // it next examines this downloader.
        isError_ = true;
        error_ = std::string(DownloadAddress::RefusedMessage);
        return;
    }
    // The shared pointer handed to Run keeps this object alive until the coroutine ends, even if
    // the scheduler drops it first. It also means the downloader must be owned by a shared_ptr, as
    // the factories ensure.
    Run(shared_from_this(), client, std::move(address), token).Forget();
}

// Turns whatever way Fetch ended into flags, and leaves exactly one of isDone_ and isError_ set.
// Exceptions from Fetch stop here, since Send forgets the task.
Engine::Task<void> RawImageDownloader::Run(std::shared_ptr<RawImageDownloader> self, Client client, std::string address,
                                           Engine::CancellationToken token) {
    try {
        auto fetching = self->Fetch(std::move(client), std::move(address), token);
        co_await fetching;
    } catch (...) {
        self->error_ = Engine::ExceptionMessage(std::current_exception());
        // The new file may already be in place when decoding fails or a cancel arrives; left
        // there, a later local load would find it under a valid tag. Without a response being
        // stored, the older copy is not touched.
        if (self->storedResponse_) {
            std::error_code ignored;
            fs::remove(StoredFile(self->filePath_, self->responseEtag_), ignored);
        }
    }
    if (self->isDone_) {
        self->isError_ = false;
    } else {
        // A picture already loaded from disk counts as success even if the request failed: with no
        // connection or a 503 the download still ends done, and error_ only keeps the text.
        self->isDone_ = self->loadedTexture_ != nullptr;
        self->isError_ = !self->isDone_;
    }
}

// Ends in one of three ways: isDone_ set, error_ set without a throw, or an exception; Run sorts
// them out. It works on the bare this pointer and relies on Run holding the owner.
Engine::Task<void> RawImageDownloader::Fetch(Client client, std::string address, Engine::CancellationToken token) {
    if (local_) {
        const fs::path stored = StoredFile(filePath_, etag_);
        std::error_code error;
        // The overload with an error code makes a path that cannot be examined count as missing
        // instead of throwing.
        if (fs::is_regular_file(stored, error)) {
            // With nothing to show, the stored file is all that was wanted, so no request is sent.
            if (downloadOnly_) {
                isDone_ = true;
                co_return;
            }
            auto loading = LoadLocalTexture(stored, token);
            auto texture = co_await loading;
            if (texture) {
                loadedTexture_ = std::move(texture);
                isNext_ = true;
                // The revalidation goes out once the stored picture has been handed out, so its
                // answer can never overtake the notice.
                auto handedOut = Engine::Tasks::WaitUntil([this] { return notified_ || disposed_; }, token);
                co_await handedOut;
                if (disposed_ && !notified_) co_return;
            } else {
                // Unreadable: it goes, and the picture is fetched whole.
                fs::remove(stored, error);
                etag_.clear();
            }
        } else {
            // Gone meanwhile: a 304 would leave nothing to show.
            etag_.clear();
        }
    }
    // Checked only after the local part, so a stored picture can be shown even without a client.
    if (!client) throw Engine::InvalidOperationException("http client is null.");
    Engine::Net::HttpOptions options;
    // The same limit applies when the stored file is read back, so a body accepted here is never
    // too large to load later.
    options.maxBodyBytes = MaxBodyBytes;
    // Without a tag the request is unconditional and the server answers with the whole picture.
    if (!etag_.empty()) options.ifNoneMatch = etag_;
    const Engine::Net::HttpResponse response = co_await client->GetAsync(address, options, token);
    responseCode_ = response.statusCode;
    if (response.IsSuccess()) {
        responseEtag_ = response.ETag().value_or(std::string());
        // If the tag goes from a to b, "pic.61" is removed and "pic.62" written. With the same tag
        // both names would be equal, so oldFile stays empty.
        const fs::path oldFile = responseEtag_ != etag_ ? fs::path(StoredFile(filePath_, etag_)) : fs::path();
        const fs::path newFile = StoredFile(filePath_, responseEtag_);
        // Set before the job starts, so that Run also cleans up after a store that fails halfway.
        storedResponse_ = true;
        const bool decode = !downloadOnly_;
        auto storing = RunOnPool(
            [oldFile, newFile, body = response.body, decode](const std::atomic<bool>& cancelled) {
                return StoreBodyRawImage(oldFile, newFile, body, decode, cancelled);
            },
            token);
        auto outcome = co_await storing;
        if (decode) {
            if (!outcome.decoded) throw Engine::FormatException("The picture cannot be decoded: " + outcome.error);
            auto texture = TextureOfRawImage(outcome.image);
            if (!texture) throw Engine::FormatException("The picture is too large.");
            // Replaced only once the new texture exists, so a body that fails to decode leaves the
            // stored picture loaded.
            loadedTexture_ = std::move(texture);
        }
        isDone_ = true;
    } else if (response.IsNotModified()) {
        // The picture has not changed, so the final result carries no texture; a local downloader
        // has already handed it out with the notice.
        loadedTexture_ = nullptr;
        isDone_ = true;
    } else {
        // Nothing is thrown and isDone_ stays unset, so Run decides by whether a stored picture
        // was loaded.
        error_ = DescribeDownloadFailure(response, MaxBodyBytes);
    }
}

}  // namespace Brivel::Asset
