// The shop scene: the option parsing, the --fixture file, the clocks, the layer facade and the
// item master the areas share, the shop badge and the shop list's commands, and the dispatch of
// every other line to the areas' command files (see ShopScene.h).

#include "tools/uikit-probe/ShopScene.h"

#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/DetailModelData.h"
#include "app/itemshop/ListData.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/rx/ReactiveProperty.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/shop/ShopListItem.h"
#include "app/ui/shop/ShopListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/LayoutGroup.h"
#include "proto/shop_enum.pb.h"
#include "tools/ProbeItemMaster.h"
#include "tools/uikit-probe/Scenes.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace UikitProbe {

// ---- the fixture -------------------------------------------------------------------------------

namespace {

using Json = nlohmann::json;

// Every check in the two parsers below ends here, so a fault in the fixture leaves as one
// exception type that MakeShopScene can catch and prefix with the file name. The noreturn mark
// lets callers use a value right after its check without an else branch.
[[noreturn]] void FixtureFaultOfShop(const std::string& message) { throw ShopFixtureError{message}; }

// Turns one JSON object into a protobuf message by writing it back to text and handing that to
// protobuf's own JSON reader. The where text names the place in the fixture, such as "shops[2]",
// and begins each fault message.
template <class Message>
Message WireOfShop(const Json& value, const std::string& where) {
    if (!value.is_object()) FixtureFaultOfShop(where + " is not an object");
    Message message;
    // The default options refuse fields the message does not have, so a misspelt field inside a
    // shop or ticket is reported instead of being dropped.
    google::protobuf::util::JsonParseOptions options;
    const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), &message, options);
    if (!status.ok()) FixtureFaultOfShop(where + ": " + std::string(status.message()));
    return message;
}

// A missing or null member gives an empty list, which is how the fixture's list members stay
// optional. Something that is present but not an array is a fault, and one bad element fails the
// whole list with its index in the message.
template <class Message>
std::vector<Message> WireListOfShop(const Json& root, const char* member) {
    std::vector<Message> list;
    const auto found = root.find(member);
    if (found == root.end() || found->is_null()) return list;
    if (!found->is_array()) FixtureFaultOfShop(std::string(member) + " is not a list");
    for (std::size_t i = 0; i < found->size(); ++i)
        list.push_back(WireOfShop<Message>((*found)[i], std::string(member) + "[" + std::to_string(i) + "]"));
    return list;
}

// Accepts only JSON integers: 1.0 is stored as a float and fails the first check, as does "1" in
// quotes. The value is read as 64 bits before the range check, so 2147483647 passes and 2147483648
// is refused instead of wrapping to a negative number.
std::int32_t Int32OfShop(const Json& value, const std::string& where) {
    if (!value.is_number_integer()) FixtureFaultOfShop(where + " is not a whole number");
    const std::int64_t number = value.get<std::int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) FixtureFaultOfShop(where + " is out of range");
    return static_cast<std::int32_t>(number);
}

// For members that must be there. The reference points into the given object, so that object has
// to outlive its use.
const Json& MemberOfShop(const Json& object, const char* member, const std::string& where) {
    const auto found = object.find(member);
    if (found == object.end()) FixtureFaultOfShop(where + " has no " + member);
    return *found;
}

}  // namespace

