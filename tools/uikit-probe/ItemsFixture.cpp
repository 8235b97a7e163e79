/*
 * Reads two kinds of JSON text into plain structures and refuses whatever does not fit exactly.
 * Both entry points first parse the text into one document, then walk it with small checking
 * helpers that hand a place name such as "items[2].id" down with the value. A helper that meets a
 * wrong value throws an ItemsFixtureError built from that place and the reason, so reading stops
 * at the first problem and no half-filled result gets out. Exceptions of the JSON library are
 * turned into the same error type. The results hold copies, so they do not depend on the document
 * or the text.
 */
#include "tools/uikit-probe/ItemsFixture.h"

#include <google/protobuf/util/json_util.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace UikitProbe {

namespace {

using Json = nlohmann::json;

// Unix milliseconds of 0001-01-01 and of the last moment of 9999.
constexpr std::int64_t MinMillisOfFixture = -62135596800000;
constexpr std::int64_t MaxMillisOfFixture = 253402300799999;

// Builds messages such as "items[2].id: is empty". It does not return, which is why callers can go
// on to use the value below a failed check, or end a catch block without a return.
[[noreturn]] void FailOfFixture(const std::string& where, const std::string& why) {
    throw ItemsFixtureError{where + ": " + why};
}

// Refuses members other than `known`, so a misspelt one does not pass unnoticed.
void OnlyOfFixture(const Json& object, const std::string& where, std::initializer_list<const char*> known) {
    // A linear search through a handful of names. Absent members are not noticed here;
    // MemberOfFixture does that for the required ones.
    for (const auto& [key, value] : object.items()) {
        bool listed = false;
        for (const char* name : known) listed = listed || key == name;
        if (!listed) FailOfFixture(where, "unknown member \"" + key + "\"");
    }
}

// Returns the same object it was given, so the caller's value must outlive the reference.
const Json& ObjectOfFixture(const Json& value, const std::string& where) {
    if (!value.is_object()) FailOfFixture(where, "is not an object");
    return value;
}

// Looks the name up with find, because indexing a const object with a missing key is undefined in
// this library. The result refers into `object`.
const Json& MemberOfFixture(const Json& object, const char* name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end()) FailOfFixture(where, std::string("has no \"") + name + "\"");
    return *found;
}

std::string StringOfFixture(const Json& value, const std::string& where) {
    if (!value.is_string()) FailOfFixture(where, "is not a string");
    return value.get<std::string>();
}

// Ids serve as keys, so an empty one is refused; names go through StringOfFixture alone and may be
// empty.
std::string IdOfFixture(const Json& value, const std::string& where) {
    std::string id = StringOfFixture(value, where);
    if (id.empty()) FailOfFixture(where, "is empty");
    return id;
}

bool BoolOfFixture(const Json& value, const std::string& where) {
    if (!value.is_boolean()) FailOfFixture(where, "is not true or false");
    return value.get<bool>();
}

std::int64_t WholeOfFixture(const Json& value, const std::string& where, std::int64_t min, std::int64_t max) {
    // The parser stores whole numbers without a minus sign as unsigned. They are compared as
    // unsigned first, so a value above the int64 range is refused and not wrapped to a negative
    // one. `min` is not looked at here, which holds because the callers pass a `min` below zero.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            FailOfFixture(where, "is above " + std::to_string(max));
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    // What is left is a negative whole number or something else. A number written as 3.0 or 1e3 is
    // a floating one to the parser and is refused too.
    if (!value.is_number_integer()) FailOfFixture(where, "is not a whole number");
    const std::int64_t number = value.get<std::int64_t>();
    if (number < min || number > max)
        FailOfFixture(where, "is out of range " + std::to_string(min) + ".." + std::to_string(max));
    return number;
}

// Keeps the order of the file and also repeated ids. A bad entry is named by its index, as in
// "items[0].themes[1]: is empty".
std::vector<std::string> IdsOfFixture(const Json& value, const std::string& where) {
    if (!value.is_array()) FailOfFixture(where, "is not a list");
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < value.size(); ++i) ids.push_back(IdOfFixture(value[i], where + "[" + std::to_string(i) + "]"));
    return ids;
}

// Shared by the three enums: `parse` is the generated name lookup and `what` only words the error.
// Names are matched as the proto file spells them, so a number or an unknown name is refused.
template <class E>
E EnumOfFixture(const Json& value, const std::string& where, bool (*parse)(const std::string&, E*), const char* what) {
    const std::string name = StringOfFixture(value, where);
    E parsed{};
    if (!parse(name, &parsed)) FailOfFixture(where, std::string("no ") + what + " named \"" + name + "\"");
    return parsed;
}

