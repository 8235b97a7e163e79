// figmaimage: one design-tool image, its mesh and material as the shader gets them, or drawn.
//
//   figmaimage --size W H [--shape rectangle|ellipse] [--fill R,G,B,A] [--stroke R,G,B,A]
//              [--stroke-width N] [--corner-radius TL,TR,BR,BL] [--inner-radius F]
//              [--arc START,END] [--gradient linear|radial STOPS] [--handles X0,Y0,X1,Y1,X2,Y2]
//              [--sprite W H] [--scale-mode fill|fit|stretch|tile] [--image-transform A,B,C,D,E,F]
//              [--scale-factor F] (--print | --png FILE)
//
// Colours are four numbers 0..1; STOPS are T:R,G,B,A joined by '/'; --sprite gives the image a
// generated sprite of that many pixels. --print writes, one line each, "uv0" with the four
// corners' uvs (bottom-left, top-left, top-right, bottom-right), "uv1size W H", the material's
// _StrokeColor, _FillColor, _StrokeWidth, _CornerRadius, _ArcAngleRangeInnerRadius (and
// _GradientNumStops for a gradient fill), and "keywords" with those switched on; numbers in their
// shortest exact form. --png draws the image alone on a transparent W x H picture, one pixel a
// unit. Exit codes: 0 done, 1 the picture could not be written, 2 bad arguments.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/UIDrawList.h"
#include "framework/figma/FigmaImage.h"
#include "tools/ToolArguments.h"

namespace {

using ToolArguments::ParseColor;
using ToolArguments::ParseList;
using ToolArguments::ParseNumber;
using ToolArguments::UsageError;

using Brivel::Figma::FigmaImage;

constexpr const char* Usage =
    "usage: figmaimage --size W H [--shape rectangle|ellipse] [--fill R,G,B,A] [--stroke R,G,B,A]\n"
    "                  [--stroke-width N] [--corner-radius TL,TR,BR,BL] [--inner-radius F] [--arc START,END]\n"
    "                  [--gradient linear|radial STOPS] [--handles X0,Y0,X1,Y1,X2,Y2] [--sprite W H]\n"
    "                  [--scale-mode fill|fit|stretch|tile] [--image-transform A,B,C,D,E,F] [--scale-factor F]\n"
    "                  (--print | --png FILE)\n"
    "  colours are R,G,B,A in 0..1; STOPS are T:R,G,B,A joined by '/'; sizes are whole pixels 1..4096\n";

// Limits the picture and the generated sprite alike. At most 4096 x 4096 pixels of 4 bytes each
// are needed, which is 64 MiB.
constexpr int MaxSide = 4096;

// Reads one side of the picture or sprite. The whole text must be a number in range: "12px", "0"
// and "4097" are refused. The second argument names the value in the error message.
int ParseSide(std::string_view text, std::string_view what) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxSide)
        throw UsageError{std::string(what) + " must be a whole number 1.." + std::to_string(MaxSide) + ": " +
                         std::string(text)};
    return value;
}

// Splits the text at the slashes and each stop at its first colon. "0:1,0,0,1/1:0,0,1,0.5" gives
// red at 0 and blue at 1, with alphas of 1 and 0.5 at the same times.
Engine::Gradient ParseStops(std::string_view text) {
    std::vector<Engine::GradientColorKey> colors;
    std::vector<Engine::GradientAlphaKey> alphas;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view stop = text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        const std::size_t colon = stop.find(':');
        // Also catches empty text, a doubled slash and a slash at the end, since each of them
        // yields a stop without a colon. A gradient therefore has at least one stop.
        if (colon == std::string_view::npos) throw UsageError{"a gradient stop is T:R,G,B,A: " + std::string(stop)};
        const float time = ParseNumber(stop.substr(0, colon), "a stop's time");
        if (time < 0 || time > 1) throw UsageError{"a stop's time lies in 0..1: " + std::string(stop)};
        const Engine::Color color = ParseColor(stop.substr(colon + 1), "a stop's colour");
        // Colour and alpha go into separate key lists, so the colour key gets a full alpha and the
        // stop's own alpha goes into the second list at the same time.
        colors.push_back({Engine::Color(color.r, color.g, color.b, 1), time});
        alphas.push_back({color.a, time});
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Both lists grow together, so checking one covers the other. It is done before SetKeys so
    // that the user gets a message about stops.
    if (colors.size() > static_cast<std::size_t>(Engine::Gradient::MaxKeys))
        throw UsageError{"a gradient has at most " + std::to_string(Engine::Gradient::MaxKeys) + " stops"};
    Engine::Gradient gradient;
    gradient.SetKeys(std::move(colors), std::move(alphas));
    return gradient;
}

