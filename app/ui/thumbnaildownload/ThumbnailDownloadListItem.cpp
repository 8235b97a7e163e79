/*
 * Shows one post of a recycled grid cell, looked up by index through a getter handed in
 * beforehand. Each bind first ends the previous row's picture load and subscriptions, then starts
 * new ones under a fresh token and container. Release and destruction end them the same way. Taps
 * send out the index and leave the toggle alone, which changes when the view model's selection
 * does.
 */
#include "app/ui/thumbnaildownload/ThumbnailDownloadListItem.h"

#include <utility>

#include "app/post/PostThumbInfo.h"
#include "app/thumbnaildownload/ThumbnailDownloadViewModel.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

namespace {

// The first picture's address; empty leaves the image in its loading state.
std::string FirstThumbUrl(const ThumbnailDownload::IReadOnlyThumbnailDownloadViewModel& vm) {
    // Only the first entry counts: if it is null the result is empty, even when later entries have
    // an address.
    const auto& pictures = vm.PostThumbInfoList();
    if (pictures.empty() || !pictures.front()) return {};
    return pictures.front()->thumbUrl;
}

}  // namespace

ThumbnailDownloadListItem::ThumbnailDownloadListItem() = default;
ThumbnailDownloadListItem::~ThumbnailDownloadListItem() = default;

void ThumbnailDownloadListItem::Initialize(GetSource source) { getSource = std::move(source); }

Engine::RectTransform* ThumbnailDownloadListItem::RectTransform() {
    if (!cache) cache = Engine::ObjectRef<Engine::RectTransform>(gameObject()->GetComponent<Engine::RectTransform>());
    return cache.Get();
}

// Initialize must come first: without a getter, or when it gives null, the result is false. The
// old row has already been cancelled by then, so its late picture cannot land in this cell.
bool ThumbnailDownloadListItem::UpdateData(int index) {
    CancelRow();
    const std::shared_ptr<ThumbnailDownload::IReadOnlyThumbnailDownloadViewModel> vm =
        getSource ? getSource(index) : nullptr;
    if (!vm) return false;
    currentPostId = vm->PostId();
    // A cancelled source stays cancelled, so each row needs its own.
    cts = std::make_shared<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = cts->Token();

    if (ExRawImage* image = thumbnailImage.Get()) image->SetUrlAsync(FirstThumbUrl(*vm), false, token);

    // Both subscriptions end with the row: a cell reused for another post never follows this one.
    rowSubscriptions = std::make_unique<Engine::CompositeDisposable>();
    const Engine::ObjectRef<ExToggle> toggle = selectToggle;
    vm->IsSelected()
        .Subscribe([toggle](bool selected) {
            // Setting the toggle silently keeps a selection change from the view model from coming
            // back as if the user had made it.
            if (ExToggle* shown = toggle.Get()) shown->SetIsOnWithoutNotify(selected);
        })
        .AddTo(*rowSubscriptions);
    if (ExButton* button = selectButton.Get()) {
        const Engine::Rx::Subject<std::int32_t> to = selectButtonSubject;
        // The index is fixed at bind time, so a cell moved to another position must be bound again
        // to report the new one.
        OnClickAsObservable(button).Subscribe([to, index](Engine::Rx::Unit) { to.OnNext(index); }).AddTo(*rowSubscriptions);
    }

    if (ExImage* mark = multiIconImage.Get()) mark->gameObject()->SetActive(vm->PostImageCount() > 1);
    return true;
}

void ThumbnailDownloadListItem::Release() { CancelRow(); }

// No index ever counts as already shown, so callers cannot use this to skip a bind.
bool ThumbnailDownloadListItem::DataEquals(int) { return false; }

void ThumbnailDownloadListItem::OnDestroy() { CancelRow(); }

// May run repeatedly, as when Release is followed by OnDestroy: a cancelled source is skipped and
// the subscriptions are gone after the first run.
void ThumbnailDownloadListItem::CancelRow() {
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    if (rowSubscriptions) rowSubscriptions->Dispose();
    rowSubscriptions.reset();
}

}  // namespace Tamsine::UI
