/*
 * Turns one command's words into clicks on the collab screens and prints what those screens then
 * show. Run picks the handler; a handler finds its open view through the layer handler and clicks
 * a button, after which Run lets the app settle and has the viewer print its screens. PrintScreens
 * writes one line per open menu, dialog or view, and PrintChanged drops a line that repeats the
 * last one for the same instance. Scene loads and tracked events are printed as they happen.
 * Handlers carry on past badLine as if it cannot return, so the callback must leave by throwing or
 * exiting.
 */
#include "tools/postprobe/CollabCommands.h"

#include <any>
#include <iostream>
#include <utility>

#include "app/avatar/AvatarInfo.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/coord/Define.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/home/HomeSceneParam.h"
#include "app/post/Model.h"
#include "app/scenes/ISceneHandler.h"
#include "tools/SceneSwitchPrinter.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/collab/CollabConfirmView.h"
#include "app/ui/collab/CollabInfoDialog.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/NativeText.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace PostProbe {

namespace {

using OptionType = Tamsine::Comment::OptionDialogView::OptionType;
using Tamsine::LayerType;
using Tamsine::SubLayerType;


// The spellings shared by output and input: PrintScreens prints them and PressMenu compares
// against them. Renaming an entry therefore changes both what scripts read and what they must
// type.
const std::pair<OptionType, const char*> OptionNames[] = {{OptionType::Delete, "Delete"},
                                                          {OptionType::Report, "Report"},
                                                          {OptionType::Block, "Block"},
                                                          {OptionType::AddPin, "AddPin"},
                                                          {OptionType::RemovePin, "RemovePin"}};

// Falls back to the numeric value for a type with no entry in the table, so such an option still
// gets a distinct name. A type valued 42 without an entry would print as 42 and be pressed with
// "menu press 42".
std::string NameOf(OptionType type) {
    for (const auto& [value, name] : OptionNames)
        if (value == type) return name;
    return std::to_string(static_cast<std::int32_t>(type));
}

// A null object counts as hidden. The test covers the parents too, so an active object under an
// inactive parent is not shown.
bool Shown(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }

// For references to components: tests the object that carries the component. An unset reference is
// hidden, which lets callers pass optional parts without checking them first.
template <class T>
bool Shown(const Engine::ObjectRef<T>& part) {
    return part && part->gameObject()->activeInHierarchy();
}

// An unset text gives an empty string, so a printed line keeps its separators even when a view
// lacks that part.
template <class T>
std::string TextOf(const Engine::ObjectRef<T>& text) {
    return text ? OneLine(text->text()) : std::string();
}


// The events the collab flow tracks; the lists report their own.
bool IsCollabEvent(Tamsine::UserEvent userEvent) {
    using Tamsine::UserEvent;
    switch (userEvent) {
        case UserEvent::PairBtnCreate:
        case UserEvent::PairBtnAvatar:
        case UserEvent::PairBtnChoice:
        case UserEvent::PairBtnHistory:
        case UserEvent::SwitchBtnCreate:
        case UserEvent::SwitchBtnAvatar:
        case UserEvent::SwitchBtnChoice:
        case UserEvent::SwitchBtnHistory:
            return true;
        default:
            return false;
    }
}

// The buttons a dialog added, in order: the children of its button root.
std::vector<Tamsine::UI::ExButton*> DialogButtons(Tamsine::UI::DialogLayer& dialog) {
    // The position in this vector is the index that the press command takes. Inactive children are
    // left out and do not use up a number: with three buttons of which the second is inactive,
    // index 1 is the third.
    std::vector<Tamsine::UI::ExButton*> buttons;
    Engine::Transform* root = dialog.contentRoot ? static_cast<Engine::Transform*>(dialog.contentRoot.Get()) : nullptr;
    if (!root) return buttons;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (auto* button = root->GetChild(i)->gameObject()->GetComponent<Tamsine::UI::ExButton>())
            if (button->gameObject()->activeSelf()) buttons.push_back(button);
    return buttons;
}

// The common dialogs of every layer, the lowest layer's first: the app's own error dialogs open on
// the system layer.
std::vector<Tamsine::UI::DialogLayer*> AllDialogs(Tamsine::LayerHandler& layers) {
    // PressDialog acts on the last entry, so this order decides which dialog is pressed: one on
    // the system layer wins over one on the front layer.
    std::vector<Tamsine::UI::DialogLayer*> all;
    for (LayerType layer : {LayerType::Back, LayerType::Middle, LayerType::Front, LayerType::Curtain, LayerType::System})
        for (auto* dialog : layers.GetAll<Tamsine::UI::DialogLayer>(layer, SubLayerType::Dialog)) all.push_back(dialog);
    return all;
}

}  // namespace

