#pragma once

#include <string>

#include "localserver/HttpServer.h"

namespace LocalServer {

// A generated MPEG-4 clip (the native "mpeg4" encoder in an MP4 file), the same bytes for the same
// shape. Frame i shows, on its left half, flat grey of luma 16 + 7 * (i % 30) below a white band
// along the top sixth, so a reader can tell the frames apart and which way up the picture is; its
// right half is a pattern that moves from frame to frame.
struct MovieShape {
    MovieShape() = default;

    int width = 320;   // even
    int height = 180;  // even
    int framesPerSecond = 15;
    int frames = 30;
};

// The MP4 file's bytes. std::runtime_error when FFmpeg cannot make it (a shape it refuses).
std::string EncodeMovie(const MovieShape& shape = {});

// The path the app's title video is served at.
inline constexpr const char* TitleMoviePath = "/title_movie/plumetta_title.mp4";

// Serves the title video (2 s, 320 x 180, 15 frames a second) at TitleMoviePath; made once per
// process, the first time a server asks. Call before Start.
void InstallTitleMovie(HttpServer& server);

}  // namespace LocalServer
