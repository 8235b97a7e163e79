// blurtex: the thumbnail tool's shadow of a picture.
//
//   blurtex --sig S IN.png OUT.png
//
// Writes a grey (0.25) picture of IN's size whose alpha is IN's alpha blurred with a Gaussian of
// standard deviation S pixels (kernel to ceil(3 S) pixels each side, unnormalised, terms beyond
// the edges left out). Exit codes: 0 done; 1 a deviation of 0 or less, an input that cannot be
// read or an output that cannot be written; 2 bad arguments.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/scenes/thumbnaileditor/BuildBlurTexture.h"
#include "app/utility/TextureUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "tools/ToolArguments.h"

namespace {

constexpr const char* Usage =
    "usage: blurtex --sig S IN.png OUT.png\n"
    "\n"
    "Writes the grey shadow of IN's alpha, blurred with a Gaussian of standard deviation S\n"
    "pixels, to OUT as a PNG. S must be greater than 0.\n";

struct FileError {
    std::string message;
};

struct Arguments {
    float sig = 0;
    std::string sigText, in, out;
};

Arguments Parse(const std::vector<std::string_view>& args) {
    Arguments parsed;
    std::optional<float> sig;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--sig") {
            if (i + 1 >= args.size()) throw ToolArguments::UsageError{"--sig needs a number"};
            parsed.sigText = std::string(args[++i]);
            sig = ToolArguments::ParseNumber(parsed.sigText, "--sig");
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw ToolArguments::UsageError{"unknown option: " + std::string(arg)};
        } else {
            files.emplace_back(arg);
        }
    }
    if (!sig) throw ToolArguments::UsageError{"--sig is required (see --help)"};
    if (files.size() != 2) throw ToolArguments::UsageError{"IN.png and OUT.png are needed (see --help)"};
    parsed.sig = *sig;
    parsed.in = files[0];
    parsed.out = files[1];
    return parsed;
}

std::string& LastWarningOfBlurtex() {
    static std::string warning;
    return warning;
}

std::shared_ptr<Engine::Texture2D> ReadPicture(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw FileError{path + ": " + error.message()};
    if (size > Engine::ImageCodec::MaxEncodedBytes) throw FileError{path + ": the file is too large to be a picture"};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw FileError{path + ": cannot be read"};
    LastWarningOfBlurtex().clear();
    auto texture = App::Scripts::Utility::TextureUtility::LoadTextureFromBytes(bytes);
    if (!texture)
        throw FileError{path + ": " + (LastWarningOfBlurtex().empty() ? "not a picture" : LastWarningOfBlurtex())};
    return texture;
}

void WritePicture(const Engine::Texture2D& texture, const std::string& path) {
    const std::vector<std::uint8_t> bytes = texture.EncodeToPNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (bytes.empty() ||
        !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush())
        throw FileError{"cannot write " + path};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (auto arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
    }
    Arguments arguments;
    try {
        arguments = Parse(args);
    } catch (const ToolArguments::UsageError& error) {
        std::cerr << "blurtex: " << error.message << '\n';
        return 2;
    }
    if (!(arguments.sig > 0)) {
        std::cerr << "blurtex: the deviation must be greater than 0: " << arguments.sigText << '\n';
        return 1;
    }
    Engine::TestClock clock;
    Engine::Debug::SetLogHandler([](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Warning)
            LastWarningOfBlurtex() = message;
        else
            Engine::Debug::DefaultLogHandler(type, message, nullptr);
    });
    try {
        auto texture = ReadPicture(arguments.in);
        WritePicture(*Tamsine::ThumbnailEditor::BuildBlurTexture::CreateBlurTexture(*texture, arguments.sig),
                     arguments.out);
    } catch (const FileError& error) {
        std::cerr << "blurtex: " << error.message << '\n';
        return 1;
    } catch (const Engine::Exception& error) {
        std::cerr << "blurtex: " << error.Message() << '\n';
        return 1;
    }
    return 0;
}
