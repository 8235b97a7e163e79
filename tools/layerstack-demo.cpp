// layerstack-demo: the screen stack at work. Builds the app's layers (Back ... System) as camera
// canvases over one UI camera, then
//   1. opens a settings screen on Middle,
//   2. opens a dialog on Front with the curtain behind it,
//   3. presses the back key, which closes the dialog and fades the curtain out,
// writing a PNG of the screen after each step and a log of what the stack told its sub-layers.
//
//   layerstack-demo --headless --out DIR
//
// Output in DIR: 01-screen.png, 02-dialog.png, 03-back.png and notices.log. Without --headless the
// frames are also shown in a window when a display is there.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/LayerTypeExtension.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "engine/window/CanvasDrawSource.h"
#include "engine/window/GameWindow.h"
#include "framework/core/EnumExtension.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AbstractSubLayer.h"
#include "framework/ui/LayerHandler.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tools/ToolSupport.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Tamsine::LayerType;
using Tamsine::SubLayerType;

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr Vector2 Resolution{750, 1334};
constexpr Color CurtainColor{0, 0, 0, 0.6f};

// What the stack told its sub-layers, in order.
std::vector<std::string> notices;
void Note(const std::string& line) { notices.push_back(line); }

// A screen or dialog that fades in and out and notes every notice it gets.
class DemoLayer : public Brivel::UI::AbstractSubLayer<LayerType, SubLayerType> {
protected:
    Engine::Task<void> OnOpen() override {
        Note("  " + Label() + ": opening");
        if (auto* group = CanvasGroup()) {
            group->SetAlpha(0);
            co_await Engine::DOFade(group, 1, 0.2f).ToTask();
        }
        Note("  " + Label() + ": opened");
    }
    Engine::Task<void> OnClose(bool force) override {
        Note("  " + Label() + (force ? ": closing at once" : ": closing"));
        if (!force)
            if (auto* group = CanvasGroup()) co_await Engine::DOFade(group, 0, 0.2f).ToTask();
        Note("  " + Label() + ": closed");
    }
    void OnBack(BackReason reason) override {
        Note("  " + Label() + ": back (" + Engine::Enums::ToString(reason) + ")");
        AbstractSubLayer::OnBack(reason);
    }
    void OnNoticeCanBeHidden(bool canHidden) override {
        Note("  " + Label() + (canHidden ? ": covered" : ": uncovered"));
        AbstractSubLayer::OnNoticeCanBeHidden(canHidden);
    }
    void OnChangeSiblingIndex(int index, bool hideText) override {
        Note("  " + Label() + ": position " + std::to_string(index) + " from the top" +
             (hideText ? ", native texts hidden" : ""));
    }

private:
    std::string Label() const { return Engine::Enums::ToString(SubKey()); }
};

