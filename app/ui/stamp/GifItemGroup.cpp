/*
 * Shows a list row of GIFs and reports the address of a tapped one. The row cell wires its places
 * once in OnCreate; each UpdateData then hands every filled place an address, which the place
 * loads under its own cancellation source. A tap travels from the button to the place's subject
 * and on to the row's subject, so a listener of the row needs no knowledge of its places.
 */
#include "app/ui/stamp/GifItemGroup.h"

#include <algorithm>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifImage.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::StampView {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

void GifItem::Wire() {
    if (wired) return;
    wired = true;
    // The handler reads currentUrl at the tap, so binding another GIF needs no new subscription.
    lifetime.Add(UI::OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        selectSubject.OnNext(currentUrl);
    }));
}

void GifItem::SetData(const std::string& url, Engine::CancellationToken token) {
    // The GIF on screen keeps playing rather than loading again.
    if (url == currentUrl) return;
    currentUrl = url;
    // The old load is cancelled before the next starts, so both do not compete for one image. The
    // new source is linked to the caller's token: either a rebinding or that token ends the load.
    loadCancellation.Cancel();
    loadCancellation = Engine::CancellationTokenSource::CreateLinkedTokenSource({token});
    if (GifImage* image = gifImage.Get()) image->Setup(url, false, true, true, loadCancellation.Token());
}

void GifItem::OnDestroy() {
    loadCancellation.Cancel();
    lifetime.Dispose();
    selectSubject.OnCompleted();
}

RowKind GifItemGroup::DataType() const { return RowKind::Of<Data>(); }

void GifItemGroup::OnCreate() {
    gameObject()->SetActive(true);
    // Activation repeats on every call, but the wiring runs once; a second pass would emit each
    // tap twice.
    if (created) return;
    created = true;
    for (const auto& ref : gifItems)
        if (GifItem* item = ref.Get()) {
            item->Wire();
            lifetime.Add(item->SelectObs().Subscribe([this](const std::string& url) { selectSubject.OnNext(url); }));
        }
}

Engine::Task<void> GifItemGroup::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    currentData = std::dynamic_pointer_cast<Data>(data);
    // All places are hidden first, so those the new row does not fill stay hidden. One address for
    // two places gives min(1, 2) = 1: the first is shown, the second is not. Data of another type
    // leaves currentData null and the whole row hidden.
    for (const auto& ref : gifItems)
        if (GifItem* item = ref.Get()) item->gameObject()->SetActive(false);
    if (currentData) {
        // Tied to the cell, not the binding: a GIF item bound again to its GIF keeps its load.
        const Engine::CancellationToken token = GetCancellationTokenOnDestroy();
        const std::size_t places = std::min(currentData->urls.size(), gifItems.size());
        for (std::size_t i = 0; i < places; ++i) {
            const std::string& url = currentData->urls[i];
            // An empty address ends the row; later ones are not shown.
            if (url.empty()) break;
            GifItem* item = gifItems[i].Get();
            if (!item) continue;
            item->gameObject()->SetActive(true);
            item->SetData(url, token);
        }
    }
    ForceRebuild();
    co_return;
}

void GifItemGroup::OnDestroy() {
    lifetime.Dispose();
    selectSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::StampView