// Prints each scene load with its arguments.
class CollabCommands::Scenes final : public Tools::SceneSwitchPrinter {
private:
    // Prints the scene name alone; the arguments are ignored on this path, unlike in Switched.
    void SwitchedByName(const std::string& scene, const Tamsine::SceneArgs&) override {
        std::cout << "scene " << scene << '\n';
    }
    void Scheme(const std::string& scheme) override { std::cout << "scheme " << scheme << '\n'; }
    // Walks the arguments twice: first to join their keys for the scene line, then to print one
    // line per argument. With keys a and b the scene line ends in "a,b", followed by an "arg a"
    // and an "arg b" line; with no arguments it ends in "-".
    void Switched(const std::string& scene, const Tamsine::SceneArgs& args) override {
        std::string keys;
        for (const auto& [key, value] : args) keys += (keys.empty() ? "" : ",") + key;
        std::cout << "scene " << scene << ' ' << (keys.empty() ? "-" : keys) << '\n';
        for (const auto& [key, value] : args) {
            std::cout << "arg " << key;
            using Param = Tamsine::Coord::Define::CoordSceneParam;
            // The pointer form of any_cast gives null on a mismatch instead of throwing, which
            // lets the types be tried in turn. It matches the stored type exactly: a value stored
            // as const char* would not match std::string and would print as "?".
            if (const auto* param = std::any_cast<Param>(&value)) {
                std::cout << " post " << param->postId << " type " << Engine::Enums::ToString(param->postType)
                          << " mode " << Engine::Enums::ToString(param->startEditMode) << " avatar "
                          << param->avatarId << " fromdraft " << TextOfBool(param->isFromDraft) << " mix "
                          << static_cast<int>(param->targetMixOption) << " mashup "
                          << static_cast<int>(param->targetMashupOption);
            } else if (const auto* id = std::any_cast<std::string>(&value)) {
                std::cout << ' ' << *id;
            } else if (const auto* back = std::any_cast<Tamsine::Home::ReturnFromCoordParam>(&value)) {
                std::cout << ' ' << back->returnPostId;
            } else {
                std::cout << " ?";
            }
            std::cout << '\n';
        }
    }
};

CollabCommands::CollabCommands(Tamsine::LayerHandler& layers, ViewerCommands& viewer,
                               const Tamsine::ClientUser::IReadOnlyClientUserAvatarModel& avatars,
                               Tamsine::SaveData::CoordPostSettingAccessor* settings, Settle settle, BadLine badLine)
    : layers(layers), viewer(viewer), settle(std::move(settle)), badLine(std::move(badLine)),
      scenes(std::make_unique<Scenes>()) {
    Tamsine::UI::CollabConfirmView::RegisterTemplate();
    Tamsine::UI::CollabInfoDialog::RegisterTemplate();
    Tamsine::UI::Avatar::AvatarScreenTemplates::Register();
    // The chooser's pictures are not what the probe shows: a plain one for every avatar.
    avatarInfo = std::make_unique<Tamsine::AvatarInfoService>(
        "postprobe", avatars,
        [](Tamsine::ThumbnailCreator&, const Tamsine::ThumbnailCreator::CreateParameter&,
           Tamsine::ThumbnailCreator::ThumbnailType,
           Engine::CancellationToken) -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
            co_return Engine::Texture2D::Create(8, 8);
        });
    // Built after avatarInfo because it takes a raw pointer to it; swapping the two steps would
    // hand it null.
    chooser = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(Engine::Guid::NewGuid(), layers,
                                                                           avatarInfo.get(), settings);
    // The observer captures nothing, so it does not depend on this object's lifetime. Events
    // outside the collab flow are filtered out here to keep them from the output.
    Tamsine::UserEventTracker::SetEventObserver([](Tamsine::UserEvent userEvent, std::string_view) {
        if (IsCollabEvent(userEvent)) std::cout << "track " << Engine::Enums::ToString(userEvent) << '\n';
    });
}

