#pragma once

#include <string>
#include <vector>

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
class TradeTargetSelectorItem;
class TradeUserInfoItem;

// Who may take a listing: one choice per audience, and for a named user the search button with
// the chosen user's row.
class TradeTargetSelector : public Engine::MonoBehaviour {
public:
    static constexpr const char* SearchText = "検索";
    static constexpr const char* ChangeText = "変更";

    struct TargetEntry {
        pb::TradeOpenType::Enum targetType = pb::TradeOpenType::NONE;
        Engine::ObjectRef<TradeTargetSelectorItem> item;
    };

    // Set by the template.
    std::vector<TargetEntry> targetList;
    Engine::ObjectRef<Engine::GameObject> searchUserRoot;
    Engine::ObjectRef<Engine::GameObject> noUserObject;
    Engine::ObjectRef<Engine::GameObject> userInfoRoot;
    Engine::ObjectRef<TradeUserInfoItem> userInfoItem;
    Engine::ObjectRef<ExButton> userInfoItemButton;
    Engine::ObjectRef<ExButton> searchButton;
    Engine::ObjectRef<ExTmpText> searchButtonLabel;

    Engine::Rx::Observable<pb::TradeOpenType::Enum> OnSelectObservable() const { return selectSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnSearchUserObservable() const { return searchSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnUserInfoItemObservable() const { return userInfoSubject; }

    // Exactly the choice of `targetType` is on; the user search shows only for a named user.
    void SetIsOn(pb::TradeOpenType::Enum targetType);
    // An empty name shows the no-user state.
    void SetUser(const std::string& nickname, const std::string& thumbUrl, bool fanOfSelf, bool isFollowing,
                 bool isFollowed, bool fanOfTarget);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<pb::TradeOpenType::Enum> selectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> searchSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> userInfoSubject;
    Engine::CompositeDisposable lifetime;
};

}  // namespace Tamsine::UI
