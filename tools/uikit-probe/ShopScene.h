#pragma once

// The shop scene of uikit-probe: the item shop's widgets and screens (the spin-bonus gauge and
// bonus line, the shop badge, the shop list, the owned tickets and the closed shop screen) built
// headless over the layer facade, with the server clock at --now and the engine's time zone at
// --tz. The scene reads the --fixture file, owns the facade, the item master and the clocks, and
// runs the shop list's commands itself; every other area of the scene is a command file of its
// own (ShopGaugeCommands.cpp, ShopTicketCommands.cpp, ShopClosedCommands.cpp) that enters its
// command function in the table below and gets the context with each line.
//
// The scene's answers and events print bare through ShopSceneContext::Print (no frame number in
// front); the harness's echo "> LINE" and the frames after each command stay as they are.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "proto/item_enum.pb.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "tools/uikit-probe/ProbeHarness.h"

namespace Tamsine {
class LayerHandler;
class UserInventoryModel;
class UserWishModel;
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
}  // namespace Master
namespace ItemShop {
class DetailData;
class ListData;
}  // namespace ItemShop
namespace Post {
class PostThumbInfo;
}
namespace UI {
class GachaDetailView;
}
}  // namespace Tamsine

namespace UikitProbe {

using Words = std::vector<std::string>;

// The --fixture file:
// {"shops": [ShopSummary JSON...], "rental": SHOP_ID|null, "closed_exists": B,
//  "closed": [ShopSummary JSON...], "tickets": [ShopTicket JSON...],
//  "items": [{"id", "category", "rarity", "type"}], "detail": ShopDetail JSON,
//  "details": {KEY: ShopDetail JSON}, "owned": {ITEM_ID: COUNT}, "wished": [ITEM_ID...],
//  "ticket_counts": [[TYPE, COUNT, SOONEST_MS]...]}
// Wire records in their JSON mapping (field names as in the schema or camel case, enum names or
// numbers). Every member may be left out (empty lists, no rental shop, no closed shops).
// One entry of "ticket_counts": TYPE a ShopTicketType name or number.
struct ShopTicketCount {
    pb::ShopTicketType::Enum type = pb::ShopTicketType::NONE;
    std::int32_t count = 0;
    // The soonest expiry among them (milliseconds since 1970), 0 for none.
    std::int64_t soonest = 0;
};

struct ShopFixture {
    struct Item {
        std::string id;
        pb::ItemCategory category = pb::ITEM_CATEGORY_NONE;
        pb::ItemRarity::Enum rarity = pb::ItemRarity::NONE;
        // AVATAR unless given: FACE and AVATAR items fill the avatar rows, SCENE items the room rows.
        pb::ItemType type = pb::AVATAR;
    };
    std::vector<pb::ShopSummary> shops;
    // The shop that carries the rental tutorial.
    std::optional<std::string> rental;
    bool closedExists = false;
    std::vector<pb::ShopSummary> closed;
    std::vector<pb::ShopTicket> tickets;
    // Item ids unique.
    std::vector<Item> items;
    std::optional<pb::ShopDetail> detail;
    std::map<std::string, pb::ShopDetail> details;
    // Owned counts by item id (the inventory's seed).
    std::map<std::string, std::int32_t> owned;
    // The wish list's seed.
    std::vector<std::string> wished;
    std::vector<ShopTicketCount> ticketCounts;
};

// A fixture the scene cannot use; the message names the member and why.
struct ShopFixtureError {
    std::string message;
};
ShopFixture ParseShopFixture(std::string_view json);
// A "ticket_counts" list on its own ([[TYPE, COUNT, SOONEST_MS]...]); ShopFixtureError when bad.
std::vector<ShopTicketCount> ParseShopTicketCounts(std::string_view json);

// What an area keeps between its commands (a widget, a presenter, its subscriptions). The scene
// destroys every area's state before the facade and the clocks go.
class ShopAreaState {
public:
    virtual ~ShopAreaState() = default;
};

class ShopSceneContext {
public:
    Harness& harness;
    const ShopFixture& fixture;
    Tamsine::LayerHandler& layers;
    // The fixture's "items" (category and rarity; the name is the id).
    const Tamsine::Master::IItemMaster& itemMaster;
    // The entries of "shops" (the rental mark from "rental") and of "closed", in the file's order,
    // built once at start-up.
    const std::vector<std::shared_ptr<Tamsine::ItemShop::ListData>>& shops;
    const std::vector<std::shared_ptr<Tamsine::ItemShop::ListData>>& closedShops;

    // The user's inventory (seeded from "owned") and wish list (seeded from "wished"), and the
    // banned GIF master (empty) the model posts' pictures are read with.
    Tamsine::UserInventoryModel& inventory;
    Tamsine::UserWishModel& wishes;
    const Tamsine::Master::IBannedGiphyMaster& bannedGifs;
    // The user's tickets as counts per type, from "ticket_counts"; a command may replace them.
    std::vector<ShopTicketCount> ticketCounts;