// Reads the whole fixture or throws ShopFixtureError; no partly filled fixture is returned.
// Members may come in any order in the text, because each one is looked up by name.
ShopFixture ParseShopFixture(std::string_view text) {
    Json root;
    try {
        // The JSON library's own exception is turned into a fixture fault here, so callers have a
        // single type to catch for bad text and bad content.
        root = Json::parse(text);
    } catch (const Json::exception& error) {
        FixtureFaultOfShop(std::string("not JSON: ") + error.what());
    }
    if (!root.is_object()) FixtureFaultOfShop("the file is not a JSON object");
    // A new fixture member has to be added to this list as well as read below, or the check that
    // follows rejects files that use it.
    static const char* const known[] = {"shops",  "rental", "closed_exists", "closed", "tickets",      "items",
                                        "detail", "details", "owned",        "wished", "ticket_counts"};
    // Since members are optional, a misspelt name would otherwise look just like one left out.
    // Checking the names before reading anything makes it an error.
    for (const auto& member : root.items()) {
        const std::string key = member.key();
        if (std::find_if(std::begin(known), std::end(known), [&key](const char* name) { return key == name; }) ==
            std::end(known))
            FixtureFaultOfShop("unknown member " + key);
    }
    ShopFixture fixture;
    fixture.shops = WireListOfShop<pb::ShopSummary>(root, "shops");
    fixture.closed = WireListOfShop<pb::ShopSummary>(root, "closed");
    fixture.tickets = WireListOfShop<pb::ShopTicket>(root, "tickets");
    // Missing and null both leave rental unset, meaning no shop is the rental one. The id is not
    // checked against the shops here; the scene compares it with each shop when it builds the list
    // entries.
    if (const auto rental = root.find("rental"); rental != root.end() && !rental->is_null()) {
        if (!rental->is_string()) FixtureFaultOfShop("rental is neither a shop id nor null");
        fixture.rental = rental->get<std::string>();
    }
    // Null is not taken as absent for this member: it must be left out or be true or false.
    if (const auto exists = root.find("closed_exists"); exists != root.end()) {
        if (!exists->is_boolean()) FixtureFaultOfShop("closed_exists is not true or false");
        fixture.closedExists = exists->get<bool>();
    }
    if (const auto items = root.find("items"); items != root.end() && !items->is_null()) {
        if (!items->is_array()) FixtureFaultOfShop("items is not a list");
        for (std::size_t i = 0; i < items->size(); ++i) {
            const Json& object = (*items)[i];
            const std::string where = "items[" + std::to_string(i) + "]";
            if (!object.is_object()) FixtureFaultOfShop(where + " is not an object");
            // Only id is required. Category, rarity and type keep the values a new Item starts
            // with when the object leaves them out.
            ShopFixture::Item item;
            const Json& id = MemberOfShop(object, "id", where);
            if (!id.is_string() || id.get<std::string>().empty()) FixtureFaultOfShop(where + ".id is not a text");
            item.id = id.get<std::string>();
            // Ids must be unique since the item master built from this list is looked up by id.
            // The scan over the earlier items is quadratic, which is fine for a hand-written list.
            for (const ShopFixture::Item& before : fixture.items)
                if (before.id == item.id) FixtureFaultOfShop(where + ".id " + item.id + " is listed twice");
            if (const auto category = object.find("category"); category != object.end()) {
                // The enum is given by its protobuf name as text; a number is refused. The parse
                // writes straight into the item, and a failure throws before the item reaches the
                // list.
                if (!category->is_string() || !pb::ItemCategory_Parse(category->get<std::string>(), &item.category))
                    FixtureFaultOfShop(where + ".category is no item category");
            }
            if (const auto rarity = object.find("rarity"); rarity != object.end()) {
                if (!rarity->is_string() || !pb::ItemRarity::Enum_Parse(rarity->get<std::string>(), &item.rarity))
                    FixtureFaultOfShop(where + ".rarity is no rarity");
            }
            if (const auto type = object.find("type"); type != object.end()) {
                if (!type->is_string() || !pb::ItemType_Parse(type->get<std::string>(), &item.type))
                    FixtureFaultOfShop(where + ".type is no item type");
            }
            fixture.items.push_back(std::move(item));
        }
    }
    // This is the detail with no key, the one MakeDetail uses for an empty key. Those under
    // "details" are picked by their member name.
    if (const auto detail = root.find("detail"); detail != root.end() && !detail->is_null())
        fixture.detail = WireOfShop<pb::ShopDetail>(*detail, "detail");
    if (const auto details = root.find("details"); details != root.end() && !details->is_null()) {
        if (!details->is_object()) FixtureFaultOfShop("details is not an object");
        // A null entry is a fault here, because WireOfShop insists on an object. Only the
        // "details" member as a whole may be null.
        for (const auto& entry : details->items())
            fixture.details[entry.key()] = WireOfShop<pb::ShopDetail>(entry.value(), "details." + entry.key());
    }
    if (const auto owned = root.find("owned"); owned != root.end() && !owned->is_null()) {
        if (!owned->is_object()) FixtureFaultOfShop("owned is not an object");
        for (const auto& entry : owned->items()) {
            if (entry.key().empty()) FixtureFaultOfShop("owned has an empty item id");
            // Negative counts are let through on purpose of the format: the scene leaves them out
            // of the inventory, while 0 is entered as a real count of none.
            fixture.owned[entry.key()] = Int32OfShop(entry.value(), "owned." + entry.key());
        }
    }
    if (const auto wished = root.find("wished"); wished != root.end() && !wished->is_null()) {
        if (!wished->is_array()) FixtureFaultOfShop("wished is not a list");
        for (std::size_t i = 0; i < wished->size(); ++i) {
            const Json& id = (*wished)[i];
            if (!id.is_string() || id.get<std::string>().empty())
                FixtureFaultOfShop("wished[" + std::to_string(i) + "] is not an item id");
            fixture.wished.push_back(id.get<std::string>());
        }
    }
    // The list goes back to text so that this member and direct callers of ParseShopTicketCounts
    // share one set of checks.
    if (const auto counts = root.find("ticket_counts"); counts != root.end() && !counts->is_null())
        fixture.ticketCounts = ParseShopTicketCounts(counts->dump());
    return fixture;
}

// Parses a list of triples, each the ticket type, the count and the soonest expiry in
// milliseconds. An empty list is valid and gives no counts. Entries keep their order, and a type
// listed twice stays as two entries.
std::vector<ShopTicketCount> ParseShopTicketCounts(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& error) {
        FixtureFaultOfShop(std::string("ticket counts: not JSON: ") + error.what());
    }
    if (!root.is_array()) FixtureFaultOfShop("ticket counts are not a list");
    std::vector<ShopTicketCount> counts;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string where = "ticket_counts[" + std::to_string(i) + "]";
        const Json& entry = root[i];
        // The size is checked before the three positions are read, so entry[0] to entry[2] below
        // exist.
        if (!entry.is_array() || entry.size() != 3) FixtureFaultOfShop(where + " is not [TYPE, COUNT, SOONEST_MS]");
        ShopTicketCount count;
        const Json& type = entry[0];
        // The type may be an enum name or its number. Both ways end in a value the enum defines,
        // so later code needs no case for an unknown type that came from here.
        if (type.is_string()) {
            if (!pb::ShopTicketType::Enum_Parse(type.get<std::string>(), &count.type))
                FixtureFaultOfShop(where + " has no ticket type " + type.get<std::string>());
        } else if (type.is_number_integer()) {
            // The number is compared with the 32-bit limits before the cast to int. Without that,
            // a value such as 4294967296 could be cut down to 0 and then be judged as a different
            // type.
            const std::int64_t number = type.get<std::int64_t>();
            if (number < INT32_MIN || number > INT32_MAX || !pb::ShopTicketType::Enum_IsValid(static_cast<int>(number)))
                FixtureFaultOfShop(where + " has no ticket type " + type.dump());
            count.type = static_cast<pb::ShopTicketType::Enum>(number);
        } else {
            FixtureFaultOfShop(where + "'s type is neither a name nor a number");
        }
        count.count = Int32OfShop(entry[1], where + "'s count");
        if (!entry[2].is_number_integer()) FixtureFaultOfShop(where + "'s soonest expiry is not a whole number");
        // Kept in 64 bits, unlike the count: millisecond times since 1970 are far beyond the
        // 32-bit range.
        count.soonest = entry[2].get<std::int64_t>();
        counts.push_back(count);
    }
    return counts;
}

