#include "tools/coordprobe/SceneReuseCommands.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/coord/UiEvent.h"
#include "app/coord/model/AIData.h"
#include "app/coord/model/CoordAIModel.h"
#include "app/coord/model/CoordLogModel.h"
#include "app/coord/model/LogData.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/scenes/SceneHandler.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/tasks/Task.h"
#include "framework/ui/LayoutGroup.h"
#include "proto/item_enum.pb.h"
#include "tools/coordprobe/ProbeLines.h"
#include "tools/coordprobe/ProbeViews.h"
#include "tools/coordprobe/SceneFinishCommands.h"

namespace Tools::CoordSceneReuse {

namespace {

using ProbeLines::BadLine;
using ProbeLines::Bool;
using ProbeLines::Integer;
using ProbeLines::Joined;

// A panel opens from its template after the edit-end dialog and the chooser: this many frames at most.
constexpr int MaxOpenFrames = 900;
// The frames a press or a scroll needs to reach the presenter.
constexpr int SettleFrames = 4;
// The frames one command's work may take in all its rounds (the renders of four suggestions take a
// while); small enough that stuck work is reported well before a check's own time limit.
constexpr int MaxWorkFrames = 1200;
// The renders run on worker threads in real time, so on a loaded machine work may go on past the
// frame budget for this long.
constexpr std::chrono::seconds MinWorkWallTime{120};
// Work that starts more work (a page that asks for the next): this many rounds at most.
constexpr int MaxSettleRounds = 8;
// Frames a chooser row may stay covered while the list slides in.
constexpr int MaxCoveredPicks = 120;
// The edit-end dialog's button that leaves the edit.
constexpr const char* DiscardButton = "破棄";
// A switch tapped within the switches' lock after the last tap loses the tap, as a finger's would:
// the probe taps again until the lock has passed.
const int MaxSwitchFrames = static_cast<int>(std::ceil(Tamsine::UI::ExToggle::LockSeconds * 60)) + SettleFrames;

bool Flag(const std::string& word, const std::string& command) {
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    throw BadLine{command + " takes true or false: " + word};
}

// A category by its name (DRESS) or number (10).
pb::ItemCategory Category(const std::string& word) {
    pb::ItemCategory category = pb::ITEM_CATEGORY_NONE;
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')) {
        const auto value = static_cast<int>(Integer(word, 0, std::numeric_limits<std::int32_t>::max()));
        if (!pb::ItemCategory_IsValid(value)) throw BadLine{"reset switch: no category " + word};
        return static_cast<pb::ItemCategory>(value);
    }
    if (!pb::ItemCategory_Parse(word, &category)) throw BadLine{"reset switch: no category " + word};
    return category;
}

template <class T>
bool IsShown(const T* view) {
    return view && !view->gameObject()->IsBeingDestroyed() && !view->Closed();
}

bool HasDiscard(const Tamsine::UI::DialogLayer& dialog) {
    const std::vector<std::string> buttons = ProbeViews::DialogButtons(dialog);
    return std::find(buttons.begin(), buttons.end(), DiscardButton) != buttons.end();
}

}  // namespace

Tamsine::Coord::CoordScene* OutfitScene(Tamsine::ApplicationOperator& app) {
    return dynamic_cast<Tamsine::Coord::CoordScene*>(app.SceneEntity().CurrentScene());
}

Tamsine::Coord::CoordPresenter* PresenterOrNull(Tamsine::ApplicationOperator& app) {
    Tamsine::Coord::CoordScene* scene = OutfitScene(app);
    return scene ? scene->CoordPresenter().Presenter() : nullptr;
}

Tamsine::Coord::CoordPresenter& Presenter(Tamsine::ApplicationOperator& app, const std::string& command) {
    Tamsine::Coord::CoordPresenter* presenter = PresenterOrNull(app);
    if (!presenter) throw BadLine{command + ": the outfit scene is not open"};
    return *presenter;
}

Tamsine::Coord::Model& EditedModel(Tamsine::ApplicationOperator& app, const std::string& command) {
    Tamsine::Coord::CoordScene* scene = OutfitScene(app);
    if (!scene || !scene->Model()) throw BadLine{command + ": the outfit scene is not open"};
    return scene->Model()->Coord();
}

