/*
 * Fills the saved-draft store for a script, drives the saved-draft dialog and the drafts screen by
 * pressing their buttons, and prints what they hold. Fill lines go through TakeFill, which checks
 * and queues them; WriteFills then turns the queue into stored drafts in one pass, so it has to
 * run after the last fill line. Later lines go through Run, whose handlers press a control and
 * then call the frame callback in a bounded loop until the screen reaches the expected state.
 * Because those frames can replace scenes and views, handlers compare instance ids and look
 * objects up again instead of keeping pointers across a wait. Script mistakes and waits that run
 * out both surface as BadLine.
 */
#include "tools/coordprobe/SceneDraftCommands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/coord/UiEvent.h"
#include "app/coord/draft/DraftListItemModel.h"
#include "app/coord/draft/Presenter.h"
#include "app/coord/scene/CoordScene.h"
#include "app/define/SceneType.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/scenes/SceneHandler.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordDraftListItem.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/coord/CoordDraftSavedDialog.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/UserModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/render/ImageCodec.h"
#include "tools/coordprobe/ProbeLines.h"
#include "tools/coordprobe/ProbeViews.h"
#include "tools/coordprobe/SceneReuseCommands.h"

namespace Tools::CoordSceneDrafts {

// The word counts and forms listed here are matched by hand in TakeFill and Run, so a changed form
// has to be edited in both places.
const char* const Usage =
    "  draft fill N [rental SHOP ENDMS]\n"
    "                                 (only as the script's first lines, written before the scene loads: N saved\n"
    "                                  drafts, N up to 100, straight into the saved-draft store, oldest first one\n"
    "                                  minute apart, the newest of all fills a minute before now, each a page of the\n"
    "                                  signed-in user's first avatar with a small PNG picture; rental makes them\n"
    "                                  rental drafts of the shop SHOP whose items end at ENDMS, ms since 1970)\n"
    "  saved continue|end             (the saved dialog's continue or end button; waits until it has gone)\n"
    "  drafts open                    (the editor's DraftList 800 raised as the side menu's draft button raises\n"
    "                                  it, the edit-end dialog answered 破棄, until the drafts screen shows in\n"
    "                                  select mode; a dialog it brings up, as the expired rentals' one, is left\n"
    "                                  for dialog N)\n"
    "  drafts pick K adjust|finish    (row K of the drafts screen, from 0 newest first, tapped, then its adjust or\n"
    "                                  finish button; waits for the scene to load again or for a dialog)\n"
    "  drafts delete K...             (delete mode, the rows K... ticked, the delete button pressed; waits for\n"
    "                                  select mode)\n"
    "  draft thumb ID FILE            -> thumb ID BYTES W H (the stored picture bytes of saved draft ID written to\n"
    "                                    FILE; - - when they do not decode) | thumb ID none (no bytes, no file)\n"
    "  print saved                    -> saved N, then savedrow ID time=TEXT multi=B rental=B per row of the open\n"
    "                                    drafts screen, newest first (TEXT the row's time text as a JSON string)\n"
    "Lines as they happen: draftsaved MESSAGE (the saved dialog's message as a JSON string, once it is set up);\n"
    "reopening a rental or a mix draft shows its rpc ShopService.GetShopDetail or PostService.GetPost line.\n";

namespace {

using ProbeLines::BadLine;
using ProbeLines::Bool;
using ProbeLines::Integer;
using ProbeLines::JsonText;
using Tamsine::UI::CoordDraftListView;
using ViewState = Tamsine::Coord::Draft::Presenter::ViewState;

// A script asks for a handful of drafts; more only makes the store crawl.
constexpr std::int64_t MaxFillCount = 100;
// The screens and the reloaded scene come from templates and a scene switch: this long at most.
constexpr int MaxWaitFrames = 1200;
// After a press, the frames until the presenter has taken it in.
constexpr int SettleFrames = 4;
// The side of the fill drafts' pictures.
constexpr int FillPictureSide = 16;
// The edit-end dialog's button that drops the edit.
constexpr const char* DiscardButton = "破棄";

// Integer division drops the part of a millisecond that is left over, rounding toward zero. Both
// limits below therefore stay inside the date-time range, and converting an accepted value back to
// ticks cannot pass either end.
constexpr std::int64_t MillisecondsFromEpoch(std::int64_t ticks) {
    return (ticks - Engine::DateTime::UnixEpoch.Ticks()) / Engine::TimeSpan::TicksPerMillisecond;
}
// The milliseconds since 1970 a date-time can hold (years 1 to 9999).
constexpr std::int64_t MinEndMilliseconds = MillisecondsFromEpoch(Engine::DateTime::MinTicks);
// TakeFill checks ENDMS against these two limits, which is what lets WriteFills multiply by the
// ticks per millisecond without a range check of its own.
constexpr std::int64_t MaxEndMilliseconds = MillisecondsFromEpoch(Engine::DateTime::MaxTicks);

// A small opaque picture whose colour tells the drafts apart.
std::vector<std::uint8_t> FillPicture(std::int32_t index) {
    // Four bytes a pixel, row after row: 16 * 16 * 4 = 1024 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(FillPictureSide * FillPictureSide * 4));
    for (std::size_t at = 0; at < rgba.size(); at += 4) {
        // The cast keeps the low eight bits, so the channels wrap instead of clamping: index 6
        // gives 40 + 222 = 262, stored as 6. As 37 is odd, the red value does not repeat within
        // 256 indices, so up to the limit of 100 drafts no two pictures share a colour.
        rgba[at] = static_cast<std::uint8_t>(40 + 37 * index);
        // This one counts down and wraps below zero: index 9 gives 200 - 207 = -7, stored as 249.
        rgba[at + 1] = static_cast<std::uint8_t>(200 - 23 * index);
        rgba[at + 2] = static_cast<std::uint8_t>(90 + 11 * index);
        rgba[at + 3] = 255;
    }
    std::vector<std::uint8_t> file;
    std::string error;
    if (!Engine::ImageCodec::EncodePng(rgba, FillPictureSide, FillPictureSide, false, file, error))
        throw Engine::InvalidOperationException("draft fill: the picture did not encode: " + error);
    return file;
}

// The signed-in user's first avatar as a page of one avatar, wearing what the profile says.
Tamsine::SaveData::CoordItemDraftData FillAvatar(Tamsine::ApplicationOperator& app) {
    // The user model, the signed-in user and the current avatar can each be missing; the chain
    // carries a null through so that all three cases end in the one BadLine below.
    const Tamsine::ClientUser::IReadOnlyClientUserModel* myself =
        app.UserModel() ? app.UserModel()->ProfileEntity.MyselfClientUserModel() : nullptr;
    const auto avatar = myself ? myself->Basic().Avatar().GetCurrentReadOnlyAvatar() : nullptr;
    if (!avatar) throw BadLine{"draft fill: the signed-in user has no avatar"};
    Tamsine::SaveData::CoordItemDraftData entry;
    entry.AvatarId = avatar->AvatarId();
    entry.IsShow = true;
    // Just the item ids are taken, in the profile's order; fields not set here keep their
    // defaults.
    for (const pb::EquippedItem& item : avatar->FashionInfo().EquippedItems()) entry.AvatarItemIdList.push_back(item.id());
    return entry;
}

// The dialog is recognised by a button with exactly this label, not by its type. Open relies on
// that match when it looks up the same label's position to press it.
bool IsDiscardDialog(const Tamsine::UI::DialogLayer& dialog) {
    const std::vector<std::string> buttons = ProbeViews::DialogButtons(dialog);
    return std::find(buttons.begin(), buttons.end(), DiscardButton) != buttons.end();
}

// The instance id of the scene on screen, 0 for none.
std::int32_t SceneId(Tamsine::ApplicationOperator& app) {
    // Callers take this id before a press and compare it afterwards, so a switch to a new instance
    // of the same kind of scene still counts as a change.
    auto* scene = app.SceneEntity().CurrentScene();
    return scene ? scene->GetInstanceID() : 0;
}

// Row K of a screen of `rows` rows, from 0.
std::int32_t RowIndex(const std::string& text, std::int32_t rows, const std::string& command) {
    try {
        // The allowed range is 0 to rows - 1, so three rows accept 0, 1 and 2. With no rows the
        // range would be empty, which is why callers refuse an empty screen first with a clearer
        // message.
        return static_cast<std::int32_t>(Integer(text, 0, rows - 1));
    } catch (const BadLine&) {
        // The parser's own message is replaced by one that names the command and the number of
        // rows, for text that is no number as well as for a number out of range.
        throw BadLine{command + ": no row " + text + " on the drafts screen of " + std::to_string(rows) + " rows"};
    }
}

// A scene whose editor has no model yet counts as not open, so a command given while it loads
// fails at once instead of acting on a half-built editor. The reference is good until the scene
// goes; after running frames, call this again.
Tamsine::Coord::CoordScene& Scene(Tamsine::ApplicationOperator& app, const std::string& command) {
    Tamsine::Coord::CoordScene* scene = CoordSceneReuse::OutfitScene(app);
    if (!scene || !scene->Model()) throw BadLine{command + ": the outfit scene is not open"};
    return *scene;
}

}  // namespace

// The wait loops depend on `frame` moving the app on by a frame; if it did nothing, they would run
// to their limit and throw. `raise` receives a UiEvent as its integer value.
Commands::Commands(Print print, Frame frame, Raise raise)
    : print(std::move(print)), frame(std::move(frame)), raise(std::move(raise)) {}

// False means the line is not a fill at all and can be offered elsewhere, while a fill line with
// wrong words throws. Nothing is written here; the request waits in `fills` for WriteFills.
bool Commands::TakeFill(const std::vector<std::string>& words) {
    if (words.size() < 2 || words[0] != "draft" || words[1] != "fill") return false;
    // Either three words, or six with "rental" as the fourth: draft fill 5, or draft fill 5 rental
    // SHOP ENDMS.
    if (words.size() != 3 && !(words.size() == 6 && words[3] == "rental"))
        throw BadLine{"draft fill takes N, or N rental SHOP ENDMS"};
    Fill fill;
    try {
        // Zero is accepted and queues a request that writes no draft.
        fill.count = static_cast<std::int32_t>(Integer(words[2], 0, MaxFillCount));
        if (words.size() == 6) {
            // A non-empty shop id is what marks the request as a rental; WriteFills has no other
            // flag to go by.
            fill.shopId = words[4];
            fill.endMilliseconds = Integer(words[5], MinEndMilliseconds, MaxEndMilliseconds);
        }
    } catch (const BadLine& error) {
        throw BadLine{"draft fill: " + error.message};
    }
    // The limit holds for all fill lines together: 60 and then 50 each pass their own check, but
    // the sum of 110 is refused. The request joins the queue after this test, so a refused line
    // leaves the earlier ones as they were.
    std::int64_t total = fill.count;
    for (const Fill& taken : fills) total += taken.count;
    if (total > MaxFillCount) throw BadLine{"draft fill: at most " + std::to_string(MaxFillCount) + " drafts in all"};
    fills.push_back(std::move(fill));
    return true;
}

// Needs the local database and a signed-in user with an avatar, and checks both before the first
// insert, so a failure there leaves the store untouched. With nothing queued it returns before
// asking for either.
void Commands::WriteFills(Tamsine::ApplicationOperator& app) {
    if (fills.empty()) return;
    Tamsine::SaveData::LocalDbAccessor* db = app.LocalDbAccessor();
    if (!db) throw Engine::InvalidOperationException("draft fill: the app has no local database");
    const Tamsine::SaveData::CoordItemDraftData avatar = FillAvatar(app);
    // The full count has to be known before the first draft is stamped, because the times count
    // down from it.
    std::int32_t total = 0;
    for (const Fill& fill : fills) total += fill.count;
    // Stamped as the store stamps its own writes: UTC instants, here a minute apart up to a
    // minute before now, so that a draft saved afterwards is the newest.
    const Engine::DateTime now = Tamsine::TimeUtility::UtcNow();
    auto collection = db->PostDraftAccessor().getCollection();
    // Runs on across the requests instead of starting again for each, which keeps times and
    // picture colours distinct between two fill lines.
    std::int32_t index = 0;
    for (const Fill& fill : fills) {
        for (std::int32_t i = 0; i < fill.count; ++i, ++index) {
            Tamsine::SaveData::PostDraftData draft;
            // With fills of 2 and 1 the total is 3, so indices 0, 1 and 2 are stamped 3, 2 and 1
            // minutes before now. Drafts of a later fill line are thus newer than those of an
            // earlier one.
            draft.CreatedAt = now.AddMinutes(-static_cast<double>(total - index));
            draft.UpdatedAt = draft.CreatedAt;
            draft.ThumbnailBin = FillPicture(index);
            Tamsine::SaveData::AtelierDraftData page;
            page.PostIndex = 0;
            // Each draft gets its own copy of the one avatar entry read above.
            page.CoordItemDraftDataList = {avatar};
            draft.AtelierDraftDataList = {std::move(page)};
            if (fill.shopId.empty()) {
                draft.CurrentType = Tamsine::UI::NewPostType::Avatar;
            } else {
                draft.RentalShopId = fill.shopId;
                // Milliseconds since 1970 become ticks counted from the epoch's own tick value: an
                // ENDMS of 1000 lands one second after the start of 1970, UTC. A negative ENDMS
                // gives a date before 1970.
                draft.RentalExpireDate = Engine::DateTime(
                    Engine::DateTime::UnixEpoch.Ticks() + fill.endMilliseconds * Engine::TimeSpan::TicksPerMillisecond,
                    Engine::DateTimeKind::Utc);
            }
            collection.Insert(draft);
        }
    }
    // Emptying the queue makes a second call do nothing instead of inserting the same drafts
    // again.
    fills.clear();
}

// `words` must hold at least one word, as the first is read unchecked. True means the command was
// carried out, waits included; false means the line belongs to none of the commands here.
bool Commands::Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    const std::string& command = words[0];
    // Reported as an error instead of returning false, so that a late fill line gets the real
    // reason and not an unknown command.
    if (command == "draft" && words.size() >= 2 && words[1] == "fill")
        throw BadLine{"draft fill: only as the script's first lines, before the scene loads"};
    if (command == "saved" && words.size() == 2) {
        if (words[1] != "continue" && words[1] != "end") throw BadLine{"saved takes continue or end: " + words[1]};
        Saved(words[1], app);
        return true;
    }
    if (command == "drafts" && words.size() == 2 && words[1] == "open") {
        Open(app);
        return true;
    }
    if (command == "drafts" && words.size() == 4 && words[1] == "pick") {
        Pick(words[2], words[3], app);
        return true;
    }
    if (command == "drafts" && words.size() >= 3 && words[1] == "delete") {
        Delete(words, app);
        return true;
    }
    if (command == "draft" && words.size() == 4 && words[1] == "thumb") {
        Thumb(words[2], words[3], app);
        return true;
    }
    if (command == "print" && words.size() == 2 && words[1] == "saved") {
        PrintSaved(app);
        return true;
    }
    // Reached when no form above matched. Every `drafts` line is claimed here, but for `draft`
    // just the thumb form, and other `print` or `saved` lines return false so that another handler
    // may still take them.
    if (command == "drafts" || (command == "draft" && words.size() >= 2 && words[1] == "thumb"))
        throw BadLine{"unknown " + command + " command or wrong number of words (see --help)"};
    return false;
}

