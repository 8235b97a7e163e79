// engine-demo: the engine's own test scene on its frame loop.
//   engine-demo [--headless] [--frames N] [--delta SECONDS] [--screenshot FILE.png] [--open-link LINK]
// Without a display it always runs headless. Without --frames it runs until interrupted (or the
// window is closed). With --screenshot the last frame drawn is written to FILE.png. A headless run
// advances every frame by the same delta (1/60 s unless --delta says otherwise), so N frames give
// the same picture on every run; a windowed run follows real time. With --open-link the link opens
// the running app in its first frame, as the phone would hand it over.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/input/DeepLink.h"
#include "engine/platform/PlatformStandIns.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/window/CanvasDrawSource.h"
#include "engine/window/GameWindow.h"

namespace {

using namespace Engine;

// The signal handler writes this flag and the Input phase callback in main reads it. The type is
// one that a handler may write at any moment without the reader seeing a half-written value.
volatile std::sig_atomic_t stopRequested = 0;

// Only stores the flag, because very little else is allowed inside a signal handler. The call to
// Quit is left to the Input phase callback, which runs on the frame loop.
void RequestStop(int) { stopRequested = 1; }

constexpr double defaultHeadlessDelta = 1.0 / 60.0;
// The upper bound is inclusive: "--delta 1" passes, "--delta 1.5" is refused.
constexpr double maximumHeadlessDelta = 1.0;

struct Options {
    bool headless = false;
    // -1 means no limit. The value goes to Application::Run unchanged, and the screenshot callback
    // compares its frame count with it; a count that starts at 1 never equals -1.
    int frames = -1;
    double delta = defaultHeadlessDelta;
    // Empty means no picture is wanted. Parse refuses an empty file name, so the two cases can't
    // be confused.
    std::string screenshot;
    // Optional rather than a plain string, so that an empty link given on the command line still
    // counts as a link to open.
    std::optional<std::string> openLink;
};

constexpr const char* usageText =
    "usage: engine-demo [--headless] [--frames N] [--delta SECONDS] [--screenshot FILE.png] [--open-link LINK]\n"
    "  --headless         run without a window (always so without a display)\n"
    "  --frames N         stop after N frames (default: run until interrupted)\n"
    "  --delta SECONDS    length of every frame of a headless run, above 0 and at most 1 (default 1/60)\n"
    "  --screenshot FILE  write the last frame drawn to FILE as PNG\n"
    "  --open-link LINK   hand the running app LINK in its first frame, as the phone would\n";

// Never returns, and Parse relies on that: after a failed check it reads on without an else. Exit
// code 2 marks bad arguments, while main uses 1 for a failed screenshot.
[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "engine-demo: %s (see engine-demo --help)\n", problem.c_str());
    std::exit(2);
}

// Reads the arguments from left to right and stops at the first one that ends the program, so
// "--bad --help" reports the bad argument, while "--help --bad" prints the help. A repeated option
// replaces its earlier value.
Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            std::exit(0);
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (i + 1 >= argc) Usage("--frames needs a number");
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            // Trailing characters are refused, so "10x" fails at the x. A number too large for
            // long comes back as the largest long, which is above the limit too. The limit itself
            // fits an int, so the cast below loses nothing.
            if (*end != '\0' || n < 0 || n > 1000000000) Usage(std::string("bad frame count: ") + argv[i]);
            options.frames = static_cast<int>(n);
        } else if (arg == "--delta") {
            if (i + 1 >= argc) Usage("--delta needs a number of seconds");
            char* end = nullptr;
            const double seconds = std::strtod(argv[++i], &end);
            // The first test catches text without any number, the empty string included, where
            // *end is already the terminator. The range test is written as a negated "inside", so
            // that NaN, for which both comparisons are false, is refused as well.
            if (end == argv[i] || *end != '\0' || !(seconds > 0 && seconds <= maximumHeadlessDelta))
                Usage(std::string("bad frame delta: ") + argv[i]);
            options.delta = seconds;
        } else if (arg == "--screenshot") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') Usage("--screenshot needs a file name");
            options.screenshot = argv[++i];
        } else if (arg == "--open-link") {
            if (i + 1 >= argc) Usage("--open-link needs a link");
            options.openLink = argv[++i];
        } else {
            Usage("unknown argument: " + std::string(arg));
        }
    }
    // Checked after the loop because the two options may come in either order. With 0 frames
    // nothing would be drawn to write; with no frame count the picture is taken when a quit is
    // requested.
    if (!options.screenshot.empty() && options.frames == 0) Usage("--screenshot needs at least one frame");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display. This can only switch headless on:
    // with a display present, the --headless flag keeps its say.
    if ((!display || !*display) && (!wayland || !*wayland)) options.headless = true;
    return options;
}

