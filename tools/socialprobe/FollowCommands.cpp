// socialprobe's follow list commands: the follower and following lists opened through the
// presenter as the home scene opens them, driven by taps, and blocks as the home scene removes them.

#include <string>
#include <vector>

#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/ui/userlist/UserListView.h"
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
    if (command == "block") {
        Arity(words, 1, 1);
        followModel->RemoveFollowingUser(words[1]);
        followModel->RemoveFollowerUser(words[1]);
        return 1;
    }
    return std::nullopt;
}

}  // namespace SocialProbe
