#pragma once

// The parts of the balloon picker: a tab, the list of balloon rows, a row of up to four balloons
// and one balloon cell.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;

// One tab of the picker: two looks, on and off, over one button.
class CoordBalloonTab : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> offRoot;
    Engine::ObjectRef<Engine::GameObject> onRoot;
    Engine::ObjectRef<ExButton> button;

    // Whether the on look is shown.
    bool IsOn() const;
    void SetIsOn(bool on);
    ExButton* Button() const { return button.Get(); }
};

// One balloon: its picture, and a tap that gives the picture's sprite name.
class CoordBalloonItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::Image> image;
    Engine::ObjectRef<ExButton> button;

    // Shows the sprite; a tap then emits its name (nothing without a sprite).
    void UpdateData(std::shared_ptr<Engine::Sprite> sprite);
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }
    // The sprite shown, or null.
    Engine::Sprite* Shown() const;

protected:
    void OnDestroy() override;

private:
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable disposables;
};

// A list row of up to MaxListCount balloons.
class CoordBalloonItemGroup : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    static constexpr std::size_t MaxListCount = 4;
    static constexpr float RowHeight = 140;

    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::vector<BalloonData> balloonDataList)
            : AsyncListItemData(id), BalloonDataList(std::move(balloonDataList)) {}
        const std::vector<BalloonData> BalloonDataList;
    };

    // Set by the template: the row's cells, in order.
    std::vector<Engine::ObjectRef<CoordBalloonItem>> balloonItems;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }

    const std::shared_ptr<Data>& Current() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable disposables;
};

// The picker's list: rows of balloons over the virtualised list; the keys tapped in any row come
// out of one stream.
class CoordBalloonScrollView : public Engine::MonoBehaviour {
public:
    using Collection = Brivel::AsyncScrollListView::AsyncScrollListView::Collection;

    // Set by the template.
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;

    // Forwards the taps of every row cell the list makes; once.
    void OnOpen();
    // Binds the list to the rows, scrolled to the top.
    void LoadData(const Collection& rows);
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }

    // The row cells the list shows now, top first.
    std::vector<CoordBalloonItemGroup*> ShownRows() const;

protected:
    void OnDestroy() override;

private:
    bool listening = false;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