// Hands each press of the back key to the stack, as the application operator does; the scene would
// get the key when no sub-layer takes it.
class BackKeyRouter : public Engine::MonoBehaviour {
public:
    Brivel::UI::LayerHandler<LayerType, SubLayerType>* stack = nullptr;

protected:
    void Update() override {
        if (!stack || !Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return;
        const bool taken = stack->OnBack();
        Note(taken ? "  back key: taken by the stack" : "  back key: left to the scene");
    }
};

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A native label over the whole of `parent`, `inset` in from its left and right edges.
void Label(GameObject* parent, const std::string& text, Engine::TextAnchor anchor, float inset, int fontSize = 32) {
    GameObject* go = GameObject::CreateUI("Label", parent->transform());
    Brivel::RectTransformExtension::Stretch(Rect(go));
    Rect(go)->SetOffsetMin({inset, 0});
    Rect(go)->SetOffsetMax({-inset, 0});
    auto* label = go->AddComponent<Brivel::UI::NativeText>();
    label->SetFontSize(fontSize);
    label->SetAlignment(anchor);
    label->SetColor({1, 1, 1, 1});
    label->SetRaycastTarget(false);
    label->SetText(text);
}

// A coloured block anchored at the top of its parent, `top` below the parent's top edge.
GameObject* Block(GameObject* parent, const char* name, Color color, float top, float height, float inset) {
    GameObject* go = GameObject::CreateUI(name, parent->transform());
    RectTransform* rect = Rect(go);
    Brivel::RectTransformExtension::TopStretch(rect, height);
    rect->SetOffsetMin({inset, rect->offsetMin().y});
    rect->SetOffsetMax({-inset, rect->offsetMax().y});
    rect->SetAnchoredPosition({rect->anchoredPosition().x, -top});
    go->AddComponent<Engine::Image>()->SetColor(color);
    return go;
}

// The settings screen: a full-screen page with a header and rows.
GameObject* BuildScreen(Engine::Transform* parent) {
    GameObject* go = GameObject::CreateUI("SettingScreen", parent);
    Brivel::RectTransformExtension::Stretch(Rect(go));
    go->AddComponent<Engine::Image>()->SetColor({0.93f, 0.95f, 0.98f, 1});
    // First, so that the labels find the screen they belong to when they take their texts.
    go->AddComponent<DemoLayer>();
    Label(Block(go, "Header", {0.16f, 0.36f, 0.75f, 1}, 0, 140, 0), "設定", Engine::TextAnchor::MiddleLeft, 40, 40);
    for (int row = 0; row < 6; ++row)
        Label(Block(go, "Row", {0.55f, 0.75f, 0.45f, 1}, 190.0f + row * 150.0f, 110, 40), "項目 " + std::to_string(row + 1),
              Engine::TextAnchor::MiddleRight, 40);
    return go;
}

// The dialog: a panel in the middle with a title bar and two buttons; it asks for the curtain.
GameObject* BuildDialog(Engine::Transform* parent) {
    GameObject* go = GameObject::CreateUI("Dialog", parent);
    Brivel::RectTransformExtension::Stretch(Rect(go));
    auto* layer = go->AddComponent<DemoLayer>();
    GameObject* panel = GameObject::CreateUI("Panel", go->transform());
    Rect(panel)->SetSizeDelta({560, 380});
    panel->AddComponent<Engine::Image>()->SetColor({1, 0.97f, 0.88f, 1});
    Label(Block(panel, "Title", {0.95f, 0.55f, 0.15f, 1}, 0, 90, 0), "確認", Engine::TextAnchor::MiddleLeft, 30);
    GameObject* ok = GameObject::CreateUI("Ok", panel->transform());
    Brivel::RectTransformExtension::BottomStretch(Rect(ok), 80);
    Rect(ok)->SetOffsetMin({30, 30});
    Rect(ok)->SetOffsetMax({-290, 110});
    ok->AddComponent<Engine::Image>()->SetColor({0.2f, 0.65f, 0.35f, 1});
    Label(ok, "OK", Engine::TextAnchor::MiddleCenter, 0);
    GameObject* cancel = GameObject::CreateUI("Cancel", panel->transform());
    Brivel::RectTransformExtension::BottomStretch(Rect(cancel), 80);
    Rect(cancel)->SetOffsetMin({290, 30});
    Rect(cancel)->SetOffsetMax({-30, 110});
    cancel->AddComponent<Engine::Image>()->SetColor({0.8f, 0.25f, 0.25f, 1});
    Label(cancel, "キャンセル", Engine::TextAnchor::MiddleCenter, 0);
    layer->useCurtain = true;
    // Only the panel covers anything: the screen below stays visible, dimmed by the curtain.
    layer->isParts = true;
    return go;
}

void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Application::Frame(FrameSeconds);
}
void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / FrameSeconds + 0.5)); }

// The children of every layer's content area that has any, first drawn first, skipping what is
// being destroyed.
template <class Stack>
void NoteOrder(Stack& stack) {
    std::string line = "  [order]";
    for (LayerType layer : Brivel::EnumExtension::ToEnumerable<LayerType>()) {
        RectTransform* content = stack.GetContentTransform(layer);
        if (!content || content->childCount() == 0) continue;
        line += " " + Engine::Enums::ToString(layer) + ":";
        for (Engine::Transform* child : content->children())
            if (!child->gameObject()->IsBeingDestroyed()) line += " " + child->name();
    }
    Note(line);
}