// --- the test scene

Color32 Mix(Color32 a, Color32 b, float t) {
    // Works in float and rounds to nearest. From 255 to 190 at t = 0.5 it gives 255 - 32.5 =
    // 222.5, rounded to 223. Disc, the caller, clamps t to 0..1, which keeps the result between
    // the two ends and so inside a byte.
    auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// Builds a texture by calling a function once per pixel. The function gets the pixel's centre in
// 0..1, never exactly 0 or 1: with a width of 4, u is 0.125, 0.375, 0.625 and 0.875.
std::shared_ptr<Texture2D> Generate(int width, int height, Color32 (*pixel)(float u, float v)) {
    auto texture = Texture2D::Create(width, height);
    std::vector<Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    // Row by row from v near 0, with v growing upwards, as Disc and its top-left light expect.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(pixel((x + 0.5f) / static_cast<float>(width), (y + 0.5f) / static_cast<float>(height)));
    texture->SetPixels32(pixels);
    // Clamping keeps filtering at the border from mixing in colour from the opposite edge.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

// A soft-edged disc, lighter towards its top-left.
Color32 Disc(float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f;
    // Doubled so that r is 1 where the circle touches the middle of each side of the square; the
    // corners lie beyond it.
    float r = std::sqrt(dx * dx + dy * dy) * 2;
    // Full inside, falling to 0 over the last 1/24 of the radius, about 2.7 pixels on the 128
    // pixel disc. At r = 0.98 the alpha is 0.02 x 24 = 0.48.
    float edge = std::clamp((1.0f - r) * 24.0f, 0.0f, 1.0f);
    // The shade runs along the diagonal: (0.25, 0.75) gives 0 and stays white, the centre gives
    // 0.5, and (0.75, 0.25) gives 1, the full grey.
    Color32 c = Mix(Color32(255, 255, 255, 255), Color32(190, 190, 200, 255), std::clamp(u - v + 0.5f, 0.0f, 1.0f));
    c.a = static_cast<std::uint8_t>(std::lround(edge * 255));
    return c;
}

Color32 Checker(float u, float v) {
    // Eight by eight cells, coloured by the parity of column plus row. (0.1, 0.1) is cell 0 + 0,
    // even and dark; (0.2, 0.1) is 1 + 0, odd and light.
    bool dark = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 0;
    return dark ? Color32(60, 70, 160, 255) : Color32(240, 200, 80, 255);
}

// An arrow pointing right, to show turns and mirrors.
Color32 Arrow(float u, float v) {
    bool shaft = u < 0.6f && std::abs(v - 0.5f) < 0.12f;
    // Half the head's height shrinks with u: 0.4 x 1.25 = 0.5 at its base, which fills the whole
    // height, down to 0 at the tip.
    bool head = u >= 0.6f && std::abs(v - 0.5f) < (1.0f - u) * 1.25f;
    return shaft || head ? Color32(230, 70, 90, 255) : Color32(0, 0, 0, 0);
}

// A rounded rectangle for 9-slicing: white with a darker rim.
Color32 Panel(float u, float v) {
    constexpr float radius = 0.35f;
    // Distance beyond an inner core that reaches 0.15 from the centre each way. Inside the core it
    // is 0, so only the zone around it curves.
    float dx = std::max(0.0f, std::abs(u - 0.5f) - (0.5f - radius));
    float dy = std::max(0.0f, std::abs(v - 0.5f) - (0.5f - radius));
    // 0 in the core and 1 on the rounded outline. At u = 0.98, v = 0.5 it is (0.48 - 0.15) / 0.35,
    // about 0.94, which leaves an alpha of about 0.57.
    float d = std::sqrt(dx * dx + dy * dy) / radius;
    float alpha = std::clamp((1.0f - d) * 10.0f, 0.0f, 1.0f);
    Color32 c = d > 0.75f ? Color32(120, 130, 150, 255) : Color32(255, 255, 255, 255);
    c.a = static_cast<std::uint8_t>(std::lround(alpha * 255));
    return c;
}

Color32 White(float, float) { return {255, 255, 255, 255}; }

// Puts a new object with a sprite renderer into the scene and returns the renderer, so that
// callers can go on to scale, turn or mask it. A higher order draws later, on top.
SpriteRenderer* AddSprite(const char* name, const std::shared_ptr<Sprite>& sprite, Vector3 position, Color color,
                          int order) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetColor(color);
    renderer->SetSortingOrder(order);
    return renderer;
}

// The object must come from GameObject::CreateUI, since the cast to RectTransform is unchecked.
// Both anchors are set to one point, so the size delta is the size itself and doesn't grow with
// the parent.
RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// Returns the registration that keeps the scene moving.
PlayerLoopRegistration BuildTestScene() {
    // 100 pixels per unit: the default screen is 7.5 x 13.34 units.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    // The orthographic size is half the view's height: 2 x 6.67 = 13.34 units.
    camera->SetOrthographicSize(6.67f);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.93f, 0.95f, 0.98f, 1));

    auto disc = Sprite::Create(Generate(128, 128, Disc), Rect(0, 0, 128, 128), {0.5f, 0.5f}, 100);
    // 64 pixels at 50 per unit make 1.28 units, the same size as the 128 pixel disc at 100 per
    // unit.
    auto checker = Sprite::Create(Generate(64, 64, Checker), Rect(0, 0, 64, 64), {0.5f, 0.5f}, 50);
    auto arrow = Sprite::Create(Generate(96, 48, Arrow), Rect(0, 0, 96, 48), {0.5f, 0.5f}, 100);

    AddSprite("Sun", disc, {-2.2f, 3.2f, 0}, Color(1.0f, 0.78f, 0.3f, 1), 0)->transform()->SetLocalScale({1.6f, 1.6f, 1});
    // Overlaps the sun one order above it, with an alpha of 0.6, so the scene also shows blending.
    AddSprite("Bubble", disc, {-1.2f, 2.4f, 0}, Color(0.35f, 0.6f, 1.0f, 0.6f), 1);
    auto* tile = AddSprite("Tile", checker, {1.8f, 2.6f, 0}, Color::white(), 0);
    tile->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
    tile->transform()->SetLocalScale({1.2f, 0.8f, 1});
    // Mirrored by a negative scale, and turned.
    AddSprite("Arrow", arrow, {-2.0f, 0.9f, 0}, Color::white(), 2);
    AddSprite("Arrow Mirrored", arrow, {0.2f, 0.9f, 0}, Color::white(), 2)->transform()->SetLocalScale({-1, 1, 1});
    AddSprite("Arrow Turned", arrow, {2.3f, 0.9f, 0}, Color::white(), 2)
        ->transform()
        ->SetRotation(Quaternion::Euler(0, 0, 90));

    // A checker seen only through a disc-shaped mask.
    GameObject* maskObject = GameObject::Create("Window Mask");
    maskObject->transform()->SetPosition({1.8f, -0.9f, 0});
    auto* mask = maskObject->AddComponent<SpriteMask>();
    mask->SetSprite(disc);
    // The checker is 1.28 x 1.4 = 1.79 units wide and sits 0.1 off the mask's centre. It still
    // covers the whole 1.28 unit disc, so a full circle shows.
    auto* masked = AddSprite("Through The Mask", checker, {1.9f, -0.8f, 0}, Color::white(), 3);
    masked->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    masked->transform()->SetLocalScale({1.4f, 1.4f, 1});

    // The UI: a sliced panel, a filled bar and a Japanese caption.
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* panelObject = GameObject::CreateUI("Panel", canvasObject->transform());
    Place(panelObject, {0.5f, 0}, {0, 280}, {640, 360});
    auto* panel = panelObject->AddComponent<Image>();
    // The corner radius is 0.35 x 48 = 16.8 pixels, so borders of 18 hold each corner whole and
    // only the straight middle of 12 pixels is stretched.
    panel->SetSprite(Sprite::Create(Generate(48, 48, Panel), Rect(0, 0, 48, 48), {0.5f, 0.5f}, 100, {18, 18, 18, 18}));
    panel->SetType(Image::Type::Sliced);
    panel->SetColor(Color(1, 1, 1, 0.92f));

    auto white = Sprite::Create(Generate(4, 4, White), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 100);
    GameObject* trackObject = GameObject::CreateUI("Bar Track", panelObject->transform());
    Place(trackObject, {0.5f, 0}, {0, 70}, {560, 36})->gameObject()->AddComponent<Image>()->SetColor(
        Color(0.85f, 0.87f, 0.9f, 1));
    GameObject* fillObject = GameObject::CreateUI("Bar Fill", panelObject->transform());
    // Same parent, anchor, position and size as the track, so the filled part lies exactly over
    // it: 0.7 of 560 is 392 units.
    Place(fillObject, {0.5f, 0}, {0, 70}, {560, 36});
    auto* fill = fillObject->AddComponent<Image>();
    fill->SetSprite(white);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.7f);
    fill->SetColor(Color(0.3f, 0.75f, 0.55f, 1));

    // A caption that can't be rendered costs only the caption. The rest of the scene is built by
    // now, and the run goes on with a warning.
    try {
        TextGenerationSettings settings;
        settings.fontSize = 52;
        settings.color = Color(0.15f, 0.17f, 0.25f, 1);
        // Rendered before the Caption object is created, so a failure here leaves no empty object
        // behind. The object then takes the texture's own size, which keeps the text unstretched.
        auto caption = TextRenderer::RenderToTexture("こんにちは、プルメッタ！", settings);
        GameObject* textObject = GameObject::CreateUI("Caption", panelObject->transform());
        Place(textObject, {0.5f, 0.5f}, {0, 40},
              {static_cast<float>(caption->width()), static_cast<float>(caption->height())});
        textObject->AddComponent<RawImage>()->SetTexture(caption);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("The test scene has no caption: ") + e.what());
    }

    // Something moves when the window shows it.
    ObjectRef<Transform> spinning(tile->transform());
    return PlayerLoop::Register(
        FramePhase::Update,
        [spinning] {
            // 45 degrees a second whatever the frame rate: 0.75 degrees in a frame of 1/60 s, a
            // full turn in 8 s.
            if (Transform* t = spinning.Get()) t->Rotate({0, 0, 45 * Time::deltaTime()});
        },
        0, PlayerLoopLifetime::UntilShutdown);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Turns the flag set by a signal into a normal quit at the next Input phase, so that the
    // clean-up after Run still takes place.
    auto stopWatch = Engine::PlayerLoop::Register(
        Engine::FramePhase::Input,
        [] {
            if (stopRequested) Engine::Application::Quit(0);
        },
        0, Engine::PlayerLoopLifetime::Process);

    CameraRenderer::Install();
    CanvasDrawSource::Install();
    Engine::Platform::PlatformStandIns::Install();
    // A copy, because a window that fails to open switches the run to headless while the options
    // stay const.
    bool headless = options.headless;
    if (!headless && !GameWindow::Open()) {
        std::fprintf(stderr, "engine-demo: no window, running headless\n");
        headless = true;
    }
    // Nothing shows a headless frame as it happens: its time is the fixed delta, not the machine's.
    if (headless) Time::SetCaptureDeltaTime(options.delta);
    // Headless runs (and machines without sound) mix into the null sink.
    if (!headless) AudioOutput::Open();
    PlayerLoopRegistration scene = BuildTestScene();
    // Declared outside the block below so that the registration is still held while Run is going.
    PlayerLoopRegistration openLink;
    if (options.openLink) {
        openLink = PlayerLoop::Register(
            FramePhase::Update,
            [link = *options.openLink, opened = false]() mutable {
                if (opened) return;
                // Set before the link is opened, so the callback counts as spent even if Activate
                // throws.
                opened = true;
                DeepLink::Activate(link);
            },
            0, PlayerLoopLifetime::Process);
    }

    // The screenshot is taken in the Render phase of the last frame, after the frame is drawn.
    bool screenshotWritten = false, screenshotFailed = false;
    int framesDrawn = 0;
    PlayerLoopRegistration shot;
    if (!options.screenshot.empty()) {
        shot = PlayerLoop::Register(
            FramePhase::Render,
            [&] {
                ++framesDrawn;
                // With --frames 60 the 60th call is the last. Without a count, or when the run is
                // stopped early, the quit request marks it.
                const bool last = framesDrawn == options.frames || Application::isQuitRequested();
                if (!last || screenshotWritten) return;
                screenshotWritten = true;
                screenshotFailed = !Screenshot::WritePng(options.screenshot);
            },
            CameraRenderer::RenderOrder + 500, PlayerLoopLifetime::Process);
    }
    int code = Engine::Application::Run(options.frames);
    // The callback refers to locals of main, so it is removed while they still exist. All three
    // registrations end before the window closes.
    shot.Dispose();
    openLink.Dispose();
    scene.Dispose();
    GameWindow::Close();
    // A picture that couldn't be written replaces the run's own exit code with 1.
    if (screenshotFailed) {
        std::fprintf(stderr, "engine-demo: could not write %s\n", options.screenshot.c_str());
        return 1;
    }
    return code;
}