// ---- the context and the areas' table ----------------------------------------------------------

ShopSceneContext::ShopSceneContext(Harness& harness, const ShopFixture& fixture, Tamsine::LayerHandler& layers,
                                   const Tamsine::Master::IItemMaster& itemMaster,
                                   const std::vector<std::shared_ptr<Tamsine::ItemShop::ListData>>& shops,
                                   const std::vector<std::shared_ptr<Tamsine::ItemShop::ListData>>& closedShops,
                                   Tamsine::UserInventoryModel& inventory, Tamsine::UserWishModel& wishes,
                                   const Tamsine::Master::IBannedGiphyMaster& bannedGifs)
    : harness(harness),
      fixture(fixture),
      layers(layers),
      itemMaster(itemMaster),
      shops(shops),
      closedShops(closedShops),
      inventory(inventory),
      wishes(wishes),
      bannedGifs(bannedGifs),
      ticketCounts(fixture.ticketCounts) {}

ShopSceneContext::~ShopSceneContext() = default;

namespace {

// The first model post's like toggle: the probe has no server, so a switch simply holds.
class LocalLikeOfShop final : public Tamsine::IToggleModel {
public:
    // Stands in for the app's like model with nothing but a local property. Setting the state with
    // or without notice does the same here, as there is no request that the first form would send.
    explicit LocalLikeOfShop(bool isOn) : state(isOn) {}
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const override { return state; }
    void SetIsOn(bool isOn) override { state.SetValue(isOn); }
    void SetIsOnWithoutNotify(bool isOn) override { state.SetValue(isOn); }

private:
    Engine::Rx::ReactiveProperty<bool> state;
};

}  // namespace

// Builds a new DetailData from the fixture at each call, so two calls for one key do not share an
// object, though both work on the same inventory and wish models. An empty key picks the single
// "detail", any other key an entry of "details"; a missing one is a script error, not a fixture
// fault.
std::shared_ptr<Tamsine::ItemShop::DetailData> ShopSceneContext::MakeDetail(const std::string& key) {
    const pb::ShopDetail* shop = nullptr;
    if (key.empty()) {
        if (!fixture.detail) throw ScriptError{"the fixture has no detail"};
        shop = &*fixture.detail;
    } else {
        const auto found = fixture.details.find(key);
        if (found == fixture.details.end()) throw ScriptError{"the fixture's details have no " + key};
        shop = &found->second;
    }
    // As the shop model reads the first model post; a shop without one has no post to like.
    std::string postId;
    bool liked = false;
    std::int64_t likes = 0;
    std::int64_t comments = 0;
    // Only the first model post feeds the like toggle and the two counts. With no post, the id
    // stays empty and the counts stay 0.
    if (shop->model_post_list_size() > 0) {
        const pb::PostInfo& post = shop->model_post_list(0);
        postId = post.post_id();
        // The like state is an optional submessage; a post without it counts as not liked with 0
        // likes.
        liked = post.has_like_state() && post.like_state().is_liked();
        likes = post.has_like_state() ? post.like_state().count() : 0;
        comments = post.comment_count();
    }
    // The custom deleter is why this is not make_shared: the data has to be disposed before it is
    // deleted, and tying that to the last shared_ptr means no holder has to remember it.
    return std::shared_ptr<Tamsine::ItemShop::DetailData>(
        new Tamsine::ItemShop::DetailData(postId, *shop, inventory, wishes, itemMaster, bannedGifs,
                                          std::make_shared<LocalLikeOfShop>(liked), likes, comments),
        [](Tamsine::ItemShop::DetailData* built) {
            built->Dispose();
            delete built;
        });
}

// One thumb for each model, in the order of modelList, so an index into the result is also an
// index into the models.
std::vector<std::shared_ptr<Tamsine::Post::PostThumbInfo>> ShopSceneContext::ThumbsOf(
    const Tamsine::ItemShop::DetailData& detail) {
    std::vector<std::shared_ptr<Tamsine::Post::PostThumbInfo>> thumbs;
    for (const Tamsine::ItemShop::DetailModelData& model : detail.modelList) thumbs.push_back(model.thumbInfo);
    return thumbs;
}

Tamsine::UI::GachaDetailView* ShopSceneContext::OpenDetailView() const { return openDetailView_.Get(); }

// The data and its view are replaced together, so that one never describes another detail. Taking
// over the new data lets go of the old, which is disposed if this was its last holder.
void ShopSceneContext::SetOpenDetail(std::shared_ptr<Tamsine::ItemShop::DetailData> detail,
                                     Tamsine::UI::GachaDetailView* view) {
    openDetail = std::move(detail);
    openDetailView_ = Engine::ObjectRef<Tamsine::UI::GachaDetailView>(view);
}

// Returns false when no area has set a printer, which tells the scene's Print to fall back to the
// shop list.
bool ShopSceneContext::RunPrinter() const {
    if (!printer_) return false;
    printer_();
    return true;
}