std::set<std::int32_t> DialogIds(Tamsine::ApplicationOperator& app) {
    std::set<std::int32_t> ids;
    for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*app.Layer())) ids.insert(open.dialog->GetInstanceID());
    return ids;
}

void Settle(Tamsine::ApplicationOperator& app, const std::function<void()>& frame,
            const std::set<std::int32_t>& dialogsBefore, const std::function<bool()>& waitsForUser) {
    int budget = MaxWorkFrames;
    const auto wallLimit = std::chrono::steady_clock::now() + MinWorkWallTime;
    const auto mayGoOn = [&] { return budget > 0 || std::chrono::steady_clock::now() < wallLimit; };
    for (int round = 0; round < MaxSettleRounds; ++round) {
        for (int i = 0; i < SettleFrames; ++i) frame();
        Tamsine::Coord::CoordPresenter* presenter = PresenterOrNull(app);
        if (!presenter) return;
        Engine::Task<void> work = presenter->WaitReuse();
        if (work.IsCompleted()) return;
        for (; mayGoOn() && !work.IsCompleted(); --budget) {
            // A dialog the command brought up is for the script to answer.
            for (const std::int32_t id : DialogIds(app))
                if (!dialogsBefore.contains(id)) return;
            if (waitsForUser && waitsForUser()) return;
            frame();
        }
        if (!work.IsCompleted()) throw BadLine{"the editor's reuse work did not end"};
    }
}

Commands::Commands(Print print, Frame frame, Raise raise, CoordSceneFinish::Commands& fingers)
    : print(std::move(print)), frame(std::move(frame)), raise(std::move(raise)), fingers(fingers) {}

bool Commands::Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    const std::string& command = words.at(0);
    dialogsBefore = DialogIds(app);
    if (command == "print" && words.size() == 2 && words[1] == "ai") return PrintAi(app), true;
    if (command == "print" && words.size() == 2 && words[1] == "log") return PrintLog(app), true;
    if (command == "reset") return Reset(words, app), true;
    if (command == "ai") return Ai(words, app), true;
    if (command == "log") return Log(words, app), true;
    return false;
}

void Commands::Reset(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    if (words.size() == 4 && words[1] == "switch") {
        const pb::ItemCategory category = Category(words[2]);
        const bool isOn = Flag(words[3], "reset switch");
        // With the settings panel open its row's switch is tapped; the panel stores the change.
        if (Tamsine::UI::CoordItemSetting* panel = Presenter(app, "reset switch").ItemSettingPanel()) {
            if (!panel->RowOf(category)) throw BadLine{"reset switch: the settings panel has no row " + words[2]};
            bool taken = panel->PressSwitch(category, isOn);
            for (int i = 0; i < MaxSwitchFrames && !taken; ++i) {
                frame();
                panel = Presenter(app, "reset switch").ItemSettingPanel();
                if (!panel) throw BadLine{"reset switch: the settings panel closed"};
                taken = panel->PressSwitch(category, isOn);
            }
            if (!taken)
                throw BadLine{"reset switch: the settings panel's switch of " + words[2] + " takes no tap"};
            return Settle(app);
        }
        EditedModel(app, "reset switch").SetCoordSetting(category, isOn);
        return;
    }
    if (words.size() != 2 || (words[1] != "quick" && words[1] != "detailed"))
        throw BadLine{"reset takes quick, detailed or switch CATEGORY B, or open, settings or clear (see --help)"};
    Tamsine::Coord::Model& model = EditedModel(app, "reset");
    if (!model.Avatar().CurrentMyAvatar()) throw BadLine{"reset: no avatar is being dressed"};
    Engine::Task<void> reset = model.ResetItems(words[1] == "quick", false);
    const auto wallLimit = std::chrono::steady_clock::now() + MinWorkWallTime;
    for (int i = 0; !reset.IsCompleted() && (i < MaxWorkFrames || std::chrono::steady_clock::now() < wallLimit); ++i)
        frame();
    if (!reset.IsCompleted()) throw BadLine{"reset: the reset did not end"};
    reset.Result();
    // The list shows the category again over what the reset left, as the reset dialog has it.
    Tamsine::Coord::Model& still = EditedModel(app, "reset");
    Presenter(app, "reset").ChangeCategory(static_cast<std::int32_t>(still.CurrentCategory()));
    Settle(app);
}

