// socialprobe's edit screens of the own profile: the edit menu's buttons, the dialogs' fields, done
// and back, the id confirmation, the link list and the link dialog's delete, the message and
// delete dialogs, the gallery stand-in's answers and the crop frame's gestures; their events and
// print lines.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/define/SubLayerType.h"
#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/avatar/AvatarProfileNameEditView.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/profile/ProfileCommentEditView.h"
#include "app/ui/profile/ProfileEditIdView.h"
#include "app/ui/profile/ProfileEditLinkTopView.h"
#include "app/ui/profile/ProfileEditLinkView.h"
#include "app/ui/profile/ProfileEditListItem.h"
#include "app/ui/profile/ProfileEditView.h"
#include "app/ui/profile/ProfileIdConfirmView.h"
#include "app/ui/profile/ProfileLinkEditItem.h"
#include "app/ui/profile/ProfileNameEditView.h"
#include "app/ui/profile/ProfileThumbEditView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/core/EnumInfo.h"
#include "engine/platform/Gallery.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/input/DefaultEditText.h"
#include "framework/input/DefaultEditTextComponent.h"
#include "framework/input/NativeEditText.h"
#include "tools/OpenScreens.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
namespace ProfileUi = Tamsine::UI::Profile;
using Tamsine::SubLayerType;
using Tamsine::UI::ExButton;

