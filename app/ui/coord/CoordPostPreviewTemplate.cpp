// The post preview's template: the feed's post cell over the whole screen, the close button in the
// top right corner and the code buttons along the bottom edge, below the cell's names and labels.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordPostPreview.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"

namespace Tamsine::UI {

namespace {

constexpr Engine::Color BackOfPostPreview{0, 0, 0, 1};
constexpr Engine::Color AccentOfPostPreview{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color QuietOfPostPreview{1, 1, 1, 0.95f};
constexpr Engine::Color InkOfPostPreview{0.15f, 0.15f, 0.2f, 1};

// Anchored at (ax, ay) of the parent, placed `offset` from there.
Engine::GameObject* AnchoredOfPostPreview(const char* name, Engine::Transform* parent, Engine::Vector2 anchor,
                                          Engine::Vector2 size, Engine::Vector2 offset) {
    Engine::GameObject* go = CoordTemplateParts::Box(name, parent, size);
    auto* rect = CoordTemplateParts::Rect(go);
    // Equal minimum and maximum anchors make a single point, so the box keeps its given size
    // whatever the parent measures. With anchor {1, 1} the offset {-86, -200} leads left and down
    // from the top right corner.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(offset);
    return go;
}

ExButton* ButtonOfPostPreview(Engine::GameObject* go, Engine::Vector2 size, const char* label, Engine::Color color,
                              Engine::Color ink) {
    // The plate is made first because the button takes it as its target graphic.
    Engine::Image* plate = CoordTemplateParts::Fill(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(plate);
    CoordTemplateParts::Label("label", go->transform(), size, {}, 30, label, ink);
    return button;
}

void EventButtonOfPostPreview(Engine::Transform* parent, Coord::UiEvent code, const char* label, float x,
                              Engine::Color color, Engine::Color ink) {
    const Engine::Vector2 size{300, 88};
    // The string is kept in a local so that the pointer from c_str() stays valid during the call
    // below.
    const std::string name = Engine::Enums::ToString(code);
    // All code buttons share the bottom centre anchor and the height 90 and differ only in x. At
    // -170 and 170 their spacing is 340, which leaves a gap of 40 between plates 300 wide.
    Engine::GameObject* go = AnchoredOfPostPreview(name.c_str(), parent, {0.5f, 0}, size, {x, 90});
    ExButton* button = ButtonOfPostPreview(go, size, label, color, ink);
    // The event component sits on the button's own object and ties the code to it;
    // CoordPostPreview::Setup looks the save buttons up by this code.
    auto* event = go->AddComponent<CoordUIEvent>();
    event->eventType = code;
    event->button = Engine::ObjectRef<ExButton>(button);
}

Engine::GameObject* BuildPostPreview(Engine::Transform* parent) {
    Engine::GameObject* root = CoordTemplateParts::Stretched("CoordPostPreview", parent);
    // Wires the close button when the whole screen is in place.
    root->SetActive(false);
    CoordTemplateParts::Fill(root, BackOfPostPreview, true);
    auto* view = root->AddComponent<CoordPostPreview>();
    // Set while the root is still inactive, so the flag is in place before Awake runs.
    view->collectInactiveButtons = true;

    // The cell is built before the buttons, so they come after it among the root's children.
    Engine::GameObject* cell = PostRelationGroupItem::BuildTemplate(root->transform());
    view->postGroupItem = Engine::ObjectRef<PostRelationGroupItem>(cell->GetComponent<PostRelationGroupItem>());

    const Engine::Vector2 closeSize{140, 64};
    Engine::GameObject* close = AnchoredOfPostPreview("closeButton", root->transform(), {1, 1}, closeSize, {-86, -200});
    view->closeButton = Engine::ObjectRef<ExButton>(
        ButtonOfPostPreview(close, closeSize, CoordPostPreview::CloseLabel, QuietOfPostPreview, InkOfPostPreview));

    EventButtonOfPostPreview(root->transform(), Coord::UiEvent::MenuConfirm, CoordPostPreview::MenuConfirmLabel, -170,
                             QuietOfPostPreview, InkOfPostPreview);
    // Save and SaveDraftMulti take the same place at x 170. That works because Setup leaves just
    // one of them active, chosen by isMulti.
    EventButtonOfPostPreview(root->transform(), Coord::UiEvent::Save, CoordPostPreview::SaveLabel, 170,
                             AccentOfPostPreview, Engine::Color::white());
    EventButtonOfPostPreview(root->transform(), Coord::UiEvent::SaveDraftMulti, CoordPostPreview::SaveDraftMultiLabel,
                             170, AccentOfPostPreview, Engine::Color::white());
    // Activation has to stay last: Awake subscribes to closeButton, which would still be an empty
    // reference if the root were active from the start.
    root->SetActive(true);
    return root;
}

}  // namespace

void CoordPostPreview::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordPostPreview);
    // Only the builder's address is stored here; no screen is built yet. The check lets this be
    // called repeatedly without a second registration under the same path.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildPostPreview);
}

}  // namespace Tamsine::UI
