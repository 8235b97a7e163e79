#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/AvatarData.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/define/LayerType.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace CoordUsingList {
class CoordUsingListPresenter;
}
namespace Stamp {
class Model;
}
namespace UI {
class ItemDetailView;
}
}  // namespace Tamsine

namespace Tamsine::Coord {

class Model;

// What the outfit scene does with its items-used list, whoever opens it: an item tap opens the item
// detail, a GIF tap goes into the recently used stickers with a toast, a balloon tap says what it
// is, and the touch-gesture hub stays off while the list is up.
class CoordUsingListReactions {
public:
    // The list's rows of these avatars, each alone at the default place, in the order given.
    static std::vector<CoordUsingList::CoordUsingListModel::AvatarParameter> AvatarRows(
        Model& model, const std::vector<std::shared_ptr<AvatarData>>& avatars);
    // The room's item ids, ordered by category.
    static std::vector<std::string> RoomRows(const Model& model);

    // Opens the item detail of (item id, canGotoShop); null when nothing opened.
    using OpenItemDetail = std::function<Engine::Task<UI::ItemDetailView*>(const std::string& itemId, bool canGotoShop)>;
    // Borrowed for the object's life; each may be null, which leaves its reaction out.
    struct Services {
        OpenItemDetail openItemDetail;
        Stamp::Model* stampModel = nullptr;
        LayerHandler* layerHandler = nullptr;  // the toasts
    };

    static constexpr const char* GiphySavedToast = "Giphyを最近使ったリストへ登録しました";
    static constexpr const char* BalloonToast = "吹き出しスタンプです";

    CoordUsingListReactions(CoordUsingList::CoordUsingListPresenter& presenter, Services services);
    ~CoordUsingListReactions();
    CoordUsingListReactions(const CoordUsingListReactions&) = delete;
    CoordUsingListReactions& operator=(const CoordUsingListReactions&) = delete;

    // Switches the gesture hub off and opens the list. The hub comes back on when the list starts
    // closing, when no list came of the opening, or when this object goes. A request while a list
    // is opening or open changes nothing.
    Engine::Task<void> OpenAsync(bool canGotoShop, LayerType layer, Engine::CancellationToken token = {});

    // No list is opening or open, so an opening would show one.
    bool CanOpen() const;
    // Whether the hub is off on account of the list.
    bool HoldsGestures() const { return holdingGestures; }
    // An item detail asked for by a tap and not yet there.
    bool ItemDetailOpening() const { return itemDetailOpening; }

    // Ends the reactions; the hub comes back on if the list held it off.
    void Dispose();

private:
    static Engine::Task<void> OpenCore(std::shared_ptr<bool> alive, CoordUsingListReactions* self, bool canGotoShop,
                                       LayerType layer, Engine::CancellationToken token);
    static Engine::Task<void> OpenItemDetailCore(std::shared_ptr<bool> alive, CoordUsingListReactions* self,
                                                 std::string itemId, bool canGotoShop);
    void OnSelectItem(const std::string& itemId, bool canGotoShop);
    void OnSelectGiphy(const std::string& url);
    void Toast(const char* message);
    void ReleaseGestures();

    CoordUsingList::CoordUsingListPresenter& presenter;
    Services services;
    Engine::CompositeDisposable disposable;
    bool opening = false;
    bool holdingGestures = false;
    bool itemDetailOpening = false;
    // Counts the list's closings, so that a detail arriving after its list has gone is not kept.
    int closeCount = 0;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
