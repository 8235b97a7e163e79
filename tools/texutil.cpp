// texutil: the app's texture helpers over PNG files.
//
//   texutil edgecolor IN --edge Top|Bottom|Left|Right --samples N [--default R,G,B,A]
//   texutil trim IN --total W,H --trim W,H --center X,Y OUT
//   texutil resize IN W H OUT
//   texutil flatten IN R,G,B,A OUT
//   texutil inverse-alpha IN OUT
//
// IN is read into a readable texture, filtered bilinearly and clamped at its edges (its row 0 is
// the picture's bottom row, so the Top edge is the picture's bottom edge). edgecolor prints the edge's mean colour over
// white as "R G B A" (the default colour is 0.5,0.5,0.5,1); trim crops and stretches back to the total size; resize
// stretches; flatten lays the picture over a colour; inverse-alpha copies it into a render target
// and reads it back with alpha inverted. Output PNGs are written top row first. Colours are four
// numbers 0..1. Exit codes: 0 done, 1 an input that cannot be read or an output that cannot be
// written, 2 bad arguments.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/utility/graphics/RenderTextureExtensions.h"
#include "app/utility/graphics/Texture2DExtension.h"
#include "app/utility/graphics/TextureUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tools/PictureFiles.h"
#include "tools/ToolArguments.h"

namespace {

using ToolArguments::ParseColor;
using ToolArguments::ParseList;
using ToolArguments::ParseNumber;
using ToolArguments::UsageError;
using PictureFiles::FileError;
using PictureFiles::WritePicture;

using App::Scripts::Utility::TextureUtility;
using Tamsine::Texture2DExtension;

constexpr const char* Usage =
    "usage: texutil edgecolor IN --edge Top|Bottom|Left|Right --samples N [--default R,G,B,A]\n"
    "       texutil trim IN --total W,H --trim W,H --center X,Y OUT\n"
    "       texutil resize IN W H OUT\n"
    "       texutil flatten IN R,G,B,A OUT\n"
    "       texutil inverse-alpha IN OUT\n";


int ParseInt(std::string_view text, std::string_view what) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError{std::string(what) + " is not a whole number: " + std::string(text)};
    return value;
}

int ParseSide(std::string_view text, std::string_view what) {
    const int value = ParseInt(text, what);
    if (value < 1 || value > Engine::Texture::MaxSize)
        throw UsageError{std::string(what) + " lies in 1.." + std::to_string(Engine::Texture::MaxSize) + ": " +
                         std::string(text)};
    return value;
}

Engine::Vector2 ParsePair(std::string_view text, std::string_view what) {
    const auto v = ParseList(text, 2, what);
    return {v[0], v[1]};
}

Texture2DExtension::Direction ParseEdge(std::string_view text) {
    if (text == "Top") return Texture2DExtension::Direction::Top;
    if (text == "Bottom") return Texture2DExtension::Direction::Bottom;
    if (text == "Left") return Texture2DExtension::Direction::Left;
    if (text == "Right") return Texture2DExtension::Direction::Right;
    throw UsageError{"--edge is Top, Bottom, Left or Right: " + std::string(text)};
}

std::shared_ptr<Engine::Texture2D> ReadPicture(const std::string& path) {
    auto texture = PictureFiles::ReadPicture(path);
    // A picture's edges do not wrap round into each other when it is stretched.
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    return texture;
}

