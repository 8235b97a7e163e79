#pragma once

// A user list row that is one tap target and shows a count in a round badge (a talk, the message
// request entry), built in code: StartBadgedRow gives the row, its cell and its tap area; the
// row's own parts are placed next; FinishBadgedRow lays the badge and the separator over them.

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "framework/figma/FigmaImage.h"

namespace Tamsine::UI::UserListRowParts {

template <class Cell>
struct BadgedRow {
    Engine::GameObject* root = nullptr;
    Cell* cell = nullptr;
    ExButton* button = nullptr;
};

constexpr Engine::Color BadgeColor{1, 0.86f, 0.9f, 1};
constexpr Engine::Color BadgeInkColor{0.78f, 0.08f, 0.3f, 1};

// Where the badge sits, from the row's top-left corner, y down.
struct BadgePlace {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct CountBadge {
    Engine::GameObject* badge = nullptr;
    ExTmpText* countText = nullptr;
};

// The row with its cell, and under everything else a clear button over the whole row.
template <class Cell>
BadgedRow<Cell> StartBadgedRow(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* root = Row(name, parent, height, RowColor);
    Cell* cell = root->AddComponent<Cell>();
    Engine::GameObject* touch = TemplatePlacement::Stretched("Button", root->transform());
    auto* touchImage = touch->AddComponent<ExImage>();
    touchImage->SetColor(Engine::Color(1, 1, 1, 0));
    auto* button = touch->AddComponent<ExButton>();
    button->SetTargetGraphic(touchImage);
    button->useAnimation = false;
    button->useDisablePanel = false;
    return {root, cell, button};
}

// The badge, hidden until there is a count to show, then the separator of a row `height` high
// and `width` wide.
inline CountBadge FinishBadgedRow(Engine::Transform* row, float height, float width, const BadgePlace& place) {
    CountBadge parts;
    parts.badge = TemplatePlacement::PlaceTopLeft("Badge", row, place.x, place.y, place.width, place.height);
    auto* badgeImage = parts.badge->AddComponent<ExImage>();
    badgeImage->SetColor(BadgeColor);
    badgeImage->SetShape(Brivel::Figma::FigmaImage::ShapeType::Ellipse);
    badgeImage->SetRaycastTarget(false);
    parts.countText = Label(TemplatePlacement::Stretched("Count", parts.badge->transform()), 24, BadgeInkColor,
                            Engine::TextAnchor::MiddleCenter);
    parts.badge->SetActive(false);
    BottomLine(row, height, width);
    return parts;
}

}  // namespace Tamsine::UI::UserListRowParts
