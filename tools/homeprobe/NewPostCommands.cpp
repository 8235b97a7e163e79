/*
 * Plays a user's steps around new posts, hashtag lists and the main viewer from script words, and
 * prints what the app does in answer. Run passes each command to a method that clicks a button,
 * closes a screen, calls the scene or sends a value into one of the viewer's streams. Tracking,
 * viewer actions and outfit scene loads print from callbacks, while Poll compares menus, pickers,
 * the kept draft and the hashtag header with what was last told. WatchScene must be subscribed
 * before a hashtag list is built, because its handler sets the flag that Sort and PollHeader wait
 * for.
 */
#include "tools/homeprobe/NewPostCommands.h"

#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/avatar/AvatarInfo.h"
#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/home/HomeScene.h"
#include "app/home/HomeSceneParam.h"
#include "app/home/UiEvent.h"
#include "app/home/VisitType.h"
#include "app/post/PostInfo.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/scenes/AbstractScene.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/popup/SortSelectView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/ui/LayoutGroup.h"
#include "tools/homeprobe/BarCommands.h"
#include "tools/homeprobe/ModelCommands.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace HomeProbe {
namespace {

using Tamsine::Coord::EditMode;
using Tamsine::Home::HomeScene;
using Tamsine::Post::PostPresenter;
using Tamsine::UI::NewPostType;
using CoordParam = Tamsine::Coord::Define::CoordSceneParam;
using SceneArgs = Brivel::SceneManagement::SceneArgs;

// The store keeps at most this many saved drafts.
constexpr int MaxSavedDrafts = 12;
// A visit or a picker takes a few frames; this many is a stall.
constexpr int VisitFrameLimit = 300;
// A post has a few pictures; an index past this is a mistake.
constexpr std::int32_t MaxPictureIndex = 99;

// One printer for the whole process, since the scene's factory takes no arguments through which it
// could be passed. It is empty until RegisterCoordScene fills it and again once the commands
// object is destroyed.
std::function<void(const SceneArgs&)>& CoordLoadPrinter() {
    static std::function<void(const SceneArgs&)> printer;
    return printer;
}

// The outfit scene as the switcher loads it: its arguments printed, nothing more.
class CoordStandIn final : public Tamsine::AbstractScene {
protected:
    // The printer may be empty by the time a scene loads, hence the test. The base class still
    // does its own loading, and its task is what the switcher gets.
    Engine::Task<bool> Load(const SceneArgs& args) override {
        if (const auto& printer = CoordLoadPrinter()) printer(args);
        return AbstractScene::Load(args);
    }
};

const char* Flag(bool value) { return value ? "true" : "false"; }

// For the new-post key the line stops after the avatar: the post id, the draft flag and the mix
// and mashup options are left out. Those two options are printed as numbers, the type and mode by
// name.
std::string ParamLine(const std::string& key, const CoordParam& param) {
    std::string line = "arg " + key;
    if (key != Tamsine::Coord::Define::SceneParamNewPost) line += " post " + param.postId;
    line += " type " + Engine::Enums::ToString(param.postType) + " mode " + Engine::Enums::ToString(param.startEditMode) +
            " avatar " + std::to_string(param.avatarId);
    if (key != Tamsine::Coord::Define::SceneParamNewPost)
        line += std::string(" fromdraft ") + Flag(param.isFromDraft) + " mix " +
                std::to_string(static_cast<int>(param.targetMixOption)) + " mashup " +
                std::to_string(static_cast<int>(param.targetMashupOption));
    return line;
}

// The first line names all keys, joined by commas, and one line for each argument follows in the
// same order. Keys a and b give "scene Coord a,b" and then two arg lines.
std::vector<std::string> ArgLines(const SceneArgs& args) {
    std::vector<std::string> lines;
    std::string keys;
    for (const auto& [key, value] : args) keys += (keys.empty() ? "" : ",") + key;
    lines.push_back("scene Coord " + keys);
    for (const auto& [key, value] : args) {
        // The pointer form of any_cast gives null on another type instead of throwing, so the
        // types can be tried in turn. The match is exact: a char pointer would not count as a
        // string.
        if (const auto* id = std::any_cast<std::string>(&value)) {
            lines.push_back("arg " + key + " " + *id);
        } else if (const auto* param = std::any_cast<CoordParam>(&value)) {
            lines.push_back(ParamLine(key, *param));
        } else {
            // The key is still told when the value is of a type not known here.
            lines.push_back("arg " + key + " (value)");
        }
    }
    return lines;
}

// Leaves out views that are already closed but still listed. The pointers are plain, so code that
// runs frames afterwards has to hold an ObjectRef or ask again.
template <class View>
std::vector<View*> OpenViews(Tamsine::ApplicationOperator& app, Tamsine::LayerType layer, Tamsine::SubLayerType kind) {
    std::vector<View*> open;
    for (View* view : app.Layer()->GetAll<View>(layer, kind))
        if (!view->Closed()) open.push_back(view);
    return open;
}

Tamsine::UI::NewPostView& OpenMenu(Tamsine::ApplicationOperator& app) {
    const auto open = OpenViews<Tamsine::UI::NewPostView>(app, Tamsine::LayerType::Front, Tamsine::SubLayerType::NewPostView);
    // With several menus open, the last one listed is used.
    if (open.empty()) throw UsageError{"no new-post menu is open"};
    return *open.back();
}

// The draft count of the menu's draft button label "下書き(N)"; -1 while the button is hidden.
std::int64_t ShownDraftCount(const Tamsine::UI::NewPostView& menu) {
    // The result is also -1 when the label holds no readable number, so callers can treat every
    // negative value as no count shown.
    if (!menu.draftBtn || !menu.draftBtn->gameObject()->activeSelf() || !menu.draftBtnText) return -1;
    const std::string label = menu.draftBtnText->text();
    // The count is what stands between the first opening and the last closing bracket: "下書き(3)"
    // gives 3, while "()" fails the length test and gives -1.
    const auto open = label.find('(');
    const auto close = label.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open + 1) return -1;
    try {
        // Text that does not start with a number, or one too large, makes stoll throw, which also
        // counts as no number.
        return std::stoll(label.substr(open + 1, close - open - 1));
    } catch (const std::exception&) {
        return -1;
    }
}