// Meant to be called repeatedly: it prints one line for a saved dialog and then stays quiet until
// a dialog with a different instance id is open.
void Commands::Poll(Tamsine::ApplicationOperator& app) {
    Tamsine::Coord::CoordScene* scene = CoordSceneReuse::OutfitScene(app);
    Tamsine::UI::CoordDraftSavedDialog* dialog = scene ? scene->DraftSavedDialog() : nullptr;
    if (!dialog || dialog->GetInstanceID() == reportedSavedDialog) return;
    const std::string message = dialog->MessageText();
    // An empty message means the dialog is not set up yet. Returning before the id is remembered
    // lets a later call try again; remembering it first would lose the line.
    if (message.empty()) return;
    reportedSavedDialog = dialog->GetInstanceID();
    print("draftsaved " + JsonText(message));
}

// Presses the button, then waits for one of three ends: another scene, no saved dialog, or a saved
// dialog that is not the one pressed.
void Commands::Saved(const std::string& button, Tamsine::ApplicationOperator& app) {
    const std::string command = "saved " + button;
    Tamsine::UI::CoordDraftSavedDialog* dialog = Scene(app, command).DraftSavedDialog();
    if (!dialog) throw BadLine{command + ": no saved dialog is open"};
    // Both ids are read before the press, since the dialog may be gone once frames have run and
    // its pointer must not be used then.
    const std::int32_t dialogId = dialog->GetInstanceID();
    const std::int32_t sceneBefore = SceneId(app);
    if (button == "continue") dialog->PressContinue();
    else dialog->PressEnd();
    for (int i = 0; i < MaxWaitFrames; ++i) {
        frame();
        // Nothing is judged before the fourth frame (i = 3), when the press has had time to take
        // effect, nor while a scene switch is still running.
        if (i + 1 < SettleFrames || app.SceneEntity().TransitionRunning()) continue;
        if (SceneId(app) != sceneBefore) return;
        Tamsine::Coord::CoordScene* scene = CoordSceneReuse::OutfitScene(app);
        Tamsine::UI::CoordDraftSavedDialog* open = scene ? scene->DraftSavedDialog() : nullptr;
        if (!open || open->GetInstanceID() != dialogId) return;
    }
    throw BadLine{command + ": the saved dialog did not close"};
}

