/*
 * Fills the built shop detail screen from one set of shop data and turns its buttons into streams
 * for a presenter. Setup may run again on the same screen: it cuts the subscriptions of the
 * previous run, then writes title, pictures, item list, side menu, rental buttons and footer.
 * Subscriptions live in separate holders by lifespan: one for a set-up, one for the thumbnail
 * strip, one for the chosen picture's colour and one for the view itself. After a set-up, Update
 * watches until the bonus gauge is really visible and reports it once. Closing drops what a set-up
 * made, and destruction also completes the subjects the view owns.
 */
#include "app/ui/shop/GachaDetailView.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/SpinGaugeBonusData.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/post/cell/PostSideMenuItem.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopDetailBonusInfo.h"
#include "app/ui/shop/ModelThumbCopy.h"
#include "app/ui/shop/ShopItemListContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserItemData.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {

namespace {

// A reference that isn't set or whose object is gone is skipped, so callers can switch optional
// parts without checking.
void ShowOfDetail(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* go = part.Get()) go->SetActive(shown);
}

// The same for a reference to a component: it switches the whole object the component sits on, not
// just the component.
template <class T>
void ShowOfDetail(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* component = part.Get()) component->gameObject()->SetActive(shown);
}

std::string TimeTextOfDetail(std::int64_t millis) {
    return TimeExtension::FormatDateTime(TimeUtility::ServerTimeToUtcDateTime(millis));
}

// The x and y extents of a rectangle in world space.
struct ExtentOfDetail {
    float left, bottom, right, top;
};

// Takes the smallest and largest values over all four corners instead of trusting their order, so
// a rotated or mirrored rectangle still gives a proper bounding box.
ExtentOfDetail ExtentOf(const Engine::RectTransform& rect) {
    const std::array<Engine::Vector3, 4> corners = rect.GetWorldCorners();
    ExtentOfDetail extent{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Engine::Vector3& corner : corners) {
        extent.left = std::min(extent.left, corner.x);
        extent.right = std::max(extent.right, corner.x);
        extent.bottom = std::min(extent.bottom, corner.y);
        extent.top = std::max(extent.top, corner.y);
    }
    return extent;
}

// Rectangles that don't meet give a reversed extent: 0 to 10 and 20 to 30 become left 20, right
// 10. HasArea reads that as empty, and a further intersection can't widen it again.
ExtentOfDetail Intersect(ExtentOfDetail a, ExtentOfDetail b) {
    return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right), std::min(a.top, b.top)};
}

// The comparisons are strict, so a rectangle of zero size or one that merely touches an edge has
// no area.
bool HasArea(const ExtentOfDetail& extent) { return extent.right > extent.left && extent.top > extent.bottom; }

}  // namespace

GachaDetailView::GachaDetailView() = default;
GachaDetailView::~GachaDetailView() = default;

// ---- set-up --------------------------------------------------------------------------------------

void GachaDetailView::Setup(std::shared_ptr<ItemShop::DetailData> detailData, ThumbList thumbDataList,
                            Engine::Rx::Observable<std::int32_t> countUpdateObs, WishHandler onWish,
                            Engine::Rx::Observable<std::string> onWishFailedObs) {
    // Cut the previous shop's streams before anything is replaced, or they would keep writing into
    // parts that now show another shop.
    disposables.Clear();
    selectedDisposable.SetDisposable({});
    detail = std::move(detailData);
    // The set-up steps below read `detail` without checking it, so a null ends the set-up here.
    if (!detail) return;

    SetupTitle();
    SetupThumbs(std::move(thumbDataList));
    if (ShopItemListContent* content = itemListContent.Get()) {
        content->Setup(*detail, std::move(countUpdateObs), std::move(onWish), std::move(onWishFailedObs));
        // The callback holds the subject and not the view, so it has no pointer to a view that may
        // be gone.
        const Engine::Rx::Subject<std::string> to = itemTapSubject;
        content->OnSelectItemObservable().Subscribe([to](const std::string& id) { to.OnNext(id); }).AddTo(disposables);
    }
    SetupSideMenu(detail->likeCount, detail->likeModel, detail->commentCount);
    SetupRental();
    SetupFooter();
    // Arms the one report that the gauge is visible. Update compares with this frame number and
    // waits for a later one, since positions aren't settled in the frame that fills the screen.
    gaugeShownPending = true;
    setupFrame = Engine::Time::frameCount();
}