namespace {

// The most a drag moves or a pinch changes in one line: far beyond any picture's edge.
constexpr float MaxGesture = 100000;
// Frames a tap on the edit menu may take to open it.
constexpr int EditMenuFrames = 1;
// The labels of the link deletion's confirmation.
constexpr const char* DeleteConfirmLabel = "削除";
// The `delete` command finds its button by comparing these labels with the dialog's text, so they
// have to match it exactly; a changed label makes the command fail.
constexpr const char* DeleteCancelLabel = "キャンセル";

// Null counts as not visible, so a caller can pass an unset button straight from its view and give
// one message for missing and hidden alike.
bool Visible(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }

// The kinds whose opening and closing print: the edit menu and everything it opens.
bool IsEditKind(SubLayerType kind) {
    // A new edit screen has to be added here. A kind that is not listed gets no opened or closed
    // event, is not found by OpenEditScreens, and so cannot be reached by the commands or by
    // print. Common dialogs are not listed and are looked up by their own type.
    switch (kind) {
        case SubLayerType::ProfileEditView:
        case SubLayerType::ProfileIdEditView:
        case SubLayerType::ProfileIdDialog:
        case SubLayerType::ProfileNameEditView:
        case SubLayerType::ProfileCommentEditView:
        case SubLayerType::ProfileLinkView:
        case SubLayerType::ProfileLinkEditView:
        case SubLayerType::ProfileIconEditView:
        case SubLayerType::AvatarProfileNameEditView:
            return true;
        default:
            return false;
    }
}

// One text field of a dialog with its clear button (null when it has none).
struct Field {
    // Both pointers belong to the dialog's view. A Field is read at once and must not be kept
    // across frames, in which the view may go away.
    Brivel::Input::NativeEditText* input = nullptr;
    // With null here, `field clear` sets an empty text instead of pressing a button.
    ExButton* clear = nullptr;
};

// A dialog with text fields, read the same way whatever its kind.
struct EditDialog {
    Tamsine::AbstractSubLayer* layer = nullptr;
    // The order here is the numbering of `field type N` and `field clear N`, counted from 1.
    std::vector<Field> fields;
    // The done button: the dialog's own, or its DoneButton's.
    ExButton* done = nullptr;
};

// Tries the known dialog types in turn. Screens without text fields, such as the edit menu, the
// link list and the crop frame, give nullopt, and callers use that as the test for an edit dialog.
std::optional<EditDialog> EditDialogOf(Tamsine::AbstractSubLayer& layer) {
    EditDialog dialog{&layer, {}, nullptr};
    // A missing DoneButton and one without an inner button both end as null, which the callers
    // treat as no done button.
    const auto doneOf = [](Tamsine::UI::DoneButton* done) { return done ? done->button.Get() : nullptr; };
    if (auto* id = dynamic_cast<ProfileUi::ProfileEditIdView*>(&layer)) {
        dialog.fields = {{id->idInput.Get(), id->clearButton.Get()}};
        dialog.done = doneOf(id->doneButton.Get());
    } else if (auto* name = dynamic_cast<ProfileUi::ProfileNameEditView*>(&layer)) {
        dialog.fields = {{name->nameInput.Get(), name->clearButton.Get()}};
        dialog.done = doneOf(name->doneButton.Get());
    } else if (auto* comment = dynamic_cast<ProfileUi::ProfileCommentEditView*>(&layer)) {
        // The comment dialog has no clear button to offer, so its field carries null.
        dialog.fields = {{comment->commentInput.Get(), nullptr}};
        dialog.done = doneOf(comment->doneButton.Get());
    } else if (auto* link = dynamic_cast<ProfileUi::ProfileEditLinkView*>(&layer)) {
        // The address first, as the dialog shows them.
        dialog.fields = {{link->urlInput.Get(), link->urlClearButton.Get()},
                         {link->titleInput.Get(), link->titleClearButton.Get()}};
        dialog.done = doneOf(link->doneButton.Get());
    } else if (auto* avatar = dynamic_cast<Tamsine::UI::Avatar::AvatarProfileNameEditView*>(&layer)) {
        dialog.fields = {{avatar->editText.Get(), avatar->clearButton.Get()}};
        // This view holds the ExButton itself, so nothing has to be unwrapped as in the other
        // dialogs.
        dialog.done = avatar->doneButton.Get();
    } else {
        return std::nullopt;
    }
    return dialog;
}

// The editor's stand-in of the phone's text field; null before it is created.
Engine::InputField* InputOf(Brivel::Input::NativeEditText* field) {
    // Works only where the field runs on DefaultEditText; any other implementation gives null, the
    // same as a field that is unset or not created yet.
    auto* fallback = field ? dynamic_cast<Brivel::Input::DefaultEditText*>(&field->Implementation()) : nullptr;
    auto* component = fallback ? fallback->Component() : nullptr;
    return component ? component->input : nullptr;
}

// Whether every field of the dialog is shown; nothing while one is not created yet.
std::optional<bool> FieldsShown(const EditDialog& dialog) {
    // There are three answers. In the link dialog, two visible fields give true, one visible and
    // one hidden give false, and one without its input gives nullopt even when the other is
    // visible.
    bool shown = true;
    for (const Field& field : dialog.fields) {
        Engine::InputField* input = InputOf(field.input);
        if (!input) return std::nullopt;
        shown = shown && input->gameObject()->activeSelf() && field.input->gameObject()->activeInHierarchy();
    }
    return shown;
}

std::string KindName(SubLayerType kind) { return Engine::Enums::ToString(kind); }

std::string Enabled(bool enabled) { return enabled ? "enabled" : "disabled"; }

// The cautions the id dialog shows, by name, comma separated; none without one.
std::string CautionOf(const ProfileUi::ProfileEditIdView& view) {
    std::string shown;
    const auto add = [&](const Engine::ObjectRef<Engine::GameObject>& caution, const char* name) {
        // Several cautions can show at once and are joined in the order of the calls below, as in
        // `length,format`.
        if (caution && caution->activeInHierarchy()) shown += (shown.empty() ? "" : ",") + std::string(name);
    };
    add(view.idLengthCautionObject, "length");
    add(view.idFormatCautionObject, "format");
    add(view.cantUseIdCautionObject, "taken");
    return shown.empty() ? "none" : shown;
}

std::string StatusName(ProfileUi::ProfileEditIdView::ServerIdCheckStatus status) {
    using Status = ProfileUi::ProfileEditIdView::ServerIdCheckStatus;
    // Without a default case a compiler can point out a status added later. The return after the
    // switch covers a value outside the enum.
    switch (status) {
        case Status::None:
            return "None";
        case Status::Checking:
            return "Checking";
        case Status::Available:
            return "Available";
        case Status::Unavailable:
            return "Unavailable";
    }
    return "None";
}

// The buttons a dialog added, in order, with their labels.
std::vector<std::pair<ExButton*, std::string>> DialogButtons(Tamsine::UI::DialogLayer& dialog) {
    std::vector<std::pair<ExButton*, std::string>> buttons;
    // A dialog whose content root is unset simply has no buttons, and the callers then report
    // that.
    Engine::Transform* root = dialog.contentRoot ? static_cast<Engine::Transform*>(dialog.contentRoot.Get()) : nullptr;
    if (!root) return buttons;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        Engine::GameObject* child = root->GetChild(i)->gameObject();
        auto* button = child->GetComponent<ExButton>();
        // Buttons that are inactive or about to be destroyed are passed over, so the numbers used
        // by `dialog press N` count the remaining ones only: with the first of three inactive,
        // button 0 is the second child.
        if (!button || !child->activeSelf() || child->IsBeingDestroyed()) continue;
        // A button without a text still takes its place in the list, with an empty label, so the
        // numbers of the buttons after it hold.
        const auto* label = button->GetComponentInChildren<Engine::Text>(true);
        buttons.emplace_back(button, label ? label->text() : std::string());
    }
    return buttons;
}

}  // namespace

