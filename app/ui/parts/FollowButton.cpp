/*
 * Draws one button for the four combinations of two follow flags: the label depends on both, the
 * colours and outline on isFollowing alone. Set subscribes to the flags, and each value that
 * arrives leads to a full Redraw, so no copy of the flags is kept here. Taps are only passed on
 * through OnClickObservable; the look changes when the flags do.
 */
#include "app/ui/parts/FollowButton.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Text.h"

namespace Tamsine::UI {

Engine::Rx::Observable<Engine::Rx::Unit> FollowButton::OnClickObservable() const {
    return OnClickAsObservable(button);
}

void FollowButton::Set(std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isFollowing,
                       std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isFollowed) {
    // Earlier subscriptions go first, or a reused button would still be redrawn by the previous
    // user's flags.
    subscriptions_.Clear();
    // Each binding reads the other flag's current value when its own arrives.
    auto current = [](const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& flag) {
        // The order of the tests matters: Value is read only from a flag that is present and has a
        // value; otherwise it counts as false.
        return flag && flag->HasValue() && flag->Value();
    };
    // Each lambda keeps its own copy of the other flag, so it stays readable after Set returns.
    // With both flags absent nothing is subscribed and no redraw follows.
    if (isFollowing)
        subscriptions_.Add(isFollowing->Subscribe([this, isFollowed, current](const bool& following) {
            Redraw(following, current(isFollowed));
        }));
    if (isFollowed)
        subscriptions_.Add(isFollowed->Subscribe([this, isFollowing, current](const bool& followed) {
            Redraw(current(isFollowing), followed);
        }));
}

// Following without being followed gives "フォロー中" in the follow colours with an outline; being
// followed without following gives "フォローバック" in the unfollow colours without one.
void FollowButton::Redraw(bool isFollowing, bool isFollowed) {
    const char* label = isFollowing ? (isFollowed ? "相互フォロー" : "フォロー中")
                                    : (isFollowed ? "フォローバック" : "フォローする");
    if (buttonText) {
        buttonText->SetText(label);
        buttonText->SetColor(isFollowing ? followTextColor.Color() : unfollowTextColor.Color());
    }
    if (buttonImage) {
        buttonImage->SetColor(isFollowing ? followImageColor.Color() : unfollowImageColor.Color());
        // Only the width switches here; the stroke colour is set once in BuildTemplate.
        buttonImage->SetStrokeWidth(isFollowing ? 1.0f : 0.0f);
    }
}

void FollowButton::OnDestroy() { subscriptions_.Dispose(); }

Engine::GameObject* FollowButton::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("FollowButton", parent);
    static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({200, 60});
    auto* follow = root->AddComponent<FollowButton>();
    follow->buttonImage = root->AddComponent<ExImage>();
    follow->button = root->AddComponent<ExButton>();
    auto* textObject = Engine::GameObject::CreateUI("Text", root->transform());
    auto* textRect = static_cast<Engine::RectTransform*>(textObject->transform());
    textRect->SetAnchorMin({0, 0});
    textRect->SetAnchorMax({1, 1});
    textRect->SetOffsetMin({0, 0});
    textRect->SetOffsetMax({0, 0});
    follow->buttonText = textObject->AddComponent<ExTmpText>();
    follow->buttonText->SetFontSize(24);
    follow->buttonText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The label covers the whole button, so it must not catch the taps meant for it.
    follow->buttonText->SetRaycastTarget(false);
    // The ids have to be set before the stroke colour and the first Redraw below, which both
    // resolve them. The unfollow pair is the look while not following.
    follow->unfollowImageColor.id = "Button/Positive";
    follow->unfollowTextColor.id = "Background/Base";
    follow->followImageColor.id = "Background/Base";
    follow->followTextColor.id = "Text/Accent";
    follow->buttonImage->SetStrokeColor(follow->followTextColor.Color());
    follow->Redraw(false, false);
    return root;
}

void FollowButton::RegisterTemplate() {
    // The check makes repeated calls harmless: the path is registered once.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
