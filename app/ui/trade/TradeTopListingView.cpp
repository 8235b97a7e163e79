/*
 * Fills the listings tab from a list of view models, showing them on pooled cards, and passes taps
 * on as events. Setup hides the cards, chooses which blocks to show from its arguments, then takes
 * a card from TakeCard for each listing and binds it to the view's subjects. Those bindings sit in
 * cardBindings and last until the next Setup, while the start buttons are bound once in Awake and
 * stay in lifetime. OnDestroy ends both sets before it completes the subjects.
 */
#include "app/ui/trade/TradeTopListingView.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/trade/TradeTopListingItemView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

namespace {

// Replaces the first {0} only, so a value of 3 in LimitTextFormat gives 出品可能数：3. The format must
// contain the slot: otherwise find returns npos and replace throws std::out_of_range.
std::string FormattedOfListingTab(const char* format, int value) {
    std::string text = format;
    const std::string slot = "{0}";
    text.replace(text.find(slot), slot.size(), std::to_string(value));
    return text;
}

void ShowOfListingTab(const Engine::ObjectRef<Engine::GameObject>& object, bool show) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(show);
}

}  // namespace

TradeTopListingView::TradeTopListingView() = default;
TradeTopListingView::~TradeTopListingView() = default;

std::string TradeTopListingView::LimitText(int listingLimit) { return FormattedOfListingTab(LimitTextFormat, listingLimit); }
std::string TradeTopListingView::RestrictDayText(int restrictDay) { return FormattedOfListingTab(RestrictDayFormat, restrictDay); }

void TradeTopListingView::Awake() {
    for (ExButton* button : {startListingButton.Get(), startListingMultiButton.Get()}) {
        if (!button) continue;
        // The handler holds its own copy of the subject instead of this, and relies on copies
        // sharing their subscribers.
        auto events = uiEventSubject;
        OnClickAsObservable(button)
            .Subscribe([events](Engine::Rx::Unit) mutable { events.OnNext(Trade::TradeUiEvent::OpenListing); })
            .AddTo(lifetime);
    }
}

void TradeTopListingView::OnDestroy() {
    // Taps are cut off first, so no card or button emits into a subject that is being completed
    // below.
    cardBindings.Dispose();
    lifetime.Dispose();
    for (const auto& card : listingItemViews)
        if (TradeTopListingItemView* shown = card.Get()) Engine::Object::Destroy(shown->gameObject());
    listingItemViews.clear();
    uiEventSubject.OnCompleted();
    selectItemSubject.OnCompleted();
    openProfileSubject.OnCompleted();
    cancelSubject.OnCompleted();
}

TradeTopListingItemView* TradeTopListingView::TakeCard() {
    // A card counts as free while its own object is inactive. The caller must activate the card
    // before asking for another, or the same one would be returned twice.
    for (const auto& card : listingItemViews)
        if (TradeTopListingItemView* pooled = card.Get(); pooled && !pooled->gameObject()->activeSelf()) return pooled;
    if (!listingItemRoot) return nullptr;
    TradeTopListingItemView* made =
        Engine::Template<TradeTopListingItemView>::Load(TradeTopListingItemView::TemplatePath).Instantiate(listingItemRoot.Get());
    // A new card joins the pool, so later Setup calls hide and reuse it and OnDestroy destroys it.
    if (made) listingItemViews.emplace_back(made);
    return made;
}

