/*
 * Runs the bulk-save screen as a passive view between its template parts and whoever listens.
 * Setup stores the row getter and has the scroll group make cells through Create. Clicks from the
 * header, the buttons and the cells are passed on through subjects, while the counter, arrows and
 * button state are set from outside. Those subscriptions share one container that lives until the
 * screen is destroyed. Template parts may be missing, and the methods then do nothing or return
 * null or a default.
 */
#include "app/ui/thumbnaildownload/ThumbnailDownloadListView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/profile/ProfilePostFilterItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "framework/ui/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

template <class T>
void ShowOfThumbnailDownload(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* object = part.Get()) object->gameObject()->SetActive(shown);
}

// The handler holds the subject itself and not the screen. The subscription lives as long as the
// owner passed in, so calling this twice for one button would send each click twice.
void ForwardClicks(ExButton* button, Engine::Rx::Subject<Engine::Rx::Unit> to, Engine::CompositeDisposable& owner) {
    if (!button) return;
    OnClickAsObservable(button).Subscribe([to](Engine::Rx::Unit) { to.OnNext({}); }).AddTo(owner);
}

}  // namespace

ThumbnailDownloadListView::ThumbnailDownloadListView() = default;
ThumbnailDownloadListView::~ThumbnailDownloadListView() = default;

Engine::Rx::ReadOnlyReactiveProperty<ThumbnailDownloadListView::FilterType> ThumbnailDownloadListView::PostTypeRp()
    const {
    if (const Profile::ProfilePostFilterItem* filters = postFilterItem.Get()) return filters->PostTypeRp();
    // Without the filter part the caller gets a property of its own that is not tied to any
    // toggle.
    return Engine::Rx::ReadOnlyReactiveProperty<FilterType>();
}

Engine::Vector2 ThumbnailDownloadListView::WatermarkSize() const {
    // The template's own rectangle: one instance built and dropped, the size kept.
    if (!watermarkSize && watermarkPrefab) {
        PostSharingWatermark* probe = watermarkPrefab.Instantiate(nullptr);
        watermarkSize = probe->Size();
        // Removed at once, so the parentless probe does not stay in the scene until the end of the
        // frame.
        Engine::Object::DestroyImmediate(probe->gameObject());
    }
    return watermarkSize.value_or(Engine::Vector2{});
}

Brivel::UI::LayoutGroup* ThumbnailDownloadListView::Group() const {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    return group ? group->LayoutGroup() : nullptr;
}

void ThumbnailDownloadListView::Setup(FilterType defFilterType, GetSource source, std::int32_t sourceCount) {
    // Stored before the elements are set up, because cells ask for their rows through this member.
    getSource = std::move(source);
    if (Profile::ProfilePostFilterItem* filters = postFilterItem.Get()) filters->SelectToggle(defFilterType);
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    ThumbnailDownloadListItem* sample = listItemPrefab.Get();
    // The filter is already selected at this point, even when the grid cannot be built.
    if (!group || !sample) return;
    // The sample only lends its rectangle for the element size; the cells themselves come from
    // Create.
    group->SetupElements(sourceCount, sample->RectTransform(),
                         [this]() -> Brivel::UI::IListItem* { return Create(); });
}

// Makes one cell under the scroll content, gives it its getter and passes its taps on. Returns
// null when the content or the cell template is missing.
ThumbnailDownloadListItem* ThumbnailDownloadListView::Create() {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content || !listItemSource) return nullptr;
    ThumbnailDownloadListItem* item = listItemSource.Instantiate(content);
    // The cell keeps a reference that can be checked, so once the screen is gone a lookup gives
    // null instead of reaching a dead object.
    const Engine::ObjectRef<ThumbnailDownloadListView> self(this);
    // The cells ask through the screen, so a getter set up again reaches the cells made before.
    item->Initialize([self](std::int32_t index) -> std::shared_ptr<ThumbnailDownload::IReadOnlyThumbnailDownloadViewModel> {
        const ThumbnailDownloadListView* view = self.Get();
        if (!view || !view->getSource) return nullptr;
        return view->getSource(index);
    });
    // Shown only after it has its getter.
    item->gameObject()->SetActive(true);
    const Engine::Rx::Subject<std::int32_t> to = selectItemSubject;
    // Held by the screen and not by the cell's row subscriptions, so it outlasts every rebind of
    // the cell.
    item->SelectButtonObs().Subscribe([to](std::int32_t index) { to.OnNext(index); }).AddTo(disposables);
    return item;
}

