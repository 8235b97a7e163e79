/*
 * Builds a column of toggles from a list of texts and reports the index of an option when it is
 * switched on. RegisterTemplate ties the builder functions to the layer's path, and the builder
 * gives the view the root and optionTemplate that Setup works with. Setup may run again on the
 * same view: it removes the old options, creates the new ones, selects one and only then starts
 * listening.
 */
#include "app/ui/popup/SortSelectView.h"

#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

// The cast is unchecked, so pass only objects made with CreateUI.
Engine::RectTransform* RectOfSortSelectView(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// One option: a row with its label and a check mark shown while it is on.
ExToggle* BuildOptionOfSortSelectView(Engine::Transform* parent) {
    Engine::GameObject* row = Engine::GameObject::CreateUI("option", parent);
    RectOfSortSelectView(row)->SetSizeDelta({0, 96});
    // The list's layout group controls the height of its children, so the row states its height as
    // a preferred one too.
    row->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(96);
    auto* background = row->AddComponent<Engine::Image>();
    background->SetColor({1, 1, 1, 1});
    // The row's image takes the pointer hits while the label and the check mark let them through,
    // so a tap on either still lands on the row.
    background->SetRaycastTarget(true);
    auto* toggle = row->AddComponent<ExToggle>();
    toggle->useAnimation = false;

    Engine::GameObject* label = Engine::GameObject::CreateUI("label", row->transform());
    RectTransformExtension::Stretch(RectOfSortSelectView(label));
    RectOfSortSelectView(label)->SetOffsetMin({40, 0});
    auto* text = label->AddComponent<ExTmpText>();
    text->SetFontSize(28);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetColor({0.2f, 0.2f, 0.25f, 1});
    text->SetRaycastTarget(false);

    Engine::GameObject* check = Engine::GameObject::CreateUI("check", row->transform());
    RectTransformExtension::RightStretch(RectOfSortSelectView(check), 16);
    auto* mark = check->AddComponent<Engine::Image>();
    mark->SetColor({0.52f, 0.38f, 0.72f, 1});
    mark->SetRaycastTarget(false);
    // Starts hidden, to match an option that is off; the toggle gets the mark through
    // changeGraphics.
    check->SetActive(false);
    toggle->changeGraphics.emplace_back(mark);
    return toggle;
}

Engine::GameObject* BuildSortSelectView(Engine::Transform* parent) {
    Engine::GameObject* screen = Engine::GameObject::CreateUI("SortSelectView", parent);
    RectTransformExtension::Stretch(RectOfSortSelectView(screen));
    auto* view = screen->AddComponent<SortSelectView>();
    view->useCurtain = true;
    view->isParts = true;

    // A list at the top that grows with its options.
    Engine::GameObject* list = Engine::GameObject::CreateUI("root", screen->transform());
    RectTransformExtension::TopStretch(RectOfSortSelectView(list), 0);
    list->AddComponent<Engine::Image>()->SetColor({0.96f, 0.95f, 0.97f, 1});
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(2);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    // Rows keep their preferred height instead of sharing spare space. With the fitter below,
    // three options make the list 3 * 96 + 2 * 2 = 292 units high, without padding.
    column->SetChildForceExpandHeight(false);
    list->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    // The options exclude each other and one always stays on.
    list->AddComponent<Engine::ToggleGroup>()->SetAllowSwitchOff(false);
    // Setup looks for the ToggleGroup on this very object, so root has to be the one that carries
    // it.
    view->root = RectOfSortSelectView(list);
    view->optionTemplate = Engine::Template<ExToggle>(&BuildOptionOfSortSelectView);
    return screen;
}

}  // namespace

SortSelectView::SortSelectView() = default;

SortSelectView::~SortSelectView() = default;

void SortSelectView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::SortSelectView);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildSortSelectView);
}

void SortSelectView::Setup(std::int32_t selectIndex, const std::vector<std::string>& selectTexts) {
    // Checked before anything is changed, so a bad index leaves the present options as they are.
    // An empty list has no valid index, so even 0 throws.
    if (selectIndex < 0 || static_cast<std::size_t>(selectIndex) >= selectTexts.size())
        throw Engine::ArgumentOutOfRangeException("selectIndex");

    for (const Engine::ObjectRef<ExToggle>& option : toggles) {
        if (ExToggle* toggle = option.Get()) {
            // Out of the group at once: it lives until the end of the frame.
            toggle->SetGroup(nullptr);
            Engine::Object::Destroy(toggle->gameObject());
        }
    }
    toggles.clear();
    // Without an option template the view simply ends up with no options.
    if (optionTemplate.IsEmpty()) return;

    Engine::RectTransform* parent = root.Get();
    Engine::ToggleGroup* group = parent ? parent->gameObject()->GetComponent<Engine::ToggleGroup>() : nullptr;
    for (const std::string& text : selectTexts) {
        ExToggle* toggle = optionTemplate.Instantiate(parent);
        // Stored even when null, so that a position in toggles stays equal to the index of its
        // text, which is the number the listeners report.
        toggles.emplace_back(toggle);
        if (!toggle) continue;
        toggle->gameObject()->SetActive(true);
        // Joining the group is what makes the options exclude each other; without one they switch
        // independently.
        if (group) toggle->SetGroup(group);
        if (ExTmpText* label = toggle->gameObject()->GetComponentInChildren<ExTmpText>(true)) label->SetText(text);
    }

    // The index fits, as toggles holds one entry per text. This has to come before the listeners
    // are added, or the preset choice would be emitted like a tap.
    if (ExToggle* selected = toggles[static_cast<std::size_t>(selectIndex)].Get()) selected->SetIsOn(true);

    // The listeners hold a reference that can be tested instead of a bare pointer, so an event
    // after the view is gone does nothing.
    Engine::ObjectRef<SortSelectView> self(this);
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        ExToggle* toggle = toggles[i].Get();
        if (!toggle) continue;
        const auto index = static_cast<std::int32_t>(i);
        // The listener lives on the option's own event, so it goes with the option.
        toggle->onValueChanged().AddListener([self, index](bool on) {
            // A change from option 0 to option 2 also switches 0 off; that event is dropped here
            // and just 2 is emitted.
            if (!on) return;
            if (SortSelectView* view = self.Get()) view->indexSubject.OnNext(index);
        });
    }
}

}  // namespace Tamsine::UI