CollabCommands::~CollabCommands() {
    Dispose();
    // The observer is set on the tracker class rather than on this object, so it would go on
    // printing after the destructor unless cleared.
    Tamsine::UserEventTracker::SetEventObserver({});
}

// The chooser goes first because it was given a pointer to avatarInfo. Neither pointer is reset,
// so an explicit call followed by the destructor disposes both twice, and both must accept that.
void CollabCommands::Dispose() {
    if (chooser) chooser->Dispose();
    if (avatarInfo) avatarInfo->Dispose();
}

// Hands out raw pointers to the scene printer and the chooser, which this object keeps owning. The
// parts must not be used after it is destroyed; the same goes for the draft callback, which
// captures this.
ViewerCommands::Parts CollabCommands::Parts(const Tamsine::IMasterHandler* master) {
    ViewerCommands::Parts parts;
    parts.scenes = scenes.get();
    parts.master = master;
    parts.chooser = chooser.get();
    parts.checkContinueDraft = [this]() -> Engine::Task<bool> {
        // Read when the callback's coroutine runs, not when the parts are built, so a later draft
        // command still changes the answer.
        const bool answer = resumeDraft;
        co_return answer;
    };
    return parts;
}

// Returns false when the word or its argument count does not match a command here, leaving the
// line to the caller. A matched command with a bad argument is reported through badLine instead.
// words must hold at least the command itself.
bool CollabCommands::Run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    // Counts the arguments without the command word: "menu press Delete" gives 2.
    const std::size_t count = words.size() - 1;
    if (command == "menu" && count == 2 && words[1] == "press") {
        PressMenu(words[2]);
    } else if (command == "press" && count == 1) {
        PressDialog(words[1]);
    } else if (command == "confirm" && count == 1) {
        RunConfirm(words[1]);
    } else if (command == "choose" && count == 2) {
        Choose(words[1], words[2]);
    } else if (command == "infobutton" && count == 1) {
        RunInfoButton(words[1]);
    } else if (command == "draft" && count == 1 && (words[1] == "yes" || words[1] == "no")) {
        // Only stores the answer for the next draft question. Nothing on screen changes, so it
        // returns before the settle and print steps below.
        resumeDraft = words[1] == "yes";
        return true;
    } else if (command == "collabs" && count == 1) {
        PrintCollabs(words[1]);
        return true;
    } else {
        return false;
    }
    // Reached by the commands that click. The app must finish reacting before the screens are
    // printed, or the output would show the state from before the click.
    settle();
    viewer.PrintScreens();
    return true;
}

// Acts on the last menu in the list and accepts the name as PrintScreens prints it. A button that
// exists but is hidden is treated as absent.
void CollabCommands::PressMenu(const std::string& name) {
    auto menus = layers.GetAll<Tamsine::Comment::OptionDialogView>(LayerType::Front, SubLayerType::OptionDialog);
    if (menus.empty()) badLine("no option menu is open");
    for (const auto& option : menus.back()->buttons)
        if (NameOf(option.type) == name && Shown(option.button)) {
            Click(option.button.Get());
            return;
        }
    badLine("the option menu shows no button " + name);
}

void CollabCommands::PressDialog(const std::string& index) {
    auto dialogs = AllDialogs(layers);
    if (dialogs.empty()) badLine("no dialog is open");
    const auto buttons = DialogButtons(*dialogs.back());
    // Starts at one past the last index, which serves as the "invalid" value: text that does not
    // parse leaves it there and fails the range check below.
    std::size_t at = buttons.size();
    try {
        std::size_t used = 0;
        at = std::stoul(index, &used);
        // stoul stops at the first character it cannot use, so "2x" would parse as 2. Comparing
        // the used length rejects it.
        if (used != index.size()) at = buttons.size();
    } catch (const std::exception&) {
    }
    // One check covers bad text, an index too high and a negative one, since stoul turns "-1" into
    // a huge unsigned value. It stands outside the try so that the catch cannot swallow an
    // exception thrown by badLine. The cast to int makes the upper bound read -1 rather than a
    // wrapped number when there are no buttons.
    if (at >= buttons.size())
        badLine("the dialog has " + std::to_string(buttons.size()) + " buttons: press takes 0 to " +
                std::to_string(static_cast<int>(buttons.size()) - 1) + ": " + index);
    Click(buttons[at]);
}

