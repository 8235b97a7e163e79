// The software renderer against a phone's frame budget (16.7 ms at 60 frames a second, one core):
//   BM_PostPictureFrame  a 750 x 1084 post picture on a transparent render texture: 200 soft-edged
//                        100 x 100 sprites (turned, scaled, bilinear; one in ten translucent), about
//                        twice the picture's area, and a full-screen material pass after the camera
//   BM_BrightnessPass    that full-screen pass alone: the brightness shader over the whole picture
//                        (its ratio to pixman's is brightness_vs_pixman)
//   BM_UIFrame           a 1080 x 1920 screen with 500 UI elements: a list of 100 cells (sliced
//                        panel, icon, label, badge, divider) over a full-screen background
// Each reports its milliseconds per frame (or pass) and, against the same picture composed with
// pixman in the same process (each iteration runs both), pixman's milliseconds and the ratio of
// ours to pixman's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "PixmanReference.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/BrightnessPass.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/window/CanvasDrawSource.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Times our frame (what the benchmark reports) and pixman's frame of the same picture, one after
// the other in every iteration so that both see the same machine, and reports our and pixman's
// mean milliseconds and the ratio of ours to pixman's under `ratioName`.
template <typename Ours, typename Pixman>
void RunAgainstPixman(benchmark::State& state, const char* perName, const char* ratioName, Ours&& ours,
                      Pixman&& pixman) {
    // Both totals are summed by hand with the steady clock, because the benchmark's own timer
    // covers only our half of each iteration.
    Clock::duration oursTotal{}, pixmanTotal{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        // One clock reading ends our frame and starts pixman's. It is taken before PauseTiming, so
        // the cost of pausing stays out of our total.
        const auto middle = Clock::now();
        state.PauseTiming();
        pixman();
        pixmanTotal += Clock::now() - middle;
        state.ResumeTiming();
        oursTotal += middle - start;
    }
    // At least 1, so the means below never divide by zero.
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double oursMs = Milliseconds(oursTotal) / runs, pixmanMs = Milliseconds(pixmanTotal) / runs;
    state.counters[perName] = oursMs;
    state.counters["pixman_ms"] = pixmanMs;
    // Below 1 means ours is faster: 6 ms against pixman's 8 ms gives 0.75. A pixman time of zero
    // reports 0 instead of dividing by it.
    state.counters[ratioName] = pixmanMs > 0 ? oursMs / pixmanMs : 0;
}

// Pixels come row by row with straight, not premultiplied, alpha. Red rises with x and green with
// y, so a turned or mirrored result can be told from a correct one.
std::vector<Color32> DiscPixels(int size) {
    std::vector<Color32> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            // The distance from the centre is a fraction of the size, and the factor 40 makes the
            // edge fade over 1/40 of it, 2.5 pixels at size 100. There pixel (0, 50) lies 0.495
            // from the centre, so edge is about 0.199 and its alpha 50; the middle clamps to 1 and
            // the corners to 0.
            float edge = std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 40.0f, 0.0f, 1.0f);
            pixels.emplace_back(static_cast<std::uint8_t>(x * 255 / size), static_cast<std::uint8_t>(y * 255 / size),
                                200, static_cast<std::uint8_t>(edge * 255));
        }
    return pixels;
}

std::shared_ptr<Texture2D> Disc(int size) {
    auto texture = Texture2D::Create(size, size);
    texture->SetPixels32(DiscPixels(size));
    // With Clamp, bilinear samples at the border repeat the edge texels rather than blend in those
    // of the opposite side.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

// Runs the full-screen material pass as part of the camera's render. The component shares
// ownership of the material and lends the pass a plain pointer for the call, so the material has
// to be assigned before the first frame is rendered.
class DimEffect : public MonoBehaviour, public IImageEffect {
public:
    std::shared_ptr<Material> material;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        FullScreenPass::Blit(source, destination, material.get());
    }
};

// --- the post picture

constexpr int PostWidth = 750, PostHeight = 1084;
// At 100 pixels to the unit the picture measures 7.5 x 10.84 world units and an unscaled 100-pixel
// sprite is one unit wide.
constexpr float PostPixelsPerUnit = 100;
// Given both to our shader and to pixman's Brightness, so the two passes compute the same thing.
constexpr float PostBrightness = 0.9f;

