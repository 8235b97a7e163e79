/*
 * Keeps a list of options with a chosen index, and builds the open list from fresh UI objects each
 * time it opens. A left click leads to Show; a click on a row goes to Choose, which closes the
 * list and sets the value, and a click on the blocker goes to Hide. Changes of the options clamp
 * or reset the index before the caption is refreshed, because the caption uses it unchecked.
 * IsExpanded relies on the list reference, which Show stores and Hide clears.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

// The open list draws over everything, the blocker just below it.
constexpr int DropdownListSortingOrder = 30000;

RectTransform* DropdownRect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

void DropdownStretch(RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

// A canvas of its own, so the object draws and takes clicks above its parent's canvas.
void DropdownOwnCanvas(GameObject* go, int sortingOrder) {
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<GraphicRaycaster>();
}

}  // namespace

Dropdown::Dropdown() = default;
Dropdown::~Dropdown() = default;

Text* Dropdown::captionText() const { return captionText_.Get(); }

void Dropdown::SetCaptionText(Text* value) {
    captionText_ = value;
    RefreshShownValue();
}

int Dropdown::Clamp(int value) const {
    // Without this, std::clamp would get an upper bound of -1 below its lower bound of 0, which is
    // undefined.
    if (options_.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // With index 4 and a new list of 3 options this gives 2; onValueChanged does not fire.
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    for (const auto& text : options) options_.emplace_back(text);
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool sendCallback) {
    const int clamped = Clamp(value);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (sendCallback) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText_.Get())
        caption->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)].text);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    Show();
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || IsExpanded()) return;
    Canvas* parentCanvas = gameObject()->GetComponentInParent<Canvas>();
    Canvas* root = parentCanvas ? parentCanvas->rootCanvas() : nullptr;
    if (!root) return;
    // The click handlers hold this reference instead of a raw pointer and test it at each click,
    // as the dropdown may be gone by then.
    const ObjectRef<Dropdown> self(this);

    GameObject* blocker = GameObject::CreateUI("Blocker", root->transform());
    DropdownStretch(DropdownRect(blocker));
    DropdownOwnCanvas(blocker, DropdownListSortingOrder - 1);
    blocker->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
    blocker->AddComponent<Button>()->onClick().AddListener([self] {
        if (Dropdown* dropdown = self.Get()) dropdown->Hide();
    });

    GameObject* list = GameObject::CreateUI("Dropdown List", transform());
    RectTransform* listRect = DropdownRect(list);
    // Anchored to the control's bottom edge with the pivot at the list's top, so it hangs
    // downwards at the control's width; 5 options of 40 units make it 200 high.
    listRect->SetAnchorMin({0, 0});
    listRect->SetAnchorMax({1, 0});
    listRect->SetPivot({0.5f, 1});
    listRect->SetAnchoredPosition({0, 0});
    listRect->SetSizeDelta({0, itemHeight_ * static_cast<float>(options_.size())});
    DropdownOwnCanvas(list, DropdownListSortingOrder);
    list->AddComponent<Image>()->SetColor(Color::white());
    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject* item = GameObject::CreateUI("Item " + std::to_string(i) + ": " + options_[i].text, list->transform());
        RectTransform* itemRect = DropdownRect(item);
        itemRect->SetAnchorMin({0, 1});
        itemRect->SetAnchorMax({1, 1});
        itemRect->SetPivot({0.5f, 1});
        // Rows hang from the list's top edge with y pointing up: at a height of 40, row 2 sits at
        // -80.
        itemRect->SetAnchoredPosition({0, -itemHeight_ * static_cast<float>(i)});
        itemRect->SetSizeDelta({0, itemHeight_});
        item->AddComponent<Image>()->SetColor(static_cast<int>(i) == value_ ? Color(0.85f, 0.9f, 1, 1) : Color::white());
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick().AddListener([self, index] {
            if (Dropdown* dropdown = self.Get()) dropdown->Choose(index);
        });
        GameObject* label = GameObject::CreateUI("Item Label", item->transform());
        DropdownStretch(DropdownRect(label));
        auto* text = label->AddComponent<Text>();
        // Lets the click fall on the row's own image and button rather than on the label.
        text->SetRaycastTarget(false);
        text->SetColor(Color(0.2f, 0.2f, 0.2f, 1));
        text->SetText(options_[i].text);
    }
    list_ = list;
    blocker_ = blocker;
}

void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) Object::Destroy(list);
    if (GameObject* blocker = blocker_.Get()) Object::Destroy(blocker);
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::Choose(int index) {
    // Closed before the value is set, so a listener of onValueChanged finds IsExpanded false;
    // choosing the current option only closes the list.
    Hide();
    SetValue(index);
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under this object, so it would stay on screen
    // if not removed here.
    Hide();
    Selectable::OnDisable();
}

}  // namespace Engine