void CollabCommands::RunConfirm(const std::string& button) {
    auto views = layers.GetAll<Tamsine::UI::CollabConfirmView>(LayerType::Front, SubLayerType::CollabConfirmView);
    if (views.empty()) badLine("no collab confirmation is open");
    Tamsine::UI::CollabConfirmView& view = *views.back();
    Tamsine::UI::ExButton* target = button == "list"      ? view.listBtn.Get()
                                    : button == "host"    ? view.hostPostButton.Get()
                                    : button == "profile" ? view.hostProfileButton.Get()
                                                          : nullptr;
    // Null can mean an unknown word or a button the view does not have. Checking the word first
    // gives each case its own message.
    if (button != "list" && button != "host" && button != "profile")
        badLine("confirm takes list, host or profile: " + button);
    if (!target) badLine("the confirmation has no " + button + " button");
    Click(target);
}

// Works in two clicks: the first starts the flow from the confirmation, the second picks an avatar
// in the chooser that opens. Id 0 stands for the chooser's back button, so "choose Avatar 0" opens
// the list and leaves it again.
void CollabCommands::Choose(const std::string& type, const std::string& avatarId) {
    std::int64_t id = -1;
    try {
        std::size_t used = 0;
        id = std::stoll(avatarId, &used);
        // Rejects trailing characters, so "12a" becomes -1 and fails the check below together with
        // negative and unparsable ids. This happens before the first click, so a bad id leaves the
        // app untouched.
        if (used != avatarId.size()) id = -1;
    } catch (const std::exception&) {
    }
    if (id < 0) badLine("choose takes an avatar id from 0: " + avatarId);
    auto views = layers.GetAll<Tamsine::UI::CollabConfirmView>(LayerType::Front, SubLayerType::CollabConfirmView);
    if (views.empty()) badLine("no collab confirmation is open");
    Tamsine::UI::CollabConfirmView& view = *views.back();
    Tamsine::UI::ExButton* start = type == "Avatar"    ? view.avatarBtn.Get()
                                   : type == "Choice"  ? view.choiceBtn.Get()
                                   : type == "History" ? view.historyBtn.Get()
                                                       : nullptr;
    if (type != "Avatar" && type != "Choice" && type != "History")
        badLine("choose takes Avatar, Choice or History: " + type);
    if (!start) badLine("the confirmation has no " + type + " button");
    Click(start);
    // The chooser can be looked up only once the app has handled the first click. Run settles
    // again afterwards for whatever the second click starts.
    settle();
    // The fetch may end the flow before the chooser opens; its toast is printed then.
    auto lists = layers.GetAll<Tamsine::UI::Avatar::AvatarSelectListView>(LayerType::Front,
                                                                          SubLayerType::AvatarSelectView);
    if (lists.empty()) return;
    Tamsine::UI::Avatar::AvatarSelectListView& list = *lists.back();
    std::cout << "chooser reset " << TextOfBool(Shown(list.optionArea.Get())) << '\n';
    if (id == 0) {
        if (!list.backButton) badLine("the chooser has no back button");
        Click(list.backButton.Get());
        return;
    }
    Brivel::UI::LayoutGroup* group = list.LayoutGroup();
    // Walks the cells by index until ActiveItem gives none or one of another type. A missing group
    // skips the loop and ends in the same error as an avatar that was not found.
    for (int i = 0; group; ++i) {
        auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(group->ActiveItem(i));
        if (!cell) break;
        // A cell may have no record or no button; it is passed over and the search goes on.
        if (cell->Record() && cell->Record()->avatarId == id && cell->button) {
            Click(cell->button.Get());
            return;
        }
    }
    badLine("the chooser shows no avatar " + avatarId);
}

