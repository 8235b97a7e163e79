/*
 * Shows one shop in a reusable list cell. Each binding first drops what the previous shop left
 * behind (picture load, subscriptions, badge copies), then fetches the entry by index and fills
 * the cell from it. Two lifetimes are kept apart: the tap subscription lasts as long as the cell,
 * while the wish and tutorial subscriptions last for one binding. Initialize has to come before
 * the first binding, since it supplies the entry source, the opening time and the selection state.
 */
#include "app/ui/shop/ShopListItem.h"

#include <algorithm>
#include <utility>

#include "app/itemshop/ListData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {

namespace {

void ShowOfShopCell(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// Takes a component and switches the object it sits on; a reference to a GameObject itself goes to
// the plain overload above.
template <class T>
void ShowOfShopCell(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* component = part.Get()) component->gameObject()->SetActive(shown);
}

}  // namespace

ShopListItem::ShopListItem() = default;
ShopListItem::~ShopListItem() = default;

void ShopListItem::Initialize(GetSource source, std::int64_t openTime,
                              Engine::Rx::ReadOnlyReactiveProperty<bool> selectedAny) {
    getSource = std::move(source);
    viewOpenTime = openTime;
    hasSelectedAny = std::move(selectedAny);
}

// Subscribes once for the cell's life. The shop id is read at the moment of the tap, so a rebound
// cell emits its present shop without subscribing again, and a cell with an empty id emits
// nothing.
void ShopListItem::Awake() {
    ExButton* tap = button.Get();
    if (!tap) return;
    const Engine::ObjectRef<ShopListItem> self(this);
    const Engine::Rx::Subject<std::string> to = selectSubject;
    OnClickAsObservable(tap)
        .Subscribe([self, to](Engine::Rx::Unit) {
            const ShopListItem* cell = self.Get();
            if (cell && !cell->currentShopId.empty()) to.OnNext(cell->currentShopId);
        })
        .AddTo(lifetime);
}

// The component is looked up on first use and again if the cached reference has become empty.
Engine::RectTransform* ShopListItem::RectTransform() {
    if (!rectCache) rectCache = Engine::ObjectRef<Engine::RectTransform>(gameObject()->GetComponent<Engine::RectTransform>());
    return rectCache.Get();
}

std::vector<ShopBadgeItem*> ShopListItem::CommonBadges() const {
    std::vector<ShopBadgeItem*> shown;
    for (const Engine::ObjectRef<ShopBadgeItem>& copy : commonBadges)
        if (ShopBadgeItem* item = copy.Get()) shown.push_back(item);
    return shown;
}

bool ShopListItem::UpdateData(int index) {
    // The old load is cancelled before a new token source exists, so each picture request is tied
    // to the binding that started it.
    CancelLoadAndSubscriptions();
    cts = std::make_shared<Engine::CancellationTokenSource>();
    subscriptions = std::make_unique<Engine::CompositeDisposable>();
    // A cell bound again without going through the pool still shows only the new shop's badges.
    ClearBadges();

    // Without a source or an entry the binding reports false, leaving the cell unfilled.
    const std::shared_ptr<ItemShop::ListData> entry = getSource ? getSource(index) : nullptr;
    if (!entry) return false;
    // Not started yet: the list keeps the slot, the cell stays hidden until it is bound again.
    if (entry->startTime > TimeUtility::GetCurrentUnixTimestampMillis()) return false;
    currentShopId = entry->shopId;

    // Only web addresses reach the loader; anything else shows the none picture.
    if (ExRawImage* image = shopThumbImage.Get())
        image->SetUrlAsync(StringExtension::IsValidUrl(entry->thumbUrl) ? entry->thumbUrl : std::string(), false,
                           cts->Token());

    // The twin mark must be set before the badges are added, because AddCommonBadge reads whether
    // it is active to find the first free position.
    ShowOfShopCell(gachaW, entry->isGachaW);
    if (ExTmpText* name = shopNameText.Get()) name->SetText(entry->shopName);
    ShowOfShopCell(completed, entry->isCompleted);
    ShowOfShopCell(reproductionIcon, entry->isReprint);

    // Both fixed badges start hidden, as the loop below can only turn them on. Other badge types
    // become copies of the template.
    ShowOfShopCell(rateBonusBadgeItem, false);
    ShowOfShopCell(rentalBadge, false);
    for (const pb::ShopBadge& info : entry->badges) {
        switch (info.badge_type()) {
        case pb::SPIN_BONUS_UP:
            if (ShopBadgeItem* fixed = rateBonusBadgeItem.Get()) {
                fixed->gameObject()->SetActive(true);
                fixed->Set(info, false, true);
            }
            break;
        case pb::ENABLE_RENTAL:
            ShowOfShopCell(rentalBadge, true);
            break;
        default:
            AddCommonBadge(info);
            break;
        }
    }

    const Engine::ObjectRef<Engine::GameObject> wish = wishBadge;
    // The callback holds the mark's reference rather than the cell, and ends with this binding's
    // subscriptions.
    entry->hasWishItem.Subscribe([wish](bool has) { ShowOfShopCell(wish, has); }).AddTo(*subscriptions);
    ShowOfShopCell(badge, entry->isNew);

    BindTutorialPop(*entry);
    return true;
}