// --- finding what is open

std::vector<Tamsine::AbstractSubLayer*> SocialScene::OpenEditScreens() const {
    // Leaves out screens that are on their way out, so a command does not act on one that is
    // fading. closingScreens is filled by WatchClosing, which PollEditScreens calls when it first
    // meets a screen; the list therefore relies on that poll having run.
    std::vector<Tamsine::AbstractSubLayer*> open;
    for (auto* layer : Tools::OpenScreens<Tamsine::AbstractSubLayer>(*app->Layer()))
        if (IsEditKind(layer->SubKey()) && !closingScreens.contains(layer->GetInstanceID())) open.push_back(layer);
    return open;
}

template <class Screen>
Screen& SocialScene::FrontScreenOrFail(const std::string& command, const char* what) const {
    // Searches from the last listed screen, taken as the front-most, towards the first and skips
    // other types. A screen below another is therefore found too: the edit menu can still be
    // reached while the id dialog lies over it.
    const auto open = OpenEditScreens();
    for (auto at = open.rbegin(); at != open.rend(); ++at)
        if (auto* screen = dynamic_cast<Screen*>(*at)) return *screen;
    Malformed(command + ": no " + what + " is open");
}

// The front-most open dialog with text fields.
Tamsine::AbstractSubLayer& SocialScene::FrontEditDialogOrFail(const std::string& command) const {
    // Returns the screen only if EditDialogOf reads it, which is why `dialog done` and
    // FieldCommand may take the value of a second EditDialogOf call without testing it.
    const auto open = OpenEditScreens();
    for (auto at = open.rbegin(); at != open.rend(); ++at)
        if (EditDialogOf(**at)) return **at;
    Malformed(command + ": no edit dialog is open");
}

Tamsine::UI::DialogLayer& SocialScene::FrontDialogOrFail(const std::string& command) const {
    const auto dialogs = Tools::OpenScreens<Tamsine::UI::DialogLayer>(*app->Layer());
    for (auto at = dialogs.rbegin(); at != dialogs.rend(); ++at)
        if (!closingScreens.contains((*at)->GetInstanceID())) return **at;
    Malformed(command + ": no dialog is open");
}

// --- commands

