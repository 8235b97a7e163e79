#include "app/ui/tutorial/TutorialOverlayPopup.h"

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI::Tutorial {

namespace {

using TemplatePlacement::Centered;
using TemplatePlacement::Panel;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::RectOf;

constexpr Engine::Vector2 BodySizeOfPop{640, 230};
constexpr float TailSideOfPop = 28;

// The bubble's body stands above the tail's point, the tail between them.
TutorialPopObject* BuildTailCenterPop(Engine::Transform* parent, Engine::Color paper, Engine::Color ink) {
    Engine::GameObject* go = Centered("TailCenterPop", parent, {0, 0});
    auto* pop = go->AddComponent<TutorialPopObject>();
    Engine::GameObject* tail = Centered("Tail", go->transform(), {TailSideOfPop, TailSideOfPop}, {0, TailSideOfPop});
    Panel(tail, paper, false);
    Engine::GameObject* body =
        Centered("Root", go->transform(), BodySizeOfPop, {0, TailSideOfPop * 1.5f + BodySizeOfPop.y / 2});
    Panel(body, paper, false);
    pop->root = RectOf(body);
    Engine::GameObject* label = TemplatePlacement::Stretched("Text", body->transform());
    RectOf(label)->SetOffsetMin({20, 12});
    RectOf(label)->SetOffsetMax({-20, -12});
    pop->text = PlainTextOn(label, 25, ink, Engine::TextAnchor::MiddleLeft, "");
    go->SetActive(false);
    return pop;
}

TutorialOverlayPopup* BuildOverlay(Engine::Transform* parent) {
    Engine::GameObject* root = TemplatePlacement::Stretched("TutorialOverlayPopup", parent);
    auto* overlay = root->AddComponent<TutorialOverlayPopup>();
    // A hint over a screen: what lies below stays shown, native texts included, and takes touches.
    overlay->isParts = true;
    overlay->notHideNativeText = true;
    overlay->ignoreBackReason = Brivel::UI::AbstractSubLayerBase::IgnoreBackReason::Through;
    overlay->tailCenterBlackPop = Engine::Template<TutorialPopObject>(
        [](Engine::Transform* at) { return BuildTailCenterPop(at, {0.1f, 0.1f, 0.12f, 0.92f}, {1, 1, 1, 1}); });
    overlay->tailCenterWhitePop = Engine::Template<TutorialPopObject>(
        [](Engine::Transform* at) { return BuildTailCenterPop(at, {1, 1, 1, 1}, {0.15f, 0.15f, 0.2f, 1}); });
    return overlay;
}

}  // namespace

TutorialPopObject* TutorialOverlayPopup::SetupTailCenterMessagePop(const std::string& message, Engine::RectTransform* anchor,
                                                                   bool follow, PopColorType color,
                                                                   Engine::Vector2 tailOffset, Engine::Vector2 popOffset) {
    const Engine::Template<TutorialPopObject>& source =
        color == PopColorType::White ? tailCenterWhitePop : tailCenterBlackPop;
    if (source.IsEmpty()) return nullptr;
    TutorialPopObject* pop = source.Instantiate(transform());
    pop->SetupTailPop(message, anchor, follow, tailOffset, popOffset);
    return pop;
}

void TutorialOverlayPopup::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::TutorialOverlayPopup);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildOverlay(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI::Tutorial
