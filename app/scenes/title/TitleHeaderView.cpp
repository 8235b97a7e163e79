/*
 * Builds the title header from code and drives it. RegisterTemplate stores the builder under the
 * header's resource path; the builder creates the objects and fills the view's references, and
 * OnOpen uses them to write the version and to pass button clicks into settingSubject. An empty
 * reference is skipped, so the header opens without that element. SetIdText does not depend on
 * OnOpen and can be called again when the id changes.
 */
#include "app/scenes/title/TitleHeaderView.h"

#include <memory>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/Color.h"
#include "engine/core/SystemInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

// The cast is unchecked, so pass only objects whose transform is a RectTransform; the callers here
// get theirs from CreateUI.
Engine::RectTransform* RectOfTitleHeader(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// The label fills its parent less 24 units on the left and 120 on the right. The right inset
// clears the settings button, which covers 12 to 92 units from that edge.
Brivel::UI::NativeText* LabelOfTitleHeader(const char* name, Engine::Transform* parent, Engine::TextAnchor anchor) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfTitleHeader(go));
    RectOfTitleHeader(go)->SetOffsetMin({24, 0});
    RectOfTitleHeader(go)->SetOffsetMax({-120, 0});
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(24);
    text->SetAlignment(anchor);
    text->SetColor({1, 1, 1, 1});
    text->SetRaycastTarget(false);
    return text;
}

// A translucent bar along the top with the id on the left, the version on the right of it and the
// settings button at the right end.
Engine::GameObject* BuildTitleHeader(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("TitleHeader", parent);
    RectTransformExtension::TopStretch(RectOfTitleHeader(root), 96);
    auto* bar = root->AddComponent<Engine::Image>();
    bar->SetColor({0.1f, 0.08f, 0.16f, 0.45f});
    // The bar spans the full width and must not catch taps meant for what lies under it.
    bar->SetRaycastTarget(false);
    auto* view = root->AddComponent<TitleHeaderView>();
    view->isParts = true;
    // A bar over the title screen: the start button's label below it stays visible.
    view->notHideNativeText = true;
    view->ignoreBackReason = TitleHeaderView::IgnoreBackReason::Through;
    view->idText = LabelOfTitleHeader("id", root->transform(), Engine::TextAnchor::MiddleLeft);
    // Both labels cover the same rectangle; only the alignment puts them at opposite ends.
    view->versionText = LabelOfTitleHeader("version", root->transform(), Engine::TextAnchor::MiddleRight);

    Engine::GameObject* button = Engine::GameObject::CreateUI("setting", root->transform());
    Engine::RectTransform* rect = RectOfTitleHeader(button);
    // Anchors and pivot sit at the middle of the right edge, so the button keeps its 12-unit gap
    // at any bar width.
    rect->SetAnchorMin({1, 0.5f});
    rect->SetAnchorMax({1, 0.5f});
    rect->SetPivot({1, 0.5f});
    rect->SetSizeDelta({80, 80});
    rect->SetAnchoredPosition({-12, 0});
    auto* face = button->AddComponent<Engine::Image>();
    face->SetColor({0.52f, 0.38f, 0.72f, 1});
    view->settingButton = button->AddComponent<ExButton>();
    Brivel::UI::NativeText* label = LabelOfTitleHeader("label", button->transform(), Engine::TextAnchor::MiddleCenter);
    // Removes the helper's insets, which would leave the label in this 80-unit button a width of
    // 80 - 24 - 120 = -64.
    RectOfTitleHeader(label->gameObject())->SetOffsetMin({0, 0});
    RectOfTitleHeader(label->gameObject())->SetOffsetMax({0, 0});
    label->SetText("設定");
    return root;
}

}  // namespace

void TitleHeaderView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::TitleHeader);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildTitleHeader);
}

void TitleHeaderView::SetIdText(const std::string& id) {
    Engine::Text* text = idText.Get();
    if (!text) return;
    // An empty id hides the object, so the bare "ID:" written next is not seen; a later non-empty
    // id shows it again.
    text->gameObject()->SetActive(!id.empty());
    text->SetText("ID:" + id);
}

Engine::Task<void> TitleHeaderView::OnOpen() {
    if (Engine::Text* text = versionText.Get()) text->SetText("v" + Engine::SystemInfo::appVersion());
    if (ExButton* button = settingButton.Get()) {
        // The listener checks this reference at each click, so a click after the view is gone does
        // nothing.
        Engine::ObjectRef<TitleHeaderView> self(this);
        button->onClick().AddListener([self] {
            if (TitleHeaderView* view = self.Get()) view->settingSubject.OnNext(Engine::Rx::Unit{});
        });
    }
    return AbstractSubLayer::OnOpen();
}

}  // namespace Tamsine::UI
