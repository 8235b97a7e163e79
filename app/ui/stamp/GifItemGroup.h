#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/stamp/StampRowData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::StampView {

class GifImage;

// One GIF place of a row. Bound again to the GIF it shows, it keeps playing.
class GifItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<GifImage> gifImage;
    Engine::ObjectRef<ExButton> button;

    void SetData(const std::string& url, Engine::CancellationToken token);
    const std::string& CurrentUrl() const { return currentUrl; }
    // Listens to the button; once, when the row cell is created.
    void Wire();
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

// A row of up to two GIFs.
class GifItemGroup : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = GifItemGroupData;
    static constexpr const char* TemplatePath = "UI/Stamp/GifItemGroup";
    static constexpr float RowHeight = 365;

    // Set by the template; one item per place (Data::MaxListCount).
    std::vector<Engine::ObjectRef<GifItem>> gifItems;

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
