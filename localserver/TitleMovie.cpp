/*
 * Draws a synthetic clip, encodes it with FFmpeg wholly in memory and serves the bytes over HTTP.
 * EncodeMovie sends one drawn frame at a time to the encoder, Drain passes the finished packets to
 * the MP4 muxer, and the muxer writes through callbacks into a string. Check turns FFmpeg's
 * negative results into exceptions, and the EncoderMovie destructor then frees whatever had been
 * allocated. The encoded clip stays in a static string that the route handler reads.
 */
#include "localserver/TitleMovie.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace LocalServer {
namespace {

// The file grows in memory; the MP4 muxer goes back to fill in sizes, so it seeks.
struct MemorySinkMovie {
    std::string bytes;
    std::int64_t position = 0;

    static int Write(void* opaque, std::uint8_t* data, int size) {
        auto& self = *static_cast<MemorySinkMovie*>(opaque);
        // Grows only when the write passes the end: with 100 bytes held, 8 bytes at position 40
        // overwrite in place, while at 96 they extend the string to 104.
        auto end = static_cast<std::size_t>(self.position) + static_cast<std::size_t>(size);
        if (self.bytes.size() < end) self.bytes.resize(end);
        std::memcpy(self.bytes.data() + self.position, data, static_cast<std::size_t>(size));
        self.position = static_cast<std::int64_t>(end);
        return size;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto& self = *static_cast<MemorySinkMovie*>(opaque);
        auto size = static_cast<std::int64_t>(self.bytes.size());
        // A size query, which must leave the position alone.
        if (whence & AVSEEK_SIZE) return size;
        std::int64_t base = (whence & ~AVSEEK_FORCE) == SEEK_CUR ? self.position
                            : (whence & ~AVSEEK_FORCE) == SEEK_END ? size
                                                                    : 0;
        if (base + offset < 0) return AVERROR(EINVAL);
        self.position = base + offset;
        return self.position;
    }
};

struct EncoderMovie {
    MemorySinkMovie sink;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    // Also runs on a half-built object, as these free calls accept null. The buffer is freed
    // through `io->buffer` because FFmpeg may have replaced the one first passed in, and
    // avio_context_free leaves it allocated.
    ~EncoderMovie() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_free_context(format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

void Check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string("cannot encode the movie: ") + what + ": " + text);
    }
}

void DrawFrameMovie(AVFrame* frame, int index) {
    const int w = frame->width;
    const int h = frame->height;
    // Runs from 16 to 219 (16 + 7 * 29), so it stays darker than the white band at 235.
    const int grey = 16 + 7 * (index % 30);
    for (int y = 0; y < h; ++y) {
        // Rows are `linesize` bytes apart, which can exceed the width because of padding.
        std::uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
        for (int x = 0; x < w; ++x) {
            if (x < w / 2) {
                // A white band along the top shows which way up the picture is.
                row[x] = y < h / 6 ? 235 : static_cast<std::uint8_t>(grey);
            } else {
                // Diagonal stripes that move 6 pixels a frame, with a bright bar running across.
                bool bar = ((x + index * 6) % w) < 12;
                // Stripes are 8 pixels wide, luma 40 or 160: a sum of 200 gives 25, odd, so 160.
                row[x] = bar ? 235 : static_cast<std::uint8_t>(40 + ((x + y + index * 6) / 8 % 2) * 120);
            }
        }
    }
    // In 4:2:0 the colour planes have half the width and height; 128 is neutral, which keeps the
    // left half grey.
    for (int plane = 1; plane <= 2; ++plane) {
        for (int y = 0; y < h / 2; ++y) {
            std::uint8_t* row = frame->data[plane] + static_cast<std::ptrdiff_t>(y) * frame->linesize[plane];
            for (int x = 0; x < w / 2; ++x)
                row[x] = x < w / 4 ? 128 : static_cast<std::uint8_t>(plane == 1 ? 64 + index * 4 % 128 : 192 - y % 64);
        }
    }
}

void Drain(EncoderMovie& e, AVStream* stream) {
    while (true) {
        int received = avcodec_receive_packet(e.codec, e.packet);
        // EAGAIN means the encoder wants another frame, EOF that it is fully flushed.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
        Check(received, "receive packet");
        // The muxer may change the stream's time base when the header is written: at 1/15360, tick
        // 1 of 1/15 becomes 1024.
        av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        Check(av_interleaved_write_frame(e.format, e.packet), "write packet");
    }
}

}  // namespace