// The second argument only names the command in the message, so menu and viewer Draft can share
// the check.
NewPostType ParseType(const std::string& name, const char* what) {
    const auto type = Engine::Enums::Parse<NewPostType>(name);
    if (!type) throw UsageError{std::string(what) + " takes a NewPostType name: " + name};
    return *type;
}

// The viewer's output streams, reached as its own cells and dialogs reach them.
struct ViewerStreams : PostPresenter {
    // A pointer to member written as &ViewerStreams::x passes the access check for protected
    // members, yet has the type of the base class that declares x, so it applies to p without a
    // cast. No ViewerStreams object is ever needed. Each branch checks its value before it sends,
    // so a refused command sends nothing.
    static void Emit(PostPresenter& p, const std::string& event, const PostInfoPtr& post,
                     const std::optional<std::string>& value) {
        // A post without owner data gives a null owner and an empty owner mid, which the requests
        // about the owner then carry.
        const BasicProfile owner =
            post->ownerUserInfo ? BasicProfile(post->ownerUserInfo, &post->ownerUserInfo->Basic()) : nullptr;
        const std::string ownerMid = owner ? owner->Mid() : std::string();
        // A surplus value is refused rather than ignored, so a mistyped script line does not pass
        // unnoticed.
        const auto takesNoValue = [&] {
            if (value) throw UsageError{"viewer " + event + " takes no value"};
        };
        if (event == "Share") {
            takesNoValue();
            (p.*(&ViewerStreams::openPostSharingSubject)).OnNext({post, 0});
        } else if (event == "HomeEvent") {
            // A missing value and an unknown name both end up as an empty optional and share one
            // error.
            const auto uiEvent = value ? Engine::Enums::Parse<Tamsine::Home::UiEvent>(*value) : std::nullopt;
            if (!uiEvent) throw UsageError{"viewer HomeEvent takes a UiEvent name"};
            (p.*(&ViewerStreams::myHomeEventSubject)).OnNext(*uiEvent);
        } else if (event == "Profile") {
            (p.*(&ViewerStreams::openProfileSubject)).OnNext(value.value_or(ownerMid));
        } else if (event == "LikeList") {
            takesNoValue();
            (p.*(&ViewerStreams::openLikeListSubject)).OnNext({post->postId, post->likeCount.Value()});
        } else if (event == "Comment") {
            takesNoValue();
            (p.*(&ViewerStreams::openCommentSubject)).OnNext(post);
        } else if (event == "HashTag") {
            // A given tag is sent as it stands. Without one the post's first caption tag is used
            // with a # put in front, so the tag cat is sent as #cat.
            std::string tag;
            if (value)
                tag = *value;
            else if (!post->captionTagNames.empty())
                tag = "#" + post->captionTagNames.front();
            else
                throw UsageError{"the viewer's post has no tag: give viewer HashTag TAG"};
            (p.*(&ViewerStreams::onTapHashTagSubject)).OnNext(tag);
        } else if (event == "Present") {
            // Without a value the second field sent is true; with info it is false.
            if (value && *value != "info") throw UsageError{"viewer Present takes only info"};
            (p.*(&ViewerStreams::openPresentSubject)).OnNext({owner, !value, false});
        } else if (event == "FanJoin") {
            takesNoValue();
            (p.*(&ViewerStreams::openFanJoinDialogSubject)).OnNext({owner, false});
        } else if (event == "Trend" || event == "NewArrival" || event == "Relation" || event == "Follow") {
            takesNoValue();
            // The four subjects share one type, so the conditional yields a reference to the
            // chosen subject itself and not a copy of it.
            auto& subject = event == "Trend"        ? p.*(&ViewerStreams::openTrendListSubject)
                            : event == "NewArrival" ? p.*(&ViewerStreams::openNewArrivalListSubject)
                            : event == "Relation"   ? p.*(&ViewerStreams::openRelationListSubject)
                                                    : p.*(&ViewerStreams::openFollowListSubject);
            subject.OnNext({});
        } else if (event == "MixList") {
            takesNoValue();
            (p.*(&ViewerStreams::openMixListSubject)).OnNext({post->postId, post->postType});
        } else if (event == "Shop") {
            // A given id goes before the shop of the post, and an empty result from either is
            // refused.
            std::string shopId = value.value_or(post->shopInfo ? post->shopInfo->shop_id() : std::string());
            if (shopId.empty()) throw UsageError{"the viewer's post has no shop: give viewer Shop ID"};
            (p.*(&ViewerStreams::gotoShopSubject)).OnNext(shopId);
        } else if (event == "Report") {
            takesNoValue();
            const std::string name = owner ? owner->Name().Value() : std::string();
            (p.*(&ViewerStreams::openOptionReportPostSubject)).OnNext({post->postId, ownerMid, name});
        } else if (event == "Draft") {
            // The type falls back to Avatar when none is given; the edit mode is the same for
            // every type.
            const NewPostType type = value ? ParseType(*value, "viewer Draft") : NewPostType::Avatar;
            (p.*(&ViewerStreams::draftNewPostSubject)).OnNext({type, EditMode::AvatarOrRoom});
        } else if (event == "OnePost") {
            (p.*(&ViewerStreams::openOnePostSubject)).OnNext(value.value_or(post->postId));
        } else {
            throw UsageError{"viewer takes a request name (see --help): " + event};
        }
    }
};

}  // namespace

