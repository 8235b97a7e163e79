// plumetta: starts the engine's frame loop.
//   plumetta [--headless] [--frames N]
// Without a display it always runs headless. Without --frames it runs until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/PlayerLoop.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

struct Options {
    bool headless = false;
    int frames = -1;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "plumetta: %s\nusage: plumetta [--headless] [--frames N]\n", problem.c_str());
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (i + 1 >= argc) Usage("--frames needs a number");
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 0 || n > 1000000000) Usage(std::string("bad frame count: ") + argv[i]);
            options.frames = static_cast<int>(n);
        } else {
            Usage("unknown argument: " + std::string(arg));
        }
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) options.headless = true;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    auto stopWatch = Engine::PlayerLoop::Register(
        Engine::FramePhase::Input,
        [] {
            if (stopRequested) Engine::Application::Quit(0);
        },
        0, Engine::PlayerLoopLifetime::Process);
    return Engine::Application::Run(options.frames);
}