std::int64_t ShopSceneContext::ServerNow() const { return Tamsine::TimeUtility::GetCurrentUnixTimestampMillis(); }

// Moves the app's server clock, the same one the constructor of the scene starts from --now. The
// local time zone is not touched.
void ShopSceneContext::SetServerNow(std::int64_t millis) { Tamsine::TimeUtility::UpdateServerTime(millis); }

int ShopSceneContext::Frame() const { return harness.FramesRun(); }

void ShopSceneContext::RunFrames(int count) { harness.RunFrames(count); }

void ShopSceneContext::Print(const std::string& line) { harness.Answer(line); }

// An empty function is dropped here, because calling one in RunWatches would throw. The watch runs
// once a frame and stays for as long as it returns true.
void ShopSceneContext::WatchFrames(std::function<bool()> watch) {
    if (watch) watches_.push_back(std::move(watch));
}

// Runs each watch once and keeps those that return true. The list is moved out first because a
// watch may call WatchFrames, and growing the vector during the loop would invalidate it. For
// example, with A and B running, where A returns true and adds C while B returns false, the next
// frame runs A and then C.
void ShopSceneContext::RunWatches() {
    // Watches added while these run start with the next frame.
    std::vector<std::function<bool()>> running = std::move(watches_);
    watches_.clear();
    std::vector<std::function<bool()>> kept;
    for (std::function<bool()>& watch : running)
        if (watch()) kept.push_back(std::move(watch));
    for (std::function<bool()>& added : watches_) kept.push_back(std::move(added));
    watches_ = std::move(kept);
}

namespace {

// The table is a local static so that it exists at the first registration, even when that comes
// from a static object in another source file built before main. A plain global here might not be
// constructed by then.
std::map<std::string, ShopCommand>& CommandTableOfShop() {
    static std::map<std::string, ShopCommand> table;
    return table;
}

}  // namespace

// Building such an object adds an area's command to the table. A null area or command is ignored,
// and a second registration under the same name replaces the first.
ShopCommandRegistration::ShopCommandRegistration(const char* area, ShopCommand command) {
    if (area && command) CommandTableOfShop()[area] = command;
}

const std::map<std::string, ShopCommand>& ShopCommands() { return CommandTableOfShop(); }

namespace {

// A local static for the same reason as the command table. There is one handler for the whole
// program, so the last registration that is not null wins.
ShopBackHandler& BackHandlerOfShop() {
    static ShopBackHandler handler = nullptr;
    return handler;
}

}  // namespace

ShopBackRegistration::ShopBackRegistration(ShopBackHandler handler) {
    if (handler) BackHandlerOfShop() = handler;
}

// Null when no area registered one; OnBack then goes to the layer facade itself.
ShopBackHandler ShopBack() { return BackHandlerOfShop(); }

// ---- the scene ---------------------------------------------------------------------------------

namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::ItemShop::ListData;
using Tamsine::UI::ShopBadgeItem;
using Tamsine::UI::ShopListItem;
using Tamsine::UI::ShopListView;

// 2026-01-01 00:00 UTC.
constexpr std::int64_t DefaultNowOfShop = 1767225600000;
// Frames a screen may take to open or close.
constexpr int OpenFramesOfShop = 600;
// Frames a list needs before its first cells exist.
constexpr int FirstCellFramesOfShop = 4;
// 16 << 20 is 16777216 bytes, the 16 MiB named in the message of ReadFileOfShop. Change both
// together.
constexpr std::size_t MaxFileOfShop = 16 << 20;

// Reads the file in one go and reports every failure as a usage error, since the path comes from
// the command line. The check for a regular file comes first because opening a directory can
// succeed on some platforms.
std::string ReadFileOfShop(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw UsageError{"cannot read " + path + ": not a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError{"cannot read " + path};
    // The buffer is one byte longer than the limit so that too large a file can be told from one
    // of exactly 16 MiB: only the former fills that last byte. The read of a shorter file sets the
    // fail and end bits, which is normal here, so only bad() is tested.
    std::string text(MaxFileOfShop + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw UsageError{"cannot read " + path};
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxFileOfShop) throw UsageError{path + " is larger than 16 MiB"};
    return text;
}

// "+HH:MM" or "-HH:MM", within -14:00..+14:00.
Engine::TimeZoneInfo ZoneOfShop(const std::string& text) {
    // Reads without a bounds check, so it may only be called once the length is known. The
    // condition below tests for 6 characters first and stops there on a mismatch.
    const auto digit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || !digit(1) || !digit(2) || text[3] != ':' ||
        !digit(4) || !digit(5))
        throw UsageError{"shop: --tz takes +HH:MM or -HH:MM: " + text};
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    // Minutes are allowed only below 14 hours, so +13:59 and +14:00 pass while +14:01 does not.
    if (hours > 14 || minutes > 59 || (hours == 14 && minutes > 0))
        throw UsageError{"shop: --tz is out of range -14:00..+14:00: " + text};
    // The sign applies to hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330
    // minutes. The text itself becomes the id of the zone.
    const int offset = (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    return Engine::TimeZoneInfo::CreateCustomTimeZone(text, Engine::TimeSpan::FromMinutes(offset));
}

// Milliseconds since 1970 within years 1970..9999.
std::int64_t MillisOfShop(const std::string& word) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    // from_chars takes no leading blank or plus sign and reports overflow in ec. It stops quietly
    // at the first other character, so the test of ptr against the end is what refuses "12x".
    const auto result = std::from_chars(word.data(), end, value);
    if (word.empty() || result.ec != std::errc() || result.ptr != end || value < 0 || value > 253402300799999)
        throw UsageError{"shop: --now takes milliseconds since 1970 up to the year 9999: " + word};
    return value;
}