void GachaDetailView::SetupTitle() {
    const ItemShop::SpinGaugeBonusData& gauge = detail->spinGaugeBonusData;
    const bool enabled = gauge.isEnable();
    ShowOfDetail(bonusGaugeRoot, enabled);
    if (enabled) {
        if (ShopBonusGauge* shown = bonusGauge.Get()) {
            shown->Setup(gauge.hasBonusRp());
            const float max = gauge.maxCount();
            // The stream may deliver after the gauge is destroyed, so the callback keeps a handle
            // and tests it each time. The maximum is read once per set-up; just the count is live.
            const Engine::ObjectRef<ShopBonusGauge> handle(shown);
            gauge.currentCountRp()
                .Subscribe([handle, max](float count) {
                    if (ShopBonusGauge* alive = handle.Get()) alive->SetProgress(count, max);
                })
                .AddTo(disposables);
        }
        if (ShopDetailBonusInfo* info = bonusInfo.Get()) {
            const bool bonus = gauge.hasBonus();
            info->gameObject()->SetActive(bonus);
            if (bonus) info->Setup(gauge.bonusRate(), gauge.bonusEndTime());
        }
    }
    if (ExTmpText* title = gachaTitleText.Get()) title->SetText(detail->shopName);
    if (ExTmpText* term = gachaTermText.Get()) {
        std::string text = std::string(TermPrefix) + TimeTextOfDetail(detail->startTime) + TermSeparator;
        // An end time of 0 stands for no end: the text then stops after the separator, as in
        // "start, separator" with nothing following.
        if (detail->endTime != 0) text += TimeTextOfDetail(detail->endTime);
        term->SetText(text);
    }
}

void GachaDetailView::SetupThumbs(ThumbList thumbDataList) {
    // The old copies' subscriptions go first, before the copies they write to are destroyed below.
    thumbDisposables.Clear();
    selectedDisposable.SetDisposable({});
    thumbInfos.clear();
    for (std::shared_ptr<Post::PostThumbInfo>& info : thumbDataList) {
        if (!info) continue;
        // Null entries are skipped before this check, so they don't use up a place. Indexes count
        // the kept entries: with a null in second position, the third entry gets index 1.
        if (thumbInfos.size() >= MaxThumbs) break;
        thumbInfos.push_back(std::move(info));
    }
    thumbs.clear();
    Engine::Transform* parent = thumbListParent.Get();
    if (parent) {
        std::vector<Engine::GameObject*> children;
        // Gathered into a list first, because immediate destruction shortens the parent's child
        // list while it would be walked.
        for (std::size_t i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
        for (Engine::GameObject* child : children) Engine::Object::DestroyImmediate(child);
    }
    // Without a strip or a template there are no copies to choose from, and the large picture
    // isn't subscribed either.
    if (!parent || !thumbTemplate) return;

    for (std::size_t i = 0; i < thumbInfos.size(); ++i) {
        const std::int32_t index = static_cast<std::int32_t>(i);
        const std::shared_ptr<Post::PostThumbInfo>& info = thumbInfos[i];
        Engine::GameObject* copy = thumbTemplate.Instantiate(parent);
        copy->SetActive(true);
        thumbs.emplace_back(copy);
        const Engine::ObjectRef<GachaDetailView> self(this);
        // A tap goes back through SelectThumb by way of a handle, so it is range-checked and does
        // nothing once the view is gone. The copies' subscriptions belong to the strip and end
        // with the next SetupThumbs.
        BindModelThumbCopy(
            *copy, info, index, thumbIndex, SelectMarkerName,
            [self](std::int32_t chosen) {
                if (GachaDetailView* view = self.Get()) view->SelectThumb(chosen);
            },
            false, thumbDisposables, thumbDisposables);
    }
    if (thumbInfos.empty()) return;
    const Engine::ObjectRef<GachaDetailView> self(this);
    // Subscribed last, when infos and copies are in place, because a reactive property delivers
    // its current value at once and ShowThumb reads the infos.
    thumbIndex
        .Subscribe([self](std::int32_t selected) {
            if (GachaDetailView* view = self.Get()) view->ShowThumb(selected);
        })
        .AddTo(thumbDisposables);
}

void GachaDetailView::ShowThumb(std::int32_t index) {
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= thumbInfos.size()) return;
    // A shared pointer copy keeps the entry alive through the calls below even if the list is
    // replaced meanwhile.
    const std::shared_ptr<Post::PostThumbInfo> info = thumbInfos[static_cast<std::size_t>(index)];
    if (PostRenderItem* picture = mainThumb.Get())
        picture->Setup(std::nullopt, PostRenderItem::ThumbTex(info->thumbTex), info->decoItems);
    std::vector<Engine::ObjectRef<Engine::Image>> images = gradImages;
    // Only the chosen picture tints: the previous one's colour stream ends here.
    selectedDisposable.SetDisposable(info->HeaderColor().Subscribe([images](const Engine::Color& color) {
        for (const Engine::ObjectRef<Engine::Image>& handle : images)
            if (Engine::Image* image = handle.Get()) image->SetColor(color);
    }));
}