// The position is in world units from the picture's centre and the turn in degrees. The scale
// applies to the width; both renderers multiply it by 0.8 for the height.
struct PostSprite {
    float x, y, turn, scale;
    int order;
    bool translucent;
};

std::vector<PostSprite> PostSprites() {
    // The fixed seed matters: the scene and PixmanPost each call this function separately and must
    // get the same 200 sprites. Changing the order of the draws below changes the picture for
    // both.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-3.5f, 3.5f), y(-5.2f, 5.2f), turn(0, 360), scale(0.6f, 1.4f);
    std::vector<PostSprite> sprites;
    for (int i = 0; i < 200; ++i) {
        PostSprite s;
        s.x = x(random);
        s.y = y(random);
        s.turn = turn(random);
        s.scale = scale(random);
        // Orders run from 0 to 16, so 11 or 12 sprites share each one and creation order is not
        // drawing order. The next line makes 20 of the 200 translucent.
        s.order = i % 17;
        s.translucent = i % 10 == 0;
        sprites.push_back(s);
    }
    return sprites;
}

// The post picture with pixman: each sprite a turned, scaled bilinear composite over its bounds.
struct PixmanPost {
    PixmanReference::Image disc{DiscPixels(100), 100, 100};
    PixmanReference::Image picture{PostWidth, PostHeight};
    PixmanReference::Image dimmed{PostWidth, PostHeight};
    std::vector<PostSprite> sprites = PostSprites();

    // The sort is stable, so sprites of equal order keep their order in the list and their
    // overlaps are composed the same way each time.
    PixmanPost() {
        // Drawn in sorting order, as the camera draws them.
        std::stable_sort(sprites.begin(), sprites.end(),
                         [](const PostSprite& a, const PostSprite& b) { return a.order < b.order; });
    }

    // The dimmed result goes to its own image and leaves the picture as drawn. BM_BrightnessPass
    // relies on this: it draws once without the pass and then reads the picture in each iteration.
    void Draw(bool withPass) {
        picture.Clear(Color32(0, 0, 0, 0));
        for (const PostSprite& s : sprites) {
            const double radians = s.turn * 3.14159265358979 / 180.0;
            const double c = std::cos(radians), n = std::sin(radians);
            const double sx = s.scale, sy = s.scale * 0.8;
            // Moves the origin from the picture's centre to its corner and converts units to
            // pixels: x = -3.5 becomes (-3.5 + 3.75) * 100 = 25.
            const double cx = (s.x + PostWidth / (2 * PostPixelsPerUnit)) * PostPixelsPerUnit;
            const double cy = (s.y + PostHeight / (2 * PostPixelsPerUnit)) * PostPixelsPerUnit;
            PixmanReference::Affine toTexel;
            // The matrix runs backwards, from picture pixel to texel: it undoes the turn, then
            // divides by the scale. With turn 0 and scale 1, a pixel 40 rows past the centre lands
            // 40 / 0.8 = 50 texels past the disc's middle, exactly on its edge.
            toTexel.xx = c / sx;
            toTexel.xy = n / sx;
            toTexel.yx = -n / sy;
            toTexel.yy = c / sy;
            // The offsets are chosen so that the sprite's centre (cx, cy) maps to texel (50, 50),
            // the middle of the 100 x 100 disc. They use the four factors above, which must be set
            // first.
            toTexel.x0 = 50 - (toTexel.xx * cx + toTexel.xy * cy);
            toTexel.y0 = 50 - (toTexel.yx * cx + toTexel.yy * cy);
            // Half the extent of the upright box around the turned sprite. At scale 1 and a turn
            // of 90 degrees the sides swap: half the width is 50 * 0.8 = 40 and half the height
            // 50.
            const double halfWidth = 50 * (sx * std::abs(c) + sy * std::abs(n));
            const double halfHeight = 50 * (sx * std::abs(n) + sy * std::abs(c));
            // Rounding down here and up for the far edges keeps partly covered border pixels.
            // Clipping to the picture is needed because a sprite's centre may lie only 25 pixels
            // from the side.
            const int x0 = std::max(0, static_cast<int>(std::floor(cx - halfWidth)));
            const int y0 = std::max(0, static_cast<int>(std::floor(cy - halfHeight)));
            const int x1 = std::min(PostWidth, static_cast<int>(std::ceil(cx + halfWidth)));
            const int y1 = std::min(PostHeight, static_cast<int>(std::ceil(cy + halfHeight)));
            // Over is thus never asked for an empty or negative rectangle.
            if (x1 <= x0 || y1 <= y0) continue;
            picture.Over(disc, x0, y0, x1 - x0, y1 - y0, toTexel, false, s.translucent ? 0.7f : 1.0f);
        }
        if (withPass) dimmed.Brightness(picture, PostBrightness);
    }
};