bool Capture(const std::filesystem::path& file) {
    Engine::CameraRenderer::RenderFrame();
    if (!Engine::Screenshot::WritePng(file.string())) return false;
    Note("[png] " + file.filename().string());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Tools::DemoOptions options = Tools::ParseDemoOptions("layerstack-demo", argc, argv);

    Engine::Screen::SetResolution(static_cast<int>(Resolution.x), static_cast<int>(Resolution.y));
    Engine::CanvasDrawSource::Install();
    Engine::CameraRenderer::Install(true);
    if (!options.headless) Engine::GameWindow::Open("layerstack-demo");

    // The native text plug-in, so the stack's native texts are drawn.
    auto nativeText = std::make_shared<Engine::Platform::NativeTextPlugin>();
    auto nativeTextRegistration = nativeText->Register();

    // A backdrop camera that clears the screen, and the UI camera the layers hang in front of.
    auto* backdrop = GameObject::Create("Backdrop")->AddComponent<Engine::Camera>();
    backdrop->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    backdrop->SetBackgroundColor({0.1f, 0.1f, 0.12f, 1});
    backdrop->SetCullingMask(0);
    GameObject* canvasRoot = GameObject::CreateUI("CanvasRoot");
    GameObject* cameraObject = GameObject::Create("CanvasCamera", canvasRoot->transform());
    auto* uiCamera = cameraObject->AddComponent<Engine::Camera>();
    uiCamera->SetClearFlags(Engine::CameraClearFlags::Nothing);
    uiCamera->SetDepth(10);
    uiCamera->SetOrthographic(true);
    uiCamera->SetOrthographicSize(100);
    uiCamera->SetNearClipPlane(10);
    uiCamera->SetFarClipPlane(700);
    cameraObject->transform()->SetPosition({1000, 1000, 1000});

    using Stack = Brivel::UI::LayerHandler<LayerType, SubLayerType>;
    auto stack = std::make_unique<Stack>(Resolution, canvasRoot->transform(), CurtainColor);
    int added = 0;
    for (LayerType layer : Brivel::EnumExtension::ToEnumerable<LayerType>()) {
        if (layer == LayerType::Scene || layer == LayerType::Debug) continue;
        stack->AddScreenSpaceCameraLayer(layer, uiCamera, Tamsine::LayerTypeExtension::ToOrder(layer),
                                         (7 - added - 1) * 100, false);
        ++added;
    }
    stack->InitializeNativeText(1);
    auto addNotices = stack->AddObservable().Subscribe(
        [](SubLayerType kind) { Note("  [stack] added " + Engine::Enums::ToString(kind)); });
    auto removeNotices = stack->RemoveObservable().Subscribe(
        [](SubLayerType kind) { Note("  [stack] removed " + Engine::Enums::ToString(kind)); });
    GameObject::Create("BackKey")->AddComponent<BackKeyRouter>()->stack = stack.get();

    const auto screenPath = Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::Setting);
    const auto dialogPath = Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::Dialog);
    Engine::Templates::Register(screenPath, BuildScreen);
    Engine::Templates::Register(dialogPath, BuildDialog);
    RunFrames(4);
    Note(Brivel::UI::NativeTextService::Initialized() ? "native text service running" : "native text service not started");

    bool written = true;
    Note("step 1: open " + screenPath + " on Middle");
    stack->Add<DemoLayer>(LayerType::Middle, SubLayerType::Setting, Engine::Template<DemoLayer>::Load(screenPath), false);
    RunSeconds(0.5);
    NoteOrder(*stack);
    written &= Capture(options.out / "01-screen.png");

    Note("step 2: open " + dialogPath + " on Front with the curtain");
    stack->Add<DemoLayer>(LayerType::Front, SubLayerType::Dialog, Engine::Template<DemoLayer>::Load(dialogPath), false);
    RunSeconds(0.5);
    NoteOrder(*stack);
    written &= Capture(options.out / "02-dialog.png");

    Note("step 3: press the back key");
    Engine::InputEvents::KeyDown(Engine::KeyCode::Escape);
    RunFrames(1);
    Engine::InputEvents::KeyUp(Engine::KeyCode::Escape);
    RunSeconds(0.5);
    NoteOrder(*stack);
    written &= Capture(options.out / "03-back.png");
    Note(std::string("the dialog is ") + (stack->Exists(LayerType::Front, SubLayerType::Dialog) ? "still open" : "gone") +
         ", the screen is " + (stack->Exists(LayerType::Middle, SubLayerType::Setting) ? "open" : "gone"));

    addNotices.Dispose();
    removeNotices.Dispose();
    stack->Dispose();
    stack.reset();
    std::ofstream log(options.out / "notices.log");
    for (const auto& line : notices) log << line << '\n';
    log.close();
    if (!log || !written) {
        std::fprintf(stderr, "layerstack-demo: could not write the output to %s\n", options.out.c_str());
        return 1;
    }
    std::printf("layerstack-demo: wrote 3 PNGs and notices.log to %s\n", options.out.c_str());
    Engine::Application::Shutdown();
    return 0;
}