NewPostCommands::NewPostCommands(Tamsine::ApplicationOperator& app, Frames frames, std::function<void()> settle,
                                 std::function<void(const std::string&)> print)
    : app(app), frames(std::move(frames)), settle(std::move(settle)), print(std::move(print)) {
    // The observer is set through a static call and carries its own copy of print. The value is
    // added only when there is one, so no line ends in a blank.
    Tamsine::UserEventTracker::SetEventObserver([print = this->print](Tamsine::UserEvent e, std::string_view value) {
        print("track " + Engine::Enums::ToString(e) + (value.empty() ? std::string() : " " + std::string(value)));
    });
}

NewPostCommands::~NewPostCommands() {
    // Both callbacks live outside this object and would go on printing after it, so they are
    // emptied here.
    Tamsine::UserEventTracker::SetEventObserver({});
    CoordLoadPrinter() = nullptr;
}

// Fills the local database in two steps: the pictures of the interrupted outfit from JSON, then a
// number of saved drafts. Each picture is stored as soon as it has been read, so an error in a
// later one leaves the earlier ones written.
void NewPostCommands::WriteDrafts(Tamsine::ApplicationOperator& app, const std::optional<std::string>& draftJson,
                                  int savedDrafts, const std::function<void()>& tick) {
    auto& db = *app.LocalDbAccessor();
    if (draftJson) {
        // With exceptions turned off, broken JSON comes back as a discarded value, which is
        // refused together with non-objects and the empty object.
        const nlohmann::json document = nlohmann::json::parse(*draftJson, nullptr, false);
        if (document.is_discarded() || !document.is_object() || document.empty())
            throw UsageError{"--draft takes a JSON object of picture index -> picture"};
        for (const auto& [index, picture] : document.items()) {
            // The length test comes before stoi, so the conversion cannot overflow. "7" and "07"
            // both mean picture 7; "007" and "-1" are refused.
            const bool digits = !index.empty() && index.size() <= 2 &&
                                index.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(index) > MaxPictureIndex)
                throw UsageError{"--draft: a picture index is a number from 0 to 99: " + index};
            if (!picture.is_object()) throw UsageError{"--draft: picture " + index + " is not an object"};
            // These are the values of members the picture leaves out: an avatar post in
            // AvatarOrRoom mode, solo, with no source post and no avatars.
            NewPostType type = NewPostType::Avatar;
            EditMode mode = EditMode::AvatarOrRoom;
            std::optional<std::string> collabPostId;
            std::string kind = "solo";
            std::vector<Tamsine::SaveData::CoordItemDraftData> avatars;
            // Each test asks for the member's name and its JSON kind together, so a known member
            // with a wrong value, such as a number for type, falls through to the last error just
            // like an unknown one.
            for (const auto& [member, value] : picture.items()) {
                const std::string at = "--draft: picture " + index + " " + member;
                if (member == "type" && value.is_string()) {
                    const auto parsed = Engine::Enums::Parse<NewPostType>(value.get<std::string>());
                    if (!parsed) throw UsageError{at + " is no NewPostType name"};
                    type = *parsed;
                } else if (member == "mode" && value.is_string()) {
                    const auto parsed = Engine::Enums::Parse<EditMode>(value.get<std::string>());
                    if (!parsed) throw UsageError{at + " is no EditMode name"};
                    mode = *parsed;
                } else if (member == "collab_post_id" && value.is_string()) {
                    collabPostId = value.get<std::string>();
                } else if (member == "kind" && value.is_string()) {
                    kind = value.get<std::string>();
                    if (kind != "mix" && kind != "mashup" && kind != "solo") throw UsageError{at + " is mix, mashup or solo"};
                } else if (member == "avatar_id" && value.is_number_integer() && value.get<std::int64_t>() > 0) {
                    // An object holds one value for each key, so the list ends up with no avatar
                    // or a single one.
                    Tamsine::SaveData::CoordItemDraftData avatar;
                    avatar.AvatarId = value.get<std::int64_t>();
                    avatar.IsShow = true;
                    avatars.push_back(avatar);
                } else {
                    throw UsageError{at + ": not a member or a bad value (see --help)"};
                }
            }
            // The kind is stored as two flags: mashup sets the first, mix the second, and solo
            // leaves both false.
            db.PostTempDraftAccessor().SavePostInfo(avatars, std::nullopt, type, kind == "mashup", kind == "mix",
                                                    collabPostId, mode, std::stoi(index));
        }
    }
    // Drafts already stored count as well: with 3 there and 2 asked for, the count must end at 5.
    // The comparison after the loop thus also catches a store that took every write but dropped
    // older drafts.
    const std::int32_t before = db.PostDraftAccessor().GetCollectionCount();
    for (int i = 0; i < savedDrafts; ++i) {
        // The caller's tick runs once before each draft is written, and not at all when none is
        // asked for.
        tick();
        Tamsine::SaveData::PostTempDraftData working;
        working.CurrentType = NewPostType::Avatar;
        // A write that fails here is no mistake in the command line, so it is not reported as a
        // UsageError.
        if (!db.PostDraftAccessor().UpdatePostDrafts({working}, std::nullopt))
            throw Engine::InvalidOperationException("a saved draft was not written");
    }
    if (db.PostDraftAccessor().GetCollectionCount() != before + savedDrafts)
        throw Engine::InvalidOperationException("the saved drafts were not all kept");
}

