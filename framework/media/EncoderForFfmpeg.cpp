/*
 * Turns bottom-up BGRA pictures and interleaved float samples into one MP4 file through
 * libavcodec, libswscale and libavformat. The constructor opens the codecs first and the output
 * file last. After that each picture is flipped, converted to YUV and sent to the video codec,
 * while samples collect per channel until they fill an audio codec frame; both paths end in
 * WritePackets, which feeds the one muxer. Video and audio share that muxer and one packet, so
 * appending and releasing hold mutex_. Release drains video, then audio, then writes the trailer,
 * and nothing can be appended afterwards.
 */
#include "framework/media/EncoderForFfmpeg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Brivel::Media {
namespace {

// The unit of video timestamps, in the codec and in the track: a pts of 1500 is 1.5 seconds.
constexpr AVRational millisecondTimeBase{1, 1000};
constexpr std::int32_t maxFps = 240;
constexpr std::int32_t maxChannels = 8;
constexpr std::int32_t minSampleRate = 8000;
constexpr std::int32_t maxSampleRate = 192000;
// Longer frames than this are kept at this length: a stalled frame loop must not overflow the clock.
constexpr double longestFrameSeconds = 3600;

// av_strerror fills in a generic text even for a code it does not know, so a message never ends up
// without its reason.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void QuietenLibraries() {
    // x264 reports its settings at the info level on every open.
    static std::once_flag once;
    // The log level is global to the process, so it is set once and only lowered: a host that
    // already chose a quieter level keeps it.
    std::call_once(once, [] {
        if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
    });
}

void CheckRange(std::int32_t value, std::int32_t low, std::int32_t high, const char* name) {
    if (value < low || value > high)
        throw Engine::ArgumentOutOfRangeException(name, std::string(name) + " must be " + std::to_string(low) +
                                                            ".." + std::to_string(high) + ", not " +
                                                            std::to_string(value) + ".");
}

// Rounds an odd size up: 101 gives 102, 100 stays 100. MaxSize is itself even, so a checked size
// never grows past it.
std::int32_t Even(std::int32_t size) { return size + (size % 2); }

// Whole milliseconds of a frame, at least 1 so that times stay strictly increasing.
std::int64_t FrameMilliseconds(float deltaTime) {
    // NaN and infinity count as 0, because clamp cannot order a NaN; negative deltas are clamped
    // to 0 as well.
    const double seconds = std::isfinite(deltaTime) ? std::clamp(static_cast<double>(deltaTime), 0.0, longestFrameSeconds) : 0.0;
    // The fraction is cut for each frame and not carried over: a delta of 0.0335 gives 33, sixty
    // frames of 1/60 second take 16 each, and 0 becomes 1.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(seconds * 1000.0));
}

// Sends what the codec gives back to the muxer; an empty text, or what failed.
std::string WritePackets(AVCodecContext* codec, AVStream* stream, AVFormatContext* format, AVPacket* packet,
                         std::map<std::int64_t, std::int64_t>* durationByPts) {
    // Runs until the codec has nothing more to give. Emptying it after each send keeps the next
    // avcodec_send_frame from being refused for a full output.
    for (;;) {
        const int received = avcodec_receive_packet(codec, packet);
        // EAGAIN means the codec wants more input, EOF that a flush is complete; both are normal
        // ends.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
        if (received < 0) return "encoding failed: " + AvError(received);
        // Frames differ in length, so the duration is looked up by the frame's own time. This has
        // to come before the rescaling below, since the keys are in the codec's time base. Erasing
        // the entry keeps the map down to the frames still inside the codec.
        if (durationByPts) {
            auto duration = durationByPts->find(packet->pts);
            if (duration != durationByPts->end()) {
                packet->duration = duration->second;
                durationByPts->erase(duration);
            }
        }
        // The muxer may change a stream's time base when it writes the header, so the target is
        // read from the stream each time and not assumed.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, even when it fails,
        // so the loop can receive into it again without an unref.
        const int written = av_interleaved_write_frame(format, packet);
        if (written < 0) return "writing failed: " + AvError(written);
    }
}

}  // namespace

