// socialprobe's follow list commands: the follower and following lists opened through the
// presenter as the home scene opens them, driven by taps, and blocks as the home scene removes them.

#include <string>
#include <vector>

#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/application/ApplicationOperator.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/userlist/UserListView.h"
#include "engine/input/InputEvents.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
using Tamsine::FollowList::Presenter;

namespace {

Presenter::TabStatus TabOf(const std::string& word) {
    if (word == "follower") return Presenter::TabStatus::Follower;
    if (word == "following") return Presenter::TabStatus::Following;
    Malformed("a tab is follower or following: " + word);
}

// Drags of `scroll end`: at most this many, each over this many frames.
constexpr int MaxScrollDrags = 200;
constexpr int FramesPerDrag = 8;
constexpr int FramesAfterScroll = 10;

// A left click on the button, as a tap that ends on it gives.
void Click(Tamsine::UI::ExButton* button) {
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// A name as a JSON string, or a bare word.
std::string NameOf(const std::string& word) {
    return !word.empty() && word.front() == '"' ? UikitProbe::ParseText(word, "name") : word;
}

}  // namespace

bool SocialScene::FollowListsLoading() const { return false; }

Tamsine::UI::UserListView* SocialScene::FollowLayer() const { return nullptr; }

std::optional<int> SocialScene::FollowCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "follows") {
        Arity(words, 3, 3);
        followPresenter->Open(words[1], NameOf(words[2]), TabOf(words[3]), {}, {}, {});
        AwaitQuiet("follows");
        return 0;
    }
    if (command == "scroll") {
        Arity(words, 1, 1);
        if (words[1] != "end") Malformed("scroll takes end: " + words[1]);
        ScrollToEnd();
        return FramesAfterScroll;
    }
    if (command == "menu") {
        Arity(words, 1, 1);
        if (words[1] != "press") Malformed("menu takes press: " + words[1]);
        PressMenu();
        return 1;
    }
    if (command == "close") {
        Arity(words, 0, 0);
        app->Layer()->OnBack();
        return 1;
    }
    if (command == "block") {
        Arity(words, 1, 1);
        followModel->RemoveFollowingUser(words[1]);
        followModel->RemoveFollowerUser(words[1]);
        return 1;
    }
    return std::nullopt;
}

void SocialScene::ScrollToEnd() {
    Tamsine::UI::UserListView* view = ShownLayer();
    auto* list = view ? view->ScrollListView() : nullptr;
    if (!list) Malformed("scroll end: no list is shown");
    const auto lastLaidOut = [list] {
        const auto range = list->CurrentDisplayIndexRp().Value();
        return list->DataCount() == 0 || range.second >= list->DataCount() - 1;
    };
    // Upward drags through the middle of the list, in screen pixels of the overlay canvas.
    const auto corners = static_cast<Engine::RectTransform*>(list->transform())->GetWorldCorners();
    const float x = (corners[0].x + corners[2].x) / 2;
    const float low = corners[0].y + (corners[1].y - corners[0].y) * 0.25f;
    const float high = corners[0].y + (corners[1].y - corners[0].y) * 0.75f;
    for (int drag = 0; drag < MaxScrollDrags && !lastLaidOut(); ++drag) {
        Engine::InputEvents::PointerDown(0, {x, low});
        harness.RunFrames(1);
        for (int step = 1; step <= FramesPerDrag; ++step) {
            const float t = static_cast<float>(step) / FramesPerDrag;
            Engine::InputEvents::PointerMove(0, {x, low + (high - low) * t});
            harness.RunFrames(1);
        }
        Engine::InputEvents::PointerUp(0, {x, high});
        harness.RunFrames(1);
    }
    if (!lastLaidOut())
        throw Engine::InvalidOperationException("scroll end: the last row was not laid out after " +
                                                std::to_string(MaxScrollDrags) + " drags");
}

void SocialScene::PressMenu() {
    Tamsine::LayerHandler& layers = *app->Layer();
    for (Tamsine::LayerType layer : layers.LayerTypes()) {
        Engine::RectTransform* content = layers.GetContentTransform(layer);
        if (!content) continue;
        for (auto* menu : content->GetComponentsInChildren<Tamsine::UI::OverlayMenu>(false)) {
            if (menu->Closed()) continue;
            for (const auto& view : menu->views)
                if (view.view && view.view->activeSelf() && view.button) return Click(view.button.Get());
        }
    }
    Malformed("menu press: no overlay menu with a button is open");
}

}  // namespace SocialProbe