// Only plain digits pass, without sign or blank, and at most two of them, which keeps stoi in
// range: "12" is accepted, "13" and "012" are not.
int NewPostCommands::ParseSavedDrafts(const std::string& text) {
    const bool digits = !text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(text) > MaxSavedDrafts)
        throw UsageError{"--saved-drafts takes a number from 0 to 12: " + text};
    return std::stoi(text);
}

// The printer is set before the scene is registered, so the first load already prints.
void NewPostCommands::RegisterCoordScene() {
    CoordLoadPrinter() = [print = print](const SceneArgs& args) {
        for (const auto& line : ArgLines(args)) print(line);
    };
    // Registered under the name the app's own scene type gives, so a switch to Coord by that name
    // comes to this factory.
    Engine::SceneManager::RegisterScene(Tamsine::SceneTypeExtension::ToName(Tamsine::SceneType::Coord), [] {
        Engine::GameObject::Create("scene")->AddComponent<CoordStandIn>();
    });
}

// Expects at least one word, the command. Commands with a fixed number of arguments are checked
// here; newpost, visit and viewer accept varying numbers and have their own checks.
bool NewPostCommands::Run(const std::vector<std::string>& words, HomeScene& scene) {
    const std::string& command = words[0];
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 1)
            throw UsageError{command + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments")};
    };
    if (command == "menu") {
        argumentsAre(1);
        Menu(words[1]);
    } else if (command == "menuclose") {
        argumentsAre(0);
        MenuClose();
    } else if (command == "newpost") {
        if (words.size() > 2) throw UsageError{"newpost takes at most one name"};
        // The task is not waited for, so the command may return before the menu or scene it leads
        // to has appeared. Without a name an empty string is passed.
        scene.InvokeNewPostByTypeName(words.size() == 2 ? words[1] : std::string()).Forget();
    } else if (command == "picker") {
        argumentsAre(1);
        Picker(words[1]);
    } else if (command == "dismiss") {
        argumentsAre(0);
        Dismiss();
    } else if (command == "visit") {
        Visit(words, scene);
    } else if (command == "sort") {
        argumentsAre(1);
        Sort(words[1], scene);
    } else if (command == "viewer") {
        Viewer(words, scene);
    } else {
        return false;
    }
    return true;
}