// Owns the FFmpeg objects of one encoder. The two streams belong to the format context and are
// freed with it.
struct EncoderForFfmpeg::Codecs {
    ~Codecs() { Free(); }

    // Works on a half-built set and may run twice: the FFmpeg calls accept null and reset the
    // pointers they are given, and the others are reset by hand. The stream pointers are not
    // reset, so they must not be used afterwards.
    void Free() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&videoFrame);
        av_frame_free(&audioFrame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            // avformat_free_context does not close the output, so that happens first. After a
            // Release it is already closed and this is skipped.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
    }

    // Encodes `count` samples from the front of the pending ones.
    std::string EncodeAudio(int count) {
        AVFrame* frame = audioFrame;
        // Drops the last buffer, which the codec may still reference, and clears the fields, so
        // format, rate, count and layout must be set again for each frame.
        av_frame_unref(frame);
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = audio->sample_rate;
        frame->nb_samples = count;
        int result = av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout);
        if (result >= 0) result = av_frame_get_buffer(frame, 0);
        if (result < 0) return "frame failed: " + AvError(result);
        // Planar float has one plane per channel. An AVFrame's data array has eight entries, which
        // is as many as maxChannels allows.
        for (std::size_t ch = 0; ch < pendingAudio.size(); ++ch) {
            auto& pending = pendingAudio[ch];
            // count must not exceed what is pending; both callers take it from the size of the
            // first channel or check it against that.
            std::memcpy(frame->data[ch], pending.data(), static_cast<std::size_t>(count) * sizeof(float));
            pending.erase(pending.begin(), pending.begin() + count);
        }
        // The audio time base is one sample, so the time advances by the sample count: frames of
        // 1024 starting at 0 get 0, 1024, 2048.
        frame->pts = nextAudioPts;
        nextAudioPts += count;
        result = avcodec_send_frame(audio, frame);
        if (result < 0) return "encoding failed: " + AvError(result);
        return WritePackets(audio, audioStream, format, packet, nullptr);
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* videoFrame = nullptr;
    AVFrame* audioFrame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;

    // The size given to codec, scaler and padding; incoming frames still have the configured size.
    int encodedWidth = 0;
    int encodedHeight = 0;
    // An odd-sized frame is copied here with its padding first (bottom row first, as frames come).
    std::vector<std::uint8_t> padded;
    // Milliseconds so far, and each pending frame's duration by its time.
    std::int64_t nextVideoPts = 0;
    // Counts frames the codec accepted. Zero at Release means that the file is removed.
    int videoFrames = 0;
    std::map<std::int64_t, std::int64_t> durationByPts;
    // Samples waiting for a whole codec frame, one vector per channel, and the time of the first.
    std::vector<std::vector<float>> pendingAudio;
    std::int64_t nextAudioPts = 0;
    // Set by the first audio block, whose time alone places the start of the sound.
    bool audioStarted = false;
    // Set before the flush begins, so a Release that failed is not run a second time.
    bool released = false;
};