// Raises the event once, then looks at the app each frame: it answers the edit-end dialog if one
// comes up and returns when the drafts screen is in select mode, either settled or with another
// new dialog on top.
void Commands::Open(Tamsine::ApplicationOperator& app) {
    const std::string command = "drafts open";
    Tamsine::Coord::CoordScene& scene = Scene(app, command);
    if (scene.DraftPresenter().DraftListView()) throw BadLine{command + ": the drafts screen is already open"};
    const std::int32_t sceneId = SceneId(app);
    // Dialogs already open at this point are left alone: they are neither answered nor taken for
    // one that the drafts screen brought up.
    const std::set<std::int32_t> before = CoordSceneReuse::DialogIds(app);
    std::set<std::int32_t> answered;
    raise(static_cast<std::int32_t>(Tamsine::Coord::UiEvent::DraftList));
    int shownFor = 0;
    for (int i = 0; i < MaxWaitFrames; ++i) {
        if (SceneId(app) != sceneId) throw BadLine{command + ": the outfit scene closed"};
        bool otherDialog = false;
        bool answeredOpen = false;
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*app.Layer())) {
            const std::int32_t id = open.dialog->GetInstanceID();
            // An answered dialog stays in the open list while it closes; as long as it is listed,
            // the screen does not count as shown.
            if (answered.contains(id)) answeredOpen = true;
            if (before.contains(id) || answered.contains(id)) continue;
            if (!IsDiscardDialog(*open.dialog)) {
                otherDialog = true;
                continue;
            }
            const std::vector<std::string> buttons = ProbeViews::DialogButtons(*open.dialog);
            // The press goes by position, so the label is turned into its index: with the label
            // second of two buttons, this is 1. IsDiscardDialog has just found the label, so the
            // search cannot come back empty.
            const auto at = std::find(buttons.begin(), buttons.end(), DiscardButton) - buttons.begin();
            // Remembering the id keeps the next frames from pressing the same dialog again while
            // it closes.
            answered.insert(id);
            answeredOpen = true;
            Tamsine::DialogTrace::Press(*open.dialog, static_cast<int>(at));
        }
        // Fetched anew on each pass, as the answer just given or the last frame may have closed
        // the scene.
        Tamsine::Coord::CoordScene* outfit = CoordSceneReuse::OutfitScene(app);
        if (!outfit) throw BadLine{command + ": the outfit scene closed"};
        Tamsine::Coord::Draft::Presenter& presenter = outfit->DraftPresenter();
        // The edit-end dialog still closing would take the script's next dialog answer.
        const bool shown =
            presenter.DraftListView() && presenter.CurrentState() == ViewState::Select && !answeredOpen;
        // Once the screen shows, a dialog it brings up is the script's to answer; the frames
        // after it has shown let the presenter finish its opening.
        if (shown && otherDialog) return;
        // The count goes up just on passes where the screen shows, so the earliest return is the
        // fourth such pass, and it still waits while the layer reports loading.
        if (shown && ++shownFor >= SettleFrames && app.Layer()->LoadingCount() == 0) return;
        frame();
    }
    throw BadLine{command + ": the drafts screen did not open"};
}

