#pragma once

// The drawing of the generic user list rows, built in code.

#include <string>

#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI::UserListRowParts {

constexpr Engine::Color RowColor{1, 1, 1, 1};
constexpr Engine::Color HeadingColor{0.93f, 0.92f, 0.95f, 1};
constexpr Engine::Color InkColor{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color SubInkColor{0.42f, 0.42f, 0.48f, 1};
constexpr Engine::Color CautionColor{0.8f, 0.15f, 0.2f, 1};
constexpr Engine::Color LineColor{0.9f, 0.9f, 0.92f, 1};

// The separator along the bottom edge of a row `rowHeight` high.
inline void BottomLine(Engine::Transform* row, float rowHeight, float width) {
    Engine::GameObject* line = TemplatePlacement::PlaceTopLeft("Line", row, 0, rowHeight - 2, width, 2);
    auto* image = line->AddComponent<ExImage>();
    image->SetColor(LineColor);
    image->SetRaycastTarget(false);
}

// A row as the list expects it: hung from the content's top, as wide as it.
inline Engine::GameObject* Row(const char* name, Engine::Transform* parent, float height, Engine::Color fill) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(static_cast<Engine::RectTransform*>(go->transform()), height);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(fill);
    image->SetRaycastTarget(false);
    return go;
}

// A child over its parent less `left` and `right` at the sides.
inline Engine::GameObject* Band(const char* name, Engine::Transform* parent, float left, float right) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = static_cast<Engine::RectTransform*>(go->transform());
    Brivel::RectTransformExtension::Stretch(rect);
    rect->SetOffsetMin({left, 0});
    rect->SetOffsetMax({-right, 0});
    return go;
}

// Texts of the owner or of other users: drawn as they are, never read as markup.
inline ExTmpText* Label(Engine::GameObject* go, int fontSize, Engine::Color color, Engine::TextAnchor anchor) {
    auto* text = go->AddComponent<ExTmpText>();
    text->SetColor(color);
    text->SetRaycastTarget(false);
    text->SetFontSize(fontSize);
    text->SetAlignment(anchor);
    text->SetSupportRichText(false);
    return text;
}

inline void SetRowHeight(Brivel::AsyncScrollListView::AsyncListCellView& cell, float height) {
    if (Engine::RectTransform* rect = cell.RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    cell.ForceRebuild();
}

// For a row whose parts never change its size: the layout is rebuilt at the first binding and
// then only when the row's height or side offsets differ from what it was laid out at.
inline void KeepRowHeight(Brivel::AsyncScrollListView::AsyncListCellView& cell, float height, bool& laidOut) {
    Engine::RectTransform* rect = cell.RectTransform();
    if (!rect) return;
    if (laidOut && rect->rect().height() == height && rect->offsetMin().x == 0 && rect->offsetMax().x == 0) return;
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    cell.ForceRebuild();
    laidOut = true;
}

inline void RegisterOnce(const char* path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, builder);
}

}  // namespace Tamsine::UI::UserListRowParts
