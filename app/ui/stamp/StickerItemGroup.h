#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/stamp/StampRowData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::StampView {

class GifImage;

// One sticker place of a row: its picture and the tap that picks it.
class StickerItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<GifImage> gifImage;
    Engine::ObjectRef<ExButton> button;

    // Shows the down-sampled sticker; the load ends with `token` or the next binding.
    void SetData(const std::string& url, Engine::CancellationToken token);
    const std::string& CurrentUrl() const { return currentUrl; }
    // Listens to the button; once, when the row cell is created.
    void Wire();
    // currentUrl on each tap.
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }

protected:
    void OnDestroy() override;

private:
    std::string currentUrl;
    bool wired = false;
    Engine::CancellationTokenSource loadCancellation;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable lifetime;
};

// A row of up to four stickers.
class StickerItemGroup : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = StickerItemGroupData;
    static constexpr const char* TemplatePath = "UI/Stamp/StickerItemGroup";
    static constexpr float RowHeight = 180;

    // Set by the template; one item per place (Data::MaxListCount).
    Engine::ObjectRef<Engine::GameObject> bgImage;
    std::vector<Engine::ObjectRef<StickerItem>> stickerItems;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable lifetime;
    bool created = false;
};

}  // namespace Tamsine::UI::StampView
