#pragma once

// homeprobe's commands on the home scene's header and footer and its navigation router (taps on
// the bars, events sent to the router, the trade screen, closing a feature's screen, the activity
// summary and badges), and the lines they make as they happen.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/home/UiEvent.h"
#include "app/ui/home/ActivityPop.h"
#include "app/ui/home/HomeFooterView.h"
#include "app/ui/home/HomeHeaderView.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Tamsine {
class ApplicationOperator;
namespace Home {
class HomeScene;
class Presenter;
}  // namespace Home
}  // namespace Tamsine

namespace Engine {
class Button;
}

namespace HomeProbe {

// A left click as the event system delivers it; the buttons' shared busy flag is let go first,
// as the real time it waits for does not pass under the test clock.
void Click(Engine::Button* button);

class BarCommands {
public:
    static constexpr const char* UsageLines =
        "  ui EVENT | footer EVENT     the router takes the UiEvent member EVENT, asking about an open\n"
        "                              trade as a tap would (footer is the older name)\n"
        "  tab TAB                     a tap on the footer's tab for the UiEvent TAB (Home, Shop, Notice,\n"
        "                              OpenSelfProfile)\n"
        "  post                        a tap on the footer's create button\n"
        "  header I                    a tap on the header's button I, 0-based from the left (0 MeetUp,\n"
        "                              1 OpenAchievementHistory, 2 OpenMenu)\n"
        "  trade open|close            the trade screen opens on its search tab | closes\n"
        "  close PRESENTER             closes what the presenter opened, as its back button would:\n"
        "                              ItemShop.Presenter, Notification.Presenter, TalkList.Presenter,\n"
        "                              UserSearch.UserSearchPresenter, Profile.ProfilePostThumbPresenter,\n"
        "                              Achievement.AchievementPresenter, Inventory.Presenter,\n"
        "                              SubMenu.Presenter, Challenge.Presenter, GiftBox.Presenter,\n"
        "                              Setting.Presenter, Trade.TradePresenter, Fan.Presenter,\n"
        "                              NewPost.Presenter\n"
        "  summary FIELD=N,...         the activity stream's summary with these counts, the others 0\n"
        "                              (FIELD like, mix, mashup, remashup, follow, comment, reply,\n"
        "                              likecomment, gift; N a 32-bit integer); the badges stay\n"
        "  badge TYPE on|off           the badge Activity, Shop or Chat has news (as the activity stream\n"
        "                              tells it) | was read now\n";

    static constexpr const char* PrintedLines =
        "footer TAB (each change of the footer's selection), emit EVENT (each event of the bars),\n"
        "route EVENT (each event the router routes, after the trade question), clear NAME (each main\n"
        "screen presenter the router clears: TalkList.Presenter, ItemShop.Presenter,\n"
        "Profile.ProfilePostThumbPresenter, Notification.Presenter), light on|off (each change of the\n"
        "bars' light colours), popup show ROW:N,... (each start of the activity pop-up: the rows it\n"
        "shows in the order like, mix, mashup, follow, comment, gift, with their counts) | popup hide\n"
        "(when it is transparent again), badge TYPE on|off (each change of the footer's badge marks),\n"
        "campaign on|off (each change of the header's campaign mark)";

    // `until` runs frames until the condition holds (failing after its limit); `settle` runs
    // frames until the app is idle; `print` writes a line after what came before it.
    BarCommands(Tamsine::ApplicationOperator& app, std::function<void(const std::function<bool()>&)> until,
                std::function<void()> settle, std::function<void(const std::string&)> print);
    ~BarCommands();
    BarCommands(const BarCommands&) = delete;
    BarCommands& operator=(const BarCommands&) = delete;

    // False for a command that is not one of these.
    bool Run(const std::vector<std::string>& words, Tamsine::Home::HomeScene& scene);

    // The route and clear lines of a home scene object, as long as the returned subscription.
    Engine::Disposable WatchScene(Tamsine::Home::HomeScene& scene);
    // The home presenter was built: the next Poll follows it.
    void PresenterBuilt() { presenterBuilt = true; }
    // What changed on the bars since the last call; follows a new presenter or new bars.
    void Poll(Tamsine::Home::HomeScene* scene);
    // Lets go of the presenter and its bars.
    void Forget();

private:
    struct FooterState {
        Engine::ObjectRef<Tamsine::UI::HomeFooterView> view;
        Engine::Disposable popSubscription;
        std::array<bool, 3> badges{};
        bool popupShown = false;
    };

    Tamsine::Home::Presenter& PresenterOf(Tamsine::Home::HomeScene& scene);
    Tamsine::UI::HomeFooterView& FooterOf(Tamsine::Home::HomeScene& scene);
    Tamsine::UI::HomeHeaderView& HeaderOf(Tamsine::Home::HomeScene& scene);
    void Invoke(Tamsine::Home::HomeScene& scene, Tamsine::Home::UiEvent uiEvent);
    void Follow(Tamsine::Home::Presenter& presenter);
    void PollFooter();
    void PollHeader();
    void PrintPopupShow(Tamsine::UI::HomeFooterView& footer);
    void Summary(const std::string& fields);
    void Badge(const std::string& type, const std::string& state);

    Tamsine::ApplicationOperator& app;
    std::function<void(const std::function<bool()>&)> until;
    std::function<void()> settle;
    std::function<void(const std::string&)> print;

    bool presenterBuilt = false;
    Tamsine::Home::Presenter* presenter = nullptr;
    Engine::CompositeDisposable presenterSubscriptions;
    std::optional<Tamsine::Home::UiEvent> footerSelected;
    std::optional<bool> light;
    FooterState footer;
    Engine::ObjectRef<Tamsine::UI::HomeHeaderView> header;
    bool campaignShown = false;
};

}  // namespace HomeProbe
