/*
 * Drives the app's challenge screen through its presenter and model, as a user would by taps, and
 * prints what the screen shows. Run waits for the screen to come to rest, carries out one
 * subcommand and waits again, so that commands can follow each other without waits of their own.
 * An opening is handed to `pending` and reports its result when its task completes. Vibrations,
 * reward animations and requests for item details print lines of their own as they are noticed.
 * The tap commands look up the button, refuse one that is missing or hidden, and leave the effect
 * of the tap to the app.
 */
#include "tools/engageprobe/ChallengeCommands.h"

#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/challenge/ChallengeTab.h"
#include "app/challenge/Model.h"
#include "app/challenge/Presenter.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/notification/PushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/ChallengeTutorialModel.h"
#include "app/ui/challenge/ChallengeTab.h"
#include "app/ui/challenge/ChallengeView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/user/UserItemData.h"
#include "app/user/UserModel.h"
#include "engine/core/Guid.h"
#include "engine/platform/Vibrator.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "tools/ButtonTaps.h"
#include "tools/OpenScreens.h"
#include "tools/engageprobe/ChallengeScreenLines.h"
#include "tools/engageprobe/CommandParts.h"
#include "tools/engageprobe/ShownCells.h"

namespace EngageProbe {

namespace {

using Tamsine::Challenge::ChallengeTab;
using Tamsine::UI::Challenge::ChallengeView;

// POST or LOGIN as the wire names them.
ChallengeTab TabOfChallengeWord(const std::string& command, const std::string& word) {
    // The words must match exactly; "post" is refused. `command` puts the subcommand into the
    // error, since `open` and `tab` share this function.
    if (word == "POST") return ChallengeTab::Post;
    if (word == "LOGIN") return ChallengeTab::Login;
    throw BadLine{"challenge " + command + " takes POST or LOGIN: " + word};
}

// "ID:COUNT,..." of the items a reward animation shows.
std::string ItemsOfRewardAnimation(const Tamsine::Challenge::Presenter::RewardAnimation& animation) {
    // Traced: the items A1 with count 2, an empty entry and B7 with count 1 give "A1:2,B7:1". The
    // comma depends on the text so far and not on the index, so a skipped first entry leaves no
    // leading comma.
    std::string items;
    for (const auto& item : animation.items) {
        if (!item) continue;
        if (!items.empty()) items += ",";
        // An item without master data keeps its place with an empty id: a count of 3 prints ":3".
        items += (item->Master ? item->Master->ItemId() : std::string()) + ":" + std::to_string(item->Count.Value());
    }
    return items;
}

// As a user waits for the screen: no load running, no page filling; a dialog waiting for its
// answer ends the wait, as do a closed screen.
bool ChallengeScreenAtRest(const ProbeContext& context) {
    Tamsine::LayerHandler& layers = *context.app.Layer();
    // Tested before the loading count: a dialog is answered by a later command, so if a load were
    // waiting behind it, going on with the tests below could keep the wait from ending.
    if (!Tamsine::DialogTrace::OpenDialogs(layers).empty()) return true;
    if (layers.LoadingCount() > 0) return false;
    const auto open = Tools::OpenScreens<ChallengeView>(layers);
    // With no challenge screen there is nothing to wait for. This also lets the first `challenge
    // open` start, since Run waits before it acts.
    if (open.empty()) return true;
    const ChallengeView& view = *open.back();
    // Looks at the page of the current tab alone; the other page may be inactive without holding
    // up the wait. The page counts as filled once its root is active, and a view without that root
    // counts as being at rest.
    const Engine::GameObject* page =
        view.CurrentTabTypeRp().Value() == ChallengeTab::Login ? view.loginRoot.Get() : view.postRoot.Get();
    return !page || page->activeSelf();
}

// The open challenge screen; BadLine when none is.
ChallengeView& OpenChallengeView(const ProbeContext& context, const std::string& what) {
    const auto open = Tools::OpenScreens<ChallengeView>(*context.app.Layer());
    // `what` is the subcommand, so the error reads, for example, "challenge back: the challenge
    // screen is not open". With several screens open, the last of the list is used, the same one
    // ChallengeScreenAtRest looks at.
    if (open.empty()) throw BadLine{"challenge " + what + ": the challenge screen is not open (challenge open)"};
    return *open.back();
}

}  // namespace

const char* ChallengeCommands::Usage() {
    // A static string, kept by hand: the formats described here are produced by Print, by the
    // callback of Open and by the constructor's subscriptions, and have to be changed along with
    // them.
    return "Challenges (the app's challenge presenter and model; the screen opens on the Middle layer):\n"
           "  challenge open POST|LOGIN   opens the challenge screen on that tab -> challenge opened (the\n"
           "                              screen is open) or challenge none when the opening has ended\n"
           "  challenge tab POST|LOGIN    a tap on that tab of the screen's tab bar\n"
           "  challenge receive ID        a tap on the receive button of the row of reward ID\n"
           "  challenge icon ID           a tap on the reward icon of the row of reward ID\n"
           "  challenge back              a tap on the screen's back button\n"
           "  challenge print             -> tabs current=TAB post=B login=B page=post|login\n"
           "                              tutorial=shown|hidden (B clear, new or none: the tab's badge;\n"
           "                              page none while a page fills; tutorial: the description pop-up),\n"
           "                              then content JSON per content in screen order, hidden ones\n"
           "                              included: {\"content\": like, post, reaction, reaction:like|\n"
           "                              followed|mashup|mix, loop or event, \"container\": main|event|\n"
           "                              bottom, \"shown\": BOOL, \"texts\": {PART: TEXT} (the shown header\n"
           "                              texts), \"slider\": null or {\"shown\", \"fill\": F, \"text\",\n"
           "                              \"markers\": [[X, TEXT, REACHED]]}, \"rows\": [{\"text\", \"status\":\n"
           "                              inprogress|reward|complete, \"item\": ID, \"count\": TEXT}],\n"
           "                              \"arrows\": N} (F and X shares of the track width, three decimals;\n"
           "                              status unknown for status parts that match no status)\n"
           "  events: vibrate (each vibration), reward from COIN TICKET to COIN TICKET items ID:COUNT,...\n"
           "          (each reward animation started: the totals it counts from and to), itemdetail ID (the\n"
           "          item detail asked for; no pop-up opens)\n";
}

ChallengeCommands::ChallengeCommands(ProbeContext context) : context(std::move(context)) {
    // The constructor's parameter hides the member and was moved from, so the member is reached
    // through `this->`.
    auto& app = this->context.app;
    auto& user = *app.UserModel();
    auto& store = *app.LocalDbAccessor();
    // The tutorial and the model are made before the presenter, which is given both by reference
    // and so must not outlive them.
    tutorial = std::make_unique<Tamsine::Tutorial::ChallengeTutorialModel>(store.TutorialDataAccessor());
    model = std::make_unique<Tamsine::Challenge::Model>(ServerClientGetter(this->context), user.WalletEntity,
                                                        user.TicketEntity, user.InventoryEntity, app.Push()->Local(),
                                                        store.NotificationDataAccessor());
    // The presenter gets a new Guid for each ChallengeCommands. It works on the same wallet and
    // ticket entities as the model above, so both see the same totals.
    presenter = std::make_unique<Tamsine::Challenge::Presenter>(Engine::Guid::NewGuid(), *app.Layer(), *model,
                                                                user.WalletEntity, user.TicketEntity,
                                                                *app.ItemDetail(), *tutorial);
    // The item the user asks to see is the probe's line, not a pop-up.
    app.ItemDetail()->SetOpenStandIn(
        [print = this->context.print](const std::string& itemId) { print("itemdetail " + itemId); });
    // Starts at the present length of the vibrator's list, so vibrations from before this object
    // was made are not printed.
    vibrationsSeen = Engine::Platform::Vibrator::Instance().Durations().size();
    rewardAnimations = presenter->RewardAnimationObservable().Subscribe(
        [this](const Tamsine::Challenge::Presenter::RewardAnimation& animation) {
            // The receipt's vibration comes first.
            PollVibrations();
            // The totals come from the animation itself and not from the wallet, so the line tells
            // what the animation counts between. With 2 tickets before and 5 after, the ticket
            // numbers in it are 2 and 5.
            this->context.print("reward from " + animation.fromPrimaryCoin.ToString() + " " +
                                std::to_string(animation.fromTicket) + " to " + animation.toPrimaryCoin.ToString() +
                                " " + std::to_string(animation.toTicket) + " items " +
                                ItemsOfRewardAnimation(animation));
        });
}

ChallengeCommands::~ChallengeCommands() {
    // Taken down in the reverse of the order of use: the pending callbacks and the reward
    // subscription hold `this`, so they go first. The presenter follows, and the model and the
    // tutorial it refers to go after it.
    pending.Clear();
    rewardAnimations.Dispose();
    if (presenter) presenter->Dispose();
    presenter.reset();
    if (model) model->Dispose();
    model.reset();
    tutorial.reset();
    // The item detail service belongs to the app and outlives this object. Handing it an empty
    // function takes back the one that prints `itemdetail` lines.
    if (auto* details = context.app.ItemDetail()) details->SetOpenStandIn({});
}

void ChallengeCommands::Run(const Words& words) {
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    const auto argumentsAre = [&](std::size_t count) { ArgumentsAre(words, "challenge", count); };
    // A user looks at and taps a screen that has stopped loading, before and after.
    const auto awaitRest = [this] {
        // Both parts are needed: `pending` holds an opening whose result has not been printed yet,
        // while the screen test covers loads and page filling that no command here keeps track of.
        context.until([this] { return pending.Empty() && ChallengeScreenAtRest(context); });
    };
    // Runs before the subcommand is even looked at, so a tap meets a screen that earlier commands
    // have finished changing.
    awaitRest();
    if (sub == "open") {
        argumentsAre(1);
        Open(words[2]);
    } else if (sub == "tab") {
        argumentsAre(1);
        TapTab(words[2]);
    } else if (sub == "receive" || sub == "icon") {
        argumentsAre(1);
        // `receive` and `icon` differ just in which button of the row is tapped, so one function
        // serves both.
        TapRow(words, sub == "receive");
    } else if (sub == "back") {
        argumentsAre(0);
        Back();
    } else if (sub == "print") {
        argumentsAre(0);
        Print();
    } else {
        throw BadLine{"challenge takes open, tab, receive, icon, back or print (see --help): " + sub};
    }
    // For `open`, the wait cannot be satisfied until the opening has left `pending`, so its result
    // line belongs to this command. For `back`, a closed screen ends the wait.
    awaitRest();
    // Picks up vibrations that came with the last tap, so that they print under the command that
    // caused them.
    Poll();
}

void ChallengeCommands::Poll() {
    // The pending results are polled first, so a "challenge opened" line comes before vibrations
    // noticed in the same call.
    pending.Poll();
    PollVibrations();
}

void ChallengeCommands::Open(const std::string& tabWord) {
    // The word is checked before the presenter is asked, so a wrong tab starts no opening.
    const ChallengeTab tab = TabOfChallengeWord("open", tabWord);
    // Both callbacks below need the one task and run after this function has returned, so they
    // share its ownership.
    auto opening = std::make_shared<Engine::Task<ChallengeView*>>(presenter->OpenChallenge(tab));
    pending.Add([opening] { return opening->IsCompleted(); },
                [this, opening] {
                    ChallengeView* view = opening->Result();
                    // The screen it answered may have gone since (a failed load closes it): only an open
                    // one counts, and it is not touched before it is found among them.
                    bool open = false;
                    // Compares addresses alone. The view is not dereferenced, so a pointer to a
                    // screen that has gone does no harm here.
                    for (ChallengeView* shown : Tools::OpenScreens<ChallengeView>(*context.app.Layer()))
                        open = open || shown == view;
                    // A null answer and a view that is no longer open give the same line,
                    // "challenge none".
                    context.print(view && open ? "challenge opened" : "challenge none");
                });
}

void ChallengeCommands::TapTab(const std::string& tabWord) {
    const ChallengeTab tab = TabOfChallengeWord("tab", tabWord);
    ChallengeView& view = OpenChallengeView(context, "tab");
    // Two types share this name: the unqualified one is the enum of the tabs, and the one spelled
    // in full is the widget with the tab's badges.
    Tamsine::UI::Challenge::ChallengeTab* badges = view.GetChallengeTab(tab);
    // The tappable part is a TabItem on the same game object as the badges. A null at any step
    // runs through to `button`, so one test below covers them all.
    auto* item = badges ? badges->gameObject()->GetComponent<Tamsine::UI::TabItem>() : nullptr;
    Engine::Button* button = item ? item->button.Get() : nullptr;
    if (!button) throw BadLine{"challenge tab: the tab bar has no " + tabWord + " tab"};
    // What a user does not see, a user cannot tap.
    if (!Shown(button)) throw BadLine{"challenge tab: the " + tabWord + " tab is hidden"};
    // `context.until` goes along so that the tap can wait for the lock that a previous tap left.
    Tools::TapAfterTapLock(*button, context.until);
}

void ChallengeCommands::TapRow(const Words& words, bool receive) {
    const std::string& sub = words[1];
    const std::string& rewardId = words[2];
    ChallengeView& view = OpenChallengeView(context, sub);
    // Rows are found by reward id, with the model's help, and not by position. The three tests
    // that follow keep apart a reward with no row, a row without the button and a button that is
    // hidden.
    const ChallengeRowButtons row = ChallengeRowOf(view, *model, rewardId);
    if (!row.found) throw BadLine{"challenge " + sub + ": no row of the screen shows the reward " + rewardId};
    Tamsine::UI::ExButton* button = receive ? row.receive : row.icon;
    // The wording for the errors; `sub` is the word typed, so the message names the command as it
    // was entered.
    const std::string part = receive ? "receive button" : "reward icon";
    if (!button) throw BadLine{"challenge " + sub + ": the row of " + rewardId + " has no " + part};
    if (!Shown(button)) throw BadLine{"challenge " + sub + ": the " + part + " of " + rewardId + " is hidden"};
    Tools::TapAfterTapLock(*button, context.until);
}

void ChallengeCommands::Back() {
    ChallengeView& view = OpenChallengeView(context, "back");
    Tamsine::UI::ExButton* button = view.backButton.Get();
    // A missing and a hidden button get the same answer, as a user could not tell them apart.
    // After the tap, the wait at the end of Run lets the screen close.
    if (!button || !Shown(button)) throw BadLine{"challenge back: the screen shows no back button"};
    Tools::TapAfterTapLock(*button, context.until);
}

bool ChallengeCommands::TutorialShown() const {
    // The presenter may still return a pop-up that has been closed, so both tests are needed
    // before it counts as shown.
    const Tamsine::UI::Tutorial::TutorialOverlayPopup* pop = presenter->DescriptionTutorialPop();
    return pop && !pop->Closed();
}

void ChallengeCommands::Print() {
    const ChallengeView& view = OpenChallengeView(context, "print");
    // The tabs line comes first and holds the one fact not read from the view: whether the
    // tutorial pop-up is shown, which the presenter knows. Nothing is changed by printing.
    context.print(ChallengeTabsLine(view, TutorialShown()));
    for (const std::string& line : ChallengeContentLines(view)) context.print(line);
}

void ChallengeCommands::PollVibrations() {
    const auto& vibrations = Engine::Platform::Vibrator::Instance().Durations();
    // `vibrationsSeen` is the index of the next entry to print. Having seen 2 of now 4 entries,
    // the loop prints two lines and ends at 4, so the next call prints nothing. This lets both
    // Poll and the reward callback call it without printing an entry twice, as long as the list
    // just grows.
    for (; vibrationsSeen < vibrations.size(); ++vibrationsSeen) context.print("vibrate");
}

}  // namespace EngageProbe