// The name is checked before the menu is looked for, so a misspelt type is reported as such even
// when no menu is open.
void NewPostCommands::Menu(const std::string& name) {
    const NewPostType type = ParseType(name, "menu");
    Tamsine::UI::NewPostView& menu = OpenMenu(app);
    Tamsine::UI::ExButton* button = menu.TypeButton(type);
    if (!button) throw UsageError{"the new-post menu has no " + name + " button"};
    // The button may exist and still be hidden, itself or through a parent; a user could not tap
    // it, so it is an error and not a silent click.
    if (!button->gameObject()->activeInHierarchy()) throw UsageError{"the new-post menu does not show its " + name + " button"};
    Click(button);
}

void NewPostCommands::MenuClose() {
    Tamsine::UI::NewPostView& menu = OpenMenu(app);
    if (!menu.closeBtn) throw UsageError{"the new-post menu has no close button"};
    Click(menu.closeBtn.Get());
}

void NewPostCommands::Picker(const std::string& text) {
    // Eighteen digits always fit in 64 bits, so stoll cannot overflow. "000" reads as 0 and closes
    // the picker as well.
    const auto digits = !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) throw UsageError{"picker takes an avatar id (0 closes the picker): " + text};
    const std::int64_t avatarId = std::stoll(text);
    using Tamsine::UI::Avatar::AvatarSelectListView;
    const auto open = OpenViews<AvatarSelectListView>(app, Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarSelectView);
    if (open.empty()) throw UsageError{"no avatar picker is open"};
    AvatarSelectListView& picker = *open.back();
    if (avatarId == 0) {
        // As the user leaves it: its back button when it shows one.
        Engine::ObjectRef<AvatarSelectListView> leaving(&picker);
        if (picker.backButton && picker.backButton->gameObject()->activeInHierarchy())
            Click(picker.backButton.Get());
        else
            picker.Close(false);
        // The view may be destroyed while the frames run, so the condition asks the reference
        // first and takes a vanished picker as closed.
        frames([leaving] { return !leaving.Get() || leaving->Closed(); }, VisitFrameLimit);
        return;
    }
    Engine::ObjectRef<AvatarSelectListView> shown(&picker);
    // Looks for the avatar's row among those the layout group has active at the moment, so an
    // avatar outside them is not found. A row still without a record or a button does not count
    // yet. It runs afresh on each check, because the rows may be replaced meanwhile.
    const auto rowOf = [shown, avatarId]() -> Tamsine::UI::Avatar::AvatarSelectListItem* {
        auto* view = shown.Get();
        auto* group = view ? view->LayoutGroup() : nullptr;
        if (!group) return nullptr;
        for (const auto& [index, item] : group->activeItems()) {
            (void)index;
            // Items of another kind in the group give null here and are passed over.
            auto* row = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(item);
            if (row && row->Record() && row->Record()->avatarId == avatarId && row->button) return row;
        }
        return nullptr;
    };
    // The rows come after their avatars' records.
    frames([&rowOf] { return rowOf() != nullptr; }, VisitFrameLimit);
    // Asked again once the wait is over, as the condition told only that a row was there; a null
    // still ends in a usage error.
    auto* row = rowOf();
    if (!row) throw UsageError{"the avatar picker shows no avatar " + text};
    Click(row->button.Get());
    // The choice goes on once the picker has closed.
    frames([shown] { return !shown.Get() || shown->Closed(); }, VisitFrameLimit);
}

