#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/profile_enum.pb.h"

namespace Engine {
class GameObject;
class RectTransform;
class Texture;
class Transform;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::UI {

class ExRawImage;
class ExTmpText;
class FollowRelationItem;
class LoginStatusItem;

// The user part of a list row: avatar icon, user name, player code, avatar names, login dot, fan
// marks and follow-relation label. Every part but the icon may be missing and is then skipped.
class UserInfoItem : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Parts/UserInfoItem";

    // An avatar thumbnail: a texture at hand, or the address to load one from.
    struct Thumb {
        std::string url;
        std::shared_ptr<Engine::Texture> texture;
        bool operator==(const Thumb&) const = default;
    };

    LoginStatusItem* loginStatusItem = nullptr;
    ExRawImage* avatarIcon = nullptr;
    Brivel::UI::NativeText* avatarNameText = nullptr;
    Brivel::UI::NativeText* userNameText = nullptr;
    ExTmpText* midText = nullptr;
    Engine::GameObject* fanIcon = nullptr;
    Engine::GameObject* fanOfPostOwnerIcon = nullptr;
    std::shared_ptr<Engine::Texture> defaultThumb;
    float allAvatarNameMaxWidth = 0;
    float nameMaxWidth = 0;
    FollowRelationItem* relationItem = nullptr;

    void Set(const std::string& nickName, const Thumb& avatarThumb, pb::LoginStatus::Enum loginStatus,
             const std::vector<std::string>& avatarNames, bool fanOfSelf);
    void Set(const std::string& nickName, const std::string& playerCode, const Thumb& avatarThumb,
             pb::LoginStatus::Enum loginStatus, bool fanOfSelf, bool fanOfPostOwner);
    // No player code, login status OTHER.
    void Set(const std::string& nickName, const Thumb& avatarThumb, bool fanOfSelf, bool fanOfPostOwner);
    // Follows the three values (the current ones first) until the next Set or the row's end.
    void Set(Engine::Rx::ReadOnlyReactiveProperty<std::string> nickName, const std::string& playerCode,
             Engine::Rx::ReadOnlyReactiveProperty<Thumb> avatarThumb,
             Engine::Rx::ReadOnlyReactiveProperty<pb::LoginStatus::Enum> loginStatus, bool fanOfSelf,
             bool fanOfPostOwner);

    void SetLoginStatus(pb::LoginStatus::Enum status);
    // A texture at hand (or no address) is shown as it is; else the address is loaded, and the
    // default thumbnail at the icon's first size is shown when that yields nothing.
    void SetAvatarIcon(const std::string& url, std::shared_ptr<Engine::Texture> texture);
    // Nothing when the name is the one last written, unless forced; shortened with "..." to
    // NameMaxWidth() when that is positive.
    void SetUserName(const std::string& name, bool force);
    void SetAvatarNames(const std::vector<std::string>& avatarNames);
    void SetPlayerCode(const std::string& mid);
    void SetFanIcon(bool fanOfSelf, bool fanOfPostOwner);
    void SetRelation(bool isFollowing, bool isFollowed, bool isFanOfTarget);

    float NameMaxWidth() const { return nameMaxWidth; }
    void SetNameMaxWidth(float width) { nameMaxWidth = width; }
    const std::string& CurrentUserName() const { return currentUserName_; }
    Engine::RectTransform* Rect();

    // A row with every part, under "UI/Parts/UserInfoItem".
    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    Engine::CompositeDisposable subscriptions_;
    Engine::SerialDisposable iconLoad_;
    std::string currentUserName_;
    Engine::RectTransform* rect_ = nullptr;
};

}  // namespace Tamsine::UI