// An empty optional means that the option wasn't given. Configure then leaves that property alone,
// and the image keeps its own default.
struct Options {
    int width = 0;
    int height = 0;
    std::optional<FigmaImage::ShapeType> shape;
    std::optional<Engine::Color> fill, stroke;
    std::optional<float> strokeWidth, innerRadius, scaleFactor;
    std::optional<Engine::Vector4> cornerRadius;
    std::optional<Engine::Vector2> arc;
    // Set together with the gradient below by a single option, so Configure needs to test only one
    // of them.
    std::optional<FigmaImage::FillStyle> gradientStyle;
    std::optional<Engine::Gradient> gradient;
    std::optional<std::vector<Engine::Vector2>> handles;
    // 0 means no sprite. ParseSide returns at least 1, so a requested sprite can't look like a
    // missing one.
    int spriteWidth = 0, spriteHeight = 0;
    std::optional<FigmaImage::ImageScaleMode> scaleMode;
    std::optional<std::vector<Engine::Vector3>> imageTransform;
    bool print = false;
    std::string png;
};

// Reports a bad argument by throwing, and main turns that into exit code 2. A repeated option
// replaces its earlier value.
Options Parse(const std::vector<std::string_view>& args) {
    Options o;
    bool sized = false;
    // The loop head has no step, because the body moves i: once for the option and once for each
    // value taken by next.
    for (std::size_t i = 0; i < args.size();) {
        const std::string_view option = args[i++];
        // Returns the following word whatever it looks like, so a value may begin with a minus
        // sign. The text passed in completes the message when the words run out.
        auto next = [&](const char* what) {
            if (i >= args.size()) throw UsageError{std::string(option) + " needs " + what};
            return args[i++];
        };
        if (option == "--size") {
            // Two separate statements, so that the width is surely taken before the height. Inside
            // one call the order of the two reads would not be fixed.
            o.width = ParseSide(next("a width"), "--size width");
            o.height = ParseSide(next("a height"), "--size height");
            sized = true;
        } else if (option == "--shape") {
            const std::string_view v = next("rectangle or ellipse");
            if (v == "rectangle")
                o.shape = FigmaImage::ShapeType::Rectangle;
            else if (v == "ellipse")
                o.shape = FigmaImage::ShapeType::Ellipse;
            else
                throw UsageError{"--shape is rectangle or ellipse: " + std::string(v)};
        } else if (option == "--fill") {
            o.fill = ParseColor(next("a colour"), "--fill");
        } else if (option == "--stroke") {
            o.stroke = ParseColor(next("a colour"), "--stroke");
        } else if (option == "--stroke-width") {
            o.strokeWidth = ParseNumber(next("a width"), "--stroke-width");
        } else if (option == "--corner-radius") {
            const auto v = ParseList(next("four radii"), 4, "--corner-radius");
            o.cornerRadius = Engine::Vector4(v[0], v[1], v[2], v[3]);
        } else if (option == "--inner-radius") {
            o.innerRadius = ParseNumber(next("a fraction"), "--inner-radius");
        } else if (option == "--arc") {
            const auto v = ParseList(next("two angles"), 2, "--arc");
            o.arc = Engine::Vector2(v[0], v[1]);
        } else if (option == "--gradient") {
            const std::string_view kind = next("linear or radial and the stops");
            if (kind == "linear")
                o.gradientStyle = FigmaImage::FillStyle::LinearGradient;
            else if (kind == "radial")
                o.gradientStyle = FigmaImage::FillStyle::RadialGradient;
            else
                throw UsageError{"--gradient is linear or radial: " + std::string(kind)};
            // The kind and the stops are two words. The kind is checked first, so a wrong one is
            // reported before the stops are read.
            o.gradient = ParseStops(next("the stops"));
        } else if (option == "--handles") {
            const auto v = ParseList(next("six numbers"), 6, "--handles");
            // Taken in pairs: "0,0.5,1,0.5,0,1" gives the points (0, 0.5), (1, 0.5) and (0, 1).
            o.handles = std::vector<Engine::Vector2>{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}};
        } else if (option == "--sprite") {
            o.spriteWidth = ParseSide(next("a width"), "--sprite width");
            o.spriteHeight = ParseSide(next("a height"), "--sprite height");
        } else if (option == "--scale-mode") {
            const std::string_view v = next("fill, fit, stretch or tile");
            if (v == "fill")
                o.scaleMode = FigmaImage::ImageScaleMode::Fill;
            else if (v == "fit")
                o.scaleMode = FigmaImage::ImageScaleMode::Fit;
            else if (v == "stretch")
                o.scaleMode = FigmaImage::ImageScaleMode::Stretch;
            else if (v == "tile")
                o.scaleMode = FigmaImage::ImageScaleMode::Tile;
            else
                throw UsageError{"--scale-mode is fill, fit, stretch or tile: " + std::string(v)};
        } else if (option == "--image-transform") {
            const auto v = ParseList(next("six numbers"), 6, "--image-transform");
            // Two rows of three, in reading order: "1,0,0.25,0,1,0" gives (1, 0, 0.25) and (0, 1,
            // 0).
            o.imageTransform = std::vector<Engine::Vector3>{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
        } else if (option == "--scale-factor") {
            o.scaleFactor = ParseNumber(next("a factor"), "--scale-factor");
        } else if (option == "--print") {
            o.print = true;
        } else if (option == "--png") {
            const std::string_view file = next("a file");
            // An empty name would read as no --png at all in the final check, so it is refused
            // here.
            if (file.empty()) throw UsageError{"--png needs a file"};
            o.png = std::string(file);
        } else {
            throw UsageError{"unknown option: " + std::string(option)};
        }
    }
    if (!sized) throw UsageError{"--size W H is required"};
    // The two sides are equal when both outputs are given and when neither is, and both cases are
    // errors. Past this line exactly one is set.
    if (o.print == !o.png.empty()) throw UsageError{"give one of --print and --png FILE"};
    return o;
}