std::optional<int> SocialScene::EditScreenCommand(const std::vector<std::string>& words) {
    // Dispatches on the first word; the larger groups have methods of their own. As with the other
    // command groups, nullopt leaves the line to the caller.
    const std::string& command = words[0];
    if (command == "editmenu") return EditMenuCommand(words);
    if (command == "field") return FieldCommand(words);
    if (command == "gallery") return GalleryCommand(words);
    if (command == "crop") return CropCommand(words);
    if (command == "dialog") {
        // The loose count comes first because `press` takes a number and the other forms do not;
        // each branch then narrows it to its exact count.
        Arity(words, 1, 2);
        if (words[1] == "press") {
            // Any common dialog: button N in the order the dialog added them, from 0.
            Arity(words, 2, 2);
            auto& dialog = FrontDialogOrFail("dialog press");
            const auto buttons = DialogButtons(dialog);
            // The fixed range only bounds the number; the real limit is the dialog's own count,
            // checked next. With two buttons, 0 and 1 are taken and 2 fails with a message that
            // names the count.
            const int index = UikitProbe::ParseInt(words[2], "button", 0, 99);
            if (index >= static_cast<int>(buttons.size()))
                Malformed("dialog press: the open dialog has " + std::to_string(buttons.size()) + " buttons");
            Tap(buttons[static_cast<std::size_t>(index)].first);
            return 1;
        }
        Arity(words, 1, 1);
        if (words[1] == "done") {
            ExButton* done = EditDialogOf(FrontEditDialogOrFail("dialog done"))->done;
            if (!Visible(done)) Malformed("dialog done: the dialog shows no done button");
            // A disabled button takes the tap without effect, as it does a finger's.
            Tap(done);
        } else if (words[1] == "back") {
            // Any edit screen: the link list and the crop frame close by the back key as well.
            const auto open = OpenEditScreens();
            if (open.empty()) Malformed("dialog back: no edit screen is open");
            // The front-most edit screen is passed, so within BackOver only a common dialog lying
            // over it can refuse the key.
            BackOver(*open.back(), "dialog back");
        } else {
            Malformed("dialog takes done, back or press N: " + words[1]);
        }
        return 1;
    }
    if (command == "confirm") {
        Arity(words, 1, 1);
        // The confirmation has to be open before the second word is looked at, so a wrong word
        // without one is reported as a missing confirmation.
        auto& confirm = FrontScreenOrFail<Tamsine::UI::ProfileIdConfirmView>("confirm " + words[1], "id confirmation");
        if (words[1] == "ok") {
            if (!Visible(confirm.confirmButton.Get())) Malformed("confirm ok: the confirmation shows no button");
            Tap(confirm.confirmButton.Get());
        } else if (words[1] == "back") {
            BackOver(confirm, "confirm back");
        } else {
            Malformed("confirm takes ok or back: " + words[1]);
        }
        return 1;
    }
    if (command == "linklist") {
        Arity(words, 2, 2);
        if (words[1] != "press") Malformed("linklist takes press INDEX|add: " + words[1]);
        auto& list = FrontScreenOrFail<ProfileUi::ProfileEditLinkTopView>("linklist press", "link list");
        if (words[2] == "add") {
            if (!Visible(list.linkAddButton.Get())) Malformed("linklist press add: the list shows no add button");
            Tap(list.linkAddButton.Get());
            return 1;
        }
        const auto& items = list.LinkItemObjects();
        // The range goes one past the last index. In a list of three, 0 to 2 are links, and 3 gets
        // through here to fail below with the list's own message.
        const int index = UikitProbe::ParseInt(words[2], "link", 0, static_cast<long long>(items.size()));
        if (index >= static_cast<int>(items.size()) || !items[index] || !Visible(items[index]->editButton.Get()))
            Malformed("linklist press: the list has no link " + words[2]);
        Tap(items[index]->editButton.Get());
        return 1;
    }
    if (command == "linkedit") {
        Arity(words, 1, 1);
        if (words[1] != "delete") Malformed("linkedit takes delete: " + words[1]);
        auto& link = FrontScreenOrFail<ProfileUi::ProfileEditLinkView>("linkedit delete", "link dialog");
        if (!Visible(link.deleteButton.Get())) Malformed("linkedit delete: the dialog shows no delete button");
        Tap(link.deleteButton.Get());
        return 1;
    }
    if (command == "delete") {
        Arity(words, 1, 1);
        // The comma expression calls Malformed, which does not return; the empty string after it
        // just gives that branch a type that fits the others.
        const char* label = words[1] == "confirm" ? DeleteConfirmLabel
                            : words[1] == "cancel" ? DeleteCancelLabel
                                                   : (Malformed("delete takes confirm or cancel: " + words[1]), "");
        auto& dialog = FrontDialogOrFail("delete " + words[1]);
        // The button is matched by its label and not by its place, so the order in which the
        // dialog added its buttons does not matter. The first match is tapped.
        for (const auto& [button, text] : DialogButtons(dialog))
            if (text == label) {
                Tap(button);
                return 1;
            }
        Malformed("delete " + words[1] + ": the open dialog has no " + label + " button");
    }
    if (command == "message") {
        Arity(words, 1, 1);
        if (words[1] != "ok") Malformed("message takes ok: " + words[1]);
        auto& dialog = FrontDialogOrFail("message ok");
        const auto buttons = DialogButtons(dialog);
        // One button is what tells a message from a confirmation. A dialog with a confirm and a
        // cancel button has two and is refused, so `message ok` cannot answer it by accident.
        if (buttons.size() != 1) Malformed("message ok: the open dialog is not a message with one button");
        Tap(buttons.front().first);
        return 1;
    }
    return std::nullopt;
}