void TradeTopListingView::Setup(const Listings& viewModels, bool canListing, int restrictDay, int listingLimit) {
    // Hiding the cards is also what gives them back to the pool for the TakeCard calls below.
    for (const auto& card : listingItemViews)
        if (TradeTopListingItemView* pooled = card.Get()) pooled->gameObject()->SetActive(false);
    if (tmpItem) tmpItem->gameObject()->SetActive(false);
    ShowOfListingTab(addObject, false);
    // Cleared, not disposed, because the same container takes the new bindings below. Without this
    // a reused card would emit once for every Setup it had been through.
    cardBindings.Clear();

    const std::string limit = LimitText(listingLimit);
    if (tradeLimitText) tradeLimitText->SetText(limit);
    if (limitText) {
        limitText->SetText(limit);
        limitText->gameObject()->SetActive(listingLimit > 1);
    }
    // A limit of 1 shows this note and a limit of 2 or more shows limitText; for 0 both stay
    // hidden.
    ShowOfListingTab(conditions2Text, listingLimit == 1);

    const bool hasCards = viewModels && !viewModels->empty();
    // A null list is not an empty one: empty shows the no-listing block if the user may list,
    // while null shows neither that block nor cards.
    ShowOfListingTab(noListingRoot, viewModels && viewModels->empty() && canListing);
    // The start bar goes with the cards: a restricted user sees neither, only why.
    ShowOfListingTab(startListingMultiButtonBg, hasCards && canListing);
    ShowOfListingTab(cannotListingRoot, !canListing);
    if (cannotListingDayText) cannotListingDayText->SetText(RestrictDayText(restrictDay));
    // On this return the add slot stays hidden, as set above, and the multi button keeps the state
    // it had.
    if (!hasCards || !canListing) return;

    const int count = static_cast<int>(viewModels->size());
    if (ExButton* multi = startListingMultiButton.Get()) {
        multi->gameObject()->SetActive(listingLimit > 1);
        // At the limit the button stays visible but cannot be pressed: with a limit of 3, two
        // cards leave it enabled and three disable it.
        multi->SetInteractable(count < listingLimit);
    }
    for (int index = 0; index < count; ++index) {
        TradeTopListingItemView* card = TakeCard();
        if (!card) break;
        card->gameObject()->SetActive(true);
        // Below the cards shown before it, whatever order the pool was made in.
        card->transform()->SetSiblingIndex(index + 1);
        auto select = selectItemSubject;
        card->OnSelectItemObservable()
            .Subscribe([select](const std::string& itemId) mutable { select.OnNext(itemId); })
            .AddTo(cardBindings);
        // The index is the position in this call's list, so it means something only until the next
        // Setup.
        auto profile = openProfileSubject;
        card->OpenProfileObservable()
            .Subscribe([profile, index](Engine::Rx::Unit) mutable { profile.OnNext(index); })
            .AddTo(cardBindings);
        const auto& listing = (*viewModels)[index];
        auto cancel = cancelSubject;
        // A null entry still takes up a card, and its cancel button would emit trade id 0.
        const std::int64_t tradeId = listing ? listing->tradeId : 0;
        card->OnCancelObservable()
            .Subscribe([cancel, tradeId](Engine::Rx::Unit) mutable { cancel.OnNext(tradeId); })
            .AddTo(cardBindings);
        card->Setup(listing);
    }
    if (Engine::GameObject* slot = addObject.Get()) {
        slot->SetActive(count != 0 && count < listingLimit);
        // The cards took sibling indexes 1 to count, so the slot goes one further: with two cards
        // at 1 and 2 it gets 3.
        slot->transform()->SetSiblingIndex(count + 1);
    }
}

// Sets both buttons without looking at the listing count, so a call after Setup overrides the
// limit check made there for the multi button.
void TradeTopListingView::SetCanStartListing(bool canStart) {
    for (ExButton* button : {startListingButton.Get(), startListingMultiButton.Get()})
        if (button) button->SetInteractable(canStart);
}

std::vector<TradeTopListingItemView*> TradeTopListingView::ShownCards() const {
    std::vector<TradeTopListingItemView*> shown;
    if (!listingItemRoot) return shown;
    Engine::Transform* root = listingItemRoot.Get();
    // Walks the children of the root and not the pool, because the pool keeps the order of
    // creation while the children follow the sibling indexes set in Setup. Inactive cards are left
    // out.
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (auto* card = root->GetChild(i)->gameObject()->GetComponent<TradeTopListingItemView>();
            card && card->gameObject()->activeSelf())
            shown.push_back(card);
    return shown;
}

TradeTopListingView* TradeTopListingView::Create(Engine::Transform* parent) {
    RegisterTemplate();
    return Engine::Template<TradeTopListingView>::Load(TemplatePath).Instantiate(parent);
}

}  // namespace Tamsine::UI