void BM_PostPictureFrame(benchmark::State& state) {
    TestClock clock;
    const bool withPass = state.range(0) != 0;
    auto target = RenderTexture::Create(PostWidth, PostHeight);
    GameObject* cameraObject = GameObject::Create("MainCam");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    // The orthographic size is half the view's height: 1084 / 200 = 5.42 units. That makes one
    // unit cover 100 target pixels, the scale PixmanPost uses.
    camera->SetOrthographicSize(PostHeight / (2 * PostPixelsPerUnit));
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::clear());
    camera->SetTargetTexture(target);
    // Without the argument no effect component exists at all, so the camera's frame is the sprites
    // alone.
    if (withPass) {
        auto* effect = cameraObject->AddComponent<DimEffect>();
        effect->material = Material::Create(Shader::Find(Shader::BrightnessName));
        effect->material->SetFloat(BrightnessPass::BrightnessProperty, PostBrightness);
    }

    // All 200 objects share this sprite. Its pivot is the middle, so position and turn refer to
    // the centre, as texel (50, 50) does in PixmanPost.
    auto sprite = Sprite::Create(Disc(100), Rect(0, 0, 100, 100), {0.5f, 0.5f}, PostPixelsPerUnit);
    for (const PostSprite& s : PostSprites()) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetPosition({s.x, s.y, 0});
        go->transform()->SetRotation(Quaternion::Euler(0, 0, s.turn));
        go->transform()->SetLocalScale({s.scale, s.scale * 0.8f, 1});
        auto* renderer = go->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingOrder(s.order);
        if (s.translucent) renderer->SetColor(Color(1, 1, 1, 0.7f));
    }
    // Built before the timed loop, so making the disc and sorting the sprites count for neither
    // side.
    PixmanPost pixman;
    RunAgainstPixman(
        state, "ms_per_frame", "post_vs_pixman",
        [&] {
            CameraRenderer::Render(*camera);
            benchmark::DoNotOptimize(target->pixelBuffer().data());
        },
        [&] {
            pixman.Draw(withPass);
            benchmark::DoNotOptimize(pixman.dimmed.pixels().data());
        });
}
// Argument 1: with the full-screen pass (the goal); 0: the sprites alone.
BENCHMARK(BM_PostPictureFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BrightnessPass(benchmark::State& state) {
    TestClock clock;
    PixmanPost pixman;
    // Drawn once, outside the timing; both passes then only read this picture and write to a
    // destination of their own.
    pixman.Draw(false);
    // The post picture as the camera leaves it, straight from pixman's premultiplied pixels (a
    // transparent target holds what a GPU holds: colours already weighted by their alpha).
    auto source = RenderTexture::Create(PostWidth, PostHeight);
    auto pixels = source->pixelBuffer();
    const auto picture = pixman.picture.pixels();
    for (int y = 0; y < PostHeight; ++y)
        for (int x = 0; x < PostWidth; ++x) {
            // A pixman word holds alpha in its top byte, then red, green and blue: 0x80402010
            // becomes red 0x40, green 0x20, blue 0x10, alpha 0x80. Rows are read in reverse, so
            // target row 0 takes picture row 1083.
            const std::uint32_t p = picture[static_cast<std::size_t>(PostHeight - 1 - y) * PostWidth + x];
            pixels[static_cast<std::size_t>(y) * PostWidth + x] =
                Color32(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                        static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24));
        }
    // The pixels were written straight into the buffer, so the update count is raised by hand.
    source->IncrementUpdateCount();
    auto destination = RenderTexture::Create(PostWidth, PostHeight);
    auto material = Material::Create(Shader::Find(Shader::BrightnessName));
    material->SetFloat(BrightnessPass::BrightnessProperty, PostBrightness);
    RunAgainstPixman(
        state, "ms_per_pass", "brightness_vs_pixman",
        [&] {
            FullScreenPass::Blit(*source, *destination, material.get());
            benchmark::DoNotOptimize(destination->pixelBuffer().data());
        },
        [&] {
            pixman.dimmed.Brightness(pixman.picture, PostBrightness);
            benchmark::DoNotOptimize(pixman.dimmed.pixels().data());
        });
}
BENCHMARK(BM_BrightnessPass)->Unit(benchmark::kMillisecond);