// The single way to change the choice: setting the index makes the subscription in SetupThumbs
// call ShowThumb. An index without a copy in the strip is ignored.
void GachaDetailView::SelectThumb(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= thumbs.size()) return;
    thumbIndex.SetValue(index);
}

void GachaDetailView::SetupSideMenu(Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> likeCount,
                                    std::shared_ptr<IToggleModel> likeModel,
                                    Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCount) {
    PostSideMenuItem* menu = sideMenuItem.Get();
    if (!menu) return;
    menu->Setup(PostSideMenuItem::OptionType::Like | PostSideMenuItem::OptionType::Comment, std::move(likeCount),
                std::move(likeModel), std::move(commentCount), nullptr);
}

void GachaDetailView::SetupRental() {
    const std::int64_t now = TimeUtility::GetCurrentUnixTimestampMillis();
    // Strictly later than now, so a rental ending at this very millisecond is over. With a running
    // rental, a non-empty id list shows the rental button and an empty one the all-rented button;
    // otherwise neither shows. The clock is read once per set-up.
    const bool renting = detail->rentalEndTime > now;
    ShowOfDetail(rentalButton, renting && !detail->rentalItemIds.empty());
    ShowOfDetail(allRentedButton, renting && detail->rentalItemIds.empty());
}

void GachaDetailView::SetupFooter() {
    const Engine::ObjectRef<ShopBadgeItem> badgeItem = shopBadgeItem;
    // Stays subscribed for the whole set-up, so a badge that changes while the screen is open
    // appears, changes or disappears with the stream.
    detail->badgeInfo
        .Subscribe([badgeItem](const pb::ShopBadge& badge) {
            ShopBadgeItem* item = badgeItem.Get();
            if (!item) return;
            const bool shown = badge.badge_type() != pb::SHOP_BADGE_NONE;
            item->gameObject()->SetActive(shown);
            if (shown) item->Set(badge, false, false);
        })
        .AddTo(disposables);

    const bool closed = detail->IsShopClosed();
    ShowOfDetail(closedLabel, closed);
    // The footer and the closed mark exclude each other: a closed shop has no draw or rental
    // buttons on screen.
    ShowOfDetail(footerRoot, !closed);

    const bool twin = detail->isGachaW;
    if (ExTmpText* text = spinButtonText.Get()) text->SetText(twin ? std::string(TwinPrefix) + SpinText : std::string(SpinText));
    if (ExTmpText* text = defaultGachaText.Get()) {
        // The template's own words, taken once, so a later set-up appends the note only once.
        if (!defaultGachaBaseKept) {
            defaultGachaBase = text->text();
            defaultGachaBaseKept = true;
        }
        text->SetText(twin ? defaultGachaBase : defaultGachaBase + GaugeNote);
    }
    ShowOfDetail(gachaWText, twin);

    // One ticket sale of either kind among the sales is enough; with no sales at all the note
    // stays hidden.
    const bool ticket = std::any_of(detail->saleInfos.begin(), detail->saleInfos.end(), [](const pb::ShopSale& sale) {
        return sale.sale_type() == pb::ShopSaleType::TICKET || sale.sale_type() == pb::ShopSaleType::TICKET_MS;
    });
    ShowOfDetail(ticketText, ticket);
}

void GachaDetailView::UpdateGetBadge(const std::vector<std::shared_ptr<UserItemData>>& items) {
    ShopItemListContent* content = itemListContent.Get();
    if (!content) return;
    // Entries that are null or lack master data are skipped, since the item id is read from the
    // master.
    for (const std::shared_ptr<UserItemData>& item : items)
        if (item && item->Master) content->UpdateGetBadge(item->Master->ItemId(), true);
}

// ---- streams -------------------------------------------------------------------------------------

Engine::Rx::Observable<Engine::Rx::Unit> GachaDetailView::SpinObservable() const { return OnClickAsObservable(spinButton.Get()); }

