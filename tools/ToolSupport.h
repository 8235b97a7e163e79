#pragma once

// Small pieces the command-line tools share.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <iostream>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/Task.h"

namespace Tools {

// Runs frames until the task has ended (its work completes through the frame loop) and gives its
// result, or throws its error.
template <class T>
T RunToEnd(const Engine::Task<T>& task) {
    while (!task.IsCompleted()) {
        Engine::MainThread::WaitForWork(0.05);
        Engine::Application::Frame(0.05);
    }
    return task.Result();
}

// Whether the arguments ask for the usage: --help anywhere, or -h first (later on, -h may be a
// value, such as a text to encrypt).
inline bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || (i == 1 && std::string_view(argv[i]) == "-h")) return true;
    return false;
}

// The words of a script line, split at white space.
inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// HOST:PORT with a port from 1 to 65535.
inline bool IsTarget(std::string_view target) {
    const auto colon = target.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto port = target.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return false;
    for (unsigned char c : target.substr(0, colon))
        if (c <= 0x20 || c >= 0x7f || c == '/' || c == '@') return false;
    return true;
}

// A script line a tool cannot run; its message is "TOOL: line N: WHY".
struct BadScriptLine {
    std::string message;
};

[[noreturn]] inline void FailScriptLine(std::string_view tool, int number, const std::string& why) {
    throw BadScriptLine{std::string(tool) + ": line " + std::to_string(number) + ": " + why};
}

// A number of a script line: the whole text, from 0 up to largest; none otherwise.
inline std::optional<double> ScriptNumber(const std::string& text, double largest) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !(value >= 0) || value > largest) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The text after the first `count` words of a script line, without the spaces around it; none
// when nothing is left.
inline std::optional<std::string> TextAfterWords(const std::string& line, std::size_t count) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t at = 0;
    for (std::size_t word = 0; word < count; ++word) {
        while (at < line.size() && space(line[at])) ++at;
        while (at < line.size() && !space(line[at])) ++at;
    }
    while (at < line.size() && space(line[at])) ++at;
    std::size_t end = line.size();
    while (end > at && space(line[end - 1])) --end;
    if (at >= end) return std::nullopt;
    return line.substr(at, end - at);
}

// What a script command given the wrong number of arguments is told.
inline std::string ArgumentCountMessage(const std::string& command, std::size_t count) {
    return command + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + " (see --help)";
}

// The value of an environment variable, empty when it is unset.
inline std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The arguments of the headless demos: [--headless] --out DIR. --help prints the usage and exits
// 0; a bad argument prints one line and exits 2; the output folder is created, and a folder that
// can't be exits 1.
struct DemoOptions {
    bool headless = false;
    std::filesystem::path out;
};

inline DemoOptions ParseDemoOptions(const char* program, int argc, char** argv) {
    const auto usage = [program](const std::string& problem) {
        std::fprintf(stderr, "%s: %s (usage: %s [--headless] --out DIR)\n", program, problem.c_str(), program);
        std::exit(2);
    };
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: %s [--headless] --out DIR\n\n"
                        "Draws the demo's scenes and writes them into DIR as PNG files; without\n"
                        "--headless they also show in a window when there is a display.\n",
                        program);
            std::exit(0);
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--out") {
            if (i + 1 >= argc) usage("--out needs a folder");
            options.out = argv[++i];
        } else {
            usage("unknown argument: " + std::string(arg));
        }
    }
    if (options.out.empty()) usage("--out is required");
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot create %s: %s\n", program, options.out.c_str(), error.message().c_str());
        std::exit(1);
    }
    return options;
}

// Runs a script on stdin: the log's errors on stderr, each line split into words (blank and "#"
// lines skipped) and handed with the line to the runner that `start()` makes first. A `BadLine`
// (with its `message`) ends with exit 2, any other exception with exit 1, each as one stderr line
// naming the script line (none while the runner is made).
template <class BadLine, class Start>
int RunScriptLines(const char* program, Start start) {
    static std::string prefix;
    prefix = std::string(program) + ": ";
    Engine::Debug::SetLogHandler([](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Error || type == Engine::LogType::Exception || type == Engine::LogType::Assert)
            std::cerr << prefix << message << '\n';
    });
    int lineNumber = 0;
    const auto fail = [&](const std::string& message, int code) {
        std::cout.flush();
        std::cerr << prefix << (lineNumber ? "line " + std::to_string(lineNumber) + ": " : "") << message << '\n';
        return code;
    };
    try {
        auto run = start();
        std::string line;
        while (std::getline(std::cin, line)) {
            ++lineNumber;
            const std::vector<std::string> words = Words(line);
            if (words.empty() || words[0].starts_with('#')) continue;
            run(words, line);
            std::cout.flush();
        }
    } catch (const BadLine& error) {
        return fail(error.message, 2);
    } catch (const Engine::Exception& error) {
        return fail(error.Message(), 1);
    } catch (const std::exception& error) {
        return fail(error.what(), 1);
    }
    std::cout.flush();
    return 0;
}

// The main of a probe driven by a script on stdin that takes no argument but --help; its lines go
// to `Probe::Run(words)` as `RunScriptLines` hands them.
template <class Probe, class BadLine>
int RunScriptProbe(const char* program, const char* usage, int argc, char** argv) {
    if (AsksForHelp(argc, argv)) {
        std::cout << usage;
        return 0;
    }
    if (argc > 1) {
        std::cerr << program << ": unknown argument '" << argv[1] << "' (see --help)\n";
        return 2;
    }
    return RunScriptLines<BadLine>(program, [] {
        return [probe = std::make_shared<Probe>()](const std::vector<std::string>& words, const std::string&) {
            probe->Run(words);
        };
    });
}

}  // namespace Tools