void NewPostCommands::Dismiss() {
    // A dialog still closing is not the one on top.
    frames([this] {
        // One moving dialog is enough to go on waiting, whether it is opening or closing. With no
        // dialog at all the wait ends at once and the error below follows.
        for (const auto& shown : Tamsine::DialogTrace::OpenDialogs(*app.Layer()))
            if (shown.dialog->ShowPlaying()) return false;
        return true;
    }, VisitFrameLimit);
    // The list is taken anew, since dialogs may have gone during the wait. The last entry is the
    // one closed.
    const auto open = Tamsine::DialogTrace::OpenDialogs(*app.Layer());
    if (open.empty()) throw UsageError{"no dialog is open"};
    open.back().dialog->Close(false);
}

void NewPostCommands::Visit(const std::vector<std::string>& words, HomeScene& scene) {
    using Tamsine::Home::VisitType;
    if (words.size() == 2 && (words[1] == "Recommend" || words[1] == "Timeline")) {
        // These two visits are only started: the command returns without waiting for the feed.
        scene.InvokeVisit({words[1] == "Recommend" ? VisitType::Recommend : VisitType::Timeline, ""});
    } else if (words.size() == 3 && words[1] == "HashTag") {
        scene.InvokeVisit({VisitType::HashTag, words[2]});
        // The visit has ended once the list's header shows the tag; a failed visit stops before.
        const std::string title = HomeScene::HashTagTitle(words[2]);
        // The condition polls the header itself, so the title and subtitle lines are already
        // printed during the wait. If the header still shows the same tag from an earlier visit,
        // the first check is already true and nothing is waited for.
        frames([this, &scene, title] {
            PollHeader(scene);
            return titleShown == title;
        }, VisitFrameLimit);
    } else {
        throw UsageError{"visit takes Recommend, Timeline or HashTag TAG"};
    }
}