// The back key, offered while `layer` is the front-most screen the key reaches.
void SocialScene::BackOver(Tamsine::AbstractSubLayer& layer, const std::string& command) {
    // OnBack takes no target, so these two checks are what tie the key to `layer`. Without them
    // the key could close a dialog or a screen above it while the script believes it closed this
    // one.
    const auto dialogs = Tools::OpenScreens<Tamsine::UI::DialogLayer>(*app->Layer());
    if (!dialogs.empty()) Malformed(command + ": a dialog lies over it (message ok, delete confirm|cancel)");
    const auto open = OpenEditScreens();
    // Compares addresses: the screen must be the very one listed last. With the id dialog open
    // over the edit menu, a call for the menu is refused.
    if (open.empty() || open.back() != &layer) Malformed(command + ": another screen lies over it");
    app->Layer()->OnBack();
}

std::optional<int> SocialScene::EditMenuCommand(const std::vector<std::string>& words) {
    if (words.size() < 2) Malformed("editmenu takes open or press thumb|name|id|comment|link|avatar ID");
    if (words[1] == "open") {
        Arity(words, 1, 1);
        // The edit button sits in a cell of the profile's list, so the profile must be showing
        // that cell; otherwise the lookup fails the line.
        auto& row = ProfileCellOrFail<ProfileUi::ProfileEditListItem>("editmenu open");
        if (!Visible(row.editButton.Get())) Malformed("editmenu open: the profile shows no edit button");
        Tap(row.editButton.Get());
        return EditMenuFrames;
    }
    if (words[1] != "press") Malformed("editmenu takes open or press: " + words[1]);
    // Only `avatar` has a third argument. The range lets both shapes through, and each branch
    // checks the full word count, command included: four words for `editmenu press avatar 5`,
    // three for `editmenu press name`.
    Arity(words, 2, 3);
    const std::string& part = words[2];
    auto& menu = FrontScreenOrFail<ProfileUi::ProfileEditView>("editmenu press " + part, "edit menu (editmenu open)");
    if (part == "avatar") {
        if (words.size() != 4) Malformed("editmenu press avatar takes ID");
        const long long id = UikitProbe::ParseInt(words[3], "avatar id", 0, INT32_MAX);
        // Avatars are found by their own id, not by their position in the menu. An item with the
        // right id but a hidden button is passed over, and the line then fails.
        for (auto* item : menu.GetComponentsInChildren<Tamsine::UI::Avatar::AvatarProfileListItem>(false))
            if (item->AvatarId() == id && Visible(item->button.Get())) {
                Tap(item->button.Get());
                return 1;
            }
        Malformed("editmenu press avatar: the menu shows no avatar " + words[3]);
    }
    if (words.size() != 3) Malformed("editmenu press " + part + " takes nothing after it");
    // Picks the button by name. As in the `delete` command, the last branch does not return, and
    // its nullptr is there for the type.
    ExButton* button = part == "thumb"     ? menu.thumbEditButton.Get()
                       : part == "name"    ? menu.nameEditButton.Get()
                       : part == "id"      ? menu.idEditButton.Get()
                       : part == "comment" ? menu.commentEditButton.Get()
                       : part == "link"    ? menu.editLinkButton.Get()
                                           : (Malformed("editmenu press takes thumb, name, id, comment, link or avatar ID: " +
                                                        part),
                                              nullptr);
    // Covers a button the menu has not set as well as one it hides.
    if (!Visible(button)) Malformed("editmenu press " + part + ": the menu shows no such button");
    Tap(button);
    return 1;
}