    // A new record of "detail" (key empty) or "details"[key], as the shop model builds it: the
    // first model post's like toggle off, likes and comments from that post. ScriptError when the
    // fixture has no such detail.
    std::shared_ptr<Tamsine::ItemShop::DetailData> MakeDetail(const std::string& key = {});
    // The model posts' pictures of a record, in order (null where a post has none).
    static std::vector<std::shared_ptr<Tamsine::Post::PostThumbInfo>> ThumbsOf(
        const Tamsine::ItemShop::DetailData& detail);
    // The detail last opened by "detail" and its screen (null once closed); both null before.
    std::shared_ptr<Tamsine::ItemShop::DetailData> openDetail;
    Tamsine::UI::GachaDetailView* OpenDetailView() const;
    void SetOpenDetail(std::shared_ptr<Tamsine::ItemShop::DetailData> detail, Tamsine::UI::GachaDetailView* view);

    // "print" goes to the area that most recently opened a screen: each area that opens one sets
    // its printer (the list's is the default).
    void SetPrinter(std::function<void()> printer) { printer_ = std::move(printer); }
    // False when no area has set one.
    bool RunPrinter() const;

    // Frames the harness runs after a command answered true; the scene sets 1 before each line, a
    // command that runs its frames itself sets 0.
    int frames = 1;
    // One state per area, by the area's name; kept until the scene ends.
    std::map<std::string, std::unique_ptr<ShopAreaState>> states;

    ShopSceneContext(Harness& harness, const ShopFixture& fixture, Tamsine::LayerHandler& layers,
                     const Tamsine::Master::IItemMaster& itemMaster,
                     const std::vector<std::shared_ptr<Tamsine::ItemShop::ListData>>& shops,
                     const std::vector<std::shared_ptr<Tamsine::ItemShop::ListData>>& closedShops,
                     Tamsine::UserInventoryModel& inventory, Tamsine::UserWishModel& wishes,
                     const Tamsine::Master::IBannedGiphyMaster& bannedGifs);
    ShopSceneContext(const ShopSceneContext&) = delete;
    ShopSceneContext& operator=(const ShopSceneContext&) = delete;
    ~ShopSceneContext();

    // The server-synchronised clock (milliseconds since 1970-01-01 UTC); it starts at --now and
    // runs with the frames (1/60 s each).
    std::int64_t ServerNow() const;
    // Moves the server clock to `millis` at once (the frames go on from there).
    void SetServerNow(std::int64_t millis);
    // Frames run so far (the N of "f=N").
    int Frame() const;
    // Runs `count` frames now (within the command).
    void RunFrames(int count);
    // One answer or event line, printed at once and bare.
    void Print(const std::string& line);
    // Calls `watch` after each frame (after the clock step and the server clock's streams) until it
    // answers false or the scene ends. A watch may add further watches; it must not remove itself
    // other than by answering false.
    void WatchFrames(std::function<bool()> watch);

    // Run by the scene after each frame.
    void RunWatches();

private:
    std::vector<std::function<bool()>> watches_;
    std::function<void()> printer_;
    Engine::ObjectRef<Tamsine::UI::GachaDetailView> openDetailView_;
};

// An area's command: runs the line and answers true when it is the area's own, answers false for
// any other line (the scene then asks the next area); bad arguments throw ScriptError.
using ShopCommand = bool (*)(ShopSceneContext& context, const Words& words);

// Enters an area's command into the scene's table; one per command file, at namespace scope:
//     const ShopCommandRegistration registration{"gauge", GaugeCommand};
// The shop list's own commands are asked first, then the areas by name.
struct ShopCommandRegistration {
    ShopCommandRegistration(const char* area, ShopCommand command);
};
const std::map<std::string, ShopCommand>& ShopCommands();

// The harness's `back` line: without a handler the scene offers the back key to the layers; an
// area that reports what the back key did enters its handler once, at namespace scope:
//     const ShopBackRegistration backRegistration{ShopSceneBack};
using ShopBackHandler = void (*)(ShopSceneContext& context);
struct ShopBackRegistration {
    explicit ShopBackRegistration(ShopBackHandler handler);
};
ShopBackHandler ShopBack();

// The areas' functions, by their files:
// ShopGaugeCommands.cpp:  gauge, gaugeanim, destroy gauge, bonusinfo
// ShopTicketCommands.cpp: tickets, expire, hour
// ShopClosedCommands.cpp: closedlist, sorttap
// ShopDetailCommands.cpp: detail, thumb (and the detail's print)
bool DetailCommand(ShopSceneContext& context, const Words& words);
bool GaugeCommand(ShopSceneContext& context, const Words& words);
bool TicketCommand(ShopSceneContext& context, const Words& words);
bool ClosedCommand(ShopSceneContext& context, const Words& words);

}  // namespace UikitProbe