// Thin wrappers that give the generated parsers one exact signature, so their addresses fit the
// `parse` parameter above.
bool ParseCategoryOfFixture(const std::string& name, pb::ItemCategory* value) { return pb::ItemCategory_Parse(name, value); }
bool ParseTypeOfFixture(const std::string& name, pb::ItemType* value) { return pb::ItemType_Parse(name, value); }
bool ParseRarityOfFixture(const std::string& name, pb::ItemRarity::Enum* value) {
    return pb::ItemRarity::Enum_Parse(name, value);
}

ItemsFixture::Item ItemOfFixture(const Json& value, const std::string& where) {
    const Json& object = ObjectOfFixture(value, where);
    // This list and the reads below go together: a new member has to be added to both, or the file
    // that uses it is refused. The members read below are all required.
    OnlyOfFixture(object, where, {"id", "name", "category", "type", "rarity", "themes", "init", "count"});
    ItemsFixture::Item item;
    item.id = IdOfFixture(MemberOfFixture(object, "id", where), where + ".id");
    item.name = StringOfFixture(MemberOfFixture(object, "name", where), where + ".name");
    item.category = EnumOfFixture(MemberOfFixture(object, "category", where), where + ".category",
                                  &ParseCategoryOfFixture, "item category");
    item.type = EnumOfFixture(MemberOfFixture(object, "type", where), where + ".type", &ParseTypeOfFixture, "item type");
    item.rarity =
        EnumOfFixture(MemberOfFixture(object, "rarity", where), where + ".rarity", &ParseRarityOfFixture, "rarity");
    item.themes = IdsOfFixture(MemberOfFixture(object, "themes", where), where + ".themes");
    item.init = BoolOfFixture(MemberOfFixture(object, "init", where), where + ".init");
    // The range of -1 to the int32 maximum is checked before the cast, so the cast loses nothing.
    item.count = static_cast<std::int32_t>(WholeOfFixture(MemberOfFixture(object, "count", where), where + ".count", -1,
                                                          std::numeric_limits<std::int32_t>::max()));
    return item;
}

// Leaves the field names to protobuf's own JSON reader: the object is written out as text again
// and parsed into the message.
pb::ItemShopInfo ShopOfFixture(const Json& value, const std::string& where) {
    const Json& object = ObjectOfFixture(value, where);
    // Flat, so the message reader sees only what it reads.
    for (const auto& [key, member] : object.items())
        if (member.is_structured()) FailOfFixture(where + "." + key, "is not a string, number or true/false");
    pb::ItemShopInfo shop;
    google::protobuf::util::JsonParseOptions options;
    // An unknown field makes the parse fail, in line with OnlyOfFixture for the other objects.
    options.ignore_unknown_fields = false;
    const auto status = google::protobuf::util::JsonStringToMessage(object.dump(), &shop, options);
    if (!status.ok()) FailOfFixture(where, std::string(status.message()));
    // The pop-up shows both as dates.
    for (const auto& [name, time] : {std::pair{"start_time", shop.start_time()}, std::pair{"end_time", shop.end_time()}})
        if (time < MinMillisOfFixture || time > MaxMillisOfFixture)
            FailOfFixture(where + "." + name, "lies outside the years 1 to 9999");
    return shop;
}

ItemsFixture::Detail DetailOfFixture(const Json& value, const std::string& where) {
    const Json& object = ObjectOfFixture(value, where);
    OnlyOfFixture(object, where, {"shop", "extra"});
    // The line above lets just two names through, so more than one member means both are there.
    if (object.size() > 1) FailOfFixture(where, "has both \"shop\" and \"extra\"");
    ItemsFixture::Detail detail;
    // The contains check has to come before the index, since the object is const. An object with
    // neither member, written {}, falls through both branches and keeps the kind Empty.
    if (object.contains("shop")) {
        detail.kind = ItemsFixture::Detail::Kind::Shop;
        detail.shop = ShopOfFixture(object["shop"], where + ".shop");
    } else if (object.contains("extra")) {
        const std::string at = where + ".extra";
        const Json& extra = ObjectOfFixture(object["extra"], at);
        OnlyOfFixture(extra, at, {"desc"});
        detail.kind = ItemsFixture::Detail::Kind::Extra;
        detail.desc = StringOfFixture(MemberOfFixture(extra, "desc", at), at + ".desc");
    }
    return detail;
}

// An empty list is fine, and repeated avatar ids are kept; the place name carries the index for
// errors inside an avatar.
std::vector<OutfitFixture::Avatar> AvatarsOfFixture(const Json& value, const std::string& where) {
    if (!value.is_array()) FailOfFixture(where, "is not a list");
    std::vector<OutfitFixture::Avatar> avatars;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const Json& object = ObjectOfFixture(value[i], at);
        OnlyOfFixture(object, at, {"id", "name", "items"});
        OutfitFixture::Avatar avatar;
        // The bounds are those of int64 itself, so the one whole number this can refuse is one
        // that does not fit the type.
        avatar.id = WholeOfFixture(MemberOfFixture(object, "id", at), at + ".id", std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max());
        avatar.name = StringOfFixture(MemberOfFixture(object, "name", at), at + ".name");
        avatar.items = IdsOfFixture(MemberOfFixture(object, "items", at), at + ".items");
        avatars.push_back(std::move(avatar));
    }
    return avatars;
}