// --- the UI frame: canvas units are screen pixels, (0, 0) the screen's centre

constexpr int UIWidth = 1080, UIHeight = 1920;
constexpr int UICells = 100;
const Color BackdropColor(0.95f, 0.95f, 0.97f, 1);
const Color BadgeColor(1, 0.3f, 0.3f, 1);
const Color DividerColor(0.8f, 0.8f, 0.8f, 1);
// Cells stand 270 apart across and 76 down, which leaves gaps of 8 and 4 pixels between them.
constexpr Vector2 CellSize{262, 72};
// The border takes 16 of the panel's 48 pixels on each side, leaving a 16-pixel middle to stretch.
// The label's size in pixels is also its size on screen, so it is drawn unscaled.
constexpr int PanelSize = 48, PanelBorder = 16, IconSize = 96, LabelWidth = 120, LabelHeight = 24;
// The position is the part's centre measured from the centre of its cell, in canvas units.
struct CellPart {
    Vector2 size, position;
};
constexpr CellPart IconPart{{60, 60}, {-95, 0}};
constexpr CellPart LabelPart{{LabelWidth, LabelHeight}, {10, 10}};
constexpr CellPart BadgePart{{24, 24}, {110, 16}};
constexpr CellPart DividerPart{{240, 2}, {0, -34}};

// 4 across and 25 down.
Vector2 CellCentre(int cell) {
    // The column is the remainder by 4 and the row the quotient: cell 5 is column 1, row 1, at
    // (-135, 836). Cells 0 and 99 sit at (-405, 912) and (405, -912), so the grid is centred on
    // the screen.
    return {-405.0f + static_cast<float>(cell % 4) * 270.0f, 912.0f - static_cast<float>(cell / 4) * 76.0f};
}

std::vector<Color32> LabelPixels() {
    std::vector<Color32> pixels(LabelWidth * LabelHeight, Color32(30, 30, 30, 0));
    // Every third pixel is opaque. The width of 120 is a multiple of 3, so these pixels line up
    // from row to row as one-pixel vertical strokes.
    for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i].a = 255;
    return pixels;
}

// The UI frame with pixman: a solid backdrop, then per cell the panel as nine composites, the icon
// scaled, the label 1:1 and solid fills for the badge and the divider.
struct PixmanUI {
    PixmanReference::Image screen{UIWidth, UIHeight};
    PixmanReference::Image panel{DiscPixels(PanelSize), PanelSize, PanelSize};
    PixmanReference::Image icon{DiscPixels(IconSize), IconSize, IconSize};
    PixmanReference::Image label{LabelPixels(), LabelWidth, LabelHeight};

    // A part's pixel rectangle from its canvas centre and size.
    static void Place(Vector2 centre, Vector2 size, int& x, int& y, int& w, int& h) {
        // Canvas coordinates start at the screen's centre, pixel coordinates at its corner. For
        // cell 0 the panel gives x = 540 - 405 - 131 = 4 and y = 960 + 912 - 36 = 1836. The casts
        // drop fractions, so a part of odd size would shift by half a pixel.
        x = static_cast<int>(UIWidth / 2 + centre.x - size.x / 2);
        y = static_cast<int>(UIHeight / 2 + centre.y - size.y / 2);
        w = static_cast<int>(size.x);
        h = static_cast<int>(size.y);
    }

