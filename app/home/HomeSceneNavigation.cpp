#include "app/fan/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/inventory/Presenter.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/user/UserModel.h"
#include "app/post/presenter/FavoritePostThumbPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/post/IPostThumbView.h"
#include "app/stamp/Model.h"
#include "app/system/IServiceProvider.h"
#include "app/ui/popup/PresentSendDisplayInfo.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

constexpr const char* GiphyHistoryToast = "Giphyを最近使ったリストへ登録しました";
constexpr const char* MyFanClubTitle = "Myファンクラブ";
constexpr const char* FavoriteListTitle = "コレクション";

}  // namespace

void HomeScene::OpenItemDetail(std::string itemId, bool canGotoShop, ItemSelectAction, std::string, bool) {
    if (ItemDetail::ItemDetailService* detail = Provider() ? Provider()->ItemDetail() : nullptr)
        detail->OpenAsync(std::move(itemId), canGotoShop, false).Forget();
}

void HomeScene::OpenPresentItemDetail(const Present::PresentSendDisplayInfo& displayInfo) {
    if (ItemDetail::ItemDetailService* detail = Provider() ? Provider()->ItemDetail() : nullptr)
        detail->OpenAsync(displayInfo.ItemId, true, true).Forget();
}

void HomeScene::OnSelectGiphy(std::string url) {
    HomeModel* bundle = Model();
    if (!bundle) return;
    bundle->StampModel().SaveStickerHistory(url);
    if (LayerHandler* layer = Layer()) layer->AddTopToast(GiphyHistoryToast, 1.5f).Forget();
}

void HomeScene::OpenInventorySelectMode(bool isWishList, ItemSelectAction onSelect, std::vector<std::string> excludeIds,
                                        std::string buttonLabel, std::string title, std::string subTitle,
                                        bool isShowAvatarInUseLabel, std::string /*avatarInUseButtonText*/) {
    Inventory::Presenter* inventory = InventoryPresenter();
    if (!inventory) return;
    // A chosen item opens its detail, whose footer button runs the caller's action.
    auto openDetail = [this, alive = alive, onSelect, buttonLabel](const std::string& itemId) {
        if (*alive) OpenItemDetail(itemId, true, onSelect, buttonLabel, true);
    };
    if (isWishList) {
        User::UserModel* user = UserModel();
        inventory->OpenWishListAsync(user ? user->AccountEntity.Mid() : std::string(), openDetail, true,
                                     std::move(excludeIds), {})
            .Forget();
    } else {
        inventory->OpenInventory(openDetail, true, true, std::move(title), std::move(subTitle), {},
                                 isShowAvatarInUseLabel);
    }
}

void HomeScene::OpenMyFanClub(UiEvent uiEvent) { OpenMyFanClubCore(this, alive, uiEvent).Forget(); }

Engine::Task<void> HomeScene::OpenMyFanClubCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent) {
    Fan::Presenter* fans = self->FanPresenter();
    if (!fans) co_return;
    const Fan::Presenter::TabStatus tab =
        uiEvent == UiEvent::OpenMyFanMember ? Fan::Presenter::TabStatus::Fan : Fan::Presenter::TabStatus::Request;
    {
        Engine::Task<void> opening = fans->OpenMyFanClub(
            MyFanClubTitle, tab, self->LightScopeFactory(),
            [self, alive](const std::string& mid) {
                if (*alive) self->OpenProfileAsync(mid).Forget();
            },
            {});
        co_await opening;
    }
    if (!*alive || !self->Cached(self->fanPresenterCache) || self->fanPresenterCache.value != fans) co_return;
    // Every opening renews the screen: the watch of the one before went with it.
    if (fans->OpenScreen() == Fan::Presenter::Screen::MyFanClub)
        self->RefreshActivityListOnClosing(fans->ClosedObservable());
}

Engine::Task<void> HomeScene::OpenFavoriteListAsync() { return OpenFavoriteListCore(this, alive); }

Engine::Task<void> HomeScene::OpenFavoriteListCore(HomeScene* self, std::shared_ptr<bool> alive) {
    Post::FavoritePostThumbPresenter* favorites = self->FavoritePostPresenter();
    if (!favorites) co_return;
    {
        Engine::Task<void> changing = favorites->ChangeView();
        co_await changing;
    }
    auto stands = [self, &alive, favorites] {
        return *alive && self->Cached(self->favoritePostPresenterCache) &&
               self->favoritePostPresenterCache.value == favorites;
    };
    if (!stands()) co_return;
    {
        // The grid stays in front of the viewer it opens.
        Engine::Task<void> opening = favorites->OpenListAsync(false, false, [favorites](UI::PostView*) {
            if (UI::IPostThumbView* grid = favorites->ThumbListView()) grid->MoveFront();
        });
        co_await opening;
    }
    if (!stands()) co_return;
    favorites->SetupHeader(false, FavoriteListTitle, "", std::nullopt, {});
}

}  // namespace Tamsine::Home

namespace Tamsine::Home {

void HomeScene::OpenProfile(std::string mid, ProfileSelectAction onSelect) {
    OpenProfileAsync(std::move(mid), std::move(onSelect)).Forget();
}

}  // namespace Tamsine::Home
