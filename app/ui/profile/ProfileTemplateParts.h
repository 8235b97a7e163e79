/*
 * Builds the pieces of a profile template: a row root that carries its cell component, plain texts
 * and labelled buttons, all placed through TemplatePlacement. A builder is registered through
 * RegisterOnce, and StartRow hands it the cell whose children it then adds. SetRowHeight serves
 * the finished cell later, when its height has to change.
 */
#pragma once

// Parts the profile's templates share, on the 750 x 1334 reference screen.

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI::Profile::ProfileTemplateParts {

constexpr float ScreenWidth = 750;
constexpr float ScreenHeight = 1334;

constexpr Engine::Color Paper{1, 1, 1, 1};
constexpr Engine::Color Ink{0.15f, 0.15f, 0.18f, 1};
constexpr Engine::Color SubInk{0.45f, 0.45f, 0.5f, 1};
constexpr Engine::Color Field{0.95f, 0.95f, 0.97f, 1};
constexpr Engine::Color Accent{1, 0.4f, 0.55f, 1};
constexpr Engine::Color Line{0.9f, 0.9f, 0.92f, 1};
constexpr Engine::Color Clear{0, 0, 0, 0};
constexpr Engine::Color Mark{0.2f, 0.2f, 0.24f, 0.8f};

// Repeated calls for one path are harmless: the builder registered first stays and a later one is
// ignored.
inline void RegisterOnce(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, builder);
}

// A list row of the list's width, hung from the top.
template <class Cell>
Cell* StartRow(const char* name, Engine::Transform* parent, float height, Engine::Color color = Paper) {
    // The root spans the full 750 units, so a child's x can be taken straight from the reference
    // screen.
    Engine::GameObject* root = TemplatePlacement::PlaceTopLeft(name, parent, 0, 0, ScreenWidth, height);
    TemplatePlacement::Panel(root, color, true);
    return root->AddComponent<Cell>();
}

// A text the app writes (labels, counts).
inline ExTmpText* OwnText(Engine::GameObject* go, int fontSize, Engine::Color color, Engine::TextAnchor anchor,
                          const std::string& value = std::string()) {
    ExTmpText* text = TemplatePlacement::PlainTextOn(go, fontSize, color, anchor, value);
    return text;
}

// A text another user wrote: never read as markup.
inline ExTmpText* UserText(Engine::GameObject* go, int fontSize, Engine::Color color, Engine::TextAnchor anchor) {
    // Takes no starting value, unlike OwnText: the text is empty until the cell fills it.
    return TemplatePlacement::PlainTextOn(go, fontSize, color, anchor, std::string());
}

// A button with a coloured face and, when given, a centred label; the label is returned in
// `label`.
inline ExButton* FaceButton(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                            Engine::Color face, const std::string& text, Engine::Color ink, int fontSize = 26,
                            ExTmpText** label = nullptr) {
    Engine::GameObject* go = TemplatePlacement::PlaceTopLeft(name, parent, x, y, width, height);
    auto* button = go->AddComponent<ExButton>();
    button->useAnimation = false;
    button->useDisablePanel = false;
    button->SetTargetGraphic(TemplatePlacement::Panel(go, face, true));
    // The label is made even for an empty `text`, so a caller that asked for `label` gets one it
    // can write later.
    ExTmpText* shown = TemplatePlacement::FillText(go, fontSize, ink, Engine::TextAnchor::MiddleCenter, text);
    shown->SetSupportRichText(false);
    if (label) *label = shown;
    return button;
}

// Sets a row's height and rebuilds the cell only when needed. `laidOut` belongs to the caller and
// starts false, so the first call rebuilds even if the template already has that height; after
// that an equal height returns early. Without a rect it stays false and the next call tries again.
inline void SetRowHeight(Brivel::AsyncScrollListView::AsyncListCellView& cell, float height, bool& laidOut) {
    Engine::RectTransform* rect = cell.RectTransform();
    if (!rect) return;
    if (laidOut && rect->rect().height() == height) return;
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    cell.ForceRebuild();
    laidOut = true;
}

}  // namespace Tamsine::UI::Profile::ProfileTemplateParts