std::optional<int> SocialScene::FieldCommand(const std::vector<std::string>& words) {
    if (words.size() < 2 || (words[1] != "type" && words[1] != "clear"))
        Malformed("field takes type [N] JSON or clear [N]");
    const bool typing = words[1] == "type";
    // The text is required for `type`, the number is optional for both: `field type "x"` has two
    // arguments, `field type 2 "x"` three, `field clear` one and `field clear 2` two.
    Arity(words, typing ? 2 : 1, typing ? 3 : 2);
    // This compares the full word count, with the command itself included, so it is one more than
    // the argument limits above.
    const bool numbered = words.size() == (typing ? 4u : 3u);
    const std::string command = "field " + words[1];
    auto& layer = FrontEditDialogOrFail(command);
    EditDialog dialog = *EditDialogOf(layer);
    // Without a number the first field is meant, which in the link dialog is the address. The
    // range again allows one more than there are fields, so 3 in a dialog of two passes here and
    // gets the clearer message of the next line.
    const int n = numbered ? UikitProbe::ParseInt(words[2], "field", 1, static_cast<long long>(dialog.fields.size()) + 1) : 1;
    if (n > static_cast<int>(dialog.fields.size())) Malformed(command + ": the dialog has no field " + words[2]);
    // Refers into the local `dialog`, which has to stay alive until the end of the method.
    const Field& field = dialog.fields[n - 1];
    Engine::InputField* input = InputOf(field.input);
    // A field whose input is not created yet and one that is hidden fail alike, before any text is
    // set.
    if (!input || !input->gameObject()->activeInHierarchy()) Malformed(command + ": the field is not shown");
    if (typing) {
        // The field's own text change, as the keyboard's edits reach it.
        input->SetText(UikitProbe::ParseText(words.back(), "text"));
    } else if (field.clear) {
        // A clear button may exist but be hidden; the line then fails instead of emptying the
        // field in another way.
        if (!Visible(field.clear)) Malformed(command + ": the field shows no clear button");
        Tap(field.clear);
    } else {
        // A field without a clear button is emptied by the keyboard.
        input->SetText({});
    }
    return 1;
}

std::optional<int> SocialScene::GalleryCommand(const std::vector<std::string>& words) {
    Arity(words, 2, 2);
    if (words[1] != "next") Malformed("gallery takes next FILE|cancel|denied: " + words[1]);
    // The answers are stored on the shared gallery instance, ahead of the moment a screen asks for
    // a picture. This command must therefore come before the tap that opens the gallery.
    auto& gallery = Engine::Platform::Gallery::Instance();
    const std::string& answer = words[2];
    if (answer == "denied") {
        // Only the permission changes here; a pick answer set earlier stays as it was.
        gallery.SetPermission(Engine::Platform::GalleryPermission::Denied);
        return 0;
    }
    // Set for both remaining answers, so a `denied` from an earlier line does not linger and block
    // the pick.
    gallery.SetPermission(Engine::Platform::GalleryPermission::Granted);
    if (answer == "cancel") {
        // An empty optional stands for the user leaving the gallery without a picture, as opposed
        // to a path.
        gallery.SetPickAnswer(std::nullopt);
        return 0;
    }
    // With an error code the file test reports trouble as false instead of throwing, so an
    // unreadable path ends in the same message as a missing one.
    std::error_code error;
    if (!std::filesystem::is_regular_file(answer, error)) Malformed("gallery next: no file " + answer);
    // Stored as an absolute path, so the answer still names the same file if the working directory
    // changes before the pick.
    gallery.SetPickAnswer(std::filesystem::absolute(answer, error).string());
    return 0;
}

std::optional<int> SocialScene::CropCommand(const std::vector<std::string>& words) {
    if (words.size() < 2) Malformed("crop takes drag DX DY, pinch DELTA or done");
    auto& crop = FrontScreenOrFail<ProfileUi::ProfileThumbEditView>("crop " + words[1], "crop frame");
    // The frame may have opened after the last poll. Watching it before the gesture makes sure
    // that the `editdata` event of a `done` is not missed.
    WatchCrop(crop);
    const auto amount = [&](std::size_t at, const char* what) {
        const float value = UikitProbe::ParseNumber(words[at], what);
        // Written as a negated range so that NaN is refused too: comparisons with it are false,
        // and the negation turns that into a failure. The simpler test for too small or too large
        // would let it pass.
        if (!(value >= -MaxGesture && value <= MaxGesture)) Malformed(std::string("crop: the ") + what + " is out of range");
        return value;
    };
    if (words[1] == "drag") {
        Arity(words, 3, 3);
        const Engine::Vector2 delta(amount(2, "drag"), amount(3, "drag"));
        // The handler is called directly, without any touch input. One drag line is one Running
        // event, with the same delta given for both movement arguments.
        crop.OnDrag(Tamsine::Input::SwipeEventData(Tamsine::Input::SwipeStatus::Running, 1, {}, delta, delta));
    } else if (words[1] == "pinch") {
        Arity(words, 2, 2);
        crop.OnPinch(Tamsine::Input::PinchEventData(Tamsine::Input::PinchStatus::Running, {}, amount(2, "pinch")));
    } else if (words[1] == "done") {
        Arity(words, 1, 1);
        if (!Visible(crop.editEndButton.Get())) Malformed("crop done: the frame shows no done button");
        Tap(crop.editEndButton.Get());
    } else {
        Malformed("crop takes drag DX DY, pinch DELTA or done: " + words[1]);
    }
    return 1;
}

