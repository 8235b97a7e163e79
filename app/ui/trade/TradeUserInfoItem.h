#pragma once

#include <string>

#include "app/ui/parts/UserInfoItem.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI {

class RectSizeLimiter;

// A user row whose name is cut to the room the icons and marks leave.
class TradeUserInfoItem : public Engine::MonoBehaviour {
public:
    // Set by the template; relationItem and fanIcon may be absent.
    Engine::ObjectRef<UserInfoItem> userInfoItem;
    Engine::ObjectRef<RectSizeLimiter> profIcon;
    Engine::ObjectRef<RectSizeLimiter> fanIcon;
    Engine::ObjectRef<Engine::RectTransform> relationItem;
    float maxWidth = 0;
    float space = 0;

    // Names are plain text; a thumbnail address other than http or https is not loaded.
    void Set(const std::string& nickName, const UserInfoItem::Thumb& thumbUrl, bool fanOfSelf, bool isFollowing,
             bool isFollowed, bool fanOfTarget);
    // The marks first, then the name's width from what is left.
    void SetMaxWidth();

    static constexpr const char* TemplatePath = "UI/Trade/Parts/TradeUserInfoItem";
    static void RegisterTemplate();

protected:
    // Fits again one frame after showing, once the layout holds.
    void OnEnable() override;

private:
    Engine::Task<void> RefitNextFrame();

    bool fanOfSelf = false;
    bool isFollowing = false;
    bool isFollowed = false;
    bool fanOfTarget = false;
};

}  // namespace Tamsine::UI