// Red rising to the right, green rising to the top, blue half: every pixel tells where it is.
std::shared_ptr<Engine::Sprite> MakeSprite(int width, int height) {
    // The caller passes sides of at least 1. For a width of 3 the red values are 0, 127 and 255,
    // by whole-number division. A side of one pixel would divide by zero, so it gets 255 instead.
    auto texture = Engine::Texture2D::Create(width, height);
    std::vector<Engine::Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.emplace_back(static_cast<std::uint8_t>(width > 1 ? x * 255 / (width - 1) : 255),
                                static_cast<std::uint8_t>(height > 1 ? y * 255 / (height - 1) : 255), 128, 255);
    texture->SetPixels32(pixels);
    texture->Apply();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                  {0.5f, 0.5f});
}

// Hands the given options to the image. It must run before main updates the canvases, so that the
// mesh and material are built from the final values.
void Configure(FigmaImage& image, const Options& o) {
    if (o.shape) image.SetShape(*o.shape);
    if (o.fill) image.SetFillColor(*o.fill);
    if (o.stroke) image.SetStrokeColor(*o.stroke);
    if (o.strokeWidth) image.SetStrokeWidth(*o.strokeWidth);
    if (o.cornerRadius) image.SetCornerRadius(*o.cornerRadius);
    if (o.innerRadius) image.SetEllipseInnerRadius(*o.innerRadius);
    if (o.arc) image.SetEllipseArcAngleRange(*o.arc);
    if (o.gradientStyle) {
        image.SetFill(*o.gradientStyle);
        // Never empty here, since Parse sets the style and the gradient together or refuses the
        // option.
        image.SetFillGradient(o.gradient);
    }
    if (o.handles) image.SetGradientHandlePositions(*o.handles);
    // Testing the width is enough, because --sprite sets both sides or fails.
    if (o.spriteWidth > 0) image.SetSprite(MakeSprite(o.spriteWidth, o.spriteHeight));
    if (o.scaleMode) image.SetScaleMode(*o.scaleMode);
    if (o.imageTransform) image.SetImageTransform(*o.imageTransform);
    if (o.scaleFactor) image.SetImageScaleFactor(*o.scaleFactor);
}