// Used for the badge flags, which are written 0 or 1; the wish command takes the words true and
// false through BoolOfShop. Neither has a return after Malformed, so Malformed must not come back.
bool FlagOfShop(const std::string& word, const char* what) {
    if (word == "1") return true;
    if (word == "0") return false;
    Malformed(std::string(what) + " takes 0 or 1: " + word);
}

bool BoolOfShop(const std::string& word) {
    if (word == "true") return true;
    if (word == "false") return false;
    Malformed("not true or false: " + word);
}

// These names are part of the printed answers, so renaming an enumerator must not change them
// unless the scripts' expected output changes too. A value outside the cases also prints "None".
const char* BadgeTypeNameOfShop(ShopBadgeItem::BadgeType type) {
    switch (type) {
    case ShopBadgeItem::BadgeType::Sale: return "Sale";
    case ShopBadgeItem::BadgeType::LastDay: return "LastDay";
    case ShopBadgeItem::BadgeType::Wish: return "Wish";
    case ShopBadgeItem::BadgeType::RFixed: return "RFixed";
    case ShopBadgeItem::BadgeType::SaleFree: return "SaleFree";
    case ShopBadgeItem::BadgeType::None: break;
    }
    return "None";
}

// Looks at the part's own active flag, not at its parents, so a part can count as shown inside a
// hidden cell. PrintList relies on this: it prints the cell's state and its parts' states
// separately. A missing part counts as hidden.
bool ShownOfShop(const Engine::GameObject* part) { return part && part->activeSelf(); }
template <class T>
bool ShownOfShop(const Engine::ObjectRef<T>& part) {
    // A reference to a GameObject is tested itself, while any other type is a component and is
    // asked for the object it sits on. The branch is chosen at compile time, so the one not taken
    // need not compile for T.
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        return ShownOfShop(part.Get());
    else
        return part && ShownOfShop(part->gameObject());
}