void SocialScene::WatchCrop(ProfileUi::ProfileThumbEditView& crop) {
    // Both PollEditScreens and CropCommand call this, so the insert decides: if the id was already
    // there, the method ends. A second subscription would print each `editdata` twice.
    if (!watchedCrops.insert(crop.GetInstanceID()).second) return;
    crop.OnEditEndObservable()
        .Subscribe([this](const ProfileUi::ProfileThumbEditView::EditData& data) {
            using UikitProbe::Number;
            harness.Event("editdata " + Number(data.CenterPos.x) + " " + Number(data.CenterPos.y) + " " +
                          Number(data.TotalSize.x) + " " + Number(data.TotalSize.y) + " " + Number(data.TrimSize.x) +
                          " " + Number(data.TrimSize.y));
        })
        .AddTo(subscriptions);
}

// --- events

void SocialScene::WatchClosing(Tamsine::AbstractSubLayer& layer) {
    // The callback keeps the id and not the layer, so it holds no reference to a screen that may
    // be destroyed.
    const std::int32_t id = layer.GetInstanceID();
    Engine::TakeUntilDestroy(layer.ClosingObservable(), layer)
        .Subscribe([this, id](bool closing) {
            // A false is ignored, so the id stays marked as closing until PollEditScreens finds
            // the screen gone and erases it.
            if (closing) closingScreens.insert(id);
        })
        .AddTo(subscriptions);
}

// Compares the open edit screens with editScreens, the state of the last call, and prints
// openings, closings and changes of the fields. It also does the upkeep of closingScreens and
// watchedCrops, so it has to run regularly for the commands to see the right screens.
void SocialScene::PollEditScreens(std::set<std::int32_t>& seen) {
    Tamsine::LayerHandler& layers = *app->Layer();
    for (auto* toast : Tools::OpenScreens<Tamsine::UI::BottomToastLayer>(layers)) {
        const std::string message = toast->messageText ? toast->messageText->text() : std::string();
        // A toast without its text yet is skipped before its id is recorded, so a later call can
        // still announce it once the text is there.
        if (message.empty()) continue;
        seen.insert(toast->GetInstanceID());
        // Tested against shownScreens, not against `seen`, which this very loop has just filled.
        if (!shownScreens.contains(toast->GetInstanceID()))
            harness.Event("toast bottom " + UikitProbe::Text(message) + " " + UikitProbe::Number(toast->CloseSeconds()));
    }
    // Closing ones too: their fields are read until they are gone.
    std::map<std::int32_t, EditScreenSeen> now;
    for (auto* layer : Tools::OpenScreens<Tamsine::AbstractSubLayer>(layers)) {
        if (!IsEditKind(layer->SubKey())) continue;
        const std::int32_t id = layer->GetInstanceID();
        const auto before = editScreens.find(id);
        const bool known = before != editScreens.end();
        // Subscribed before the state below is built, so a closing that is announced during the
        // subscription already counts in it.
        if (!known) WatchClosing(*layer);
        // The field state of a known screen is carried over, since FieldsShown may have no answer
        // this time; the closing flag is read afresh.
        EditScreenSeen state{layer->SubKey(), known ? before->second.fieldsShown : std::nullopt,
                             closingScreens.contains(id)};
        if (!known && !state.closing) harness.Event("opened " + KindName(state.kind));
        // Printed on the change to closing and not again while the screen lingers. A screen first
        // met while already closing gets this line without an `opened` before it.
        if (state.closing && (!known || !before->second.closing)) harness.Event("closed " + KindName(state.kind));
        if (auto* crop = dynamic_cast<ProfileUi::ProfileThumbEditView*>(layer); crop && !state.closing) WatchCrop(*crop);
        if (const auto dialog = EditDialogOf(*layer)) {
            // The first state known is the opening's; each change after it prints.
            if (const std::optional<bool> shown = FieldsShown(*dialog)) {
                // From unknown to shown nothing prints, from shown to hidden prints `field
                // hidden`. When the fields cannot be read, the whole block is skipped and the last
                // known state stays for the next comparison.
                if (state.fieldsShown && *state.fieldsShown != *shown)
                    harness.Event(std::string("field ") + (*shown ? "shown " : "hidden ") + KindName(state.kind));
                state.fieldsShown = shown;
            }
        }
        now.emplace(id, state);
    }
    // One closed at once, without a closing to be seen in.
    for (const auto& [id, state] : editScreens)
        if (!now.contains(id) && !state.closing) harness.Event("closed " + KindName(state.kind));
    // The ids are dropped once their screens are gone, so the sets do not grow with each screen
    // opened. This must come before editScreens is replaced, as the old map is what names the
    // missing ones.
    for (const auto& [id, state] : editScreens)
        if (!now.contains(id)) {
            watchedCrops.erase(id);
            closingScreens.erase(id);
        }
    editScreens = std::move(now);
}