// Throws instead of returning null, so callers can use the result directly. Pick and Delete call
// it again after a frame, because the screen may have closed or been replaced meanwhile.
CoordDraftListView& Commands::View(Tamsine::ApplicationOperator& app, const std::string& command) {
    CoordDraftListView* view = Scene(app, command).DraftPresenter().DraftListView();
    if (!view) throw BadLine{command + ": the drafts screen is not open"};
    return *view;
}

void Commands::Pick(const std::string& row, const std::string& button, Tamsine::ApplicationOperator& app) {
    const std::string command = "drafts pick";
    if (button != "adjust" && button != "finish") throw BadLine{command + " takes K adjust or K finish: " + button};
    CoordDraftListView& view = View(app, command);
    // In delete mode a row press would set a tick instead of choosing the draft, so that mode is
    // refused before anything is pressed.
    if (Scene(app, command).DraftPresenter().CurrentState() != ViewState::Select)
        throw BadLine{command + ": the drafts screen is not in select mode"};
    const std::int32_t rows = view.ListItems().Count();
    if (rows == 0) throw BadLine{command + ": the drafts screen has no row"};
    const std::int32_t index = RowIndex(row, rows, command);
    if (!view.PressRow(index)) throw BadLine{command + ": no row " + row + " on the drafts screen"};
    // One frame lets the screen take in the chosen row before its buttons are looked at; the
    // finish button's state is read after this.
    frame();
    CoordDraftListView& shown = View(app, command);
    if (button == "adjust") {
        shown.PressAdjustment();
    } else {
        // A finger's tap on the greyed button does nothing; the script hears why.
        if (!shown.FinishingButton() || !shown.FinishingButton()->interactable())
            throw BadLine{command + ": the finish button is off for row " + row};
        shown.PressFinishing();
    }
    AwaitOutcome(app, command);
}