// A left click, as the event system delivers it.
void ClickOfShop(Tamsine::UI::ExButton* button) {
    // A null button is ignored, so callers can pass an unset reference's pointer directly.
    if (!button) return;
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// The probe's master of banned GIF stickers: none is banned.
class NoBannedGifsOfShop final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// Owns the models, the layer facade and the context that the areas' commands work on. It also
// changes process-wide state, namely the local time zone, the server clock and the active palette,
// which the destructor puts back or resets. Two of these scenes alive at once would therefore
// disturb each other.
class ShopScene final : public Scene {
public:
    ShopScene(Harness& harness, ShopFixture fixture, Engine::TimeZoneInfo zone, std::int64_t now)
        : harness_(harness), fixture_(std::move(fixture)), previousZone_(Engine::TimeZoneInfo::Local()) {
        // The former zone was saved in the initializer list, before this line overwrites it. The
        // clock is reset before it gets its time, so nothing from an earlier scene carries over.
        Engine::TimeZoneInfo::SetLocal(zone);
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(now);
        // Must be read before the Default palette is made active, or the destructor would restore
        // the wrong one.
        formerPalette_ = Engine::ColorPaletteStore::ActivePalette();
        if (!Engine::ColorPaletteStore::SetActivePalette("Default"))
            throw Engine::IOException("cannot load the Default palette");

        for (const ShopFixture::Item& item : fixture_.items) {
            pb::ItemMaster::Data data;
            data.set_item_id(item.id);
            // The fixture gives no item names, so the id doubles as the name and shows up as such
            // wherever a screen prints an item's name.
            data.set_name(item.id);
            data.set_category(item.category);
            data.set_rarity(item.rarity);
            data.set_type(item.type);
            itemMaster_.Add(std::move(data));
        }
        // Counts below 0 mean not owned; the inventory keeps those as its placeholders.
        for (const auto& [id, count] : fixture_.owned)
            if (count >= 0) inventory_.Upsert(id, count);
        for (const std::string& id : fixture_.wished) wishes_.AddWishInfoReturnReactiveProperty(id, true);
        for (const pb::ShopSummary& summary : fixture_.shops)
            shops_.push_back(std::make_shared<ListData>(summary, fixture_.rental && *fixture_.rental == summary.shop_id()));
        for (const pb::ShopSummary& summary : fixture_.closed) closedShops_.push_back(std::make_shared<ListData>(summary, false));

        // Has to come before OpenList asks the facade for a ShopListView.
        ShopListView::RegisterTemplate();
        const Tamsine::UIConfiguration config = Tamsine::UIConfiguration::FromJson(
            R"({"referenceResolution": {"x": 750, "y": 1334}, "renderMode": "ScreenSpaceOverlay"})");
        layerRoot_ = Engine::ObjectRef<Engine::GameObject>(Engine::GameObject::CreateUI("CanvasRoot"));
        layers_ = std::make_unique<Tamsine::LayerHandler>(layerRoot_->transform(), config, false);
        context_ = std::make_unique<ShopSceneContext>(harness_, fixture_, *layers_, itemMaster_, shops_, closedShops_,
                                                      inventory_, wishes_, bannedGifs_);
        // Each frame the app's time moves on first and the watches run after it, so a watch that
        // compares times sees those of the current frame.
        harness_.SetFrameHook([this] {
            Tamsine::TimeUtility::Update();
            if (context_) context_->RunWatches();
        });
    }

    ~ShopScene() override {
        // Teardown reports nothing: the script has ended.
        harness_.SetFrameHook({});
        listSubscriptions_.Dispose();
        Engine::TestClock& clock = harness_.Clock();
        if (context_) {
            // The areas go newest first, before the facade they opened their screens on.
            while (!context_->states.empty()) context_->states.erase(std::prev(context_->states.end()));
        }
        // These frames let work left by the closed areas finish while the facade still exists. The
        // three after Dispose do the same for the facade's own closing, before the context and the
        // root object go.
        clock.AdvanceFrames(2);
        if (Engine::GameObject* badge = badgeObject_.Get()) Engine::Object::DestroyImmediate(badge);
        layers_->Dispose();
        clock.AdvanceFrames(3);
        context_.reset();
        layers_.reset();
        if (Engine::GameObject* root = layerRoot_.Get()) Engine::Object::DestroyImmediate(root);
        Engine::ColorPaletteStore::SetActivePalette(formerPalette_);
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::SetLocal(previousZone_);
    }

    // The scene's own four commands come first, so an area cannot take over their names. The
    // result is the number of frames the command asks for, or nothing when neither the scene nor
    // an area knows the word.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "badge") return Badge(words);
        if (command == "list") return OpenList(words);
        if (command == "tapcell") return TapCell(words);
        if (command == "wish") return Wish(words);
        // Set again for every line, since an area may raise it for a command that needs more
        // frames and the next command would inherit that.
        context_->frames = 1;
        for (const auto& [area, run] : ShopCommands())
            if (run(*context_, words)) return context_->frames;
        return std::nullopt;
    }

    void Print() override {
        if (context_ && context_->RunPrinter()) return;
        PrintList();
    }

    // Prints one line for each built cell of the open list. Without an open list it is a script
    // error; a view that has no group yet prints nothing.
    void PrintList() {
        ShopListView* view = list_.Get();
        if (!view) Malformed("print needs the open list (list)");
        Brivel::UI::LayoutGroup* group = view->Group();
        if (!group) return;
        const bool closedButton = ShownOfShop(view->closedShopButtonRoot);
        const int margin = group->padding.bottom;
        for (const auto& [index, item] : group->activeItems()) {
            auto* cell = dynamic_cast<ShopListItem*>(item);
            if (!cell) continue;
            // The id comes from the shop at the cell's index, so it names the entry that belongs
            // there. The cell's own id is used only when the index lies outside the list.
            const std::string id = index >= 0 && static_cast<std::size_t>(index) < shops_.size()
                                       ? shops_[static_cast<std::size_t>(index)]->shopId
                                       : cell->CurrentShopId();
            const bool shown = cell->gameObject()->activeSelf();
            float pop = 0;
            // The alpha is reported only while the pop object is shown, otherwise 0, so a leftover
            // alpha on a hidden object does not appear in the answer.
            if (ShownOfShop(cell->tutorialPopObject) && cell->tutorialPopCanvasGroup)
                pop = cell->tutorialPopCanvasGroup->alpha();
            // The value is JSON: the word null while no rate-bonus text shows, or else the text.
            // The badge and its rate-bonus root must both be active for it to count.
            std::string fixed = "null";
            if (ShopBadgeItem* bonus = cell->rateBonusBadgeItem.Get(); bonus && ShownOfShop(bonus->gameObject()) &&
                                                                       ShownOfShop(bonus->rateBonusRoot) && bonus->rateBonusText)
                fixed = Text(bonus->rateBonusText->text());
            std::string badges = "[";
            for (ShopBadgeItem* common : cell->CommonBadges()) {
                if (!ShownOfShop(common->commonBadgeRoot) || !common->text) continue;
                // The string starts as "[" with length 1, so a longer one already holds an entry
                // and needs a comma. Skipped badges add nothing, and with none shown the result is
                // "[]".
                if (badges.size() > 1) badges += ",";
                badges += Text(common->text->text());
            }
            badges += "]";
            harness_.Answer("cell " + std::to_string(index) + " " + id + " " + (shown ? "shown" : "hidden") +
                            " rental=" + Bool(ShownOfShop(cell->rentalBadge)) + " wish=" + Bool(ShownOfShop(cell->wishBadge)) +
                            " new=" + Bool(ShownOfShop(cell->badge)) + " twin=" + Bool(ShownOfShop(cell->gachaW)) +
                            " completed=" + Bool(ShownOfShop(cell->completed)) + " pop=" + Number(pop) +
                            " closedbutton=" + Bool(closedButton) + " margin=" + std::to_string(margin) +
                            " fixed=" + fixed + " badges=" + badges);
        }
    }

    void OnBack() override {
        if (ShopBackHandler handler = ShopBack())
            handler(*context_);
        else
            layers_->OnBack();
    }

private:
    int Badge(const std::vector<std::string>& words) {
        Arity(words, 5, 5);
        pb::ShopBadge info;
        pb::ShopBadgeType type = pb::SHOP_BADGE_NONE;
        // All five words are parsed before any widget is built or changed, so a malformed line
        // leaves the badge as it was.
        if (!pb::ShopBadgeType_Parse(words[1], &type)) Malformed("not a shop badge type: " + words[1]);
        info.set_badge_type(type);
        info.set_rate(ParseInt(words[2], "rate", INT32_MIN, INT32_MAX));
        info.set_spin_count(ParseInt(words[3], "spin count", INT32_MIN, INT32_MAX));
        const bool detail = FlagOfShop(words[4], "DETAIL");
        const bool free = FlagOfShop(words[5], "FREE");
        // The badge object is built by the first badge command and reused by later ones, so Set
        // also has to clear what the previous line showed.
        if (!badgeObject_) {
            Engine::GameObject* object = ShopBadgeItem::BuildTemplate(harness_.Canvas(), true);
            auto* built = object->GetComponent<ShopBadgeItem>();
            Harness::Place(static_cast<Engine::RectTransform*>(object->transform()), 300, 40, ShopBadgeItem::TemplateWidth,
                           ShopBadgeItem::TemplateHeight);
            badge_ = Engine::ObjectRef<ShopBadgeItem>(built);
            badgeObject_ = Engine::ObjectRef<Engine::GameObject>(built->gameObject());
        }
        ShopBadgeItem* item = badge_.Get();
        item->Set(info, detail, free);
        if (ShownOfShop(item->commonBadgeRoot) && item->text)
            harness_.Answer("badge " + item->text->text() + " " + BadgeTypeNameOfShop(item->ShownType()));
        else
            harness_.Answer("badge hidden");
        // The rate bonus has its own root and is reported apart from the common badge: one command
        // can answer "badge hidden" and still print a bonus line.
        if (ShownOfShop(item->rateBonusRoot) && item->rateBonusText) harness_.Answer("bonus " + item->rateBonusText->text());
        return 1;
    }

    int OpenList(const std::vector<std::string>& words) {
        Arity(words, 0, 0);
        // A list already open is closed first: the new one is a fresh opening.
        if (ShopListView* open = list_.Get()) {
            // Clear and not Dispose, because the same set takes the new list's subscription below;
            // Dispose waits for the end of the scene. Dropping the old subscription first keeps
            // the closing list from printing a select.
            listSubscriptions_.Clear();
            auto closing = layers_->RemoveAsync(true, LayerType::Back, {SubLayerType::ShopThumbListView});
            // Opening and closing need frames to progress, so the harness is stepped until the
            // task is done. The limit of 600 frames keeps a task that never ends from hanging the
            // probe.
            for (int i = 0; i < OpenFramesOfShop && !closing.IsCompleted(); ++i) harness_.RunFrames(1);
            (void)open;
            list_ = Engine::ObjectRef<ShopListView>();
        }
        auto opening = layers_->AddAsync<ShopListView>(LayerType::Back, SubLayerType::ShopThumbListView);
        for (int i = 0; i < OpenFramesOfShop && !opening.IsCompleted(); ++i) harness_.RunFrames(1);
        if (!opening.IsCompleted()) throw ScriptError{"the shop list did not open"};
        ShopListView* view = opening.Result();
        if (!view) throw ScriptError{"the shop list did not open"};
        list_ = Engine::ObjectRef<ShopListView>(view);
        // From now on a print line describes this list. An area that opens a screen later can set
        // its own printer in its place.
        context_->SetPrinter([this] { PrintList(); });
        view->SelectObservable().Subscribe([this](const std::string& id) { harness_.Answer("select " + id); }).AddTo(listSubscriptions_);
        // As the presenter does: the list over the model's entries, then each refresh.
        const std::vector<std::shared_ptr<ListData>>* source = &shops_;
        view->Setup(
            [source](int index) -> std::shared_ptr<ListData> {
                // An index outside the list gives null instead of reading past the vector. The
                // lambda holds a pointer to shops_, a member, so it stays valid for as long as the
                // scene lives.
                if (index < 0 || static_cast<std::size_t>(index) >= source->size()) return nullptr;
                return (*source)[static_cast<std::size_t>(index)];
            },
            static_cast<std::int32_t>(shops_.size()));
        view->EnableClosedShopButton(fixture_.closedExists);
        view->UpdateCount(static_cast<std::int32_t>(shops_.size()));
        // The list makes its first cells in the late update of its fourth frame.
        return FirstCellFramesOfShop;
    }

    // Sends a click to the cell's button, so the answer comes from the select subscription made in
    // OpenList. When there is no such cell the command still succeeds and prints nothing.
    int TapCell(const std::vector<std::string>& words) {
        Arity(words, 1, 1);
        const int index = ParseInt(words[1], "cell index", 0, INT32_MAX);
        ShopListView* view = list_.Get();
        if (!view) Malformed("tapcell needs the open list (list)");
        Brivel::UI::LayoutGroup* group = view->Group();
        auto* cell = group ? dynamic_cast<ShopListItem*>(group->ActiveItem(index)) : nullptr;
        // A hidden cell, or one out of view, takes no tap.
        if (cell && cell->gameObject()->activeInHierarchy()) ClickOfShop(cell->button.Get());
        return 1;
    }

    // Sets the flag on the list entry alone; the wish model that MakeDetail hands to a detail is
    // not changed. It works without an open list, and an id not among the fixture's shops is a
    // script error.
    int Wish(const std::vector<std::string>& words) {
        Arity(words, 2, 2);
        const bool has = BoolOfShop(words[2]);
        for (const std::shared_ptr<ListData>& entry : shops_) {
            if (entry->shopId != words[1]) continue;
            entry->hasWishItem.SetValue(has);
            return 1;
        }
        Malformed("no shop " + words[1] + " in the fixture's shops");
    }

    Harness& harness_;
    ShopFixture fixture_;
    Engine::TimeZoneInfo previousZone_;
    std::shared_ptr<Engine::ColorPalette> formerPalette_;
    Tools::ProbeItemMaster itemMaster_;
    // The lookup reads itemMaster_ through this. That member is declared earlier, so it is built
    // before the inventory and destroyed after it; keep that order.
    Tamsine::UserInventoryModel inventory_{{}, [this](const std::string& id) { return itemMaster_.GetOrDefault(id); }};
    Tamsine::UserWishModel wishes_;
    NoBannedGifsOfShop bannedGifs_;
    std::vector<std::shared_ptr<ListData>> shops_;
    std::vector<std::shared_ptr<ListData>> closedShops_;
    Engine::ObjectRef<Engine::GameObject> layerRoot_;
    // The facade is held by pointer so that the destructor can choose when it goes: after the
    // context, and before the root object it was built on.
    std::unique_ptr<Tamsine::LayerHandler> layers_;
    std::unique_ptr<ShopSceneContext> context_;
    Engine::ObjectRef<ShopListView> list_;
    Engine::CompositeDisposable listSubscriptions_;
    Engine::ObjectRef<ShopBadgeItem> badge_;
    Engine::ObjectRef<Engine::GameObject> badgeObject_;
};

}  // namespace