std::string Shortest(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

void Need(const std::vector<std::string_view>& args, std::size_t count) {
    if (args.size() != count) throw UsageError{std::string(args[0]) + ": wrong number of arguments (see --help)"};
}

// Parses everything first, so that bad arguments never start any work; the returned step runs it.
std::function<void()> Plan(const std::vector<std::string_view>& args) {
    if (args.empty()) throw UsageError{"an operation is needed (see --help)"};
    const std::string_view op = args[0];
    if (op == "edgecolor") {
        if (args.size() < 2) throw UsageError{"edgecolor needs IN"};
        const std::string in(args[1]);
        std::optional<Texture2DExtension::Direction> edge;
        std::optional<int> samples;
        Engine::Color fallback(0.5f, 0.5f, 0.5f, 1);
        for (std::size_t i = 2; i < args.size(); ++i) {
            const std::string_view option = args[i];
            if (i + 1 >= args.size()) throw UsageError{std::string(option) + " needs a value"};
            const std::string_view value = args[++i];
            if (option == "--edge")
                edge = ParseEdge(value);
            else if (option == "--samples")
                samples = ParseInt(value, "--samples");
            else if (option == "--default")
                fallback = ParseColor(value, "--default");
            else
                throw UsageError{"unknown option: " + std::string(option)};
        }
        if (!edge || !samples) throw UsageError{"edgecolor needs --edge and --samples"};
        return [in, edge, samples, fallback] {
            auto texture = ReadPicture(in);
            const Engine::Color c = Texture2DExtension::GetColor(texture.get(), fallback, *samples, *edge);
            std::cout << Shortest(c.r) << ' ' << Shortest(c.g) << ' ' << Shortest(c.b) << ' ' << Shortest(c.a) << '\n';
        };
    }
    if (op == "trim") {
        Need(args, 9);
        const std::string in(args[1]), out(args[8]);
        std::optional<Engine::Vector2> total, trim, center;
        for (std::size_t i = 2; i < 8; i += 2) {
            const std::string_view option = args[i], value = args[i + 1];
            if (option == "--total")
                total = ParsePair(value, "--total");
            else if (option == "--trim")
                trim = ParsePair(value, "--trim");
            else if (option == "--center")
                center = ParsePair(value, "--center");
            else
                throw UsageError{"unknown option: " + std::string(option)};
        }
        if (!total || !trim || !center) throw UsageError{"trim needs --total, --trim and --center"};
        if (total->x < 1 || total->y < 1 || total->x >= Engine::Texture::MaxSize + 1 ||
            total->y >= Engine::Texture::MaxSize + 1)
            throw UsageError{"--total sides lie in 1.." + std::to_string(Engine::Texture::MaxSize)};
        return [in, out, total, trim, center] {
            auto texture = ReadPicture(in);
            WritePicture(*TextureUtility::TrimTexture(*texture, *total, *trim, *center), out);
        };
    }
    if (op == "resize") {
        Need(args, 5);
        const std::string in(args[1]), out(args[4]);
        const int width = ParseSide(args[2], "W"), height = ParseSide(args[3], "H");
        if (static_cast<std::int64_t>(width) * height > Engine::Texture::MaxPixels)
            throw UsageError{"W x H is over " + std::to_string(Engine::Texture::MaxPixels) + " pixels"};
        return [in, out, width, height] {
            auto texture = ReadPicture(in);
            WritePicture(*TextureUtility::ResizeTexture(*texture, width, height), out);
        };
    }
    if (op == "flatten") {
        Need(args, 4);
        const std::string in(args[1]), out(args[3]);
        const Engine::Color background = ParseColor(args[2], "the background colour");
        return [in, out, background] {
            auto texture = ReadPicture(in);
            WritePicture(*TextureUtility::ConvertTransparentToSolidColor(*texture, background), out);
        };
    }
    if (op == "inverse-alpha") {
        Need(args, 3);
        const std::string in(args[1]), out(args[2]);
        return [in, out] {
            auto texture = ReadPicture(in);
            auto target = Engine::RenderTexture::Create(texture->width(), texture->height());
            Engine::Graphics::Blit(texture.get(), target.get());
            WritePicture(*Tamsine::RenderTextureExtensions::ToTextureAndInverseAlpha(*target), out);
        };
    }
    if (op.size() > 1 && op[0] == '-') throw UsageError{"unknown option: " + std::string(op)};
    throw UsageError{"unknown operation: " + std::string(op)};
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
    std::function<void()> run;
    try {
        run = Plan(args);
    } catch (const UsageError& error) {
        std::cerr << "texutil: " << error.message << '\n';
        return 2;
    }
    Engine::TestClock clock;
    PictureFiles::KeepDecodeWarnings();
    try {
        run();
    } catch (const FileError& error) {
        std::cerr << "texutil: " << error.message << '\n';
        return 1;
    } catch (const Engine::Exception& error) {
        std::cerr << "texutil: " << error.Message() << '\n';
        return 1;
    }
    return 0;
}
