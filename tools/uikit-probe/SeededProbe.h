#pragma once

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"
#include "tools/ToolTime.h"
#include "tools/uikit-probe/ProbeHarness.h"

// The command line and the run of the probes that play a script on uikit-probe's harness against
// an in-process server seeded from a file.
namespace UikitProbe {

struct SeededArguments {
    std::filesystem::path seed;
    std::filesystem::path out = ".";
    // Empty unless given.
    std::filesystem::path clips;
    std::optional<Engine::TimeSpan> zone;
};

// `--seed FILE [--tz ±HH:MM]`, with `--out DIR` when `takesOut` and `--clips DIR` when `takesClips`.
// Throws UsageError.
inline SeededArguments ParseSeededArguments(int argc, char** argv, bool takesOut, bool takesClips = false) {
    SeededArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        if (name == "--seed" && hasValue) {
            arguments.seed = argv[++i];
        } else if (takesOut && name == "--out" && hasValue) {
            arguments.out = argv[++i];
        } else if (takesClips && name == "--clips" && hasValue) {
            arguments.clips = argv[++i];
        } else if (name == "--tz" && hasValue) {
            arguments.zone = Tools::ParseZoneOffset(argv[++i]);
            if (!arguments.zone) throw UsageError{"--tz takes ±HH:MM within ±14:00: " + std::string(argv[i])};
        } else {
            throw UsageError{"unknown or incomplete argument '" + name + "' (see --help)"};
        }
    }
    if (arguments.seed.empty()) throw UsageError{"--seed FILE is required (see --help)"};
    return arguments;
}

// One line on stderr after what stdout holds; answers `status`.
inline int FailProbe(const char* program, const std::string& message, int status) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return status;
}

// Plays standard input through a Scene made of (harness, arguments), the arguments SeededArguments
// or a probe's own kind of them. Answers the exit status: 0 done, 1 the app failed, 2 a bad
// argument or line (a seed the server refuses included).
template <class Scene, class Arguments>
int RunSeededScene(const char* program, Options options, const Arguments& arguments) {
    int status = 0;
    try {
        Harness harness(options);
        std::unique_ptr<Scene> scene;
        try {
            scene = std::make_unique<Scene>(harness, arguments);
        } catch (const std::runtime_error& error) {
            if (std::string(error.what()).starts_with("seed: ")) throw UsageError{error.what()};
            throw;
        }
        harness.Run(std::cin, *scene);
        scene.reset();
    } catch (const UsageError& error) {
        status = FailProbe(program, error.message, 2);
    } catch (const ScriptError& error) {
        status = FailProbe(program, error.message, 2);
    } catch (const Engine::Exception& error) {
        status = FailProbe(program, error.Message(), 1);
    } catch (const std::exception& error) {
        status = FailProbe(program, error.what(), 1);
    }
    std::fflush(stdout);
    return status;
}

}  // namespace UikitProbe