// The text repeats values set in the code, such as the default date, the 4 first frames of a list
// and the fixture's member names, so a change to those has to be made here too.
const char* const ShopHelp =
    "    the item shop's widgets and screens over the layer facade; the server clock at MS (default\n"
    "    2026-01-01 00:00 UTC), local time in the --tz zone (UTC by default); FILE: {\"shops\":\n"
    "    [ShopSummary JSON], \"rental\": SHOP_ID|null, \"closed_exists\": B, \"closed\": [ShopSummary JSON],\n"
    "    \"tickets\": [ShopTicket JSON], \"items\": [{\"id\", \"category\", \"rarity\", \"type\"}], \"detail\":\n"
    "    ShopDetail JSON, \"details\": {KEY: ShopDetail JSON}, \"owned\": {ID: COUNT}, \"wished\": [ID],\n"
    "    \"ticket_counts\": [[TYPE, COUNT, SOONEST_MS]]} (every member optional).\n"
    "    Answers and events print bare, without a frame number:\n"
    "    gauge P MAX [bonus|nobonus|max] -> gauge fill=F text=T look=Normal|Bonus|Max |\n"
    "    gaugeanim START END MAX -> f=N gauge fill=F text=T ..., gauge done CUT state=NAME|none |\n"
    "    destroy gauge | bonusinfo RATE EXPIRY_MS -> bonusinfo rate=TEXT remain=TEXT caution|default shown,\n"
    "    then f=N bonusinfo remain=TEXT caution|default shown|hidden on each change |\n"
    "    badge TYPE RATE SPIN DETAIL FREE (a ShopBadgeType name; DETAIL, FREE 0 or 1) -> badge TEXT SET |\n"
    "    badge hidden, and bonus TEXT while the rate-bonus root shows |\n"
    "    list (opens the shop list as the presenter does, an open one closed first, and runs its first\n"
    "    4 frames) |\n"
    "    tapcell INDEX -> select ID (a hidden or unbuilt cell takes no tap) | wish ID true|false |\n"
    "    tickets -> count TYPE xN, tab Gacha|Choice N badge=N|hidden noitem=B, row TAB INDEX TICKET_ID\n"
    "    name=TEXT expire=TEXT soon|normal | expire ID | hour |\n"
    "    closedlist -> row INDEX ID shown|hidden name=TEXT completed=B twin=B | sorttap INDEX -> sort ASC|DESC\n"
    "    detail [KEY] (opens the shop detail of \"detail\" or \"details\"[KEY], an open one closed first;\n"
    "    print then describes it: term TEXT, closed B, footer|rental|allrented shown|hidden, spintext TEXT,\n"
    "    gachawtext|ticketnote|gauge shown|hidden, badge TEXT SET|hidden, row TITLE RATE|- ITEM[+ITEM]:owned|\n"
    "    notowned,... per rarity row) | thumb I -> thumbindex I |\n"
    "    print (after list): cell INDEX ID shown|hidden rental=B wish=B new=B twin=B completed=B pop=ALPHA\n"
    "    closedbutton=B margin=M fixed=JSON badges=JSON for each built cell of the open list. Taps within\n"
    "    0.3 s of an accepted tap are dropped by the app's button lock.\n";