// Works in three stages, each waited for: enter delete mode, tick the rows one per frame, confirm
// and wait for select mode to return.
void Commands::Delete(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    const std::string command = "drafts delete";
    CoordDraftListView& view = View(app, command);
    const std::int32_t sceneId = SceneId(app);
    // The presenter's mode, read afresh each frame: a scene that went in between has none.
    const auto state = [&] {
        if (SceneId(app) != sceneId) throw BadLine{command + ": the outfit scene closed"};
        return Scene(app, command).DraftPresenter().CurrentState();
    };
    if (state() != ViewState::Select) throw BadLine{command + ": the drafts screen is not in select mode"};
    const std::int32_t rows = view.ListItems().Count();
    if (rows == 0) throw BadLine{command + ": the drafts screen has no row"};
    // All row words are checked before the first press, so a wrong or repeated row leaves the
    // screen in select mode with nothing ticked. The rows start at the third word: drafts delete 0
    // 2 gives 0 and 2.
    std::vector<std::int32_t> ticked;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::int32_t index = RowIndex(words[i], rows, command);
        // A second tap would take the tick off again.
        if (std::find(ticked.begin(), ticked.end(), index) != ticked.end())
            throw BadLine{command + ": row " + words[i] + " given twice"};
        ticked.push_back(index);
    }
    view.PressDeleteIcon();
    // The loop ends either because the mode arrived or because the frames ran out, so the mode is
    // tested once more below to tell the two apart.
    for (int i = 0; i < MaxWaitFrames && state() != ViewState::Delete; ++i) frame();
    if (state() != ViewState::Delete) throw BadLine{command + ": delete mode did not start"};
    for (const std::int32_t index : ticked) {
        if (!View(app, command).PressRow(index)) throw BadLine{command + ": no row " + std::to_string(index)};
        frame();
    }
    View(app, command).PressDeleteConfirm();
    for (int i = 0; i < MaxWaitFrames; ++i) {
        frame();
        // Select mode counts from the fourth frame on, so that the presenter has had time to act
        // on the confirm press.
        if (i + 1 >= SettleFrames && state() == ViewState::Select) return;
    }
    throw BadLine{command + ": select mode did not come back"};
}

