#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/trade.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class TradeUserInfoItem;

// Who may take a listing, or who the counterpart of a trade is.
class TradeTargetContent : public Engine::MonoBehaviour {
public:
    static constexpr const char* ListingTitle = "トレードできるユーザー";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleLabel;
    Engine::ObjectRef<ExTmpText> targetLabel;
    Engine::ObjectRef<Engine::GameObject> userInfoRoot;
    Engine::ObjectRef<TradeUserInfoItem> userInfoItem;
    Engine::ObjectRef<ExButton> userInfoItemButton;
    Engine::ObjectRef<Engine::GameObject> dmRoot;
    Engine::ObjectRef<ExButton> dmButton;

    Engine::Rx::Observable<Engine::Rx::Unit> OnUserInfoItemObservable() const { return userInfoSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnDmObservable() const { return dmSubject; }

    // The audience's label; the user row only for a named user.
    void SetupListingMode(pb::TradeOpenType::Enum targetType);
    void SetupTradingMode(const std::string& title, const std::string& nickname, const std::string& thumbUrl,
                          bool fanOfSelf, bool isFollowing, bool isFollower, bool fanOfTarget);
    // Nothing for an empty name: the row keeps the user it shows.
    void SetUser(const std::string& nickname, const std::string& thumbUrl, bool fanOfSelf, bool isFollowing,
                 bool isFollower, bool fanOfTarget);
    void SetDm(bool show);

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeTargetContent";
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<Engine::Rx::Unit> userInfoSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> dmSubject;
    Engine::CompositeDisposable lifetime;
};

}  // namespace Tamsine::UI
