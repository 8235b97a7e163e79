/*
 * Turns taps into subject events for a presenter, and redraws the strip, the counter and the large
 * picture when the presenter calls back. A tap on delete, duplicate or a move arrow changes
 * nothing here by itself; the strip changes once OnRemove, OnDuplicate or OnMove is called.
 * postButtons holds the page order and currentSelectIndex the selection. The pages and the large
 * preview both subscribe to that property, so a change of order ends in a forced notify. Setup
 * supplies the pages and the picture source, so it has to come before those calls.
 */
#include "app/ui/coord/MultiCoordPreviewView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Tamsine::UI {

namespace {

void ShowOfPreview(Engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}

// Reads the object's own flag; a hidden parent does not make this false.
bool ShownOfPreview(const Engine::GameObject* go) { return go && go->activeSelf(); }

// An unset part gives null, which ShowOfPreview and ShownOfPreview both accept.
template <class T>
Engine::GameObject* ObjectOfPreview(const Engine::ObjectRef<T>& part) {
    T* component = part.Get();
    return component ? component->gameObject() : nullptr;
}

bool EnabledOfPreview(ExButton* button) { return button && button->IsInteractable(); }

ExButton* ButtonOfPreview(const Engine::ObjectRef<CoordUIEvent>& event) {
    CoordUIEvent* found = event.Get();
    return found ? found->Button() : nullptr;
}

}  // namespace

MultiCoordPreviewView::MultiCoordPreviewView() = default;
MultiCoordPreviewView::~MultiCoordPreviewView() = default;

// Wires the fixed buttons to the subjects; the buttons on the pages are wired in AddButton.
Engine::Task<void> MultiCoordPreviewView::OnOpen() {
    if (MultiCoordPreviewScrollItem* sample = previewPostButtonPrefab.Get()) sample->gameObject()->SetActive(false);
    // Opening again would otherwise leave two subscriptions per button and report each tap twice.
    buttonClicks.Clear();
    // The subscriptions hold the view by address: they end with it (OnDestroy disposes them).
    buttonClicks.Add(OnClickAsObservable(closeButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        onBackSubject.OnNext({});
    }));
    // The index is read at the tap, so it is the selection of that moment, or -1 after a Setup
    // without pages.
    buttonClicks.Add(OnClickAsObservable(editButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        editButtonSubject.OnNext(currentSelectIndex.Value());
    }));
    // The slot after the last page.
    buttonClicks.Add(OnClickAsObservable(addPostButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        editButtonSubject.OnNext(PageCount());
    }));
    buttonClicks.Add(OnClickAsObservable(deleteButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        deleteSubject.OnNext(currentSelectIndex.Value());
    }));
    buttonClicks.Add(OnClickAsObservable(duplicateButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        duplicateSubject.OnNext(currentSelectIndex.Value());
    }));
    // The base wires the event buttons first and drops their earlier listeners; ours come after.
    auto opening = CoordViewBase::OnOpen();
    if (CoordUIEvent* save = saveButton.Get())
        buttonClicks.Add(save->OnClickObservable().Subscribe([this](const Coord::UiEvent& code) { saveSubject.OnNext(code); }));
    if (CoordUIEvent* draft = saveDraftButton.Get())
        buttonClicks.Add(
            draft->OnClickObservable().Subscribe([this](const Coord::UiEvent& code) { saveDraftSubject.OnNext(code); }));
    // The save buttons are wired before this wait, so whatever the base open waits for does not
    // hold them back.
    co_await opening;
}

// The reason is dropped: whether to close is left to whoever observes the subject.
void MultiCoordPreviewView::OnBack(BackReason) { onBackSubject.OnNext({}); }

