/*
 * Changes the user's state through the models the home scene works with, and turns the home
 * model's post events into lines. Run acts on the models directly, with no taps on the screen; the
 * events that follow are printed only while a subscription from SubscribeEvents is held.
 */
#include "tools/homeprobe/ModelCommands.h"

#include <charconv>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/user/UserModel.h"
#include "app/userblock/UserBlockModel.h"
#include "engine/core/EnumInfo.h"
#include "proto/avatar.pb.h"

namespace HomeProbe {

ModelCommands::ModelCommands(Tamsine::ApplicationOperator& app, std::function<void()> settle,
                             std::function<void(const std::string&)> print)
    : app(app), settle(std::move(settle)), print(std::move(print)) {}

Tamsine::Home::HomeModel& ModelCommands::ModelOf(Tamsine::Home::HomeScene& scene) {
    auto* model = scene.Model();
    // The scene can be without a model, so it is asked for on each command and not kept.
    if (!model) throw UsageError{"the home scene has no model now"};
    return *model;
}

bool ModelCommands::Run(const std::vector<std::string>& words, Tamsine::Home::HomeScene& scene) {
    const std::string& command = words[0];
    if (command == "block") {
        if (words.size() != 2) throw UsageError{"block takes MID"};
        ModelOf(scene).UserBlockModel().OnBlocked(words[1]);
        return true;
    }
    if (command == "unfav") {
        if (words.size() != 2) throw UsageError{"unfav takes POSTID"};
        // The first unfav of a post finds an empty slot and fills it; a later one switches the
        // same toggle again.
        auto& toggle = favoriteToggles[words[1]];
        if (!toggle) toggle = app.UserModel()->FavoritePostEntity.GetFavoriteToggle(words[1], true);
        toggle->SetIsOn(false);
        return true;
    }
    if (command == "rename") {
        if (words.size() != 3) throw UsageError{"rename takes AVATARID NAME"};
        std::int64_t avatarId = 0;
        const auto& text = words[1];
        // An id must use up the whole word: "12a" stops at the a and is refused, and a number too
        // large for 64 bits comes back as an error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), avatarId);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            throw UsageError{"rename takes a whole avatar id: " + text};
        // One idle moment may come before the answer, so settling repeats until the task is done;
        // only then is its result read.
        Engine::Task<pb::UpdateAvatarNameResponse::ResultType> renaming =
            ModelOf(scene).MyAvatarProfileEditModel().UpdateAvatarName(avatarId, words[2]);
        while (!renaming.IsCompleted()) settle();
        print("rename " + pb::UpdateAvatarNameResponse::ResultType_Name(renaming.Result()));
        return true;
    }
    return false;
}

Engine::Disposable ModelCommands::SubscribeEvents(Tamsine::Home::HomeModel& model) {
    using PostEvent = Tamsine::Home::HomeModel::PostEvent;
    // The handler holds its own copy of print and not this, so it does not depend on the command
    // object's lifetime.
    return model.PostEventObservable().Subscribe([print = print](const PostEvent& postEvent) {
        std::string line = "event " + Engine::Enums::ToString(postEvent.OneOf);
        switch (postEvent.OneOf) {
            case PostEvent::OneOfCase::DeleteByPostId:
            case PostEvent::OneOfCase::UnFavoritePost: line += " " + postEvent.PostId; break;
            case PostEvent::OneOfCase::DeleteByUserMid: line += " " + postEvent.UserMid; break;
            case PostEvent::OneOfCase::RenameAvatarName:
                // An event without rename data still prints its type alone.
                if (const auto& rename = postEvent.RenameAvatarEvent)
                    line += " " + rename->ownerMid + " " + std::to_string(rename->avatarId) + " " + rename->avatarName;
                break;
        }
        print(line);
    });
}

}  // namespace HomeProbe