// Checks all options and the fixture before it builds the scene, because the scene's constructor
// already changes the process-wide zone, clock and palette.
std::unique_ptr<Scene> MakeShopScene(Harness& harness, const std::vector<std::string>& options) {
    std::optional<std::string> file;
    Engine::TimeZoneInfo zone = Engine::TimeZoneInfo::Utc();
    std::int64_t now = DefaultNowOfShop;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& option = options[i];
        if (option != "--fixture" && option != "--tz" && option != "--now") throw UsageError{"shop: unknown option: " + option};
        if (i + 1 >= options.size()) throw UsageError{"shop: " + option + " needs a value"};
        // Takes the next word as the value whatever it looks like, and moves i past it so that it
        // is not read as an option. When an option is repeated, the last one counts.
        const std::string& value = options[++i];
        if (option == "--fixture")
            file = value;
        else if (option == "--tz")
            zone = ZoneOfShop(value);
        else
            now = MillisOfShop(value);
    }
    if (!file) throw UsageError{"shop: --fixture FILE is required"};
    ShopFixture fixture;
    try {
        fixture = ParseShopFixture(ReadFileOfShop(*file));
    } catch (const ShopFixtureError& error) {
        // The path is put in front here, as the parser sees only the text and cannot name the
        // file.
        throw UsageError{*file + ": " + error.message};
    }
    return std::make_unique<ShopScene>(harness, std::move(fixture), zone, now);
}

}  // namespace UikitProbe