void Commands::Ai(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    const std::string verb = words.size() >= 2 ? words[1] : "";
    if (verb == "open" && words.size() == 2) {
        OpenPanel(static_cast<std::int32_t>(Tamsine::Coord::UiEvent::MenuAI), app, "ai open",
                  [](Tamsine::Coord::CoordPresenter& presenter) { return presenter.CoordAIView() != nullptr; });
        return Settle(app);
    }
    if (verb == "pick" && words.size() == 3) {
        const auto slot = static_cast<std::int32_t>(Integer(words[2], 0, Tamsine::UI::CoordAI::SlotCount - 1));
        AiPanel(app, "ai pick").PressSlot(slot);
        return Settle(app);
    }
    if (words.size() != 2) throw BadLine{"unknown ai command or wrong number of words (see --help)"};
    if (verb == "reload") {
        AiPanel(app, "ai reload").PressReload();
    } else if (verb == "custom") {
        AiPanel(app, "ai custom").PressCustom();
    } else if (verb == "deco") {
        AiPanel(app, "ai deco").PressDeco();
    } else {
        throw BadLine{"unknown ai command '" + verb + "' (see --help)"};
    }
    Settle(app);
}

void Commands::Log(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    using Tamsine::Coord::UiEvent;
    const std::string verb = words.size() >= 2 ? words[1] : "";
    if (verb == "open" && words.size() == 2) {
        OpenPanel(static_cast<std::int32_t>(UiEvent::MenuLog), app, "log open",
                  [](Tamsine::Coord::CoordPresenter& presenter) { return presenter.CoordLogView() != nullptr; });
        return Settle(app);
    }
    if (verb == "tab" && words.size() == 3) {
        const auto code = Integer(words[2], 0, std::numeric_limits<std::int32_t>::max());
        if (code != static_cast<std::int64_t>(UiEvent::Log) && code != static_cast<std::int64_t>(UiEvent::Bookmark))
            throw BadLine{"log tab takes 620 or 630: " + words[2]};
        LogPanel(app, "log tab").PressTab(static_cast<UiEvent>(code));
        return Settle(app);
    }
    if (verb == "more" && words.size() == 2) {
        // The end of the list: the panel's own threshold asks for the next page.
        LogPanel(app, "log more").ScrollTo(0.0f);
        return Settle(app);
    }
    if ((verb == "pick" && words.size() == 3) || (verb == "bookmark" && words.size() == 4)) {
        const std::string command = "log " + verb;
        Tamsine::UI::CoordLog& panel = LogPanel(app, command);
        if (panel.RowCount() == 0) throw BadLine{command + ": the list has no rows"};
        const auto row = static_cast<std::int32_t>(Integer(words[2], 0, panel.RowCount() - 1));
        const bool isOn = verb == "bookmark" && Flag(words[3], command);
        panel.ScrollToRow(row);
        frame();
        Tamsine::UI::CoordLog& shown = LogPanel(app, command);
        const bool pressed = verb == "pick" ? shown.PressCell(row) : shown.PressBookmark(row, isOn);
        if (!pressed) throw BadLine{command + ": no cell shows row " + words[2]};
        return Settle(app);
    }
    throw BadLine{"unknown log command '" + verb + "' or wrong number of words (see --help)"};
}