// Waits for whatever a pressed button leads to: a new dialog, a different scene that is ready, or
// the same scene with no loading left.
void Commands::AwaitOutcome(Tamsine::ApplicationOperator& app, const std::string& command) {
    const std::int32_t sceneBefore = SceneId(app);
    const std::set<std::int32_t> dialogsBefore = CoordSceneReuse::DialogIds(app);
    for (int i = 0; i < MaxWaitFrames; ++i) {
        frame();
        // Tested on each frame, ahead of the settling and transition checks, so a dialog that
        // appears in the middle of a scene switch still ends the wait and is left for the script
        // to answer.
        for (const std::int32_t id : CoordSceneReuse::DialogIds(app))
            if (!dialogsBefore.contains(id)) return;
        if (i + 1 < SettleFrames || app.SceneEntity().TransitionRunning()) continue;
        if (SceneId(app) != sceneBefore) {
            // The outfit scene again, once its editor has its models; any other scene as it is.
            Tamsine::Coord::CoordScene* scene = CoordSceneReuse::OutfitScene(app);
            if (!scene || scene->Model()) return;
            continue;
        }
        // The scene did not change. Once the settling frames are over and nothing is loading, the
        // press is taken as finished.
        if (app.Layer()->LoadingCount() == 0) return;
    }
    throw BadLine{command + ": the drafts screen's work did not end"};
}