EncoderForFfmpeg::EncoderForFfmpeg(EncoderConfig config) : config_(std::move(config)) {
    CheckRange(config_.Width, 1, MaxSize, "Width");
    CheckRange(config_.Height, 1, MaxSize, "Height");
    CheckRange(config_.Fps, 1, maxFps, "Fps");
    if (config_.HasAudio()) {
        CheckRange(config_.AudioChannels, 1, maxChannels, "AudioChannels");
        CheckRange(config_.AudioSampleRate, minSampleRate, maxSampleRate, "AudioSampleRate");
    }
    QuietenLibraries();
    auto codecs = std::make_unique<Codecs>();
    auto& c = *codecs;
    c.encodedWidth = Even(config_.Width);
    c.encodedHeight = Even(config_.Height);

    // Frees everything and throws, so the code after a failed check is not reached. The file is
    // removed only when this constructor opened it: a codec failure leaves a file already at
    // SavePath untouched.
    auto fail = [&](const std::string& message, bool io) {
        // Has to be read before Free, which clears the format pointer.
        const bool opened = c.format && c.format->pb;
        c.Free();
        if (opened) {
            // The overload with an error code keeps a failed removal from replacing the real
            // error.
            std::error_code error;
            std::filesystem::remove(config_.SavePath, error);
        }
        if (io) throw Engine::IOException(message);
        throw Engine::InvalidOperationException(message);
    };

    int result = avformat_alloc_output_context2(&c.format, nullptr, "mp4", config_.SavePath.c_str());
    if (result < 0 || !c.format) fail("The MP4 muxer cannot be made: " + AvError(result), false);

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264) fail("No H.264 encoder is available.", false);
    c.video = avcodec_alloc_context3(h264);
    if (!c.video) fail("The H.264 encoder cannot be made.", false);
    c.video->width = c.encodedWidth;
    c.video->height = c.encodedHeight;
    // Millisecond ticks let each frame have its own length; the frame rate below is only the
    // nominal one.
    c.video->time_base = millisecondTimeBase;
    c.video->framerate = AVRational{config_.Fps, 1};
    c.video->pix_fmt = AV_PIX_FMT_YUV420P;
    // Counted in frames, not in time: a key frame comes each second at 24 fps and every 0.4
    // seconds at 60 fps.
    c.video->gop_size = KeyFrameInterval;
    c.video->keyint_min = KeyFrameInterval;
    c.video->max_b_frames = 0;
    c.video->profile = FF_PROFILE_H264_BASELINE;
    // MP4 keeps the codec's parameter sets in the file header, not in the packets. The flag must
    // be set before avcodec_open2, which then produces them for avcodec_parameters_from_context to
    // copy.
    if (c.format->oformat->flags & AVFMT_GLOBALHEADER) c.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* videoOptions = nullptr;
    // These option names belong to libx264, which then works at constant quality. Another encoder
    // gets a target bit rate instead.
    if (std::strcmp(h264->name, "libx264") == 0) {
        av_dict_set(&videoOptions, "preset", "veryfast", 0);
        av_dict_set(&videoOptions, "profile", "baseline", 0);
        av_dict_set(&videoOptions, "crf", "20", 0);
    } else {
        // About 0.15 bits a pixel a frame.
        c.video->bit_rate = static_cast<std::int64_t>(c.encodedWidth) * c.encodedHeight * config_.Fps * 15 / 100;
    }
    result = avcodec_open2(c.video, h264, &videoOptions);
    // Options the codec did not take remain in the dictionary. It is freed before the check, since
    // fail throws.
    av_dict_free(&videoOptions);
    if (result < 0) fail(std::string("The H.264 encoder cannot be opened: ") + AvError(result), false);
    c.videoStream = avformat_new_stream(c.format, nullptr);
    if (!c.videoStream) fail("The video track cannot be made.", false);
    c.videoStream->time_base = millisecondTimeBase;
    c.videoStream->avg_frame_rate = c.video->framerate;
    result = avcodec_parameters_from_context(c.videoStream->codecpar, c.video);
    if (result < 0) fail("The video track cannot be described: " + AvError(result), false);

    if (config_.HasAudio()) {
        const AVCodec* aac = avcodec_find_encoder_by_name("aac");
        if (!aac) aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!aac) fail("No AAC encoder is available.", false);
        c.audio = avcodec_alloc_context3(aac);
        if (!c.audio) fail("The AAC encoder cannot be made.", false);
        c.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        c.audio->sample_rate = config_.AudioSampleRate;
        av_channel_layout_default(&c.audio->ch_layout, config_.AudioChannels);
        // 64,000 bits a second for mono and 128,000 for stereo; further channels add nothing.
        c.audio->bit_rate = 64000 * std::min(config_.AudioChannels, 2);
        c.audio->time_base = AVRational{1, config_.AudioSampleRate};
        if (c.format->oformat->flags & AVFMT_GLOBALHEADER) c.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        result = avcodec_open2(c.audio, aac, nullptr);
        if (result < 0) fail("The AAC encoder cannot be opened: " + AvError(result), false);
        c.audioStream = avformat_new_stream(c.format, nullptr);
        if (!c.audioStream) fail("The audio track cannot be made.", false);
        c.audioStream->time_base = c.audio->time_base;
        result = avcodec_parameters_from_context(c.audioStream->codecpar, c.audio);
        if (result < 0) fail("The audio track cannot be described: " + AvError(result), false);
        c.pendingAudio.resize(static_cast<std::size_t>(config_.AudioChannels));
        c.audioFrame = av_frame_alloc();
        if (!c.audioFrame) fail("Out of memory for audio frames.", false);
    }

    c.videoFrame = av_frame_alloc();
    c.packet = av_packet_alloc();
    if (!c.videoFrame || !c.packet) fail("Out of memory for video frames.", false);
    c.videoFrame->format = AV_PIX_FMT_YUV420P;
    c.videoFrame->width = c.encodedWidth;
    c.videoFrame->height = c.encodedHeight;
    result = av_frame_get_buffer(c.videoFrame, 0);
    if (result < 0) fail("Out of memory for video frames: " + AvError(result), false);
    // Both sides have the same size, so no scaling happens, only the change from BGRA to YUV
    // 4:2:0.
    c.scaler = sws_getContext(c.encodedWidth, c.encodedHeight, AV_PIX_FMT_BGRA, c.encodedWidth, c.encodedHeight,
                              AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    if (!c.scaler) fail("The colour converter cannot be made.", false);
    // Left empty for even sizes, which is how AppendVideoFrame knows it can read the caller's
    // bytes directly.
    if (c.encodedWidth != config_.Width || c.encodedHeight != config_.Height)
        c.padded.assign(static_cast<std::size_t>(c.encodedWidth) * c.encodedHeight * 4, 0);

    // The last resource to be opened, after everything that can fail without touching the disk.
    result = avio_open(&c.format->pb, config_.SavePath.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) fail("The video file cannot be written: " + config_.SavePath + ": " + AvError(result), true);
    AVDictionary* muxerOptions = nullptr;
    // Else the MP4 muxer picks its own time scale and rounds the millisecond durations.
    av_dict_set(&muxerOptions, "video_track_timescale", "1000", 0);
    result = avformat_write_header(c.format, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (result < 0) fail("The video file's header cannot be written: " + AvError(result), true);
    codecs_ = std::move(codecs);
}

EncoderForFfmpeg::~EncoderForFfmpeg() {
    // Dispose passes on the errors of Release, and an exception leaving a destructor would end the
    // process.
    try {
        Dispose();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

const EncoderConfig& EncoderForFfmpeg::Config() const { return config_; }

void EncoderForFfmpeg::AppendVideoFrame(std::span<const std::uint8_t> frame, float deltaTime) {
    std::lock_guard lock(mutex_);
    if (!codecs_ || codecs_->released) throw Engine::InvalidOperationException("The video encoder was released.");
    auto& c = *codecs_;
    const std::size_t rowBytes = static_cast<std::size_t>(config_.Width) * 4;
    // The copy and the conversion below read by the configured size without further checks, so the
    // length must match exactly.
    if (frame.size() != rowBytes * static_cast<std::size_t>(config_.Height))
        throw Engine::ArgumentException("frame", "A frame must be " + std::to_string(config_.Width) + " x " +
                                                     std::to_string(config_.Height) + " x 4 bytes, not " +
                                                     std::to_string(frame.size()) + ".");
    const std::uint8_t* bottomRow = frame.data();
    if (!c.padded.empty()) {
        // The padding lies along the right edge and under the picture: the first row of a frame
        // that comes bottom row first.
        const std::size_t paddedRow = static_cast<std::size_t>(c.encodedWidth) * 4;
        // A 5 x 3 picture becomes 6 x 4 with rows of 24 bytes: its first row goes to offset 24 and
        // its last to offset 72. Row 0 and the last 4 bytes of each row keep the zeros from the
        // constructor.
        const std::size_t firstRow = c.encodedHeight == config_.Height ? 0 : 1;
        for (int y = 0; y < config_.Height; ++y)
            std::memcpy(c.padded.data() + (firstRow + static_cast<std::size_t>(y)) * paddedRow,
                        frame.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        bottomRow = c.padded.data();
    }
    // Bottom row first: the conversion starts at the last row and walks up.
    const int stride = c.encodedWidth * 4;
    // With 4 rows of 24 bytes the pointer starts at offset 72 and the negative stride leads to 48,
    // 24 and 0, which turns the picture upright.
    const std::uint8_t* source[1] = {bottomRow + static_cast<std::size_t>(c.encodedHeight - 1) * stride};
    const int strides[1] = {-stride};
    // The codec may still hold the previous picture; the frame then gets a new buffer instead of
    // being painted over.
    int result = av_frame_make_writable(c.videoFrame);
    if (result < 0) throw Engine::InvalidOperationException("The video frame cannot be written: " + AvError(result));
    sws_scale(c.scaler, source, strides, 0, c.encodedHeight, c.videoFrame->data, c.videoFrame->linesize);

    const std::int64_t duration = FrameMilliseconds(deltaTime);
    // A frame starts where the ones before it end: deltas of 0.25 and 0.5 give times 0 and 250,
    // and the next frame starts at 750.
    c.videoFrame->pts = c.nextVideoPts;
    // Stored before the frame is sent, because WritePackets may get its packet back in this same
    // call. Times strictly increase, so no key is used twice.
    c.durationByPts[c.nextVideoPts] = duration;
    c.nextVideoPts += duration;
    result = avcodec_send_frame(c.video, c.videoFrame);
    if (result < 0) throw Engine::InvalidOperationException("The video frame cannot be encoded: " + AvError(result));
    // Counted once the codec has the frame, even if writing its packet then fails.
    ++c.videoFrames;
    const auto error = WritePackets(c.video, c.videoStream, c.format, c.packet, &c.durationByPts);
    if (!error.empty()) throw Engine::IOException("Video " + error);
}

void EncoderForFfmpeg::AppendAudioFrame(std::span<const float> audioData, std::int64_t presentationTimeUs) {
    std::lock_guard lock(mutex_);
    // Late blocks from the audio thread are dropped quietly, as is sound sent to an encoder
    // without an audio track.
    if (!codecs_ || codecs_->released || !codecs_->audio) return;
    auto& c = *codecs_;
    // At least 1 here: the vector is sized from the checked channel count whenever there is an
    // audio codec, so the division below is defined.
    const auto channels = c.pendingAudio.size();
    if (!c.audioStarted) {
        c.audioStarted = true;
        // Turns microseconds into samples: 500,000 at 48,000 Hz gives 24,000. Negative times count
        // as 0. Later blocks follow by sample count, and their own times are not used.
        c.nextAudioPts = av_rescale(std::max<std::int64_t>(presentationTimeUs, 0), config_.AudioSampleRate, 1000000);
    }
    // An incomplete last group is dropped: 7 floats in stereo make 3 samples per channel.
    const std::size_t frames = audioData.size() / channels;
    for (std::size_t ch = 0; ch < channels; ++ch) {
        auto& pending = c.pendingAudio[ch];
        pending.reserve(pending.size() + frames);
        for (std::size_t i = 0; i < frames; ++i) pending.push_back(audioData[i * channels + ch]);
    }
    // A codec that takes frames of any length reports 0; blocks of 1024 are used then.
    const int frameSize = c.audio->frame_size > 0 ? c.audio->frame_size : 1024;
    // All channels grow and shrink together, so the first one speaks for the rest. What is left
    // over waits for the next call or for Release.
    while (c.pendingAudio[0].size() >= static_cast<std::size_t>(frameSize)) {
        const auto error = c.EncodeAudio(frameSize);
        if (!error.empty()) {
            // Unlike a video error, this is logged and not thrown, so the caller does not learn of
            // it.
            Engine::Debug::LogError("Audio " + error);
            return;
        }
    }
}

void EncoderForFfmpeg::Release() {
    std::lock_guard lock(mutex_);
    if (!codecs_ || codecs_->released) return;
    auto& c = *codecs_;
    c.released = true;
    std::string error;
    // A null frame starts the flush: the codec gives out what it still holds and accepts no more
    // frames.
    int result = avcodec_send_frame(c.video, nullptr);
    if (result < 0) error = "Video flush failed: " + AvError(result);
    // Each further step runs only while there is no error, so the first failure is the one
    // reported.
    if (error.empty()) error = WritePackets(c.video, c.videoStream, c.format, c.packet, &c.durationByPts);
    if (error.empty() && c.audio) {
        // The last samples go as a short frame, which the AAC encoder takes at the end.
        if (!c.pendingAudio.empty() && !c.pendingAudio[0].empty())
            error = c.EncodeAudio(static_cast<int>(c.pendingAudio[0].size()));
        if (error.empty()) {
            result = avcodec_send_frame(c.audio, nullptr);
            if (result < 0) error = "Audio flush failed: " + AvError(result);
        }
        if (error.empty()) error = WritePackets(c.audio, c.audioStream, c.format, c.packet, nullptr);
    }
    if (error.empty()) {
        // Writes the index that players need to open an MP4. It must follow the last packet of
        // both tracks.
        result = av_write_trailer(c.format);
        if (result < 0) error = "The video file cannot be finished: " + AvError(result);
    }
    // Done after an error too. Closing flushes buffered bytes, so it can fail by itself, for
    // example on a full disk.
    if (c.format->pb) {
        result = avio_closep(&c.format->pb);
        if (result < 0 && error.empty()) error = "The video file cannot be closed: " + AvError(result);
    }
    const bool empty = c.videoFrames == 0;
    c.Free();
    if (empty) {
        // A file without a single frame is no video: nobody should save or share it.
        std::error_code removeError;
        std::filesystem::remove(config_.SavePath, removeError);
    }
    // Thrown last, when the file is closed and everything is freed.
    if (!error.empty()) throw Engine::IOException(error + " (" + config_.SavePath + ")");
}

void EncoderForFfmpeg::Dispose() {
    {
        // Release locks the same non-recursive mutex, so this lock must end before the call and is
        // taken again for the reset.
        std::lock_guard lock(mutex_);
        if (!codecs_) return;
    }
    try {
        Release();
    } catch (...) {
        std::lock_guard lock(mutex_);
        // The codecs go even when Release fails, so a later Dispose returns at once, while this
        // caller still gets the error.
        codecs_.reset();
        throw;
    }
    std::lock_guard lock(mutex_);
    codecs_.reset();
}

bool EncoderForFfmpeg::IsReleased() const {
    std::lock_guard lock(mutex_);
    // True after Release as well as after Dispose, which leaves no codecs to ask.
    return !codecs_ || codecs_->released;
}

// Needs no lock and works after Dispose: config_ does not change once the constructor is done.
std::int32_t EncoderForFfmpeg::EncodedWidth() const { return Even(config_.Width); }
std::int32_t EncoderForFfmpeg::EncodedHeight() const { return Even(config_.Height); }

}  // namespace Brivel::Media
