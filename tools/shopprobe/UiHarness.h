#pragma once

// shopprobe --ui: a headless home harness around the item shop presenter. Each harness scene
// builds its presenter on first use over the app's layer facade, screen templates, item detail
// service and the probe's shop model, with a thumbnail factory on a stand-in renderer; the shop
// tab loads the list, then opens it unless it is open. What the screens and streams do is
// printed as it happens.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"

namespace LocalServer {
class Server;
}

namespace Tamsine {
class ApplicationOperator;
class ISceneHandler;
namespace Coord {
class CoordAvatarSelectPresenter;
}
namespace Master {
class ITagCampaignMaster;
}
namespace SaveData {
class ICoordDraftAccessor;
}
class ThumbTextureFactory;
namespace ItemShop {
class Model;
class Presenter;
}  // namespace ItemShop
namespace UI {
class ClosedShopView;
class GachaDetailView;
class ShopListView;
}  // namespace UI
}  // namespace Tamsine

namespace ShopProbe {

// A malformed command of the harness.
struct UiUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class UiHarness {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;

    UiHarness(Tamsine::ApplicationOperator& app, Tamsine::ItemShop::Model& shop, Print print, Frame frame);
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    // Runs a harness command; false when the command is not one of the harness's.
    // `line` is the script line as it stands, for commands whose argument may hold spaces.
    bool Run(const std::vector<std::string>& words, const std::string& line = {});
    // The screens, dialogs, toasts, hints and worn marks that changed since the last frame.
    void AfterFrame();

    static const char* Commands();

    // ---- inventory
    // The server the inventory's failnext scripts; without one failnext is refused.
    void SetInventoryServer(LocalServer::Server* server) { inventoryServer = server; }
    static const char* InventoryCommands();

    // ---- trials
    // The server whose stored posts second start hands over; without one second start is refused.
    void SetTrialServer(LocalServer::Server* server) { trialServer = server; }
    static const char* TrialCommands();

private:
    Tamsine::ItemShop::Presenter* Current();
    Tamsine::ItemShop::Presenter& Shop();
    Tamsine::UI::ShopListView& List();
    Tamsine::UI::ClosedShopView& Archive();
    Tamsine::UI::GachaDetailView& Detail();
    void OpenShopTab();
    void Press(const std::vector<std::string>& words);
    void AnswerDialog(const std::string& answer);
    void AnswerItemConfirm(const std::string& answer);
    void PrintState();
    void WatchScreens();
    void WatchMarks();
    void DropPresenter();

    // ---- draws
    // Runs a command of the draw confirmation, the ticket choice or the result screen; false when
    // the command is none of those.
    bool RunDrawCommand(const std::vector<std::string>& words);
    void PressConfirm(const std::vector<std::string>& words);
    void PressTicket(const std::vector<std::string>& words);
    void PressResult(const std::vector<std::string>& words);
    // The confirmation's input block, the web pages opened and the result screen's timeline.
    void WatchDraws();
    struct DrawWatch;
    // Shared, so that the type stays whole in the draw side's own file.
    std::shared_ptr<DrawWatch> drawWatch;

    // ---- rewards and rentals
    // Runs a command of the item pickers, the rental menu, the avatar chooser or the rental
    // drafts; false when the command is none of those.
    bool RunRentalCommand(const std::vector<std::string>& words);
    void Pick(const std::string& itemId);
    void PressRentalMenu(const std::string& what);
    void AnswerAvatarChooser(const std::string& answer);
    void StoreRentalDraft(const std::string& shopId, const std::string& avatars);
    void PrintRentalDrafts();
    // The presenter's scene handler, draft store, tag campaigns and avatar chooser.
    Tamsine::ISceneHandler* RentalScenes();
    Tamsine::SaveData::ICoordDraftAccessor* RentalDrafts();
    const Tamsine::Master::ITagCampaignMaster* RentalCampaigns();
    Tamsine::Coord::CoordAvatarSelectPresenter* RentalAvatarChooser();
    struct RentalParts;
    // Shared, so that the type stays whole in the rental side's own file.
    std::shared_ptr<RentalParts> rentalParts;

    Tamsine::ApplicationOperator& app;
    Tamsine::ItemShop::Model& shop;
    Print print;
    Frame frame;
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbs;
    // One presenter per harness scene, keyed by the scene's id.
    Engine::Guid sceneId = Engine::Guid::NewGuid();
    std::map<std::string, std::unique_ptr<Tamsine::ItemShop::Presenter>> presenters;
    Engine::CompositeDisposable streams;
    // The screens seen open at the last frame, by object id, with their kind names.
    std::map<int, std::string> shownScreens;
    std::string lastMarks;
    std::vector<std::string> printedHints;

    // ---- inventory
    struct InventoryParts;
    static void DropInventory(InventoryParts* parts);
    // False when the command is not one of the inventory's.
    bool RunInventoryCommand(const std::vector<std::string>& words);
    InventoryParts& Inventory();
    void PrintInventoryGrid();
    LocalServer::Server* inventoryServer = nullptr;
    // Last, so that it goes first: its presenter's screens close while the rest still stands.
    std::unique_ptr<InventoryParts, void (*)(InventoryParts*)> inventory{nullptr, &UiHarness::DropInventory};

    // ---- trials
    struct TrialParts;
    static void DropTrial(TrialParts* parts);
    // False when the command is none of the trials'.
    bool RunTrialCommand(const std::vector<std::string>& words, const std::string& line);
    TrialParts& Trial();
    void RunTrial(const std::vector<std::string>& words);
    void PrintTrial();
    void Park(const std::string& json);
    void RunSecond(const std::vector<std::string>& words);
    LocalServer::Server* trialServer = nullptr;
    // After the inventory, so that it goes before it: its screens close while the scene printer stands.
    std::unique_ptr<TrialParts, void (*)(TrialParts*)> trial{nullptr, &UiHarness::DropTrial};
};

}  // namespace ShopProbe
