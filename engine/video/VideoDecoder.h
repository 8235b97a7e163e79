#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "engine/core/Color32.h"
#include "engine/core/Exceptions.h"
#include "engine/video/VideoLimits.h"

namespace Engine {

// A file that is no video we can play, or one over a cap; the message says which.
class VideoFormatException : public FormatException {
public:
    explicit VideoFormatException(std::string message = "The file is not a video that can be played.")
        : FormatException(std::move(message)) {}
};

// The video stream of a file in memory, decoded with FFmpeg one frame at a time. Only MP4/QuickTime
// and Matroska/WebM containers are opened, and nothing the file names outside itself is read.
// Not thread-safe, but free of engine objects: it may be made on a worker and used on the main
// thread after.
class VideoDecoder {
public:
    // Opens `bytes` and decodes the first frame. VideoFormatException when the bytes are no such
    // video, have no frame, or are over one of `limits`.
    static std::unique_ptr<VideoDecoder> Open(std::string bytes, const VideoLimits& limits);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const;
    int height() const;
    // Seconds, from the container (or the stream).
    double duration() const;
    // Different for every frame made current, including after a rewind: what a drawer compares to
    // see that the picture changed.
    std::int64_t frameSerial() const;
    // Start time of the current frame, in seconds from the start of the video.
    double frameTime() const;

    // Makes current the frame shown at `seconds`: decodes forward, or starts again from the first
    // frame when `seconds` lies before the current one. Past the last frame the last one stays.
    // VideoFormatException for a stream that breaks off in a way no frame can be made of, or a frame
    // over the pixel cap.
    void SeekTo(double seconds);

    // The current frame as RGBA, scaled to width x height pixels, row 0 the bottom row.
    void WriteRgba(std::span<Color32> destination, int width, int height);

private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace Engine
