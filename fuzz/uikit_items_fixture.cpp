// The fixture files of uikit-probe's items scene (tools/uikit-probe/ItemsFixture): the bytes after
// the first ("o" picks the outfit reader, anything else the world's) are read as a file. Either the
// reader refuses them with a message or what it gives keeps the rules the scene relies on.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "tools/uikit-probe/ItemsFixture.h"

namespace {

// An ItemsFixtureError ends the check early as a valid outcome. Another exception type is not
// caught here, so it ends the run as a crash.
void CheckWorld(std::string_view text) {
    UikitProbe::ItemsFixture fixture;
    try {
        fixture = UikitProbe::ParseItemsFixture(text);
    } catch (const UikitProbe::ItemsFixtureError& error) {
        Fuzz::Check(!error.message.empty(), "a refusal says why");
        return;
    }
    std::set<std::string> ids;
    for (const auto& item : fixture.items) {
        Fuzz::Check(!item.id.empty(), "every item has an id");
        // insert gives false in second for an id already in the set, which is how a duplicate
        // shows.
        Fuzz::Check(ids.insert(item.id).second, "item ids are unique");
        Fuzz::Check(item.count >= -1, "a count is -1 or more");
        // The generated IsValid functions take a plain number and accept it only if the enum
        // declares it, so a number read from the file cannot pass just by fitting the type.
        Fuzz::Check(pb::ItemCategory_IsValid(item.category) && pb::ItemType_IsValid(item.type) &&
                        pb::ItemRarity::Enum_IsValid(item.rarity),
                    "enum values are members");
        for (const auto& theme : item.themes) Fuzz::Check(!theme.empty(), "theme ids are not empty");
    }
    std::set<std::string> themes;
    // One check covers both rules: a repeated id fails the insert, and an empty id goes in the
    // first time but fails the second half.
    for (const auto& theme : fixture.themes) Fuzz::Check(themes.insert(theme.id).second && !theme.id.empty(), "theme ids are unique");
    for (const auto& [id, detail] : fixture.details) {
        Fuzz::Check(!id.empty(), "detail ids are not empty");
        // The bounds are Unix milliseconds for the start of year 1 and the last millisecond of
        // year 9999: 719162 days before 1970 times 86400000 is 62135596800000. A record without
        // sale times holds 0 in both fields, which is inside the range.
        Fuzz::Check(detail.shop.start_time() >= -62135596800000 && detail.shop.start_time() <= 253402300799999 &&
                        detail.shop.end_time() >= -62135596800000 && detail.shop.end_time() <= 253402300799999,
                    "sale times are dates");
        // A message with no field set serializes to 0 bytes, so one size test covers the shop
        // fields together, including ones added later.
        if (detail.kind != UikitProbe::ItemsFixture::Detail::Kind::Shop)
            Fuzz::Check(detail.shop.ByteSizeLong() == 0, "only a shop record has shop fields");
        if (detail.kind != UikitProbe::ItemsFixture::Detail::Kind::Extra)
            Fuzz::Check(detail.desc.empty(), "only an extra record has a text");
    }
    for (const auto& key : fixture.balloons) Fuzz::Check(!key.empty(), "balloon keys are not empty");
    for (const auto& id : fixture.wishes) Fuzz::Check(!id.empty(), "wished ids are not empty");
}

// Refusals are handled as in CheckWorld. Empty lists pass, and repeated ids are accepted here
// because nothing collects them in a set.
void CheckOutfit(std::string_view text) {
    UikitProbe::OutfitFixture outfit;
    try {
        outfit = UikitProbe::ParseOutfitFixture(text);
    } catch (const UikitProbe::ItemsFixtureError& error) {
        Fuzz::Check(!error.message.empty(), "a refusal says why");
        return;
    }
    // These two lists hold avatars that each carry their own ids, while room and deco hold ids
    // directly, hence the separate loops.
    for (const auto* list : {&outfit.owner, &outfit.origin})
        for (const auto& avatar : *list)
            for (const auto& id : avatar.items) Fuzz::Check(!id.empty(), "worn ids are not empty");
    for (const auto* list : {&outfit.room, &outfit.deco})
        for (const auto& id : *list) Fuzz::Check(!id.empty(), "room and decoration ids are not empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    // The selector byte is taken before Rest(), so it is not part of the text the reader gets.
    const bool outfit = input.Byte() == 'o';
    const std::string_view text = input.Rest();
    if (outfit)
        CheckOutfit(text);
    else
        CheckWorld(text);
    return 0;
}