void Commands::Thumb(const std::string& id, const std::string& file, Tamsine::ApplicationOperator& app) {
    // The bounds are the full 32-bit range, so the narrowing cast loses nothing. A negative id is
    // accepted as a number and then fails or succeeds by the store lookup.
    const auto draftId =
        static_cast<std::int32_t>(Integer(id, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    Tamsine::SaveData::LocalDbAccessor* db = app.LocalDbAccessor();
    if (!db) throw BadLine{"draft thumb: the app has no local database"};
    const std::optional<Tamsine::SaveData::PostDraftData> draft = db->PostDraftAccessor().FindDraft(draftId);
    if (!draft) throw BadLine{"draft thumb: no saved draft " + id};
    // Absent and empty bytes are treated alike, and returning here means an existing FILE is
    // neither created nor cut short.
    if (!draft->ThumbnailBin || draft->ThumbnailBin->empty()) {
        print("thumb " + id + " none");
        return;
    }
    const std::vector<std::uint8_t>& bytes = *draft->ThumbnailBin;
    // An older file of that name is replaced. The stream does not create folders, so a path into a
    // missing one ends in the BadLine below.
    std::ofstream out(std::filesystem::path(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so testing the stream afterwards also catches a
    // write that fails at the very end.
    out.close();
    if (!out) throw BadLine{"draft thumb: cannot write " + file};
    Engine::DecodedImage image;
    std::string error;
    // Decoding serves the size report alone: the file already holds the stored bytes unchanged,
    // and undecodable ones still get a line, with dashes for width and height.
    const bool decodes = Engine::ImageCodec::Decode(bytes, image, error);
    print("thumb " + id + " " + std::to_string(bytes.size()) + " " +
          (decodes ? std::to_string(image.width) + " " + std::to_string(image.height) : std::string("- -")));
}

// The lines are gathered first because the count is printed ahead of them. Rows without item data
// are skipped, so four rows with one of them empty print "saved 3", and a line's position can then
// differ from the row number that drafts pick takes.
void Commands::PrintSaved(Tamsine::ApplicationOperator& app) {
    CoordDraftListView& view = View(app, "print saved");
    std::vector<std::string> lines;
    for (const auto& row : view.ListItems()) {
        const Tamsine::UI::CoordDraftListItem* item = row.Get();
        if (!item || !item->ItemData()) continue;
        const Tamsine::Coord::Draft::DraftListItemModel& data = *item->ItemData();
        lines.push_back("savedrow " + std::to_string(data.draftId) + " time=" + JsonText(item->TimeText()) +
                        " multi=" + Bool(data.isMultiple) + " rental=" + Bool(data.isRental));
    }
    print("saved " + std::to_string(lines.size()));
    for (const std::string& line : lines) print(line);
}

}  // namespace Tools::CoordSceneDrafts