void NewPostCommands::Sort(const std::string& label, HomeScene& scene) {
    // The flag is tested before the scene is asked for the list's presenter.
    if (!hashTagListBuilt) throw UsageError{"no hashtag list was visited"};
    Tamsine::Post::PostThumbPresenter* list = scene.HashTagPostPresenter();
    auto* grid = list ? dynamic_cast<Tamsine::UI::PostThumbListView*>(list->ThumbListView()) : nullptr;
    if (!grid || !grid->header || !grid->header->sortButton) throw UsageError{"the hashtag list is not open"};
    // A later visit from the grid leaves the viewer in front: back to the grid, as the viewer's
    // back button goes.
    if (grid->IsHidden()) {
        if (!grid->TemporaryShow()) throw UsageError{"the hashtag list's grid cannot be shown"};
        // The grid must have stopped moving before its sort button is clicked.
        frames([grid] { return !grid->ShowPlaying(); }, VisitFrameLimit);
    }
    Click(grid->header->sortButton.Get());
    // The choice opens some frames after the click, so it is waited for and then fetched anew,
    // because the condition keeps no pointer.
    const auto pickerOpen = [this] {
        return !OpenViews<Tamsine::UI::SortSelectView>(app, Tamsine::LayerType::Middle, Tamsine::SubLayerType::SortSelectView)
                    .empty();
    };
    frames(pickerOpen, VisitFrameLimit);
    const auto pickers = OpenViews<Tamsine::UI::SortSelectView>(app, Tamsine::LayerType::Middle,
                                                               Tamsine::SubLayerType::SortSelectView);
    if (pickers.empty()) throw UsageError{"the hashtag list's sort button opened no choice"};
    // An option is found by the text it shows, which must equal the label exactly; options without
    // a text are skipped.
    for (const auto& option : pickers.back()->Toggles()) {
        auto* text = option ? option->gameObject()->GetComponentInChildren<Engine::Text>() : nullptr;
        if (!text || text->text() != label) continue;
        // Click takes a Button, so the option gets its left click directly as a pointer event.
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        option->OnPointerClick(data);
        return;
    }
    // The choice is closed before the error is thrown, so that it does not stay open in front of
    // later commands.
    pickers.back()->Close(false);
    throw UsageError{"the hashtag list has no sort choice " + label};
}

// Sends a request as if it came from the post the main viewer shows now. Without a value an empty
// optional is passed, which lets Emit take what it needs from that post or refuse.
void NewPostCommands::Viewer(const std::vector<std::string>& words, HomeScene& scene) {
    if (words.size() < 2 || words.size() > 3) throw UsageError{"viewer takes a request name and at most one value"};
    Tamsine::Post::PostThumbPresenter* main = scene.MainPostPresenter();
    if (!main) throw UsageError{"the home scene has no main feed now"};
    // The post is taken from the current index at the time of the command, so an earlier move in
    // the feed decides which one it is.
    const PostPresenter::PostInfoPtr post = main->GetSource(main->GetCurrentIndex());
    if (!post) throw UsageError{"the main viewer shows no post"};
    ViewerStreams::Emit(*main, words[1], post, words.size() == 3 ? std::optional<std::string>(words[2]) : std::nullopt);
}