std::string EncodeMovie(const MovieShape& shape) {
    // Odd sizes are refused because the colour planes are halved.
    if (shape.width <= 0 || shape.height <= 0 || shape.width % 2 || shape.height % 2 || shape.framesPerSecond <= 0 ||
        shape.frames <= 0)
        throw std::runtime_error("cannot encode the movie: a bad shape");
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    EncoderMovie e;
    Check(avformat_alloc_output_context2(&e.format, nullptr, "mp4", nullptr), "output");
    constexpr int bufferBytes = 16 * 1024;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferBytes));
    if (!buffer) throw std::bad_alloc();
    e.io = avio_alloc_context(buffer, bufferBytes, 1, &e.sink, nullptr, &MemorySinkMovie::Write, &MemorySinkMovie::Seek);
    // Until the context exists nothing else owns the buffer, so it is freed here by hand.
    if (!e.io) {
        av_free(buffer);
        throw std::bad_alloc();
    }
    e.format->pb = e.io;
    e.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;

    const AVCodec* encoder = avcodec_find_encoder_by_name("mpeg4");
    if (!encoder) throw std::runtime_error("cannot encode the movie: no mpeg4 encoder");
    AVStream* stream = avformat_new_stream(e.format, nullptr);
    if (!stream) throw std::bad_alloc();
    e.codec = avcodec_alloc_context3(encoder);
    if (!e.codec) throw std::bad_alloc();
    e.codec->width = shape.width;
    e.codec->height = shape.height;
    e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so the frame index serves as its pts.
    e.codec->time_base = AVRational{1, shape.framesPerSecond};
    e.codec->framerate = AVRational{shape.framesPerSecond, 1};
    e.codec->gop_size = shape.framesPerSecond;
    e.codec->max_b_frames = 0;
    e.codec->bit_rate = 400000;
    // A single thread and the bitexact flags help keep the bytes the same for the same shape.
    e.codec->thread_count = 1;
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Has to be set before the encoder is opened, so that its headers go into the stream
    // parameters copied below.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(e.codec, encoder, nullptr), "open encoder");
    Check(avcodec_parameters_from_context(stream->codecpar, e.codec), "stream parameters");
    stream->time_base = e.codec->time_base;
    stream->avg_frame_rate = e.codec->framerate;
    Check(avformat_write_header(e.format, nullptr), "header");

    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.packet) throw std::bad_alloc();
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = shape.width;
    e.frame->height = shape.height;
    Check(av_frame_get_buffer(e.frame, 0), "frame buffer");
    for (int i = 0; i < shape.frames; ++i) {
        // The encoder may still hold a reference to the last picture; this gives the frame its own
        // buffer before it is redrawn.
        Check(av_frame_make_writable(e.frame), "frame writable");
        DrawFrameMovie(e.frame, i);
        e.frame->pts = i;
        Check(avcodec_send_frame(e.codec, e.frame), "send frame");
        Drain(e, stream);
    }
    // A null frame starts the flush; the Drain after it collects the remaining packets.
    Check(avcodec_send_frame(e.codec, nullptr), "flush");
    Drain(e, stream);
    Check(av_write_trailer(e.format), "trailer");
    // Pushes what is still in the AVIO buffer into the sink, so it must come before the bytes are
    // moved out.
    avio_flush(e.io);
    return std::move(e.sink.bytes);
}

void InstallTitleMovie(HttpServer& server) {
    static std::once_flag made;
    static std::string movie;
    // If encoding throws, the flag stays unset and the next call tries again.
    std::call_once(made, [] {
        MovieShape shape;
        shape.frames = 2 * shape.framesPerSecond;
        movie = EncodeMovie(shape);
    });
    server.Route(TitleMoviePath, [](const RouteRequest& request) {
        RouteResponse response;
        if (request.path != TitleMoviePath || (request.method != "GET" && request.method != "HEAD")) {
            response.status = 404;
            response.contentType = "text/plain";
            return response;
        }
        response.body = movie;
        response.contentType = "video/mp4";
        return response;
    });
}

}  // namespace LocalServer
