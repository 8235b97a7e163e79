/*
 * Demuxes and decodes one video stream from a byte string in memory and hands out its frames by
 * time. Open checks the caps, routes FFmpeg's reads and seeks to the string and decodes the first
 * frame, so a finished decoder has a picture from the start. SeekTo pulls frames into `next`, one
 * ahead of `current`, and promotes them until the one ahead starts too late; going back restarts
 * from the first frame. WriteRgba converts whatever `current` holds. Failures leave as exceptions,
 * and State's destructor releases what had been made by then.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#include "engine/core/Format.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace Engine {
namespace {

constexpr int IoBufferBytesVideo = 32 * 1024;
// Containers a video file of ours comes in. Playlists and concatenating formats are left out:
// they open further files the video names.
constexpr const char* FormatWhitelistVideo = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The file's bytes as FFmpeg reads them.
struct MemorySourceVideo {
    std::string bytes;
    std::int64_t position = 0;

    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto& self = *static_cast<MemorySourceVideo*>(opaque);
        auto total = static_cast<std::int64_t>(self.bytes.size());
        // With 100 bytes, position 90 and a 32768-byte request this gives 10; the call after that
        // gives 0 and reports the end. FFmpeg wants AVERROR_EOF there, not a count of zero.
        auto count = std::min<std::int64_t>(size, total - self.position);
        if (count <= 0) return AVERROR_EOF;
        std::memcpy(buffer, self.bytes.data() + self.position, static_cast<std::size_t>(count));
        self.position += count;
        return static_cast<int>(count);
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto& self = *static_cast<MemorySourceVideo*>(opaque);
        auto total = static_cast<std::int64_t>(self.bytes.size());
        // A size query: answers without moving the position.
        if (whence & AVSEEK_SIZE) return total;
        std::int64_t base = 0;
        // AVSEEK_FORCE is a hint that may be mixed into whence, so it is masked off before the
        // comparison.
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                base = 0;
                break;
            case SEEK_CUR:
                base = self.position;
                break;
            case SEEK_END:
                base = total;
                break;
            default:
                return AVERROR(EINVAL);
        }
        // Only a positive offset can overflow, as base is never negative.
        if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset)) return AVERROR(EINVAL);
        std::int64_t target = base + offset;
        // A target equal to the size is allowed; the next Read then reports the end.
        if (target < 0 || target > total) return AVERROR(EINVAL);
        self.position = target;
        return target;
    }
};

}  // namespace

// Owns every FFmpeg object of one decoder. FFmpeg keeps a pointer to `source`, so a State must
// stay at one address; it lives on the heap and only its unique_ptr moves.
struct VideoDecoder::State {
    VideoLimits limits;
    MemorySourceVideo source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* current = nullptr;
    // Decoded ahead and not shown yet; its content counts only while hasNext is true.
    AVFrame* next = nullptr;
    bool hasNext = false;
    SwsContext* scaler = nullptr;
    int streamIndex = -1;
    AVRational timeBase{1, 1};
    // The stream's first timestamp in timeBase units, subtracted so that times count from 0.
    std::int64_t startPts = 0;
    double duration = 0;
    double frameStep = 1.0 / 25;
    double currentTime = 0;
    // Time of the last promoted frame, the floor for the following one; negative means no frame
    // yet.
    double lastTime = -1;
    std::int64_t serial = 0;
    bool demuxerDone = false;  // the flush packet went in
    bool decoderDone = false;  // every frame came out

    // The format context is closed before the I/O context it reads through. Its custom I/O flag
    // keeps avformat_close_input from closing `io`, so that is released here. The buffer is taken
    // from io->buffer because FFmpeg may have replaced the one Open allocated.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&current);
        av_frame_free(&next);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    [[noreturn]] static void Refuse(std::string message) { throw VideoFormatException(std::move(message)); }

    void CheckFrameSize(int w, int h) const {
        if (w <= 0 || h <= 0) Refuse("The video has no picture size.");
        // Widened before multiplying, since two large ints overflow 32 bits. With the default cap
        // of 2073600 pixels, 1920 x 1080 just passes and 1921 x 1080 is refused.
        if (static_cast<std::int64_t>(w) * h > limits.maxPixels)
            Refuse(Format("The video's picture ({0} x {1}) is over the cap of {2} pixels.", w, h, limits.maxPixels));
    }

    // The next frame of the stream into `frame`; false at the end of the stream.
    bool DecodeFrame(AVFrame* frame) {
        // Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN,
        // since one packet may yield no frame or several.
        while (!decoderDone) {
            int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                // Checked for each frame as well as in Open, because the size can change in the
                // middle of a stream.
                CheckFrameSize(frame->width, frame->height);
                return true;
            }
            if (received == AVERROR_EOF) {
                decoderDone = true;
                break;
            }
            if (received != AVERROR(EAGAIN)) Refuse("The video does not decode: " + AvErrorText(received));
            if (demuxerDone) {
                // The decoder wants input after the flush: nothing more can come out.
                decoderDone = true;
                break;
            }
            int read = av_read_frame(format, packet);
            if (read < 0) {
                // A read error or damaged data counts as the end of the stream, so a file that is
                // cut short still plays up to the break.
                if (read != AVERROR_EOF && read != AVERROR(EIO) && read != AVERROR_INVALIDDATA)
                    Refuse("The video cannot be read: " + AvErrorText(read));
                demuxerDone = true;
                // A null packet starts draining: the decoder gives out the frames it still holds,
                // then reports AVERROR_EOF.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == streamIndex) {
                int sent = avcodec_send_packet(codec, packet);
                // A damaged packet is skipped, as players do; only a broken decoder stops us.
                if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
                    Refuse("The video does not decode: " + AvErrorText(sent));
            }
            // Needed for packets of other streams too; av_read_frame hands over a new reference
            // each time.
            av_packet_unref(packet);
        }
        return false;
    }

    // Depends on lastTime, so it gives a frame's time as the successor of the current one. With a
    // time base of 1/90000 and startPts 3000, pts 93000 is 1.0 s. A frame without a timestamp goes
    // one step on: after 2.00 s with a step of 0.04 it gets 2.04, and the first frame gets 0.
    double SecondsOf(const AVFrame* frame) const {
        std::int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return lastTime < 0 ? 0 : lastTime + frameStep;
        double seconds = static_cast<double>(pts - startPts) * av_q2d(timeBase);
        if (!std::isfinite(seconds)) return lastTime < 0 ? 0 : lastTime + frameStep;
        // Timestamps only move forward on screen.
        return std::max(seconds, lastTime < 0 ? 0.0 : lastTime);
    }

    void TakeNextAsCurrent() {
        // Swaps the pointers, so no pixels are copied; the old picture lands in `next` and is
        // released there.
        std::swap(current, next);
        hasNext = false;
        av_frame_unref(next);
        // Computed while lastTime still belongs to the previous frame; updating that first would
        // skew the result.
        currentTime = SecondsOf(current);
        lastTime = currentTime;
        // Rewind does not reset it, so the first frame shown a second time still counts as a new
        // picture.
        ++serial;
    }

    // Loads the first frame as the current one.
    void DecodeFirst() {
        // Without this the clamp in SecondsOf would hold the first frame after a rewind at the
        // old, later time.
        lastTime = -1;
        if (!DecodeFrame(next)) Refuse("The video has no frame.");
        hasNext = true;
        TakeNextAsCurrent();
    }

    void Rewind() {
        std::int64_t target = format->streams[streamIndex]->start_time;
        if (target == AV_NOPTS_VALUE) target = 0;
        // Tries the video stream's own start first, then any position at or before 0 in the whole
        // file.
        if (av_seek_frame(format, streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(format, -1, std::numeric_limits<std::int64_t>::min(), 0, 0, 0) < 0)
            Refuse("The video cannot go back to its start.");
        // Drops frames from before the seek and ends the drained state; after a null packet the
        // decoder would otherwise go on reporting the end. Both done flags have to be cleared
        // along with it.
        avcodec_flush_buffers(codec);
        av_frame_unref(next);
        hasNext = false;
        demuxerDone = false;
        decoderDone = false;
        DecodeFirst();
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because unique_ptr needs the complete State to delete it.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::string bytes, const VideoLimits& limits) {
    if (bytes.size() > limits.maxFileBytes)
        State::Refuse(Format("The video file ({0} bytes) is over the cap of {1} bytes.", bytes.size(),
                             limits.maxFileBytes));
    if (bytes.empty()) State::Refuse("The video file is empty.");
    // FFmpeg's own log would only repeat, on stderr, what the refusals say.
    static std::once_flag quiet;
    // The log level is global to the process, so setting it once covers all decoders.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    auto state = std::make_unique<State>();
    auto& s = *state;
    s.limits = limits;
    s.source.bytes = std::move(bytes);

    // Has to come from av_malloc, as FFmpeg may free or reallocate it.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferBytesVideo));
    if (!buffer) throw std::bad_alloc();
    s.io = avio_alloc_context(buffer, IoBufferBytesVideo, 0, &s.source, &MemorySourceVideo::Read, nullptr,
                              &MemorySourceVideo::Seek);
    if (!s.io) {
        // No context took the buffer over, so the State destructor would not find it.
        av_free(buffer);
        throw std::bad_alloc();
    }
    s.format = avformat_alloc_context();
    if (!s.format) throw std::bad_alloc();
    s.format->pb = s.io;
    // Marks `pb` as ours, so that closing the format context leaves it alone.
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", FormatWhitelistVideo, 0);
    // Nothing the file refers to is opened: no protocol matches this name.
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    int opened = avformat_open_input(&s.format, nullptr, nullptr, &options);
    // Open leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        // avformat_open_input frees the context when it fails.
        s.format = nullptr;
        State::Refuse("The file is not a video that can be played: " + AvErrorText(opened));
    }
    if (avformat_find_stream_info(s.format, nullptr) < 0) State::Refuse("The video's streams cannot be read.");

    const AVCodec* decoder = nullptr;
    s.streamIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.streamIndex < 0 || !decoder) State::Refuse("The file has no video stream that can be decoded.");
    // The demuxer may drop the other streams' packets, such as sound, instead of returning them.
    for (unsigned i = 0; i < s.format->nb_streams; ++i)
        if (static_cast<int>(i) != s.streamIndex) s.format->streams[i]->discard = AVDISCARD_ALL;
    AVStream* stream = s.format->streams[s.streamIndex];
    // Refuses an oversized picture by its declared size, before a decoder is opened for it.
    s.CheckFrameSize(stream->codecpar->width, stream->codecpar->height);

    s.timeBase = stream->time_base;
    if (s.timeBase.num <= 0 || s.timeBase.den <= 0) State::Refuse("The video's time base is invalid.");
    s.startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // The container's length is in units of 1/AV_TIME_BASE s: 12500000 is 12.5 s. The stream's own
    // length, in its time base, is the fallback.
    double duration = -1;
    if (s.format->duration > 0 && s.format->duration != AV_NOPTS_VALUE)
        duration = static_cast<double>(s.format->duration) / AV_TIME_BASE;
    else if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        duration = static_cast<double>(stream->duration) * av_q2d(s.timeBase);
    // Written as a negation so that NaN is refused too.
    if (!(duration > 0) || !std::isfinite(duration)) State::Refuse("The video's length is unknown.");
    if (duration > limits.maxDurationSeconds)
        State::Refuse(Format("The video ({0} s) is longer than the cap of {1} s.", duration, limits.maxDurationSeconds));
    s.duration = duration;
    // The average rate is preferred. 30000/1001 gives a step of about 0.0334 s; without a usable
    // rate the default of 1/25 s stays.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        double step = av_q2d(av_inv_q(rate));
        if (step > 0 && std::isfinite(step)) s.frameStep = step;
    }

    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec) throw std::bad_alloc();
    if (avcodec_parameters_to_context(s.codec, stream->codecpar) < 0) State::Refuse("The video's codec settings are invalid.");
    // Keeps the codec from starting threads of its own.
    s.codec->thread_count = 1;
    s.codec->pkt_timebase = s.timeBase;
    if (avcodec_open2(s.codec, decoder, nullptr) < 0) State::Refuse("The video's decoder does not open.");

    s.packet = av_packet_alloc();
    s.current = av_frame_alloc();
    s.next = av_frame_alloc();
    if (!s.packet || !s.current || !s.next) throw std::bad_alloc();
    s.DecodeFirst();
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

// Taken from the current frame, not the header, so it may change after SeekTo.
int VideoDecoder::width() const { return state_->current->width; }
int VideoDecoder::height() const { return state_->current->height; }
double VideoDecoder::duration() const { return state_->duration; }
std::int64_t VideoDecoder::frameSerial() const { return state_->serial; }
double VideoDecoder::frameTime() const { return state_->currentTime; }

void VideoDecoder::SeekTo(double seconds) {
    auto& s = *state_;
    // Also turns NaN into 0, as any comparison with it is false.
    if (!(seconds >= 0)) seconds = 0;
    // Half a step of slack: a rewind only for a time clearly before the current frame.
    if (seconds + s.frameStep / 2 < s.currentTime) s.Rewind();
    // With frames every 0.04 s, current 0.00 and a target of 0.10, this promotes 0.04 and 0.08 and
    // keeps 0.12 in `next`. A later call starts from that kept frame without decoding it again.
    while (true) {
        if (!s.hasNext) {
            if (!s.DecodeFrame(s.next)) return;
            s.hasNext = true;
        }
        if (s.SecondsOf(s.next) > seconds) return;
        s.TakeNextAsCurrent();
    }
}

void VideoDecoder::WriteRgba(std::span<Color32> destination, int width, int height) {
    auto& s = *state_;
    // The scaler writes through raw pointers, so the span must match exactly; widening first keeps
    // the product from overflowing.
    if (width <= 0 || height <= 0 || destination.size() != static_cast<std::size_t>(width) * height)
        throw ArgumentException("The destination does not have width x height pixels.", "destination");
    const AVFrame* frame = s.current;
    // Reuses the scaler while sizes and format stay the same and replaces it when one changes.
    s.scaler = sws_getCachedContext(s.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                    width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) State::Refuse("The video's pixel format cannot be converted.");
    // Written bottom row first: the texture's row 0 is the picture's last.
    auto* last = reinterpret_cast<std::uint8_t*>(destination.data() + static_cast<std::size_t>(height - 1) * width);
    std::uint8_t* planes[4] = {last, nullptr, nullptr, nullptr};
    // A negative stride steps backwards. For 4 x 3 pixels writing starts at pixel 8 and moves back
    // 16 bytes a row, so the picture's top row fills pixels 8 to 11 and its bottom row 0 to 3.
    int strides[4] = {-width * 4, 0, 0, 0};
    sws_scale(s.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
}

}  // namespace Engine