Json DocumentOfFixture(std::string_view text) {
    try {
        // The object check throws an ItemsFixtureError, which the catch below does not take, so it
        // is not reworded as a syntax error.
        Json document = Json::parse(text);
        if (!document.is_object()) FailOfFixture("the file", "is not a JSON object");
        return document;
    } catch (const Json::exception& error) {
        FailOfFixture("the file", std::string("is not JSON: ") + error.what());
    }
}

}  // namespace

ItemsFixture ParseItemsFixture(std::string_view text) {
    // Stands outside the try because it reports its own errors. The document must stay alive
    // through the whole function: `items`, `themes` and `details` refer into it.
    const Json document = DocumentOfFixture(text);
    try {
        OnlyOfFixture(document, "the file", {"items", "themes", "details", "balloons", "wishes"});
        ItemsFixture fixture;
        const Json& items = MemberOfFixture(document, "items", "the file");
        if (!items.is_array()) FailOfFixture("items", "is not a list");
        std::set<std::string> ids;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string at = "items[" + std::to_string(i) + "]";
            ItemsFixture::Item item = ItemOfFixture(items[i], at);
            // insert gives false for an id already seen. With "a", "b", "a" the message names
            // items[2].id, the second of the two.
            if (!ids.insert(item.id).second) FailOfFixture(at + ".id", "\"" + item.id + "\" is listed twice");
            fixture.items.push_back(std::move(item));
        }
        const Json& themes = MemberOfFixture(document, "themes", "the file");
        if (!themes.is_array()) FailOfFixture("themes", "is not a list");
        std::set<std::string> themeIds;
        for (std::size_t i = 0; i < themes.size(); ++i) {
            const std::string at = "themes[" + std::to_string(i) + "]";
            const Json& object = ObjectOfFixture(themes[i], at);
            OnlyOfFixture(object, at, {"id", "name"});
            ItemsFixture::Theme theme{IdOfFixture(MemberOfFixture(object, "id", at), at + ".id"),
                                      StringOfFixture(MemberOfFixture(object, "name", at), at + ".name")};
            if (!themeIds.insert(theme.id).second) FailOfFixture(at + ".id", "\"" + theme.id + "\" is listed twice");
            fixture.themes.push_back(std::move(theme));
        }
        const Json& details = ObjectOfFixture(MemberOfFixture(document, "details", "the file"), "details");
        for (const auto& [id, detail] : details.items()) {
            if (id.empty()) FailOfFixture("details", "has an empty id");
            // The details are not matched against the items: an id that items lacks is accepted,
            // as are such ids in wishes.
            fixture.details.emplace(id, DetailOfFixture(detail, "details." + id));
        }
        fixture.balloons = IdsOfFixture(MemberOfFixture(document, "balloons", "the file"), "balloons");
        // The one optional member at the top level; without it the wish list stays empty.
        if (document.contains("wishes")) fixture.wishes = IdsOfFixture(document["wishes"], "wishes");
        return fixture;
    } catch (const Json::exception& error) {
        // A safety net for errors of the library itself, which know no place inside the file.
        FailOfFixture("the file", error.what());
    }
}

// Works like ParseItemsFixture with another set of members, but the six here are all required. An
// outfit without avatars or rooms says so with empty lists.
OutfitFixture ParseOutfitFixture(std::string_view text) {
    const Json document = DocumentOfFixture(text);
    try {
        OnlyOfFixture(document, "the file", {"owner", "origin", "room", "deco", "banned", "shop"});
        OutfitFixture outfit;
        outfit.owner = AvatarsOfFixture(MemberOfFixture(document, "owner", "the file"), "owner");
        outfit.origin = AvatarsOfFixture(MemberOfFixture(document, "origin", "the file"), "origin");
        outfit.room = IdsOfFixture(MemberOfFixture(document, "room", "the file"), "room");
        outfit.deco = IdsOfFixture(MemberOfFixture(document, "deco", "the file"), "deco");
        outfit.banned = BoolOfFixture(MemberOfFixture(document, "banned", "the file"), "banned");
        outfit.shop = BoolOfFixture(MemberOfFixture(document, "shop", "the file"), "shop");
        return outfit;
    } catch (const Json::exception& error) {
        FailOfFixture("the file", error.what());
    }
}

}  // namespace UikitProbe
