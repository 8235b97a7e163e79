// The software renderer against a phone's frame budget (16.7 ms at 60 frames a second, one core):
//   BM_PostPictureFrame  a 750 x 1084 post picture on a transparent render texture: 200 soft-edged
//                        100 x 100 sprites (turned, scaled, bilinear; one in ten translucent), about
//                        twice the picture's area, and a full-screen material pass after the camera
//   BM_UIFrame           a 1080 x 1920 screen with 500 UI elements: a list of 100 cells (sliced
//                        panel, icon, label, badge, divider) over a full-screen background
// Each reports ms_per_frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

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

std::shared_ptr<Texture2D> Disc(int size) {
    auto texture = Texture2D::Create(size, size);
    std::vector<Color32> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            float edge = std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 40.0f, 0.0f, 1.0f);
            pixels.emplace_back(static_cast<std::uint8_t>(x * 255 / size), static_cast<std::uint8_t>(y * 255 / size), 200,
                                static_cast<std::uint8_t>(edge * 255));
        }
    texture->SetPixels32(pixels);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

class DimEffect : public MonoBehaviour, public IImageEffect {
public:
    std::shared_ptr<Material> material;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        FullScreenPass::Blit(source, destination, material.get());
    }
};

void BM_PostPictureFrame(benchmark::State& state) {
    TestClock clock;
    auto target = RenderTexture::Create(750, 1084);
    GameObject* cameraObject = GameObject::Create("MainCam");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(5.42f);  // 100 pixels per unit
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::clear());
    camera->SetTargetTexture(target);
    if (state.range(0) != 0) {
        auto* effect = cameraObject->AddComponent<DimEffect>();
        effect->material = Material::Create(Shader::Find(Shader::BrightnessName));
        effect->material->SetFloat(BrightnessPass::BrightnessProperty, 0.9f);
    }

    auto sprite = Sprite::Create(Disc(100), Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-3.5f, 3.5f), y(-5.2f, 5.2f), turn(0, 360), scale(0.6f, 1.4f);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetPosition({x(random), y(random), 0});
        go->transform()->SetRotation(Quaternion::Euler(0, 0, turn(random)));
        float s = scale(random);
        go->transform()->SetLocalScale({s, s * 0.8f, 1});
        auto* renderer = go->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingOrder(i % 17);
        if (i % 10 == 0) renderer->SetColor(Color(1, 1, 1, 0.7f));
    }
    for (auto _ : state) {
        CameraRenderer::Render(*camera);
        benchmark::DoNotOptimize(target->pixelBuffer().data());
    }
    state.counters["ms_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Argument 1: with the full-screen pass (the goal); 0: the sprites alone.
BENCHMARK(BM_PostPictureFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_UIFrame(benchmark::State& state) {
    TestClock clock;
    Screen::SetResolution(1080, 1920);
    CanvasDrawSource::Install();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);

    auto panelTexture = Disc(48);
    auto panel = Sprite::Create(panelTexture, Rect(0, 0, 48, 48), {0.5f, 0.5f}, 100, {16, 16, 16, 16});
    auto icon = Sprite::Create(Disc(96), Rect(0, 0, 96, 96), {0.5f, 0.5f}, 100);
    auto label = Texture2D::Create(120, 24);
    {
        std::vector<Color32> pixels(120 * 24, Color32(30, 30, 30, 0));
        for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i].a = 255;
        label->SetPixels32(pixels);
        label->Apply();
    }
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* backdrop = GameObject::CreateUI("Backdrop", canvasObject->transform());
    static_cast<RectTransform*>(backdrop->transform())->SetSizeDelta({1080, 1920});
    backdrop->AddComponent<Image>()->SetColor(Color(0.95f, 0.95f, 0.97f, 1));
    // A list of 100 cells, 4 across and 25 down; each a sliced panel with an icon, a label, a badge
    // and a divider (the backdrop is the 501st element).
    for (int cell = 0; cell < 100; ++cell) {
        const float x = -405.0f + static_cast<float>(cell % 4) * 270.0f;
        const float y = 912.0f - static_cast<float>(cell / 4) * 76.0f;
        GameObject* cellObject = GameObject::CreateUI("Cell", canvasObject->transform());
        auto* cellRect = static_cast<RectTransform*>(cellObject->transform());
        cellRect->SetSizeDelta({262, 72});
        cellRect->SetAnchoredPosition({x, y});
        auto* background = cellObject->AddComponent<Image>();
        background->SetSprite(panel);
        background->SetType(Image::Type::Sliced);
        auto add = [&](Vector2 size, Vector2 position) {
            GameObject* go = GameObject::CreateUI("Part", cellObject->transform());
            auto* rect = static_cast<RectTransform*>(go->transform());
            rect->SetSizeDelta(size);
            rect->SetAnchoredPosition(position);
            return go;
        };
        add({60, 60}, {-95, 0})->AddComponent<Image>()->SetSprite(icon);
        add({120, 24}, {10, 10})->AddComponent<RawImage>()->SetTexture(label);
        add({24, 24}, {110, 16})->AddComponent<Image>()->SetColor(Color(1, 0.3f, 0.3f, 1));
        add({240, 2}, {0, -34})->AddComponent<Image>()->SetColor(Color(0.8f, 0.8f, 0.8f, 1));
    }
    for (auto _ : state) CameraRenderer::RenderFrame();
    state.counters["ms_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMillisecond);

// A 750 x 1334 screenshot encoded as PNG, as Screenshot writes it: a light background, a white
// card with a progress bar and lines of dark strokes like text, shaded discs and a checker patch.
// Reports the file size as png_bytes.
void BM_ScreenshotPng(benchmark::State& state) {
    TestClock clock;
    constexpr int width = 750, height = 1334;
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height, Color32(236, 241, 250, 255));
    auto at = [&](int x, int y) -> Color32& { return pixels[static_cast<std::size_t>(y) * width + x]; };
    for (int y = 100; y < 460; ++y)  // a card
        for (int x = 56; x < 694; ++x) at(x, y) = Color32(255, 255, 255, 255);
    for (int y = 150; y < 186; ++y)  // a progress bar
        for (int x = 95; x < 655; ++x) at(x, y) = x < 487 ? Color32(80, 192, 140, 255) : Color32(216, 220, 230, 255);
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
                if (dx * dx + dy * dy > disc.r * disc.r) continue;
                const int shade = 160 + (dx + dy) * 60 / disc.r;  // 40..280
                at(x, y) = Color32(255, static_cast<std::uint8_t>(shade > 255 ? 255 : shade), 70, 255);
            }
    for (int y = 830; y < 1030; ++y)  // a checker patch
        for (int x = 470; x < 640; ++x)
            at(x, y) = ((x / 22 + y / 22) % 2) ? Color32(60, 70, 160, 255) : Color32(240, 200, 80, 255);
    auto screenshot = Texture2D::Create(width, height, TextureFormat::RGB24);
    screenshot->SetPixels32(pixels);
    screenshot->Apply();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto file = screenshot->EncodeToPNG();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
