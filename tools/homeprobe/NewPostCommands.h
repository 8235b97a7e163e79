#pragma once

// homeprobe's commands on the way into the outfit scene (the new-post menu, the draft question, the
// avatar picker), on the feed visits with the hashtag list, and on the main viewer's requests; and
// the lines they make as they happen. The outfit scene is a stand-in that prints its arguments.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Tamsine {
class ApplicationOperator;
namespace Home {
class HomeScene;
}
namespace UI {
class PostThumbListView;
}
}  // namespace Tamsine

namespace HomeProbe {

class NewPostCommands {
public:
    static constexpr const char* OptionLines =
        "--draft JSON writes the interrupted outfit into the local database before the load: an object\n"
        "of picture index -> {\"type\": NewPostType name, \"mode\": EditMode name, \"collab_post_id\": ID,\n"
        "\"kind\": \"mix\"|\"mashup\"|\"solo\", \"avatar_id\": N} (every member may be left out: Avatar,\n"
        "AvatarOrRoom, none, solo, no avatar); --saved-drafts N writes N saved drafts (0 to 12).\n";

    static constexpr const char* UsageLines =
        "  menu TYPE                   a tap on the open new-post menu's button of the NewPostType TYPE\n"
        "                              (Avatar, Choice, History, Multi, Draft)\n"
        "  menuclose                   a tap on the open new-post menu's close button\n"
        "  newpost [NAME]              the scene's new post by a link's type name (none without NAME)\n"
        "  picker AVATARID             the open avatar picker answers the avatar; 0 closes it\n"
        "  dismiss                     closes the topmost dialog without a button\n"
        "  visit Recommend|Timeline    the feed visit of that kind\n"
        "  visit HashTag TAG           the hashtag list of TAG\n"
        "  sort LABEL                  the hashtag list's sort choice with that label (the grid brought\n"
        "                              back first when its viewer is in front)\n"
        "  viewer EVENT [VALUE]        a request of the main viewer's current post, through its stream:\n"
        "                              Share, HomeEvent UIEVENT, Profile [MID], LikeList, Comment,\n"
        "                              HashTag [TAG] (the post's first tag without one), Present [info],\n"
        "                              FanJoin, Trend, NewArrival, Relation, Follow, MixList, Shop [ID],\n"
        "                              Report, Draft [TYPE], OnePost [POSTID]\n";

    static constexpr const char* PrintedLines =
        "menu open drafts N campaign true|false (each new-post menu once it has opened), picker open\n"
        "reset true|false (each avatar picker once it has opened: whether it offers the reset option),\n"
        "track EVENT [VALUE] (each user event tracked), draft deleted (each time the interrupted outfit\n"
        "is deleted), title TEXT and subtitle TEXT (each change of the hashtag list's header), action\n"
        "NAME ARGS (each action a viewer request runs; an empty argument as -), scene Coord KEY,...\n"
        "(the outfit scene's load with its argument keys) and one line per argument: arg\n"
        "ReturnFromCoordParam ID, arg newPostParam type TYPE mode MODE avatar ID, arg\n"
        "mixParam|mashupParam post ID type TYPE mode MODE avatar ID fromdraft B mix OPTION mashup OPTION";

    // `frames` runs frames until the condition holds or for at most the count, `settle` until the
    // app is idle; `print` writes a line after what came before it.
    using Frames = std::function<void(const std::function<bool()>&, int)>;
    NewPostCommands(Tamsine::ApplicationOperator& app, Frames frames, std::function<void()> settle,
                    std::function<void(const std::string&)> print);
    ~NewPostCommands();
    NewPostCommands(const NewPostCommands&) = delete;
    NewPostCommands& operator=(const NewPostCommands&) = delete;

    // Writes the --draft and --saved-drafts state; `tick` lets a little time pass between saved
    // drafts, which are told apart by their times. Throws UsageError for a bad value.
    static void WriteDrafts(Tamsine::ApplicationOperator& app, const std::optional<std::string>& draftJson,
                            int savedDrafts, const std::function<void()>& tick);
    // The --saved-drafts value, or UsageError.
    static int ParseSavedDrafts(const std::string& text);

    // The outfit scene's stand-in, printing its arguments as it loads.
    void RegisterCoordScene();

    // False for a command that is not one of these.
    bool Run(const std::vector<std::string>& words, Tamsine::Home::HomeScene& scene);

    // The action and presenter lines of a home scene object, as long as the returned subscription.
    Engine::Disposable WatchScene(Tamsine::Home::HomeScene& scene);
    // What changed since the last call: menus, pickers, the draft, the hashtag list's header.
    void Poll(Tamsine::Home::HomeScene* scene);
    // Lets go of the scene's objects.
    void Forget();

private:
    void Menu(const std::string& type);
    void MenuClose();
    void Picker(const std::string& avatar);
    void Dismiss();
    void Visit(const std::vector<std::string>& words, Tamsine::Home::HomeScene& scene);
    void Sort(const std::string& label, Tamsine::Home::HomeScene& scene);
    void Viewer(const std::vector<std::string>& words, Tamsine::Home::HomeScene& scene);
    void PollScreens();
    void PollDraft();
    void PollHeader(Tamsine::Home::HomeScene& scene);

    Tamsine::ApplicationOperator& app;
    Frames frames;
    std::function<void()> settle;
    std::function<void(const std::string&)> print;

    std::set<std::int32_t> menusSeen;
    std::set<std::int32_t> pickersSeen;
    std::optional<bool> draftKept;
    bool hashTagListBuilt = false;
    std::string titleShown;
    std::string subtitleShown;
};

}  // namespace HomeProbe
