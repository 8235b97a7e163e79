// nativetext-demo: native texts on a screen, drawn by the native text plug-in of this platform.
// A page of Japanese texts: a real-time title and paragraph (live views laid over the frame), a
// PNG and a JPEG image text (rendered by the plug-in and shown as textures), a real-time line
// clipped by a mask, and an image text measured within a maximum width. The native text service
// ticks every frame, as the layer stack would with an interval of one.
//
//   nativetext-demo --headless --out DIR
//
// Output in DIR: nativetext.png (the screen) and batches.json (every "update" batch the service
// sent the plug-in, records decoded: [{"remove": [...], "layout": [...], "text": [...]}, ...]).
// Without --headless the frames are also shown in a window when a display is there.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/window/CanvasDrawSource.h"
#include "engine/window/GameWindow.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextGroup.h"
#include "framework/ui/NativeTextRect.h"
#include "framework/ui/NativeTextService.h"
#include "tools/ToolSupport.h"

namespace {

using Brivel::UI::NativeText;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::TextAnchor;
using Engine::Vector2;
using RenderType = NativeText::RenderType;

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr Vector2 Resolution{750, 1334};
constexpr Color Ink{0.15f, 0.15f, 0.2f, 1};

// Passes every call on to the plug-in and keeps the "update" batches, decoded.
class BatchRecorder final : public Engine::Platform::AndroidClassImplementation {
public:
    explicit BatchRecorder(std::shared_ptr<Engine::Platform::NativeTextPlugin> plugin) : plugin_(std::move(plugin)) {}

    Engine::Platform::AndroidValue CallStatic(const std::string& method,
                                              std::span<const Engine::Platform::AndroidValue> args) override {
        if (method == "update" && args.size() == 3) Record(args);
        return plugin_->CallStatic(method, args);
    }

    const nlohmann::ordered_json& batches() const { return batches_; }

private:
    void Record(std::span<const Engine::Platform::AndroidValue> args) {
        static constexpr const char* names[] = {"remove", "layout", "text"};
        nlohmann::ordered_json batch = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < 3; ++i) {
            const auto* json = std::get_if<std::string>(&args[i]);
            auto records = nlohmann::ordered_json::array();
            auto array = json ? nlohmann::ordered_json::parse(*json, nullptr, false) : nlohmann::ordered_json();
            if (array.is_array())
                for (const auto& element : array)
                    records.push_back(element.is_string() ? nlohmann::ordered_json::parse(element.get<std::string>(),
                                                                                          nullptr, false)
                                                          : element);
            batch[names[i]] = records;
        }
        batches_.push_back(batch);
    }

    std::shared_ptr<Engine::Platform::NativeTextPlugin> plugin_;
    nlohmann::ordered_json batches_ = nlohmann::ordered_json::array();
};

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// Places `go` by its top-left corner, `left` and `top` from its parent's top-left.
void Place(GameObject* go, float left, float top, Vector2 size) {
    RectTransform* rect = Rect(go);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({left, -top});
    rect->SetSizeDelta(size);
}

GameObject* Block(Engine::Transform* parent, const char* name, Color color, float left, float top, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, left, top, size);
    go->AddComponent<Engine::Image>()->SetColor(color);
    return go;
}

NativeText* MakeText(Engine::Transform* parent, const char* name, RenderType type, float left, float top,
                     Vector2 size, int fontSize, Color color) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, left, top, size);
    auto* text = go->AddComponent<NativeText>();
    text->SetRenderType(type);
    text->SetFontSize(fontSize);
    text->SetColor(color);
    return text;
}

// One frame with its service tick first.
void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Brivel::UI::NativeTextService::Update(Engine::Time::frameCount());
        Engine::Application::Frame(FrameSeconds);
    }
}

std::string Describe(const Engine::Platform::NativeTextPlugin& plugin, NativeText& text) {
    std::string line = "  " + text.name() + " (" + Engine::Enums::ToString(text.renderType()) + "): ";
    if (text.IsRealTime()) {
        auto shown = plugin.ShownRect(text.Id());
        if (!shown) return line + "live view not shown";
        return line + "live view at " + std::to_string(static_cast<int>(shown->x())) + "," +
               std::to_string(static_cast<int>(shown->y())) + " size " + std::to_string(static_cast<int>(shown->width())) +
               "x" + std::to_string(static_cast<int>(shown->height()));
    }
    Engine::RawImage* image = text.rawImage();
    if (!image || !image->texture()) return line + "no image";
    return line + "image " + std::to_string(image->texture()->width()) + "x" +
           std::to_string(image->texture()->height());
}

}  // namespace