// --- print

void SocialScene::PrintEditScreens() const {
    // Prints one line for each edit screen that is open and not closing. The edit menu and the id
    // confirmation have neither fields nor a branch of their own, so they print nothing.
    for (auto* layer : OpenEditScreens()) {
        if (auto* crop = dynamic_cast<const ProfileUi::ProfileThumbEditView*>(layer)) {
            const Engine::RectTransform* rect = crop->thumbImageRect.Get();
            if (!rect) continue;
            using UikitProbe::Number;
            harness.Answer("crop x=" + Number(rect->anchoredPosition().x) + " y=" + Number(rect->anchoredPosition().y) +
                           " w=" + Number(rect->sizeDelta().x) + " h=" + Number(rect->sizeDelta().y) +
                           " scale=" + Number(rect->localScale().x));
            continue;
        }
        if (auto* list = dynamic_cast<const ProfileUi::ProfileEditLinkTopView*>(layer)) {
            // Counts the items on display, not the entries in the list, which may be null or
            // hidden.
            std::size_t count = 0;
            for (const auto& item : list->LinkItemObjects())
                if (item && item->gameObject()->activeInHierarchy()) ++count;
            harness.Answer("links " + std::to_string(count) + " add=" + Enabled(list->IsAddEnable()));
            continue;
        }
        const auto dialog = EditDialogOf(*layer);
        if (!dialog) continue;
        std::string line = "edit " + KindName(layer->SubKey());
        // A dialog without a done button prints as disabled as well.
        line += " done=" + Enabled(dialog->done && dialog->done->interactable());
        // These defaults keep the line's shape the same for all dialogs: the name dialog prints
        // caution=none status=None counter=none header=none. The capital in the status is that of
        // the names from StatusName.
        std::string caution = "none";
        std::string status = "None";
        std::string counter = "none";
        std::string header = "none";
        if (auto* id = dynamic_cast<ProfileUi::ProfileEditIdView*>(layer)) {
            caution = CautionOf(*id);
            status = StatusName(id->ServerIdCheckStatusRp().Value());
        } else if (auto* comment = dynamic_cast<const ProfileUi::ProfileCommentEditView*>(layer)) {
            // A hidden counter keeps the default, so its old text does not reach the output.
            if (Visible(comment->remainCommentCountText.Get())) counter = UikitProbe::Text(comment->remainCommentCountText->text());
        } else if (auto* link = dynamic_cast<const ProfileUi::ProfileEditLinkView*>(layer)) {
            if (Visible(link->headerText.Get())) header = UikitProbe::Text(link->headerText->text());
        }
        // Print has just two words for the three answers: fields that are not created yet show as
        // hidden here, while PollEditScreens treats them as unknown.
        const std::optional<bool> shown = FieldsShown(*dialog);
        line += " caution=" + caution + " status=" + status + " counter=" + counter + " header=" + header;
        harness.Answer(line + " fields=" + (shown && *shown ? "shown" : "hidden"));
    }
}

}  // namespace SocialProbe