Engine::Rx::Observable<Engine::Rx::Unit> GachaDetailView::RentalObservable() const {
    return OnClickAsObservable(rentalButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> GachaDetailView::AllRentedObservable() const {
    return OnClickAsObservable(allRentedButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> GachaDetailView::BonusGaugeClickObservable() const {
    return OnClickAsObservable(bonusGaugeButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> GachaDetailView::OpenShopModelThumbObservable() const {
    return OnClickAsObservable(bgButton.Get());
}

// Fed both by the back button and by OnBack, so a subscriber handles the two ways of leaving in
// one place.
Engine::Rx::Observable<Engine::Rx::Unit> GachaDetailView::OnBackObservable() const { return backSubject; }

Engine::Rx::Observable<Post::UiEvent> GachaDetailView::PostUiEventObservable() const {
    if (PostSideMenuItem* menu = sideMenuItem.Get()) return menu->UiEventObservable();
    // Without a menu the stream stays silent and never completes, so a subscriber needs no special
    // case.
    return Engine::Rx::Never<Post::UiEvent>();
}

UI::CurrencyItem* GachaDetailView::CurrencyItem() const { return currencyItem.Get(); }

Engine::RectTransform* GachaDetailView::BonusGaugeTutorialPopRect() const { return bonusGaugeTutorialPopRect.Get(); }

// ---- the gauge on screen -------------------------------------------------------------------------

bool GachaDetailView::GaugeOnScreen() const {
    Engine::GameObject* root = bonusGaugeRoot.Get();
    // Also covers a shop without a gauge, because SetupTitle deactivates this root.
    if (!root || !root->activeInHierarchy()) return false;
    auto* rect = dynamic_cast<Engine::RectTransform*>(root->transform());
    auto* screen = dynamic_cast<Engine::RectTransform*>(transform());
    if (!rect || !screen) return false;
    ExtentOfDetail visible = Intersect(ExtentOf(*rect), ExtentOf(*screen));
    // Masks on the way up (the scroll view's viewport) clip it further; a faded group hides it.
    for (Engine::Transform* at = root->transform()->parent(); at && at != transform(); at = at->parent()) {
        // The walk starts at the gauge's parent and stops below the view, whose own rectangle is
        // already in `visible`. Each mask can only shrink the extent, so the order doesn't matter.
        if (at->gameObject()->GetComponent<Engine::RectMask2D>())
            if (auto* clip = dynamic_cast<Engine::RectTransform*>(at)) visible = Intersect(visible, ExtentOf(*clip));
        if (auto* group = at->gameObject()->GetComponent<Engine::CanvasGroup>(); group && group->alpha() <= 0) return false;
    }
    // The screen's own fade, while it is still fully transparent.
    if (auto* group = gameObject()->GetComponent<Engine::CanvasGroup>(); group && group->alpha() <= 0) return false;
    // Any visible part counts: a gauge of which just a sliver is inside the viewport is on screen.
    return HasArea(visible);
}

void GachaDetailView::Update() {
    AbstractSubLayer::Update();
    // With a set-up in frame 100, the first look happens in frame 101. After that the test repeats
    // each frame until the gauge comes into view, for example by scrolling.
    if (!gaugeShownPending || Engine::Time::frameCount() <= setupFrame) return;
    if (!GaugeOnScreen()) return;
    // Cleared before the event goes out, so a subscriber that runs a new set-up in response can
    // arm it again without being overwritten.
    gaugeShownPending = false;
    bonusGaugeShownSubject.OnNext({});
}

// ---- opening and closing -------------------------------------------------------------------------

Engine::Task<void> GachaDetailView::OnOpen() {
    if (ExButton* button = backButton.Get()) {
        const Engine::Rx::Subject<Engine::Rx::Unit> to = backSubject;
        // Kept in `lifetime`, not with the set-up's subscriptions, so the back button goes on
        // working when Setup clears those.
        OnClickAsObservable(button).Subscribe([to](Engine::Rx::Unit) { to.OnNext({}); }).AddTo(lifetime);
    }
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> GachaDetailView::OnClose(bool force) {
    // Streams stop before the closing starts, so nothing changes on the screen while it goes, and
    // the gauge can no longer be reported.
    DropSetup();
    return AbstractSubLayer::OnClose(force);
}

void GachaDetailView::OnBack(BackReason reason) {
    (void)reason;
    // The presenter decides whether the screen goes.
    backSubject.OnNext({});
}

// Ends what Setup started but leaves the back button and the subjects alone. Running it twice does
// no harm, which matters because closing and destruction both call it.
void GachaDetailView::DropSetup() {
    gaugeShownPending = false;
    disposables.Clear();
    thumbDisposables.Clear();
    selectedDisposable.SetDisposable({});
}

void GachaDetailView::OnDestroy() {
    // Repeated here for a view destroyed without having been closed. Incoming streams are cut
    // first, and then the subjects complete, so subscribers see the end with no late event after
    // it.
    DropSetup();
    lifetime.Dispose();
    backSubject.OnCompleted();
    itemTapSubject.OnCompleted();
    bonusGaugeShownSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
