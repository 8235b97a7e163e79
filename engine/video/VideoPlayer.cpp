/*
 * Turns a url into a prepared decoder in the background and then copies its frames into a render
 * texture as game time passes. PrepareAsync hops to the main-thread queue, downloads http(s) files
 * to a temporary one, opens the decoder on a worker and publishes the result. generation_ ties the
 * steps together: abandoning or restarting a prepare raises it, and a coroutine holding an older
 * number ends without touching the player. After that Update moves time_, seeks the decoder and
 * calls ShowCurrentFrame. Errors from decoding or converting drop the decoder and go through Fail.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Guid.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {
namespace {

// Completes from the main-thread queue, never inside the call that awaits it.
Task<void> PostedHop() {
    TaskCompletionSource<void> source;
    auto task = source.GetTask();
    // The lambda holds its own copy of the source, which outlives this function; mutable lets it
    // call TrySetResult on it.
    MainThread::Post([source]() mutable { source.TrySetResult(); });
    return task;
}

bool IsHttpUrlVideo(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// file:///a/b and file://localhost/a/b name /a/b; anything else that is no http(s) is a path.
std::filesystem::path LocalPathVideo(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (!url.starts_with(scheme)) return std::filesystem::path(url);
    url.remove_prefix(scheme.size());
    // The slash after the host stays, since it begins the path.
    if (url.starts_with("localhost/")) url.remove_prefix(std::string_view("localhost").size());
    return std::filesystem::path(url);
}

// The whole file, refused when it is over the cap before a byte is held.
std::string ReadVideoFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
    // The error_code overload reports a missing file without throwing, so it gets the same message
    // as one that does not open.
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) throw IOException("The video file cannot be read: " + path.string());
    if (size > maxBytes)
        throw VideoFormatException(Format("The video file ({0} bytes) is over the cap of {1} bytes.", size, maxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOException("The video file cannot be read: " + path.string());
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken leaves fewer bytes than asked for; the zero
    // padding is cut off.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew meanwhile is read up to the cap and refused as over it.
    if (in.peek() != std::ifstream::traits_type::eof())
        throw VideoFormatException(Format("The video file is over the cap of {0} bytes.", maxBytes));
    return bytes;
}

std::string DescribeFailedFetchVideo(const std::string& url, const Net::HttpResponse& response, std::uint64_t maxBytes) {
    switch (response.error) {
        // The transfer itself worked, so the status line is what explains the refusal.
        case Net::HttpError::None:
            return Format("The video could not be fetched from {0}: HTTP {1} {2}", url, response.statusCode,
                          response.reasonPhrase);
        case Net::HttpError::BodyTooLarge:
            return Format("The video file at {0} is over the cap of {1} bytes.", url, maxBytes);
        default:
            return Format("The video could not be fetched from {0}: {1}", url, response.errorMessage);
    }
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetUrl(std::string url) {
    // Setting the same url again keeps the prepared video and its playback.
    if (url == url_) return;
    url_ = std::move(url);
    AbandonPrepare();
    DropPrepared();
}

void VideoPlayer::SetTargetTexture(RenderTexture* texture) {
    target_ = texture;
    // Forced, so that a new target gets the picture even while playback is stopped.
    ShowCurrentFrame(true);
}

void VideoPlayer::Prepare() {
    if (IsPrepared() || preparing_ || !gameObject()) return;
    if (url_.empty()) {
        // Passing the present generation lets Fail clear a pending playWhenPrepared_ too.
        Fail(generation_, "The video player has no url.");
        return;
    }
    preparing_ = true;
    // Raised before the coroutine takes its copy, so no earlier prepare can match it.
    std::uint64_t generation = ++generation_;
    // Cancelled either by AbandonPrepare or by the destruction of the object, whichever comes
    // first.
    prepareCancel_ = std::make_unique<CancellationTokenSource>(
        CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
    auto task = PrepareAsync(generation, prepareCancel_->Token());
    task.Forget();
}

Task<void> VideoPlayer::PrepareAsync(std::uint64_t generation, CancellationToken token) {
    // Copies, because SetUrl and SetLimits may run while the coroutine is suspended.
    const std::string url = url_;
    const VideoLimits limits = limits_;
    // Asked again after the awaits, as anything may have happened to the player meanwhile. False
    // means the result belongs to nobody and is dropped without an event.
    auto current = [this, generation, token] {
        return gameObject() != nullptr && generation == generation_ && !token.IsCancellationRequested();
    };

    // A worker can finish before the await is reached; the hop keeps every event out of the
    // Prepare or Play call itself, so a handler subscribed just after that call still hears it.
    auto hop = PostedHop();
    co_await hop;
    if (!current()) co_return;

    std::filesystem::path file;
    bool fetched = false;
    if (IsHttpUrlVideo(url)) {
        std::filesystem::path folder;
        try {
            folder = Paths::temporaryCachePath() / "video";
            std::filesystem::create_directories(folder);
        } catch (const std::exception& e) {
            Fail(generation, std::string("The video cannot be stored: ") + e.what());
            co_return;
        }
        // A fresh name each time, so two players fetching the same url do not write to one file.
        file = folder / (Guid::NewGuid().ToString() + ".video");
        // A client of its own: it ends with the prepare, and its transfer with it.
        Net::HttpClient client;
        Net::HttpOptions options;
        options.maxBodyBytes = limits.maxFileBytes;
        Net::HttpResponse response;
        try {
            auto download = client.DownloadAsync(url, file, {}, options, token);
            response = co_await download;
        } catch (const OperationCanceledException&) {
            // Cancelled means abandoned, so neither Fail nor an event follows.
            co_return;
        }
        if (!response.IsSuccess()) {
            std::error_code ignored;
            // Clears away whatever part of the body was stored; a failure to remove it does not
            // matter here.
            std::filesystem::remove(file, ignored);
            if (current()) Fail(generation, DescribeFailedFetchVideo(url, response, limits.maxFileBytes));
            co_return;
        }
        fetched = true;
        // The worker job that would delete the file is not going to run, so it is deleted here.
        if (!current()) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            co_return;
        }
    } else {
        file = LocalPathVideo(url);
    }

    std::shared_ptr<VideoDecoder> decoder;
    try {
        // The download is read whole and let go of at once: the decoder works from memory.
        auto job = ThreadPool::Run([file, limits, fetched]() -> std::shared_ptr<VideoDecoder> {
            // Deletes a downloaded file on every way out of the job, including exceptions from
            // reading or opening. `remove` is false for a local file, which belongs to the user
            // and stays.
            struct RemoveAfter {
                const std::filesystem::path& file;
                bool remove;
                ~RemoveAfter() {
                    std::error_code ignored;
                    if (remove) std::filesystem::remove(file, ignored);
                }
            } removeAfter{file, fetched};
            return VideoDecoder::Open(ReadVideoFile(file, limits.maxFileBytes), limits);
        });
        decoder = co_await job;
    } catch (const OperationCanceledException&) {
        co_return;
    } catch (const std::exception& e) {
        if (current()) Fail(generation, e.what());
        co_return;
    }
    if (!current()) co_return;

    // From here on IsPrepared is true. The remaining state is set before prepareCompleted_ fires,
    // so a handler sees the size, length and playing flag in place.
    decoder_ = std::move(decoder);
    preparing_ = false;
    prepareCancel_.reset();
    width_ = decoder_->width();
    height_ = decoder_->height();
    length_ = decoder_->duration();
    time_ = 0;
    // The decoder's serials start at 1 with the first frame, so -1 matches none.
    shownFrame_ = -1;
    ShowCurrentFrame(true);
    // A frame that cannot be converted has been reported instead, and its handler may have gone on.
    if (!decoder_ || !current()) co_return;
    if (playWhenPrepared_) {
        playWhenPrepared_ = false;
        playing_ = true;
    }
    prepareCompleted_.OnNext(this);
}

// Disowns a running prepare: raising the generation makes its checks fail even where the cancel
// comes too late to stop the work. A decoder that is already prepared stays.
void VideoPlayer::AbandonPrepare() {
    ++generation_;
    preparing_ = false;
    playWhenPrepared_ = false;
    if (prepareCancel_) {
        // The source goes first: a callback of the cancel cannot reach it again.
        auto cancel = std::move(prepareCancel_);
        cancel->Cancel();
    }
}

void VideoPlayer::DropPrepared() {
    decoder_.reset();
    width_ = 0;
    height_ = 0;
    length_ = 0;
    playing_ = false;
    time_ = 0;
    shownFrame_ = -1;
    shownTarget_ = nullptr;
}

// Resets the prepare state only if the failure belongs to the present generation, so a late one
// cannot disturb a newer prepare. The state is cleared before the event, which lets a handler call
// Prepare again at once.
void VideoPlayer::Fail(std::uint64_t generation, std::string message) {
    if (generation == generation_) {
        preparing_ = false;
        playWhenPrepared_ = false;
        prepareCancel_.reset();
    }
    Debug::LogWarning("VideoPlayer: " + message, this);
    if (!errorReceived_.IsDisposed()) errorReceived_.OnNext(std::move(message));
}

void VideoPlayer::Play() {
    if (!gameObject()) return;
    if (!IsPrepared()) {
        // Set before Prepare, which may fail at once and clear it. If a prepare is already
        // running, Prepare does nothing and this flag alone starts playback at its end.
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    // A video that ran out has time_ equal to length_, so it restarts; one stopped midway by other
    // means keeps its position.
    if (!looping_ && time_ >= length_) time_ = 0;
    playing_ = true;
}

// Keeps the decoder, so a later Play needs no new prepare; the target keeps its picture until
// then, and the first Update rewinds.
void VideoPlayer::Stop() {
    AbandonPrepare();
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::Update() {
    if (!playing_ || !decoder_) return;
    time_ += Time::deltaTime();
    if (time_ >= length_) {
        if (looping_) {
            // Carries the overshoot over: with a length of 10 s, 10.02 becomes 0.02, and SeekTo
            // rewinds because that lies before the current frame.
            time_ = std::fmod(time_, length_);
        } else {
            // Still seeks and draws below, so the last frame is reached even when this update
            // skipped over several.
            time_ = length_;
            playing_ = false;
        }
    }
    try {
        decoder_->SeekTo(time_);
    } catch (const std::exception& e) {
        // Dropped before Fail, so the error handler finds the player unprepared and can start
        // over.
        DropPrepared();
        Fail(generation_, e.what());
        return;
    }
    ShowCurrentFrame(false);
}

void VideoPlayer::ShowCurrentFrame(bool force) {
    RenderTexture* texture = target_.Get();
    if (!texture || !decoder_) return;
    // Updates often outpace the video: at 60 a second a 25 fps frame spans two or three, and the
    // repeats skip the conversion.
    if (!force && texture == shownTarget_ && decoder_->frameSerial() == shownFrame_) return;
    try {
        // Every pixel is written, opaque: a pending clear would only be overwritten.
        texture->DiscardDeferredClear();
        decoder_->WriteRgba(texture->pixelBuffer(), texture->width(), texture->height());
    } catch (const std::exception& e) {
        DropPrepared();
        Fail(generation_, e.what());
        return;
    }
    // Reached after a successful write, as are the two records below; a failed one leaves through
    // the catch.
    texture->IncrementUpdateCount();
    shownTarget_ = texture;
    shownFrame_ = decoder_->frameSerial();
}

// The pending prepare is disowned before the subjects complete, so it cannot send an event after
// them.
void VideoPlayer::OnDestroy() {
    AbandonPrepare();
    DropPrepared();
    target_.Reset();
    prepareCompleted_.OnCompleted();
    errorReceived_.OnCompleted();
}

}  // namespace Engine
