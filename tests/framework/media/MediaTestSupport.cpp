/*
 * Gives the media tests a scratch folder, an encoder that only records its calls, and readers for
 * finished MP4 files. ReadMp4 walks the packets without decoding them, while DecodeFirstFrame
 * turns the first picture into RGBA for Average to measure. Both go straight to the FFmpeg
 * libraries and return nothing if the file cannot be opened, so the encoder must have finished the
 * file first.
 */
#include "tests/framework/media/MediaTestSupport.h"

#include <array>
#include <atomic>
#include <system_error>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace MediaTest {

// The process id keeps test processes that run at the same time apart, and the atomic counter does
// so for folders within one process.
ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("plumetta-media-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are used again by the system, so a folder of the same name may be left from an
    // earlier run; the test must start with an empty one.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code does not throw on a failed delete; an exception leaving a
    // destructor would end the program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void RecordingEncoder::AppendVideoFrame(std::span<const std::uint8_t> frame, float deltaTime) {
    // Thrown before anything is stored, so frames and deltas keep the same length and a refused
    // frame leaves no trace.
    if (failFrames) throw std::runtime_error("encoder refused the frame");
    // The bytes are copied because a span does not own them, and the caller may reuse its buffer
    // after the call.
    frames.emplace_back(frame.begin(), frame.end());
    deltas.push_back(deltaTime);
}

void RecordingEncoder::AppendAudioFrame(std::span<const float> audioData, std::int64_t presentationTimeUs) {
    // Only the number of samples and the time are kept, not the sound itself.
    audio.push_back({audioData.size(), presentationTimeUs});
}

// The audio fields are left at their defaults; a test that wants sound sets them afterwards.
Brivel::Media::EncoderConfig VideoConfig(int width, int height, const std::string& path, int fps) {
    Brivel::Media::EncoderConfig config;
    config.Fps = fps;
    config.Width = width;
    config.Height = height;
    config.SavePath = path;
    return config;
}

std::optional<Mp4File> ReadMp4(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        // From here on the context is open and must be closed on every way out. The return above
        // needs no close, because avformat_open_input frees the context itself when it fails.
        avformat_close_input(&format);
        return std::nullopt;
    }
    Mp4File file;
    // Maps a packet's stream index to its track; streams that are not kept stay null and their
    // packets are skipped. The pointers lead into the optionals of file, which stay valid because
    // each optional is filled once and file does not move during the loop.
    std::vector<Mp4Track*> byStream(format->nb_streams, nullptr);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        Mp4Track track;
        track.codec = avcodec_get_name(parameters->codec_id);
        track.width = parameters->width;
        track.height = parameters->height;
        track.sampleRate = parameters->sample_rate;
        track.channels = parameters->ch_layout.nb_channels;
        track.timeBaseDen = stream->time_base.den;
        // Converts from the stream's own units to milliseconds: 48128 units of 1/48000 s become
        // 1003, rounded to the nearest.
        track.durationMs = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && !file.video) {
            file.video = track;
            byStream[i] = &*file.video;
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && !file.audio) {
            file.audio = track;
            byStream[i] = &*file.audio;
        }
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (Mp4Track* track = byStream[static_cast<std::size_t>(packet->stream_index)]) {
            const AVStream* stream = format->streams[packet->stream_index];
            // Has to come before the count is raised, since a count of 0 is what marks the first
            // packet.
            if (track->packets == 0) track->firstIsKey = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            if (packet->flags & AV_PKT_FLAG_KEY) ++track->keyFrames;
            ++track->packets;
            track->packetDurationsMs.push_back(av_rescale_q(packet->duration, stream->time_base, AVRational{1, 1000}));
        }
        // Each packet read holds a reference to its data, which must be given up before the next
        // read, for skipped streams as well.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return file;
}

// Returns the mean red, green and blue of a block, with x and y counted from the top left; alpha
// is left out. The caller must keep the block inside the picture and at least one pixel large, as
// neither is checked.
std::array<double, 3> DecodedPicture::Average(int x, int y, int blockWidth, int blockHeight) const {
    std::array<double, 3> sum{};
    for (int row = y; row < y + blockHeight; ++row)
        for (int column = x; column < x + blockWidth; ++column)
            for (int c = 0; c < 3; ++c) sum[c] += rgba[(static_cast<std::size_t>(row) * width + column) * 4 + c];
    for (auto& value : sum) value /= static_cast<double>(blockWidth) * blockHeight;
    return sum;
}

std::optional<DecodedPicture> DecodeFirstFrame(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    std::optional<DecodedPicture> picture;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0) {
        const AVCodecParameters* parameters = format->streams[index]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        AVCodecContext* codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, parameters);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        if (avcodec_open2(codec, decoder, nullptr) >= 0) {
            bool got = false;
            // A decoder may take several packets before it hands out a picture, so the loop feeds
            // it until one arrives or the file ends.
            while (!got && av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0)
                    got = avcodec_receive_frame(codec, frame) >= 0;
                av_packet_unref(packet);
            }
            if (!got) {
                // A null packet tells the decoder that no more input follows, and it then gives
                // out pictures it still holds. A clip of a single frame can depend on this.
                avcodec_send_packet(codec, nullptr);
                got = avcodec_receive_frame(codec, frame) >= 0;
            }
            if (got) {
                DecodedPicture result;
                result.width = frame->width;
                result.height = frame->height;
                result.rgba.resize(static_cast<std::size_t>(frame->width) * frame->height * 4);
                // Source and target sizes are equal, so only the pixel format changes and no
                // scaling blurs the edges that the tests measure.
                SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                                    frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr,
                                                    nullptr, nullptr);
                std::uint8_t* out[1] = {result.rgba.data()};
                // Rows follow each other without gaps, which the index formula in Average relies
                // on.
                const int stride[1] = {frame->width * 4};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, out, stride);
                sws_freeContext(scaler);
                picture = std::move(result);
            }
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }
    avformat_close_input(&format);
    return picture;
}

// On Linux each entry in /proc/self/fd is a link to what an open descriptor refers to, so the file
// is open if one of the links names it. If that folder cannot be read, the loop has no entries and
// the answer is false.
bool IsOpenInThisProcess(const std::filesystem::path& file) {
    std::error_code error;
    // The links show resolved absolute paths, so the given path has to be resolved in the same way
    // before it is compared.
    const auto target = std::filesystem::weakly_canonical(file, error);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        // Kept apart from the outer error: a descriptor can vanish during the walk, and then only
        // that entry is skipped.
        std::error_code linkError;
        const auto linked = std::filesystem::read_symlink(entry.path(), linkError);
        if (!linkError && linked == target) return true;
    }
    return false;
}

}  // namespace MediaTest
