#include "app/stamp/Presenter.h"

#include <algorithm>

#include "app/stamp/Model.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Stamp {

Presenter::Presenter(Engine::Guid id, Model* model, LayerHandler* layerHandler, IGifLoader* gifLoader)
    : id(std::move(id)), model(model), layerHandler(layerHandler), gifLoader(gifLoader) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<Presenter::StampViewObs> Presenter::OpenStampView(bool isOpenPrev, std::vector<StampTab> tabs) {
    if (disposed) throw Engine::ObjectDisposedException("Stamp.Presenter");
    if (tabs.empty()) tabs = {StampTab::Sticker, StampTab::Gif};
    const bool lastAllowed = std::find(tabs.begin(), tabs.end(), lastTab) != tabs.end();
    currentTab = isOpenPrev && lastAllowed ? lastTab : tabs.front();
    lastTab = currentTab;
    isOpen = true;
    co_return StampViewObs{selectedGifSubject, closingSubject};
}

void Presenter::SelectGif(const std::string& url) {
    if (!isOpen || disposed || url.empty()) return;
    if (model) model->SaveStickerHistory(url);
    selectedGifSubject.OnNext(url);
}

void Presenter::CloseStampView() {
    if (!isOpen) return;
    isOpen = false;
    closingSubject.OnNext(true);
    closingSubject.OnNext(false);
}

void Presenter::Dispose() {
    if (disposed) return;
    CloseStampView();
    disposed = true;
    selectedGifSubject.OnCompleted();
    closingSubject.OnCompleted();
}

}  // namespace Tamsine::Stamp
