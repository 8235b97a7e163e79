// gifplay: plays a GIF file in the app's animated image and reports the frame shown at given times.
//
//   gifplay FILE [--native | --max-size S] [--png DIR] TIME...
//
// FILE is loaded through the folder-backed GIF loader into an AnimatedImage whose playback is paused;
// for each TIME (seconds) the image is restarted and advanced by TIME. One line per TIME:
// "TIME FRAME WIDTH HEIGHT" (TIME as given, FRAME the 0-based index of the frame shown, WIDTH and
// HEIGHT the widget's size). With --png the frame shown is written as DIR/frame-K.png for the K-th
// TIME (K from 1). Exit codes: 0 done, 1 a file that is no GIF or has no frame, 2 bad arguments.

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/asset/FolderGifLoader.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Application.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/MainThread.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"

namespace {

constexpr const char* UsageText = "usage: gifplay FILE [--native | --max-size S] [--png DIR] TIME...\n";

struct UsageError {
    std::string message;
};

[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

float ParseSeconds(std::string_view text, const char* what) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        Usage("'" + std::string(text) + "' is not " + what);
    return value;
}

struct Options {
    std::filesystem::path file;
    bool native = false;
    std::optional<float> maxSize;
    std::optional<std::filesystem::path> pngFolder;
    std::vector<std::string> times;
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--native") {
            options.native = true;
        } else if (arg == "--max-size" || arg == "--png") {
            if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--png") {
                if (value.empty()) Usage("--png needs a folder");
                options.pngFolder = value;
            } else {
                options.maxSize = ParseSeconds(value, "a size");
            }
        } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.') {
            Usage("unknown option '" + std::string(arg) + "'");
        } else if (options.file.empty()) {
            options.file = std::string(arg);
        } else {
            ParseSeconds(arg, "a time in seconds");
            options.times.emplace_back(arg);
        }
    }
    if (options.file.empty()) Usage("no GIF file given");
    if (options.times.empty()) Usage("no TIME given");
    if (options.native && options.maxSize) Usage("--native and --max-size exclude each other");
    return options;
}

std::string Shortest(float value) { return Engine::ToString(value, Engine::CultureInfo::InvariantCulture()); }

// Loads the file from a private folder of its own under a fixed name, so any file name will do.
class PlayFolder {
public:
    explicit PlayFolder(const std::filesystem::path& file) {
        std::string pattern = (std::filesystem::temp_directory_path() / "gifplay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw Engine::IOException("Cannot create a temporary folder.");
        folder = pattern;
        std::error_code error;
        std::filesystem::copy_file(file, folder / "play.gif", error);
        if (error) throw Engine::IOException("Cannot read " + file.string() + ": " + error.message());
    }
    ~PlayFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << UsageText;
            return 0;
        }
    }
    try {
        const Options options = Parse(argc, argv);
        if (!std::filesystem::is_regular_file(options.file)) {
            std::cerr << "gifplay: " << options.file.string() << " is not a file\n";
            return 1;
        }
        if (options.pngFolder) {
            std::error_code error;
            std::filesystem::create_directories(*options.pngFolder, error);
            if (error) {
                std::cerr << "gifplay: cannot create " << options.pngFolder->string() << ": " << error.message() << '\n';
                return 1;
            }
        }
        // The engine's log would add lines of its own; a refusal is told in one line below.
        std::string decodeError;
        Engine::Debug::SetLogHandler([&decodeError](Engine::LogType type, const std::string& message, const Engine::Object*) {
            if (type == Engine::LogType::Error || type == Engine::LogType::Exception) decodeError = message;
        });
        PlayFolder play(options.file);
        Tamsine::FolderGifLoader loader(play.folder);
        Tamsine::AnimatedImage::SetLoader(&loader);

        Engine::GameObject* go = Engine::GameObject::CreateUI("Gif");
        go->AddComponent<Engine::RawImage>();
        auto* image = go->AddComponent<Tamsine::AnimatedImage>();
        auto load = image->LoadAsync("play.gif", options.native, false, false, options.maxSize.value_or(0));
        // Reading and decoding run on the worker pool; the image looks once a frame.
        for (int frame = 0; frame < 100000 && !load.IsCompleted(); ++frame) {
            Engine::MainThread::WaitForWork(0.01);
            Engine::Application::Frame(0);
        }
        if (!load.IsCompleted() || image->frames().empty()) {
            std::cerr << "gifplay: " << options.file.string() << " is not a GIF with frames"
                      << (decodeError.empty() ? std::string() : " (" + decodeError + ")") << '\n';
            Engine::Application::Shutdown();
            return 1;
        }
        auto pause = image->PauseScope();
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        for (std::size_t k = 0; k < options.times.size(); ++k) {
            image->Restart();
            image->UpdateFrame(ParseSeconds(options.times[k], "a time in seconds"));
            const int shown = image->CurrentFrameIndex();
            std::cout << options.times[k] << ' ' << shown << ' ' << Shortest(rect->sizeDelta().x) << ' '
                      << Shortest(rect->sizeDelta().y) << '\n';
            if (options.pngFolder) {
                const auto& texture = image->frames()[static_cast<std::size_t>(shown)].Texture;
                const std::vector<std::uint8_t> png = texture->EncodeToPNG();
                const auto path = *options.pngFolder / ("frame-" + std::to_string(k + 1) + ".png");
                std::ofstream out(path, std::ios::binary);
                out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
                if (!out) {
                    std::cerr << "gifplay: cannot write " << path.string() << '\n';
                    Engine::Application::Shutdown();
                    return 1;
                }
            }
        }
        pause.Dispose();
        Engine::Application::Shutdown();
        Tamsine::AnimatedImage::SetLoader(nullptr);
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "gifplay: " << e.message << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "gifplay: " << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
