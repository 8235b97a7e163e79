// blurtex: the thumbnail tool's shadow of a picture.
//
//   blurtex --sig S IN.png OUT.png
//
// Writes a grey (0.25) picture of IN's size whose alpha is IN's alpha blurred with a Gaussian of
// standard deviation S pixels (kernel to ceil(3 S) pixels each side, unnormalised, terms beyond
// the edges left out). Exit codes: 0 done; 1 a deviation of 0 or less, an input that cannot be
// read or an output that cannot be written; 2 bad arguments.

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenes/thumbnaileditor/BuildBlurTexture.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "tools/PictureFiles.h"
#include "tools/ToolArguments.h"

namespace {

using PictureFiles::FileError;
using PictureFiles::ReadPicture;
using PictureFiles::WritePicture;

constexpr const char* Usage =
    "usage: blurtex --sig S IN.png OUT.png\n"
    "\n"
    "Writes the grey shadow of IN's alpha, blurred with a Gaussian of standard deviation S\n"
    "pixels, to OUT as a PNG. S must be greater than 0.\n";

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
    PictureFiles::KeepDecodeWarnings();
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