    void Draw() {
        // The opaque backdrop covers the whole screen, so nothing of the previous frame remains
        // and no clear is needed.
        screen.Fill(0, 0, UIWidth, UIHeight, BackdropColor);
        int x, y, w, h;
        for (int cell = 0; cell < UICells; ++cell) {
            const Vector2 centre = CellCentre(cell);
            Place(centre, CellSize, x, y, w, h);
            // Cuts the panel on screen at 0, 16, 246, 262 across and 0, 16, 56, 72 down, and the
            // texture at 0, 16, 32, 48 both ways. The corners stay 16 x 16 while the middle
            // stretches from 16 x 16 to 230 x 40. A cell narrower or lower than two borders would
            // give negative pieces.
            const int xs[4] = {0, PanelBorder, w - PanelBorder, w}, ys[4] = {0, PanelBorder, h - PanelBorder, h};
            const int us[4] = {0, PanelBorder, PanelSize - PanelBorder, PanelSize};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const int px = x + xs[i], py = y + ys[j], pw = xs[i + 1] - xs[i], ph = ys[j + 1] - ys[j];
                    screen.Over(
                        panel, px, py, pw, ph,
                        PixmanReference::Stretch(us[i], us[j], us[i + 1] - us[i], us[j + 1] - us[j], px, py, pw, ph));
                }
            // The parts come after the panel because they lie on top of it. The icon shrinks from
            // 96 to 60 pixels, 1.6 texels to each screen pixel.
            Place(centre + IconPart.position, IconPart.size, x, y, w, h);
            screen.Over(icon, x, y, w, h, PixmanReference::Stretch(0, 0, IconSize, IconSize, x, y, w, h));
            Place(centre + LabelPart.position, LabelPart.size, x, y, w, h);
            screen.Over(label, x, y, w, h, PixmanReference::Stretch(0, 0, LabelWidth, LabelHeight, x, y, w, h));
            Place(centre + BadgePart.position, BadgePart.size, x, y, w, h);
            screen.Fill(x, y, w, h, BadgeColor);
            Place(centre + DividerPart.position, DividerPart.size, x, y, w, h);
            screen.Fill(x, y, w, h, DividerColor);
        }
    }
};

void BM_UIFrame(benchmark::State& state) {
    TestClock clock;
    // The screen gets the size of pixman's image, so both sides fill the same number of pixels.
    Screen::SetResolution(UIWidth, UIHeight);
    CanvasDrawSource::Install();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);

    auto panelTexture = Disc(PanelSize);
    const float border = PanelBorder;
    // The borders passed here are what the Sliced type further down works with; they equal the
    // cuts PixmanUI::Draw makes by hand.
    auto panel = Sprite::Create(panelTexture, Rect(0, 0, PanelSize, PanelSize), {0.5f, 0.5f}, 100,
                                {border, border, border, border});
    auto icon = Sprite::Create(Disc(IconSize), Rect(0, 0, IconSize, IconSize), {0.5f, 0.5f}, 100);
    auto label = Texture2D::Create(LabelWidth, LabelHeight);
    label->SetPixels32(LabelPixels());
    label->Apply();
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* backdrop = GameObject::CreateUI("Backdrop", canvasObject->transform());
    // The unchecked cast relies on CreateUI giving its objects a RectTransform; the same holds for
    // the cells and their parts below.
    static_cast<RectTransform*>(backdrop->transform())->SetSizeDelta({UIWidth, UIHeight});
    backdrop->AddComponent<Image>()->SetColor(BackdropColor);
    // The backdrop is the 501st element.
    for (int cell = 0; cell < UICells; ++cell) {
        // Five elements per cell, the panel on the cell object itself and four child parts, make
        // 500.
        GameObject* cellObject = GameObject::CreateUI("Cell", canvasObject->transform());
        auto* cellRect = static_cast<RectTransform*>(cellObject->transform());
        cellRect->SetSizeDelta(CellSize);
        cellRect->SetAnchoredPosition(CellCentre(cell));
        auto* background = cellObject->AddComponent<Image>();
        background->SetSprite(panel);
        background->SetType(Image::Type::Sliced);
        // Parents a part to the current cell, so its position counts from the cell's centre,
        // matching the sums passed to Place in PixmanUI::Draw. It returns the object for the
        // caller to attach the graphic to.
        auto add = [&](const CellPart& part) {
            GameObject* go = GameObject::CreateUI("Part", cellObject->transform());
            auto* rect = static_cast<RectTransform*>(go->transform());
            rect->SetSizeDelta(part.size);
            rect->SetAnchoredPosition(part.position);
            return go;
        };
        add(IconPart)->AddComponent<Image>()->SetSprite(icon);
        // A RawImage takes the texture directly, so the label needs no sprite.
        add(LabelPart)->AddComponent<RawImage>()->SetTexture(label);
        add(BadgePart)->AddComponent<Image>()->SetColor(BadgeColor);
        add(DividerPart)->AddComponent<Image>()->SetColor(DividerColor);
    }
    PixmanUI pixman;
    // RenderFrame takes no camera, unlike the Render call of the post picture: it draws the whole
    // frame to the screen.
    RunAgainstPixman(
        state, "ms_per_frame", "ui_vs_pixman", [] { CameraRenderer::RenderFrame(); },
        [&] {
            pixman.Draw();
            benchmark::DoNotOptimize(pixman.screen.pixels().data());
        });
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMillisecond);