void CollabCommands::RunInfoButton(const std::string& button) {
    auto dialogs = layers.GetAll<Tamsine::UI::CollabInfoDialog>(LayerType::Front, SubLayerType::CollabInfoDialog);
    if (dialogs.empty()) badLine("no collab information dialog is open");
    Tamsine::UI::CollabInfoDialog& dialog = *dialogs.back();
    Tamsine::UI::ExButton* target = button == "follow"    ? dialog.button.Get()
                                    : button == "fan"     ? dialog.fanClubButton.Get()
                                    : button == "host"    ? dialog.hostPostButton.Get()
                                    : button == "profile" ? dialog.hostProfileButton.Get()
                                                          : nullptr;
    if (button != "follow" && button != "fan" && button != "host" && button != "profile")
        badLine("infobutton takes follow, fan, host or profile: " + button);
    // A button must be visible as well as present, so one that is hidden in the dialog's current
    // state is reported rather than clicked.
    if (!target || !target->gameObject()->activeInHierarchy())
        badLine("the information dialog shows no " + button + " button");
    Click(target);
}

// Reads the counts from the post held in the viewer's own list, so they reflect what the app has
// in memory at this moment. An open viewer that holds the post is required.
void CollabCommands::PrintCollabs(const std::string& postId) {
    Tamsine::Post::PostPresenter* presenter = viewer.Presenter();
    if (!presenter) badLine("no viewer is open (viewer open FEED first)");
    const auto post = presenter->PostModel().FindPostInfo(postId);
    if (!post) badLine("the viewer's list holds no post " + postId);
    std::cout << "collabs " << postId << " mix " << post->mixCount.Value() << " mashup " << post->mashUpCount.Value()
              << '\n';
}

// Remembers the last line per instance id. Printing the same menu twice in a row gives one line; a
// changed label prints again, and so does a new instance with identical text, since its id has no
// entry yet.
void CollabCommands::PrintChanged(std::int32_t id, const std::string& line) {
    auto& last = printed[id];
    if (last == line) return;
    last = line;
    std::cout << line << '\n';
}

// Goes through menus, common dialogs, confirmations and information dialogs in that fixed order.
// Screens that have closed produce no line.
void CollabCommands::PrintScreens() {
    for (auto* menu : layers.GetAll<Tamsine::Comment::OptionDialogView>(LayerType::Front, SubLayerType::OptionDialog)) {
        std::string names;
        for (const auto& option : menu->buttons)
            if (Shown(option.button)) names += (names.empty() ? "" : ",") + NameOf(option.type);
        PrintChanged(menu->GetInstanceID(), "menu " + (names.empty() ? std::string("-") : names));
    }
    for (auto* dialog : AllDialogs(layers)) {
        std::string labels;
        for (auto* button : DialogButtons(*dialog)) {
            const auto* label = button->GetComponentInChildren<Engine::Text>(true);
            labels += (labels.empty() ? "" : ",") + (label ? OneLine(label->text()) : std::string());
        }
        PrintChanged(dialog->GetInstanceID(), "dialog " + TextOf(dialog->title) + " | " + TextOf(dialog->message) +
                                                  " | " + labels);
    }
    for (auto* view :
         layers.GetAll<Tamsine::UI::CollabConfirmView>(LayerType::Front, SubLayerType::CollabConfirmView)) {
        // The host is the root post of the one the flow started on.
        const auto& post = viewer.LastUiPost();
        // A post with an empty originPostId is its own root. Starting on p2 with origin p1 gives
        // host p1; starting on p1 itself also gives p1. The dash means the viewer has no last
        // post.
        const std::string host = !post ? std::string("-") : post->originPostId.empty() ? post->postId : post->originPostId;
        PrintChanged(view->GetInstanceID(), std::string("confirm ") + (view->IsMix() ? "Mix" : "Mashup") + " host " + host);
    }
    for (auto* dialog :
         layers.GetAll<Tamsine::UI::CollabInfoDialog>(LayerType::Front, SubLayerType::CollabInfoDialog)) {
        // A hidden sub text prints as empty even if it still holds words, so the line matches what
        // is visible.
        const std::string sub = Shown(dialog->subText) ? TextOf(dialog->subText) : std::string();
        // True when either the fan club button or its requested counterpart is visible; the line
        // does not tell which of them it is.
        const bool fan = Shown(dialog->fanClubButton) || Shown(dialog->fanRequestedButton.Get());
        PrintChanged(dialog->GetInstanceID(), "info " + TextOf(dialog->title) + " | " + TextOf(dialog->text) + " | " +
                                                  sub + " | " + TextOf(dialog->buttonLabel) + " | follow " +
                                                  TextOfBool(Shown(dialog->button)) + " | fan " + TextOfBool(fan));
    }
}

}  // namespace PostProbe
