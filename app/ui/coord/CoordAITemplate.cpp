// The suggestion panel's template: a panel over the lower part of the screen, the live picture
// staying in view above it. Close, the title and reload on top; the four suggestion slots in a row,
// each a button with its picture and its loading mark, the select frame over the chosen one; the
// customise and decorate buttons at the bottom.

#include <string>

#include "app/coord/UiEvent.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"

namespace Tamsine::UI {

namespace {

using Coord::UiEvent;

constexpr Engine::Color PanelColorOfCoordAI{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color TextColorOfCoordAI{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color AccentColorOfCoordAI{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color ChipColorOfCoordAI{0.9f, 0.88f, 0.96f, 1};
constexpr Engine::Color SlotColorOfCoordAI{0.88f, 0.88f, 0.91f, 1};
constexpr Engine::Color CoverColorOfCoordAI{1, 1, 1, 0.6f};
constexpr Engine::Color FrameColorOfCoordAI{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Vector2 PanelSizeOfCoordAI{750, 560};
constexpr Engine::Vector2 PanelOffsetOfCoordAI{0, -387};
// A slot keeps the picture's proportions (750 x 1084).
constexpr Engine::Vector2 SlotSizeOfCoordAI{160, 232};
constexpr float SlotGapOfCoordAI = 16;
constexpr float SlotRowYOfCoordAI = 24;
constexpr float FrameWidthOfCoordAI = 6;

ExButton* ButtonOfCoordAI(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                          const std::string& text, Engine::Color color, Engine::Color labelColor, int fontSize) {
    Engine::GameObject* go = CoordTemplateParts::Box(name, parent, size, offset);
    Engine::Image* plate = CoordTemplateParts::Fill(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(plate);
    CoordTemplateParts::Label("label", go->transform(), size, {}, fontSize, text, labelColor);
    return button;
}

// A continue button, dimmed while there is nothing to continue with. Its plate is a child so the
// button's dim panel covers the plate and stays under the caption: over the caption it would dim
// the text past reading.
ExButton* ContinueButtonOfCoordAI(const char* name, Engine::Transform* parent, Engine::Vector2 offset,
                                  const std::string& text) {
    return CoordTemplateParts::PlateButton(name, parent, {330, 96}, offset, text, AccentColorOfCoordAI,
                                           Engine::Color::white(), 30);
}

// A translucent cover with three dots: the picture of this slot is on its way.
Engine::GameObject* LoadingOfCoordAI(Engine::Transform* slot) {
    Engine::GameObject* cover = CoordTemplateParts::Stretched("loading", slot);
    CoordTemplateParts::Fill(cover, CoverColorOfCoordAI, false);
    for (int i = -1; i <= 1; ++i) {
        Engine::GameObject* dot = CoordTemplateParts::Box("dot", cover->transform(), {16, 16}, {static_cast<float>(i) * 30, 0});
        CoordTemplateParts::Fill(dot, AccentColorOfCoordAI, false);
    }
    return cover;
}

// Four bars around a slot, drawn over it and letting taps through.
Engine::GameObject* FrameOfCoordAI(Engine::Transform* parent) {
    const Engine::Vector2 size{SlotSizeOfCoordAI.x + 2 * FrameWidthOfCoordAI, SlotSizeOfCoordAI.y + 2 * FrameWidthOfCoordAI};
    Engine::GameObject* frame = CoordTemplateParts::Box("selectFrame", parent, size);
    const float halfX = (size.x - FrameWidthOfCoordAI) / 2;
    const float halfY = (size.y - FrameWidthOfCoordAI) / 2;
    const struct {
        Engine::Vector2 size, offset;
    } bars[] = {{{size.x, FrameWidthOfCoordAI}, {0, halfY}},
                {{size.x, FrameWidthOfCoordAI}, {0, -halfY}},
                {{FrameWidthOfCoordAI, size.y}, {-halfX, 0}},
                {{FrameWidthOfCoordAI, size.y}, {halfX, 0}}};
    for (const auto& bar : bars)
        CoordTemplateParts::Fill(CoordTemplateParts::Box("bar", frame->transform(), bar.size, bar.offset),
                                 FrameColorOfCoordAI, false);
    // Shown by the first choice.
    frame->SetActive(false);
    return frame;
}

void SlotsOfCoordAI(CoordAI* view, Engine::Transform* panel) {
    Engine::GameObject* row = CoordTemplateParts::Box(
        "slots", panel, {PanelSizeOfCoordAI.x, SlotSizeOfCoordAI.y + 2 * FrameWidthOfCoordAI}, {0, SlotRowYOfCoordAI});
    for (std::int32_t i = 0; i < CoordAI::SlotCount; ++i) {
        const float x = (static_cast<float>(i) - (CoordAI::SlotCount - 1) / 2.0f) * (SlotSizeOfCoordAI.x + SlotGapOfCoordAI);
        const std::string name = "aiCoordButton" + std::to_string(i);
        Engine::GameObject* slot = CoordTemplateParts::Box(name.c_str(), row->transform(), SlotSizeOfCoordAI, {x, 0});
        Engine::Image* plate = CoordTemplateParts::Fill(slot, SlotColorOfCoordAI, true);
        auto* button = slot->AddComponent<ExButton>();
        button->SetTargetGraphic(plate);
        Engine::GameObject* picture = CoordTemplateParts::Stretched("aiCoordThumb", slot->transform());
        auto* thumb = picture->AddComponent<ExRawImage>();
        thumb->SetRaycastTarget(false);
        // Nothing to draw until a suggestion's picture arrives.
        thumb->SetEnabled(false);
        view->aiCoordButtons.emplace_back(button);
        view->aiCoordThumbs.emplace_back(thumb);
        view->aiLoadings.emplace_back(LoadingOfCoordAI(slot->transform()));
    }
    // A sibling of the slots, so it takes a slot's local position as it is; last, so drawn on top.
    view->selectFrame = Engine::ObjectRef<Engine::Transform>(FrameOfCoordAI(row->transform())->transform());
}

CoordAI* BuildCoordAI(Engine::Transform* parent) {
    Engine::GameObject* root = CoordTemplateParts::Stretched("CoordAI", parent);
    auto* view = root->AddComponent<CoordAI>();
    Engine::GameObject* panel = CoordTemplateParts::Box("panel", root->transform(), PanelSizeOfCoordAI, PanelOffsetOfCoordAI);
    CoordTemplateParts::Fill(panel, PanelColorOfCoordAI, true);
    Engine::Transform* at = panel->transform();
    const float topRow = PanelSizeOfCoordAI.y / 2 - 52;

    view->titleText = Engine::ObjectRef<ExTmpText>(
        CoordTemplateParts::Label("title", at, {380, 64}, {0, topRow}, 32, CoordAI::TitleLabel, TextColorOfCoordAI));
    ExButton* close = ButtonOfCoordAI("closeButton", at, {150, 64}, {-280, topRow}, CoordAI::CloseLabel, ChipColorOfCoordAI,
                                      AccentColorOfCoordAI, 26);
    auto* closeEvent = close->gameObject()->AddComponent<CoordUIEvent>();
    closeEvent->eventType = UiEvent::ReturnToHome;
    closeEvent->button = Engine::ObjectRef<ExButton>(close);
    view->closeButton = Engine::ObjectRef<CoordUIEvent>(closeEvent);
    view->reloadBtn = Engine::ObjectRef<ExButton>(ButtonOfCoordAI(
        "reloadBtn", at, {150, 64}, {280, topRow}, CoordAI::ReloadLabel, ChipColorOfCoordAI, AccentColorOfCoordAI, 26));

    SlotsOfCoordAI(view, at);

    const float bottomRow = -PanelSizeOfCoordAI.y / 2 + 84;
    ExButton* custom = ContinueButtonOfCoordAI("customBtn", at, {-175, bottomRow}, CoordAI::CustomLabel);
    view->customBtn = Engine::ObjectRef<ExButton>(custom);
    // The button's own rectangle, its point in the button's right part: the hint bubble, wider
    // than the button and pushed right of that point, stays on the screen.
    Engine::RectTransform* customPosRect =
        CoordTemplateParts::Rect(CoordTemplateParts::Stretched("customButtonPos", custom->transform()));
    customPosRect->SetPivot({0.8f, 0.5f});
    customPosRect->SetAnchoredPosition({0, 0});
    view->customButtonPos = Engine::ObjectRef<Engine::RectTransform>(customPosRect);
    view->decoBtn = Engine::ObjectRef<ExButton>(ContinueButtonOfCoordAI("decoBtn", at, {175, bottomRow}, CoordAI::DecoLabel));
    return view;
}

}  // namespace

void CoordAI::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordAI);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCoordAI(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