// A 750 x 1334 screenshot encoded as PNG, as Screenshot writes it: a light background, a white
// card with a progress bar and lines of dark strokes like text, shaded discs and a checker patch.
// Reports the file size as png_bytes.
void BM_ScreenshotPng(benchmark::State& state) {
    TestClock clock;
    constexpr int width = 750, height = 1334;
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height, Color32(236, 241, 250, 255));
    // Rows lie one after another, and the coordinates are not checked: every shape below has to
    // stay inside 750 x 1334.
    auto at = [&](int x, int y) -> Color32& { return pixels[static_cast<std::size_t>(y) * width + x]; };
    for (int y = 100; y < 460; ++y)  // a card
        for (int x = 56; x < 694; ++x) at(x, y) = Color32(255, 255, 255, 255);
    // The bar is filled up to x = 487, which is 392 of its 560 pixels or 70 percent.
    for (int y = 150; y < 186; ++y)  // a progress bar
        for (int x = 95; x < 655; ++x) at(x, y) = x < 487 ? Color32(80, 192, 140, 255) : Color32(216, 220, 230, 255);
    // Three bands of 30 rows, 48 apart. As 7 and 23 share no factor, 4 of any 23 neighbouring
    // pixels in a row are dark, and the y term shifts the pattern from row to row into slanting
    // strokes.
    for (int line = 0; line < 3; ++line)  // text
        for (int y = 300 + line * 48; y < 330 + line * 48; ++y)
            for (int x = 70; x < 680; ++x)
                if ((x * 7 + y * 3) % 23 < 4) at(x, y) = Color32(40, 44, 60, 255);
    const struct {
        int cx, cy, r;
    } discs[] = {{155, 990, 100}, {255, 910, 62}, {555, 580, 62}};
    for (const auto& disc : discs)  // shaded discs
        for (int y = disc.cy - disc.r; y < disc.cy + disc.r; ++y)
            for (int x = disc.cx - disc.r; x < disc.cx + disc.r; ++x) {
                const int dx = x - disc.cx, dy = y - disc.cy;
                // The loops walk the square around the disc; this drops the pixels outside the
                // circle.
                if (dx * dx + dy * dy > disc.r * disc.r) continue;
                // A diagonal gradient in the green channel: 160 at the centre, and in the disc of
                // radius 100 the pixel at dx = dy = 70 gets 160 + 140 * 60 / 100 = 244.
                const int shade = 160 + (dx + dy) * 60 / disc.r;  // 40..280
                at(x, y) = Color32(255, static_cast<std::uint8_t>(shade > 255 ? 255 : shade), 70, 255);
            }
    // The 22-pixel squares are aligned to the picture's origin, not to the patch, so the first
    // column is cut to x = 470..483, 14 pixels wide.
    for (int y = 830; y < 1030; ++y)  // a checker patch
        for (int x = 470; x < 640; ++x)
            at(x, y) = ((x / 22 + y / 22) % 2) ? Color32(60, 70, 160, 255) : Color32(240, 200, 80, 255);
    // RGB24 has no alpha channel; nothing is lost, since every pixel drawn above is opaque.
    auto screenshot = Texture2D::Create(width, height, TextureFormat::RGB24);
    screenshot->SetPixels32(pixels);
    screenshot->Apply();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto file = screenshot->EncodeToPNG();
        // Kept from the last iteration; the input never changes between iterations. The encoded
        // buffer is made and released inside the loop, so its allocation is timed too.
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