void ShopListItem::AddCommonBadge(const pb::ShopBadge& info) {
    Engine::Transform* row = shopBadgeRoot.Get();
    if (!row || !badgeTemplate) return;
    ShopBadgeItem* copy = badgeTemplate.Instantiate(row);
    if (!copy) return;
    // Badges line up after the twin mark (when shown) and the badges before them.
    float x = 0;
    // With a twin mark 40 wide, one earlier badge 60 wide and a spacing of 8, the new badge starts
    // at 40 + 8 + 60 + 8 = 116. The copy joins commonBadges after this sum, so its own width is
    // not counted.
    if (Engine::GameObject* twin = gachaW.Get(); twin && twin->activeSelf())
        x += static_cast<Engine::RectTransform*>(twin->transform())->sizeDelta().x + badgeSpacing;
    for (ShopBadgeItem* before : CommonBadges())
        x += static_cast<Engine::RectTransform*>(before->transform())->sizeDelta().x + badgeSpacing;
    auto* rect = static_cast<Engine::RectTransform*>(copy->transform());
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    copy->gameObject()->SetActive(true);
    copy->Set(info, false, true);
    commonBadges.emplace_back(copy);
}

// The pop is timed from the opening of the list, not from this binding, so a cell scrolled in late
// shows it for the time that is left. Opened 2 seconds ago with a fade time of 6, the fade starts
// in 4 seconds; after 6 seconds or more, or once a shop was selected, the alpha goes straight to
// 0.
void ShopListItem::BindTutorialPop(const ItemShop::ListData& entry) {
    KillPopFade();
    const bool selected = hasSelectedAny.Value();
    const double elapsed =
        static_cast<double>(TimeUtility::GetCurrentUnixTimestampMillis() - viewOpenTime) / 1000.0;
    const double remaining = static_cast<double>(tutorialPopFadeTime) - elapsed;

    ShowOfShopCell(tutorialPopObject, !selected && entry.isRentalTutorial);
    if (ExTmpText* popText = tutorialPopText.Get()) popText->SetText(entry.isRentalTutorial ? RentalTutorialText : "");
    // Set on every binding: a fade killed on release must not leave its alpha to the next shop.
    const bool showing = remaining > 0 && !selected;
    if (Engine::CanvasGroup* group = tutorialPopCanvasGroup.Get()) group->SetAlpha(showing ? 1.0f : 0.0f);
    if (!showing) return;

    FadePopOut(static_cast<float>(remaining));
    const Engine::ObjectRef<ShopListItem> self(this);
    hasSelectedAny
        .Subscribe([self](bool tapped) {
            ShopListItem* cell = self.Get();
            if (!tapped || !cell) return;
            const double now = static_cast<double>(TimeUtility::GetCurrentUnixTimestampMillis() - cell->viewOpenTime) / 1000.0;
            // Once the time is up the delayed fade has already begun, so it is left to finish. A
            // selection at 4 of 6 seconds replaces the waiting fade with one that starts at once.
            if (static_cast<double>(cell->tutorialPopFadeTime) - now <= 0) return;
            cell->KillPopFade();
            cell->FadePopOut(0);
        })
        .AddTo(*subscriptions);
}

void ShopListItem::FadePopOut(float delay) {
    Engine::CanvasGroup* group = tutorialPopCanvasGroup.Get();
    if (!group) return;
    // The tween is kept so that a later binding, a selection or a release can stop it.
    popFade = Engine::DOFade(group, 0, PopFadeSeconds).SetDelay(delay);
}

void ShopListItem::KillPopFade() {
    if (popFade.IsActive()) popFade.Kill();
    popFade = Engine::Tween();
}

// Returns the cell to an empty state between shops. The texture is dropped after the load has been
// cancelled.
void ShopListItem::Release() {
    CancelLoadAndSubscriptions();
    cts.reset();
    ClearBadges();
    // An empty id also silences the tap handler set up in Awake.
    currentShopId.clear();
    if (ExRawImage* image = shopThumbImage.Get()) image->SetTexture(nullptr);
    ShowOfShopCell(badge, false);
    KillPopFade();
}

// Never reports a match, so the cell makes no claim to be showing an index's data already.
bool ShopListItem::DataEquals(int) { return false; }

void ShopListItem::OnDestroy() {
    CancelLoadAndSubscriptions();
    KillPopFade();
    lifetime.Dispose();
}

// Can run repeatedly: a cancelled source is not cancelled again, and the subscriptions are gone
// after the first call. UpdateData creates both anew.
void ShopListItem::CancelLoadAndSubscriptions() {
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    if (subscriptions) subscriptions->Dispose();
    subscriptions.reset();
}

void ShopListItem::ClearBadges() {
    // Every copy goes; the twin mark stays, shown or hidden by the next shop.
    for (const Engine::ObjectRef<ShopBadgeItem>& copy : commonBadges) {
        if (ShopBadgeItem* item = copy.Get()) {
            // Hidden before it is destroyed, so the copy is out of view even if its removal is not
            // immediate.
            item->gameObject()->SetActive(false);
            Engine::Object::Destroy(item->gameObject());
        }
    }
    commonBadges.clear();
}

}  // namespace Tamsine::UI
