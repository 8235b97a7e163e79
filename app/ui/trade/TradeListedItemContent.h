#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/parts/UserInfoItem.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
}
namespace Tamsine::Proto {
class IItemMasterData;
}

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExTmpText;
class TradeItemContent;
class TradeUserInfoItem;

// The item a listing offers, with its deadline, its lister and the own-listing mark.
class TradeListedItemContent : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleLabel;
    Engine::ObjectRef<Engine::GameObject> expireTimeRoot;
    Engine::ObjectRef<ExTmpText> expireTimeLabel;
    Engine::ObjectRef<ExImage> expireAtIcon;
    PaletteColorProperty remainOverOneDayColor;
    PaletteColorProperty remainUnderOneDayColor;
    Engine::ObjectRef<TradeItemContent> tradeItemContent;
    Engine::ObjectRef<TradeUserInfoItem> userInfoItem;
    Engine::ObjectRef<ExButton> userInfoItemButton;
    Engine::ObjectRef<Engine::GameObject> myListingRoot;

    Engine::Rx::Observable<std::string> OnSelectItemObservable() const;
    Engine::Rx::Observable<std::string> OnUnselectItemObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnAddItemObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnUserInfoItemObservable() const { return userInfoSubject; }

    void SetTitle(const std::string& title);
    void SetItem(const std::shared_ptr<const Proto::IItemMasterData>& itemMasterData, bool canDelete);
    void SetWish(bool isWish);
    void SetOption(bool useExpireTime, bool useUserInfo);
    // Server milliseconds; the label carries its colour as a tag.
    void SetExpireTime(std::int64_t expireTime);
    void SetUserInfo(const std::string& nickName, const UserInfoItem::Thumb& thumbUrl, bool fanOfSelf,
                     bool isFollowing, bool isFollower, bool fanOfTarget);
    void SetMyListing(bool isMyListing);

    // The deadline text with its colour tag: "<color=#RRGGBB>…</color>". While more than a day
    // remains it reads as a date, or with `isRemain` as the time left.
    static std::string ExpireLabel(std::int64_t expireTime, const std::string& colorCode, bool isRemain = false);

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeListedItemContent";
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<Engine::Rx::Unit> userInfoSubject;
    Engine::CompositeDisposable lifetime;
};

}  // namespace Tamsine::UI