std::string Shortest(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the string is built from the two ends of the written
    // range.
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// One line of output: the name, then each value after a single space.
void PrintValues(const char* name, std::initializer_list<float> values) {
    std::cout << name;
    for (float v : values) std::cout << ' ' << Shortest(v);
    std::cout << '\n';
}

// Reads what the canvas update left in the renderer and material and computes nothing itself.
// Without that update beforehand, it would not show the configured image.
void Print(FigmaImage& image) {
    const Engine::Mesh& mesh = image.canvasRenderer()->mesh();
    std::cout << "uv0";
    // Each uv0 entry has four components, and only x and y are printed.
    for (const Engine::Vector4& uv : mesh.uv0) std::cout << ' ' << Shortest(uv.x) << ' ' << Shortest(uv.y);
    std::cout << '\n';
    // The size travels in z and w of the second uv set. It is read from the first vertex, and the
    // guard covers a mesh without that set.
    if (!mesh.uv1.empty()) PrintValues("uv1size", {mesh.uv1[0].z, mesh.uv1[0].w});

    // One material is fetched and used for all the lines below, so they describe the same state.
    const auto material = image.materialForRendering();
    auto vector = [&](const char* name) {
        const Engine::Vector4 v = material->GetVector(name);
        PrintValues(name, {v.x, v.y, v.z, v.w});
    };
    vector("_StrokeColor");
    vector("_FillColor");
    PrintValues("_StrokeWidth", {material->GetFloat("_StrokeWidth")});
    vector("_CornerRadius");
    vector("_ArcAngleRangeInnerRadius");
    // A solid fill has no stops to report, so the line is left out.
    if (image.Fill() != FigmaImage::FillStyle::Solid)
        PrintValues("_GradientNumStops", {material->GetFloat("_GradientNumStops")});
    std::cout << "keywords";
    // The order of this list is the order in the output, whatever order the keywords were switched
    // on in.
    for (const char* keyword : {"STROKE", "LINEAR_GRADIENT", "RADIAL_GRADIENT", "SHAPE_RECTANGLE", "SHAPE_ELLIPSE",
                                "ARC_ANGLE_RANGE", "CLAMP_TEXTURE"})
        if (material->IsKeywordEnabled(keyword)) std::cout << ' ' << keyword;
    std::cout << '\n';
}

// Draws the canvas into an off-screen texture, copies that into a readable one and encodes it, so
// no window is needed. Returns false when there are no bytes to write or the file can't be
// written.
bool WritePng(Engine::Canvas& canvas, int width, int height, const std::string& file) {
    Engine::UIDrawList list;
    canvas.CollectGraphics(list);
    auto frame = Engine::RenderTexture::Create(width, height);
    Engine::CameraRenderer::DrawCanvas(list, Engine::RenderTarget::Of(*frame), Engine::PixelProjection::Overlay());
    auto picture = Engine::Texture2D::Create(width, height, Engine::TextureFormat::RGBA32);
    // ReadPixels copies from the active render texture, so the frame must be active before the
    // call. It is cleared right after, because the frame ends with this function and shouldn't
    // stay set.
    Engine::RenderTexture::SetActive(frame.get());
    picture->ReadPixels(Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    Engine::RenderTexture::SetActive(nullptr);
    const std::vector<std::uint8_t> bytes = picture->EncodeToPNG();
    // Left before the file is opened, so an existing file isn't emptied when there is no picture
    // to put in it.
    if (bytes.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing forces the buffered bytes out, so that a full disk shows here and not unseen in the
    // destructor. A file that couldn't be opened also ends up as false.
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    // The views point into argv, which lasts for the whole program, so the options can be read
    // without copies.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Runs before Parse, so help is printed even if other arguments are wrong or --size is
    // missing.
    for (auto arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
    }
    // Declared outside the try block because the rest of main needs it after parsing.
    Options options;
    try {
        options = Parse(args);
    } catch (const UsageError& error) {
        std::cerr << "figmaimage: " << error.message << '\n';
        // Parsing may end in the tool's own error or in an engine exception. Both mean bad
        // arguments and give the same exit code.
        return 2;
    } catch (const Engine::Exception& error) {
        std::cerr << "figmaimage: " << error.Message() << '\n';
        return 2;
    }

    Engine::TestClock clock;
    // The screen gets the picture's size before the canvas is created, so that canvas and picture
    // match, one pixel a unit.
    Engine::Screen::SetResolution(options.width, options.height);
    auto* canvas = Engine::GameObject::CreateUI("Canvas")->AddComponent<Engine::Canvas>();
    Engine::GameObject* go = Engine::GameObject::CreateUI("Image", canvas->transform());
    // The cast is unchecked and relies on the object coming from CreateUI. The image is given the
    // full width and height of the picture.
    static_cast<Engine::RectTransform*>(go->transform())
        ->SetSizeDelta({static_cast<float>(options.width), static_cast<float>(options.height)});
    auto* image = go->AddComponent<FigmaImage>();
    Configure(*image, options);
    // No frame loop runs here, so the rebuild that a frame would bring is forced. Print and
    // WritePng both use its results.
    Engine::Canvas::ForceUpdateCanvases();

    if (options.print) {
        Print(*image);
        return 0;
    }
    // Reached only with --png, since Parse lets exactly one output through.
    if (!WritePng(*canvas, options.width, options.height, options.png)) {
        std::cerr << "figmaimage: cannot write " << options.png << '\n';
        return 1;
    }
    return 0;
}
