/*
 * Builds the shared parts of list screens: header, vertical stack, scroll list and empty-list
 * label, each made as a child or component of the object handed in. The builders keep no state of
 * their own; they return the piece so the caller can store it in its view. RowTemplateOf and
 * RebuildLayoutGroups serve the screen later, while it runs: the first finds the template for a
 * row kind through a cache the caller owns, the second lays out a subtree at once.
 */
#include "app/ui/userlist/UserListTemplateParts.h"

#include <exception>

#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI::UserListTemplateParts {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Brivel::AsyncScrollListView::RowKind;
using Brivel::AsyncScrollListView::VerticalScroller;
using TemplatePlacement::RectOf;

CommonHeader* Header(Engine::Transform* root, float height) {
    // The header is loaded by path, so the parts' templates are registered first.
    PartsTemplates::Register();
    CommonHeader* header = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(root);
    Brivel::RectTransformExtension::TopStretch(RectOf(header->gameObject()), height);
    return header;
}

Engine::VerticalLayoutGroup* Stack(Engine::GameObject* go) {
    auto* layout = go->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    // Spare height goes to children with a flexible height and is not shared out evenly.
    layout->SetChildForceExpandHeight(false);
    return layout;
}

Engine::VerticalLayoutGroup* Body(Engine::Transform* root, float bottom, float top) {
    Engine::GameObject* body = TemplatePlacement::Stretched("layoutGroup", root);
    RectOf(body)->SetOffsetMin({0, bottom});
    // With bottom 120 and top 100, a root 1000 high leaves a stack of 780.
    RectOf(body)->SetOffsetMax({0, -top});
    return Stack(body);
}

AsyncScrollListView* ScrollList(Engine::GameObject* view, float width) {
    // Transparent, yet a touch target, so a drag that starts where no row takes touches still
    // reaches the list.
    TemplatePlacement::Panel(view, Engine::Color(1, 1, 1, 0), true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", view->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    // Both anchors are one point, so this is the size itself: full width, no height yet.
    contentRect->SetSizeDelta({width, 0});
    auto* scroller = view->AddComponent<VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(RectOf(view));
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = view->AddComponent<AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<VerticalScroller>(scroller);
    return list;
}

NoneObject None(Engine::Transform* root, const std::string& text) {
    // Room for a two-line text.
    Engine::GameObject* none = TemplatePlacement::Centered("noneObject", root, {600, 160}, {0, 0});
    ExTmpText* label = TemplatePlacement::PlainTextOn(none, 28, SubInkColor, Engine::TextAnchor::MiddleCenter, text);
    none->SetActive(false);
    return {none, label};
}

// Gives the first match in template order, or null. The pointer leads into the caller's vector and
// is good only until that vector changes.
const Engine::Template<Engine::GameObject>* RowTemplateOf(const RowKind& kind,
                                                         const std::vector<Engine::Template<Engine::GameObject>>& templates,
                                                         std::vector<std::optional<RowKind>>& kinds,
                                                         Engine::Transform* probeParent) {
    // Kinds already read stay; templates added since get an empty slot and are read when the
    // search reaches them.
    kinds.resize(templates.size());
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (!kinds[i]) {
            RowKind read;
            if (!templates[i].IsEmpty()) {
                Engine::GameObject* holder = Engine::GameObject::CreateUI("TemplateProbe", probeParent);
                // Switched off before the copy is made, so the copy is inactive from its first
                // moment.
                holder->SetActive(false);
                try {
                    Engine::GameObject* copy = templates[i].Instantiate(holder->transform());
                    if (auto* cell = copy ? copy->GetComponent<AsyncListCellView>() : nullptr) read = cell->DataType();
                } catch (const std::exception&) {
                    // A template that fails to build is stored with a default kind, so it is not
                    // built again on the next search.
                    read = RowKind();
                }
                Engine::Object::DestroyImmediate(holder);
            }
            kinds[i] = read;
        }
        if (*kinds[i] == kind) return &templates[i];
    }
    // By now every template has been read, so a repeated search for an unknown kind only compares.
    return nullptr;
}

void RebuildLayoutGroups(Engine::RectTransform* area) {
    if (!area) return;
    // Inactive groups are included, so parts shown later already have their places.
    for (Engine::LayoutGroup* group : area->gameObject()->GetComponentsInChildren<Engine::LayoutGroup>(true))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(group->transform()));
}

}  // namespace Tamsine::UI::UserListTemplateParts