void ThumbnailDownloadListView::UpdateCount(std::int32_t count) {
    // A count that arrives before the layout is initialised is dropped, not kept for later. A
    // negative count becomes 0.
    if (Brivel::UI::LayoutGroup* layout = Group(); layout && layout->Initialized())
        layout->ForceUpdateElementCount(std::max(count, 0));
}

void ThumbnailDownloadListView::UpdateSelectedCount(std::int32_t count, std::int32_t maxCount) {
    ExTmpText* text = countText.Get();
    if (!text) return;
    std::string prefix;
    std::string suffix;
    // At 3 of 10 the number is plain; at 10 of 10 it is wrapped in a colour tag. With a maximum of
    // 0 even a count of 0 is coloured.
    if (count >= maxCount) {
        prefix = "<color=#" + cautionColor.ColorCode() + ">";
        suffix = "</color>";
    }
    // Only the number turns to the caution colour.
    const std::string number = Engine::Format("{0}{1}{2}", prefix, count, suffix);
    text->SetText(Engine::Format(CountFormat, number, maxCount));
}

PostSharingWatermark* ThumbnailDownloadListView::SetupWatermark(Engine::Transform* parent) {
    // The parent matters only on the call that makes the instance; a later call with another
    // parent does not move it.
    if (!watermark && watermarkPrefab) watermark = Engine::ObjectRef<PostSharingWatermark>(watermarkPrefab.Instantiate(parent));
    return watermark.Get();
}

Engine::GameObject* ThumbnailDownloadListView::SetupRentalPostTag(Engine::Transform* parent) {
    // Made once, like the watermark: later calls return the same object under its first parent.
    if (!rentalPostTag && rentalPostTagPrefab)
        rentalPostTag = Engine::ObjectRef<Engine::GameObject>(rentalPostTagPrefab.Instantiate(parent));
    return rentalPostTag.Get();
}

void ThumbnailDownloadListView::SetArrowUp(bool isUp) {
    // The two arrows are set as opposites, so one call never leaves both showing.
    ShowOfThumbnailDownload(upArrowIcon, isUp);
    ShowOfThumbnailDownload(downArrowIcon, !isUp);
}

void ThumbnailDownloadListView::SetActiveDownLoadButton(bool isActive) {
    if (ExButton* button = downloadButton.Get()) button->SetInteractable(isActive);
}

// Wires the header and the buttons to the subjects before the base class opens the layer. The
// subscriptions are not ended on close, so a second run on the same screen would double each
// event.
Engine::Task<void> ThumbnailDownloadListView::OnOpen() {
    ShowOfThumbnailDownload(sortButton, true);
    if (CommonHeader* bar = header.Get()) {
        bar->SetupOption(CommonHeader::OptionType::Back);
        const Engine::Rx::Subject<Engine::Rx::Unit> to = backSubject;
        bar->BackObservable().Subscribe([to](Engine::Rx::Unit) { to.OnNext({}); }).AddTo(disposables);
    }
    ForwardClicks(downloadButton.Get(), downloadSubject, disposables);
    ForwardClicks(sortButton.Get(), sortSubject, disposables);
    // The sample is there for its size and must not show up as an extra cell in the grid.
    ShowOfThumbnailDownload(listItemPrefab, false);
    return AbstractSubLayer::OnOpen();
}

// Feeds the same subject as the header's back button, so listeners get both kinds of back from one
// stream and do not learn the reason.
void ThumbnailDownloadListView::OnBack(BackReason) {
    // The presenter decides whether the screen closes.
    backSubject.OnNext({});
}

void ThumbnailDownloadListView::OnDestroy() {
    // Ends the header, button and cell forwarding before the base class tears the layer down.
    disposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