void Commands::OpenPanel(std::int32_t code, Tamsine::ApplicationOperator& app, const std::string& command,
                         const std::function<bool(Tamsine::Coord::CoordPresenter&)>& opened) {
    Presenter(app, command);
    raise(code);
    std::set<std::int32_t> answered;
    int coveredPicks = 0;
    for (int i = 0; i < MaxOpenFrames; ++i) {
        Tamsine::Coord::CoordPresenter* presenter = PresenterOrNull(app);
        if (!presenter) throw BadLine{command + ": the outfit scene closed"};
        const auto dialogs = Tamsine::DialogTrace::OpenDialogs(*app.Layer());
        auto* chooser = app.Layer()->GetFirst<Tamsine::UI::Avatar::AvatarSelectListView>(
            Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarSelectView);
        // Done once the panel shows and what the code brought up is answered and gone (an open
        // panel's code may bring the edit-end dialog again).
        const bool dialogPending = std::any_of(dialogs.begin(), dialogs.end(), [&answered](const auto& open) {
            return answered.contains(open.dialog->GetInstanceID()) || HasDiscard(*open.dialog);
        });
        if (i >= SettleFrames && opened(*presenter) && !dialogPending && !IsShown(chooser)) return;
        // The edit-end dialog: the edit is left.
        for (const auto& open : dialogs) {
            Tamsine::UI::DialogLayer* dialog = open.dialog;
            if (answered.contains(dialog->GetInstanceID()) || !IsShown(dialog)) continue;
            const std::vector<std::string> buttons = ProbeViews::DialogButtons(*dialog);
            for (std::size_t at = 0; at < buttons.size(); ++at)
                if (buttons[at] == DiscardButton) {
                    answered.insert(dialog->GetInstanceID());
                    Tamsine::DialogTrace::Press(*dialog, static_cast<int>(at));
                    break;
                }
        }
        // The chooser, once it has its rows and nothing lies over them: the avatar being dressed.
        if (IsShown(chooser) && chooser->LayoutGroup() && chooser->LayoutGroup()->count() > 0 &&
            !dialogPending && !answered.contains(chooser->GetInstanceID())) {
            const auto& current = EditedModel(app, command).Avatar().CurrentMyAvatarData();
            if (!current) throw BadLine{command + ": the chooser came with no avatar being dressed"};
            const std::string id = std::to_string(current->AvatarId);
            // The pick waits for the list to go: its id is taken first.
            const std::int32_t list = chooser->GetInstanceID();
            try {
                fingers.Run({"chooser", "pick", id}, app, OutfitScene(app));
                answered.insert(list);
                continue;
            } catch (const BadLine& refused) {
                // Still sliding in under another panel: tried again next frame, for a while.
                if (++coveredPicks > MaxCoveredPicks) throw BadLine{command + ": " + refused.message};
            }
        }
        frame();
    }
    throw BadLine{command + ": the panel did not open"};
}

Tamsine::UI::CoordAI& Commands::AiPanel(Tamsine::ApplicationOperator& app, const std::string& command) {
    Tamsine::UI::CoordAI* panel = Presenter(app, command).CoordAIView();
    if (!panel) throw BadLine{command + ": the suggestion panel is not open"};
    return *panel;
}

Tamsine::UI::CoordLog& Commands::LogPanel(Tamsine::ApplicationOperator& app, const std::string& command) {
    Tamsine::UI::CoordLog* panel = Presenter(app, command).CoordLogView();
    if (!panel) throw BadLine{command + ": the past-posts panel is not open"};
    return *panel;
}

void Commands::PrintAi(Tamsine::ApplicationOperator& app) {
    Tamsine::Coord::Model& model = EditedModel(app, "print ai");
    const auto& suggestions = model.AIModel().LastItemList();
    for (std::size_t k = 0; k < suggestions.size(); ++k) {
        if (!suggestions[k]) continue;
        for (const auto& avatar : suggestions[k]->avatarAIDataList)
            if (avatar)
                print("ai " + std::to_string(k) + " avatar " + std::to_string(avatar->AvatarId) +
                      " items=" + Joined(avatar->FashionItemList));
    }
}

void Commands::PrintLog(Tamsine::ApplicationOperator& app) {
    Tamsine::UI::CoordLog& panel = LogPanel(app, "print log");
    print("log " + std::to_string(static_cast<std::int32_t>(panel.CurrentTab())) + " " +
          std::to_string(panel.RowCount()) + " bookmarks=" + panel.BookmarkCountLabel());
    const auto& rows = EditedModel(app, "print log").Log().DisplayLogDataList();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!rows[k]) continue;
        const auto row = static_cast<std::int32_t>(k);
        // What the row's cell shows where one does, else the row as the model holds it.
        const bool bookmark = panel.CellBookmark(row).value_or(rows[k]->IsBookmark.Value());
        const bool select = panel.CellSelected(row).value_or(rows[k]->IsSelect.Value());
        print("logrow " + std::to_string(k) + " " + rows[k]->PostId + " bookmark=" + Bool(bookmark) +
              " select=" + Bool(select));
    }
}

}  // namespace Tools::CoordSceneReuse