int main(int argc, char** argv) {
    const Tools::DemoOptions options = Tools::ParseDemoOptions("nativetext-demo", argc, argv);

    Engine::Screen::SetResolution(static_cast<int>(Resolution.x), static_cast<int>(Resolution.y));
    Engine::CanvasDrawSource::Install();
    Engine::CameraRenderer::Install(true);
    if (!options.headless) Engine::GameWindow::Open("nativetext-demo");

    auto plugin = std::make_shared<Engine::Platform::NativeTextPlugin>();
    auto recorder = std::make_shared<BatchRecorder>(plugin);
    auto registration = Engine::Platform::AndroidBridge::Register(Engine::Platform::NativeTextPlugin::ClassName, recorder);
    Brivel::UI::NativeTextService::Init(Resolution);

    auto* backdrop = GameObject::Create("Backdrop")->AddComponent<Engine::Camera>();
    backdrop->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    backdrop->SetBackgroundColor({0.1f, 0.1f, 0.12f, 1});
    backdrop->SetCullingMask(0);

    // An overlay canvas at the screen's size: one canvas unit is one screen pixel.
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    GameObject* page = GameObject::CreateUI("Page", canvasObject->transform());
    Place(page, 0, 0, Resolution);
    page->AddComponent<Engine::Image>()->SetColor({0.97f, 0.96f, 0.93f, 1});
    // The page's texts form one group, as a screen's do.
    page->AddComponent<Brivel::UI::NativeTextGroup>();
    Engine::Transform* root = page->transform();

    std::vector<NativeText*> texts;
    Block(root, "Header", {0.16f, 0.36f, 0.75f, 1}, 0, 0, {750, 140});
    NativeText* title = MakeText(root, "Title", RenderType::RealTime, 25, 20, {700, 100}, 44, Color::white());
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetText("ネイティブテキストの見本");
    texts.push_back(title);

    NativeText* paragraph = MakeText(root, "Paragraph", RenderType::RealTime, 35, 170, {680, 200}, 28, Ink);
    paragraph->SetText("リアルタイムの文字は、ネイティブのビューとして画面の上に重ねて表示されます。"
                       "\n改行もそのまま使えます。");
    texts.push_back(paragraph);

    NativeText* png = MakeText(root, "PngText", RenderType::Png, 35, 400, {680, 80}, 32, {0.7f, 0.1f, 0.15f, 1});
    png->SetAlignment(TextAnchor::MiddleLeft);
    png->SetText("PNG画像として描いた文字です");
    texts.push_back(png);

    NativeText* jpeg = MakeText(root, "JpegText", RenderType::Jpeg, 35, 500, {680, 90}, 32, Color::white());
    jpeg->SetBackgroundColor({0.2f, 0.5f, 0.3f, 1});
    jpeg->SetAlignment(TextAnchor::MiddleCenter);
    jpeg->SetJpegQuality(9);
    jpeg->SetText("JPEG画像の文字、背景色つき");
    texts.push_back(jpeg);

    // A mask narrower than its text: the live view is cut at the mask's edges.
    GameObject* maskObject = Block(root, "Mask", {0.85f, 0.85f, 0.88f, 1}, 35, 640, {420, 90});
    auto* mask = maskObject->AddComponent<Brivel::UI::NativeTextRect>();
    mask->type = Brivel::UI::RectType::Mask;
    NativeText* clipped =
        MakeText(maskObject->transform(), "ClippedText", RenderType::RealTime, 0, 0, {680, 90}, 30, Ink);
    clipped->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    clipped->SetAlignment(TextAnchor::MiddleLeft);
    clipped->parentRect = mask;
    clipped->SetText("マスクで切り抜かれる長い一行の文字です");
    texts.push_back(clipped);

    // No width of its own: measured within the maximum width, it wraps there and takes the size.
    Block(root, "WidthGuide", {0.95f, 0.75f, 0.3f, 1}, 35, 770, {320, 6});
    NativeText* cut = MakeText(root, "CutText", RenderType::Png, 35, 785, {0, 0}, 28, Ink);
    cut->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    cut->maximumWidth = 320;
    cut->SetText("幅三百二十までで折り返す文章は、測った大きさの画像になります。");
    texts.push_back(cut);

    // Enough frames for every image (the plug-in renders one a frame) and the live views.
    RunFrames(12);

    bool ok = true;
    Engine::CameraRenderer::RenderFrame();
    const auto picture = options.out / "nativetext.png";
    if (!Engine::Screenshot::WritePng(picture.string())) ok = false;
    std::printf("nativetext-demo: %zu texts, %zu views in the plug-in\n", texts.size(), plugin->ViewCount());
    for (NativeText* text : texts) std::printf("%s\n", Describe(*plugin, *text).c_str());

    std::ofstream batches(options.out / "batches.json");
    batches << recorder->batches().dump(2) << '\n';
    batches.close();
    if (!batches) ok = false;

    Engine::Object::Destroy(canvasObject);
    RunFrames(1);
    Brivel::UI::NativeTextService::Dispose();
    registration.Dispose();
    if (!ok) {
        std::fprintf(stderr, "nativetext-demo: could not write the output to %s\n", options.out.c_str());
        return 1;
    }
    std::printf("nativetext-demo: wrote nativetext.png and batches.json to %s\n", options.out.c_str());
    Engine::Application::Shutdown();
    return 0;
}