Engine::Disposable NewPostCommands::WatchScene(HomeScene& scene) {
    auto watching = std::make_shared<Engine::CompositeDisposable>();
    // This handler has its own copy of print, but the next one uses this, so the returned
    // subscription must be dropped before the commands object is.
    watching->Add(scene.ViewerActionObservable().Subscribe([print = print](const HomeScene::ViewerAction& action) {
        std::string line = "action " + action.name;
        for (const auto& arg : action.args) line += " " + (arg.empty() ? std::string("-") : arg);
        print(line);
    }));
    watching->Add(scene.PresenterBuiltObservable().Subscribe([this](const std::string& name) {
        // From here on Sort and PollHeader may look at the hashtag list; Forget takes the
        // permission back.
        if (name == "HashTagPostPresenter") hashTagListBuilt = true;
    }));
    // The closure shares ownership of the group, so both subscriptions live until the returned one
    // is disposed.
    return Engine::Disposable::Create([watching] { watching->Dispose(); });
}

// Without a scene the screens and the draft are still polled, as they are reached through the app.
void NewPostCommands::Poll(HomeScene* scene) {
    PollScreens();
    PollDraft();
    if (scene) PollHeader(*scene);
}

void NewPostCommands::PollScreens() {
    for (auto* menu : OpenViews<Tamsine::UI::NewPostView>(app, Tamsine::LayerType::Front, Tamsine::SubLayerType::NewPostView)) {
        // Ids are remembered, so a menu that stays open over many polls is told once.
        if (menusSeen.count(menu->GetId())) continue;
        // Its opener labels the draft button as it is placed; a menu without one is told once open.
        const std::int64_t drafts = ShownDraftCount(*menu);
        // A menu with no count yet that is still moving is left for a later poll and not marked as
        // seen. Once it stands still without a count, it is printed with "-".
        if (drafts < 0 && menu->ShowPlaying()) continue;
        menusSeen.insert(menu->GetId());
        const bool campaign = menu->campaignObject && menu->campaignObject->activeSelf();
        print("menu open drafts " + (drafts < 0 ? std::string("-") : std::to_string(drafts)) + " campaign " + Flag(campaign));
    }
    using Tamsine::UI::Avatar::AvatarSelectListView;
    for (auto* picker : OpenViews<AvatarSelectListView>(app, Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarSelectView)) {
        // A picker is told at first sight, with no wait for its movement, so the reset flag is the
        // state at that poll.
        if (pickersSeen.count(picker->GetId())) continue;
        pickersSeen.insert(picker->GetId());
        print(std::string("picker open reset ") + Flag(picker->optionArea && picker->optionArea->activeSelf()));
    }
}

void NewPostCommands::PollDraft() {
    // Only the outfit scene writes the interrupted outfit: once gone it stays gone here.
    if (draftKept == false) return;
    // The line comes only when an earlier poll found a draft and this one does not. Any poll that
    // finds none stores false, and from then on the function returns at its first test.
    const bool kept = app.LocalDbAccessor()->PostTempDraftAccessor().HasData();
    if (draftKept == true && !kept) print("draft deleted");
    draftKept = kept;
}

void NewPostCommands::PollHeader(HomeScene& scene) {
    // Until WatchScene's handler has seen the list's presenter built, the scene is not asked for
    // it.
    if (!hashTagListBuilt) return;
    Tamsine::Post::PostThumbPresenter* list = scene.HashTagPostPresenter();
    auto* grid = list ? dynamic_cast<Tamsine::UI::PostThumbListView*>(list->ThumbListView()) : nullptr;
    if (!grid || !grid->header) return;
    // A missing text field counts as an empty text.
    const std::string title = grid->header->mainText ? grid->header->mainText->text() : std::string();
    const std::string subtitle = grid->header->subText ? grid->header->subText->text() : std::string();
    // An empty text is remembered but not printed, so a title that goes from A to empty and back
    // to A is printed twice.
    if (title != titleShown && !title.empty()) print("title " + title);
    if (subtitle != subtitleShown && !subtitle.empty()) print("subtitle " + subtitle);
    titleShown = title;
    subtitleShown = subtitle;
}

// Clears what belongs to one scene's hashtag list, so a new list must be built before it is
// polled, and its title is printed even if it equals the old one. The menus and pickers seen and
// the state of the draft are kept.
void NewPostCommands::Forget() {
    hashTagListBuilt = false;
    titleShown.clear();
    subtitleShown.clear();
}

}  // namespace HomeProbe
