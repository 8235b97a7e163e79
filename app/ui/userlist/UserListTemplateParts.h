#pragma once

// The pieces the user list screens build their templates from in code: the sheet, the header,
// the stack below it, the scroll list and the empty-list text.

#include <optional>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class RectTransform;
class Transform;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}

namespace Tamsine::UI {
class CommonHeader;
}  // namespace Tamsine::UI

namespace Tamsine::UI::UserListTemplateParts {

constexpr float ScreenWidth = 750;
constexpr float HeaderHeight = 100;
constexpr Engine::Color InkColor{0.15f, 0.15f, 0.18f, 1};
constexpr Engine::Color SubInkColor{0.45f, 0.45f, 0.5f, 1};
constexpr Engine::Color FieldColor{0.95f, 0.95f, 0.97f, 1};
constexpr Engine::Color LineColor{0.9f, 0.9f, 0.92f, 1};

// The screen's root over its whole parent, sliding in and out at the right, on a white sheet
// that keeps touches from the screens below.
template <class View>
View* Screen(const char* name, Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(TemplatePlacement::RectOf(root));
    auto* view = root->AddComponent<View>();
    view->inTransitionType = TransitionType::Right;
    view->outTransitionType = TransitionType::Right;
    TemplatePlacement::Panel(TemplatePlacement::Stretched("Sheet", root->transform()), Engine::Color(1, 1, 1, 1), true);
    return view;
}

// The shared header along the top, `height` high.
CommonHeader* Header(Engine::Transform* root, float height);

// Children fill the width and take the height they ask for.
Engine::VerticalLayoutGroup* Stack(Engine::GameObject* go);

// The stack over the root less `bottom` and `top`.
Engine::VerticalLayoutGroup* Body(Engine::Transform* root, float bottom, float top);

// Makes `view` the list's viewport; the content, `width` wide, hangs from its top.
Brivel::AsyncScrollListView::AsyncScrollListView* ScrollList(Engine::GameObject* view, float width);

// The text shown over an empty list; hidden until asked for.
struct NoneObject {
    Engine::GameObject* object;
    ExTmpText* text;
};
NoneObject None(Engine::Transform* root, const std::string& text);

// The template of `templates` whose cell shows `kind`. The kind of each is read once, from a
// copy under `probeParent` that never wakes, and kept in `kinds`.
const Engine::Template<Engine::GameObject>* RowTemplateOf(
    const Brivel::AsyncScrollListView::RowKind& kind, const std::vector<Engine::Template<Engine::GameObject>>& templates,
    std::vector<std::optional<Brivel::AsyncScrollListView::RowKind>>& kinds, Engine::Transform* probeParent);

// Every layout group under `area` takes its places now.
void RebuildLayoutGroups(Engine::RectTransform* area);

inline void SetActiveOf(Engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace Tamsine::UI::UserListTemplateParts