// The subscriptions go first because their handlers hold this view; the subjects complete only
// after nothing is left that could send on them.
void MultiCoordPreviewView::OnDestroy() {
    buttonClicks.Dispose();
    disposable.Dispose();
    previewTextureDisposable.Dispose();
    for (const auto& item : postButtons)
        if (MultiCoordPreviewScrollItem* page = item.Get()) page->Unbind();
    postButtons.clear();
    getTexture = nullptr;
    previewTexture.reset();
    editButtonSubject.OnCompleted();
    deleteSubject.OnCompleted();
    duplicateSubject.OnCompleted();
    onBackSubject.OnCompleted();
    moveSubject.OnCompleted();
    saveSubject.OnCompleted();
    saveDraftSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

// Can be called again at any time to start over with other pages.
void MultiCoordPreviewView::Setup(std::int32_t pageCount, std::int32_t selectedIndex, std::int32_t maxCount,
                                  GetTexture textures) {
    Record("Setup", pageCount, selectedIndex, maxCount);
    pageCount = std::max(pageCount, 0);
    this->maxCount = maxCount;
    getTexture = std::move(textures);
    // Without this each Setup would leave one more follower of the selection, and each would load
    // the picture again.
    disposable.Clear();
    previewTextureDisposable.SetDisposable({});

    // The old pages go first, since AddButton places a new page by its neighbours in postButtons.
    for (const auto& item : postButtons) DestroyItem(item.Get());
    postButtons.clear();
    for (std::int32_t i = 0; i < pageCount; ++i) AddButton(i);
    // AddButton refreshes the counter and buttons for each page, so only an empty strip needs the
    // call here.
    if (pageCount == 0) OnCountChanged();

    // A strip with pages always has one selected.
    const std::int32_t selected = pageCount == 0 ? -1 : std::clamp(selectedIndex, 0, pageCount - 1);
    // Forced, because the index may be unchanged while the pages are new. They were also bound
    // while the count was still growing: the first of three pages was told that the last index is
    // 0, and now learns that it is 2.
    currentSelectIndex.SetValueAndForceNotify(selected);
    // Follows after the value is set, so the preview does not load the former selection first.
    FollowSelection();
    PlaceStrip(selected);
}

// The serial slot holds one picture stream at a time. A new selection empties it, so a late
// picture of the former page cannot reach the preview.
void MultiCoordPreviewView::FollowSelection() {
    disposable.Add(currentSelectIndex.Subscribe([this](const std::int32_t& index) {
        previewTextureDisposable.SetDisposable({});
        // Cleared first, so a page without a picture never shows the one selected before.
        ShowPreview(nullptr);
        // The copy keeps the function alive during the call, even if the call leads to getTexture
        // being replaced. On an empty strip it is asked for index -1.
        const GetTexture source = getTexture;
        std::optional<TextureValue> texture = source ? source(index) : std::nullopt;
        if (!texture) return;
        previewTextureDisposable.SetDisposable(texture->Subscribe(
            [this](const std::shared_ptr<Engine::Texture2D>& shown) { ShowPreview(shown); }));
    }));
}

// The image component is switched off rather than its object, because the no-picture image sits
// under that object and would vanish with it.
void MultiCoordPreviewView::ShowPreview(const std::shared_ptr<Engine::Texture2D>& texture) {
    previewTexture = texture;
    if (ExRawImage* image = postPreviewImage.Get()) {
        image->SetTexture(texture);
        image->SetEnabled(texture != nullptr);
    }
    ShowOfPreview(postPreviewNoneImage.Get(), texture == nullptr);
}

// Moves the strip left by one page width plus spacing for each page before the selected one. With
// a strip 1000 wide, pages of 200 and spacing 20, page 2 gives 500 - 220 * 2 = 60. Only Setup
// calls this; later selections leave the strip where it is.
void MultiCoordPreviewView::PlaceStrip(std::int32_t selectedIndex) {
    Engine::RectTransform* strip = postButtonRoot.Get();
    if (!strip) return;
    // The strip's width is read below, and it has to include the pages just added.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(strip);
    float itemWidth = 0;
    if (MultiCoordPreviewScrollItem* sample = previewPostButtonPrefab.Get())
        itemWidth = sample->RectTransform()->rect().width();
    else if (MultiCoordPreviewScrollItem* first = ItemAt(0))
        itemWidth = first->RectTransform()->rect().width();
    float spacing = 0;
    if (auto* layout = strip->gameObject()->GetComponent<Engine::HorizontalOrVerticalLayoutGroup>())
        spacing = layout->spacing();
    // With no page the add button stands where the first page would.
    const float steps = static_cast<float>(std::max(selectedIndex, 0));
    Engine::Vector2 position = strip->anchoredPosition();
    position.x = strip->rect().width() / 2 - (itemWidth + spacing) * steps;
    strip->SetAnchoredPosition(position);
}

// Makes one page at the given place without changing the selected index. Callers follow up with a
// forced notify, so that the pages after the new one learn their shifted positions.
void MultiCoordPreviewView::AddButton(std::int32_t index) {
    Engine::RectTransform* strip = postButtonRoot.Get();
    if (!itemSource || !strip) return;
    // An index equal to the count appends; anything larger would put the insert below past the end
    // of the vector.
    index = std::clamp(index, 0, PageCount());
    MultiCoordPreviewScrollItem* item = itemSource.Instantiate(strip);
    // The place among the siblings is taken from a neighbouring page, not from the index, because
    // the strip has children that are not pages, such as the add button.
    if (index >= 1) {
        if (MultiCoordPreviewScrollItem* before = ItemAt(index - 1))
            item->transform()->SetSiblingIndex(before->transform()->GetSiblingIndex() + 1);
    } else if (MultiCoordPreviewScrollItem* first = ItemAt(0)) {
        item->transform()->SetSiblingIndex(first->transform()->GetSiblingIndex());
    }
    // Listed before the bindings are made, since they find the page through PositionOf and would
    // get -1.
    postButtons.insert(postButtons.begin() + index, Engine::ObjectRef<MultiCoordPreviewScrollItem>(item));
    item->gameObject()->SetActive(true);

    // The handlers keep a reference and look up the position each time; an index captured here
    // would be wrong after a move or removal.
    const Engine::ObjectRef<MultiCoordPreviewScrollItem> itemRef(item);
    item->AddBinding(item->SelectButtonObservable().Subscribe([this, itemRef](const Engine::Rx::Unit&) {
        const std::int32_t position = PositionOf(itemRef.Get());
        if (position >= 0) currentSelectIndex.SetValue(position);
    }));
    item->AddBinding(item->PrevButtonObservable().Subscribe([this](const Engine::Rx::Unit&) {
        // The pair starts from the selected page, not from the page that holds the button. An end
        // outside the strip, such as {0, -1}, is ignored by OnMove.
        const std::int32_t selected = currentSelectIndex.Value();
        moveSubject.OnNext({selected, selected - 1});
    }));
    item->AddBinding(item->NextButtonObservable().Subscribe([this](const Engine::Rx::Unit&) {
        const std::int32_t selected = currentSelectIndex.Value();
        moveSubject.OnNext({selected, selected + 1});
    }));
    item->AddBinding(currentSelectIndex.Subscribe([this, itemRef](const std::int32_t& selected) {
        MultiCoordPreviewScrollItem* page = itemRef.Get();
        const std::int32_t position = PositionOf(page);
        if (position < 0) return;
        page->OnSelectedIndexChanged(selected == position, position, PageCount() - 1);
    }));
    // The page's own picture, whatever place it moves to later.
    item->SetTexture(nullptr);
    // The picture is looked up by index just once, so the source must already count the new page.
    // Duplicating page 1 asks for index 2.
    const GetTexture source = getTexture;
    if (std::optional<TextureValue> texture = source ? source(index) : std::nullopt)
        item->AddBinding(texture->Subscribe([itemRef](const std::shared_ptr<Engine::Texture2D>& shown) {
            if (MultiCoordPreviewScrollItem* page = itemRef.Get()) page->SetTexture(shown);
        }));
    OnCountChanged();
}

// Brings everything that depends on the number of pages up to date. With a maximum of 10, one page
// gives "1/10" with add and draft available and post disabled; ten pages hide add and disable
// duplicate.
void MultiCoordPreviewView::OnCountChanged() {
    const std::int32_t count = PageCount();
    const bool belowMax = count < maxCount;
    if (ExTmpText* text = countText.Get()) {
        text->SetText(std::to_string(count) + "/" + std::to_string(maxCount));
        text->SetColor((belowMax ? countNormalColor : countMaxColor).Color());
    }
    ShowOfPreview(ObjectOfPreview(addPostButton), belowMax);
    if (ExButton* button = duplicateButton.Get()) button->SetInteractable(belowMax);
    // Keeps the add button directly behind the last page.
    if (count > 0)
        if (ExButton* add = addPostButton.Get())
            if (MultiCoordPreviewScrollItem* last = ItemAt(count - 1)) {
                Engine::Transform* addTransform = add->transform();
                const int lastIndex = last->transform()->GetSiblingIndex();
                // With the last page at 3, an add button at 0 goes to 3 and one at 5 goes to 4.
                const int addIndex = addTransform->GetSiblingIndex();
                // Taking the add button out first moves the last page one place forward.
                addTransform->SetSiblingIndex(addIndex < lastIndex ? lastIndex : lastIndex + 1);
            }
    ShowOfPreview(noItemRoot.Get(), count == 0);
    ShowOfPreview(buttonRoot.Get(), count > 0);
    ShowOfPreview(ObjectOfPreview(postPreviewImage), count > 0);
    // A post of several pictures needs two.
    if (ExButton* save = ButtonOfPreview(saveButton)) save->SetInteractable(count > 1);
    if (ExButton* draft = ButtonOfPreview(saveDraftButton)) draft->SetInteractable(count > 0);
}

// An index outside the strip is recorded but otherwise ignored.
void MultiCoordPreviewView::OnRemove(std::int32_t index) {
    Record("OnRemove", index);
    if (index < 0 || index >= PageCount()) return;
    MultiCoordPreviewScrollItem* item = ItemAt(index);
    // Taken out of the list first, so that the count and positions used below no longer include
    // it.
    postButtons.erase(postButtons.begin() + index);
    DestroyItem(item);
    const std::int32_t count = PageCount();
    // The page that moved into the gap is selected, or the new last one: removing 2 of 3 pages'
    // indices 0 to 2 selects 1. Forced, because removing page 0 leaves the index at 0 with another
    // page behind it.
    currentSelectIndex.SetValueAndForceNotify(count == 0 ? -1 : std::min(index, count - 1));
    OnCountChanged();
}

// The copy goes right behind its original, and the original stays selected.
void MultiCoordPreviewView::OnDuplicate(std::int32_t index) {
    Record("OnDuplicate", index);
    if (index < 0 || index >= PageCount()) return;
    AddButton(index + 1);
    currentSelectIndex.SetValueAndForceNotify(index);
}

// The moved page ends at index to in both directions: moving 0 to 2 turns A B C into B C A, and
// moving 2 to 0 gives C A B.
void MultiCoordPreviewView::OnMove(std::int32_t from, std::int32_t to) {
    Record("OnMove", from, to);
    const std::int32_t count = PageCount();
    if (from < 0 || from >= count || to < 0 || to >= count) return;
    MultiCoordPreviewScrollItem* item = ItemAt(from);
    MultiCoordPreviewScrollItem* target = ItemAt(to);
    // The target's sibling index is read before the vector changes, while ItemAt still matches the
    // old order.
    if (item && target) item->transform()->SetSiblingIndex(target->transform()->GetSiblingIndex());
    const Engine::ObjectRef<MultiCoordPreviewScrollItem> moved = postButtons[static_cast<std::size_t>(from)];
    postButtons.erase(postButtons.begin() + from);
    // After the erase the vector is one shorter, so the largest allowed target is its end, which
    // insert accepts.
    postButtons.insert(postButtons.begin() + to, moved);
    currentSelectIndex.SetValueAndForceNotify(to);
}

// Leaves postButtons alone; the callers drop the entry themselves.
void MultiCoordPreviewView::DestroyItem(MultiCoordPreviewScrollItem* item) {
    if (!item) return;
    item->Unbind();
    // Hidden at once: the strip lays out again before the object is gone.
    item->gameObject()->SetActive(false);
    Engine::Object::Destroy(item->gameObject());
}

MultiCoordPreviewScrollItem* MultiCoordPreviewView::ItemAt(std::int32_t page) const {
    if (page < 0 || page >= PageCount()) return nullptr;
    return postButtons[static_cast<std::size_t>(page)].Get();
}

std::int32_t MultiCoordPreviewView::PositionOf(const MultiCoordPreviewScrollItem* item) const {
    // Without this check a null item would match an entry whose page object is gone.
    if (!item) return -1;
    for (std::size_t i = 0; i < postButtons.size(); ++i)
        if (postButtons[i].Get() == item) return static_cast<std::int32_t>(i);
    return -1;
}

void MultiCoordPreviewView::PressClose() { PressAsFinger(closeButton.Get()); }
void MultiCoordPreviewView::PressEdit() { PressAsFinger(editButton.Get()); }
void MultiCoordPreviewView::PressAdd() {
    // The add button is hidden at the maximum, and a hidden button cannot be tapped.
    if (ShownOfPreview(ObjectOfPreview(addPostButton))) PressAsFinger(addPostButton.Get());
}
void MultiCoordPreviewView::PressDuplicate() { PressAsFinger(duplicateButton.Get()); }
void MultiCoordPreviewView::PressDelete() { PressAsFinger(deleteButton.Get()); }
void MultiCoordPreviewView::PressSave() { PressAsFinger(ButtonOfPreview(saveButton)); }
void MultiCoordPreviewView::PressSaveDraft() { PressAsFinger(ButtonOfPreview(saveDraftButton)); }

bool MultiCoordPreviewView::PressSelect(std::int32_t page) {
    MultiCoordPreviewScrollItem* item = ItemAt(page);
    if (!item || !item->selectButton) return false;
    PressAsFinger(item->selectButton.Get());
    return true;
}
bool MultiCoordPreviewView::PressPrev(std::int32_t page) {
    MultiCoordPreviewScrollItem* item = ItemAt(page);
    // Also false when the page exists but its arrow is hidden.
    if (!item || !item->IsPrevShown()) return false;
    PressAsFinger(item->prevButton.Get());
    return true;
}
bool MultiCoordPreviewView::PressNext(std::int32_t page) {
    MultiCoordPreviewScrollItem* item = ItemAt(page);
    if (!item || !item->IsNextShown()) return false;
    PressAsFinger(item->nextButton.Get());
    return true;
}

std::string MultiCoordPreviewView::CounterText() const {
    const ExTmpText* text = countText.Get();
    return text ? text->text() : std::string();
}
// Checks the colour really on the text as well as the count, so a counter that was not refreshed
// gives false.
bool MultiCoordPreviewView::IsCounterAtMax() const {
    const ExTmpText* text = countText.Get();
    return text && PageCount() >= maxCount && text->color() == countMaxColor.Color();
}
bool MultiCoordPreviewView::IsAddShown() const { return ShownOfPreview(ObjectOfPreview(addPostButton)); }
bool MultiCoordPreviewView::IsDuplicateEnabled() const { return EnabledOfPreview(duplicateButton.Get()); }
bool MultiCoordPreviewView::IsSaveEnabled() const { return EnabledOfPreview(ButtonOfPreview(saveButton)); }
bool MultiCoordPreviewView::IsSaveDraftEnabled() const { return EnabledOfPreview(ButtonOfPreview(saveDraftButton)); }
bool MultiCoordPreviewView::IsEmptyShown() const { return ShownOfPreview(noItemRoot.Get()); }
// The no-picture image can keep its own flag while the preview above it is hidden on an empty
// strip, so both are checked.
bool MultiCoordPreviewView::IsPreviewNoneShown() const {
    return ShownOfPreview(ObjectOfPreview(postPreviewImage)) && ShownOfPreview(postPreviewNoneImage.Get());
}
float MultiCoordPreviewView::StripX() const {
    const Engine::RectTransform* strip = postButtonRoot.Get();
    return strip ? strip->anchoredPosition().x : 0;
}

}  // namespace Tamsine::UI
