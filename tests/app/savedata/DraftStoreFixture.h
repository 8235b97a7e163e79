/*
 * Opens a new accessor for each test and closes it before the temporary folder and the clock go
 * away. Tests write records made by the builders through the store accessors, then read the raw
 * collection back as one JSON array. That array can be compared in part, so a test names just the
 * members it cares about. The builders leave the remaining members at their construction values.
 */
#pragma once

// A user's local database on a temporary folder under the test clock, for the draft and editor
// setting stores, with small builders of draft records.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeZoneInfo.h"

namespace Tamsine::SaveData::DraftTesting {

class DraftStoreFixture : public testing::Test {
protected:
    void SetUp() override {
        // Set before the accessor is made, because opening a user's database records the app
        // version in it.
        Engine::SystemInfo::SetAppVersion("1.0.0");
        TimeUtility::ResetAllForTesting();
        db = std::make_unique<LocalDbAccessor>("drafts-user");
    }
    void TearDown() override {
        // Closes the database first, while its folder and the clock still exist. The resets after
        // it keep a changed time, zone or version from reaching the next test.
        db.reset();
        TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::ClearCachedData();
        Engine::SystemInfo::Reset();
    }

    SaveData::PostTempDraftAccessor& Temp() { return db->PostTempDraftAccessor(); }
    SaveData::RentalPostTempDraftAccessor& Rental() { return db->RentalPostTempDraftAccessor(); }
    SaveData::PostDraftAccessor& Saved() { return db->PostDraftAccessor(); }

    // Every document of the collection in key order, as stored, with its key as "Id" first.
    template <class Accessor>
    static nlohmann::ordered_json Documents(Accessor& accessor) {
        // Starts as an array, so an empty collection gives [] and not null.
        nlohmann::ordered_json documents = nlohmann::ordered_json::array();
        for (const auto& document : accessor.getCollection().Untyped().Find().ToList()) {
            // The key is held apart from the document's value, hence the merge. std::get throws if
            // a key is not an integer, which catches documents inserted with another key type.
            nlohmann::ordered_json withId = {{"Id", std::get<std::int64_t>(document.key)}};
            for (const auto& [name, value] : document.value.items()) withId[name] = value;
            documents.push_back(std::move(withId));
        }
        return documents;
    }

    // Members are destroyed in reverse order, so the database would go before the clock and the
    // folder even without TearDown.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalDbAccessor> db;
};

// Shown by default, whereas a newly constructed entry has IsShow false.
inline CoordItemDraftData Item(std::int64_t avatarId, std::vector<std::string> items, bool isShow = true) {
    CoordItemDraftData entry;
    entry.AvatarId = avatarId;
    entry.IsShow = isShow;
    entry.AvatarItemIdList = std::move(items);
    return entry;
}

inline CoordRoomDraftData Room(std::vector<std::string> items) {
    CoordRoomDraftData room;
    // Sets the optional list even when `items` is empty, so Room({}) differs from a new room,
    // whose list is unset.
    room.RoomItemIdList = std::move(items);
    return room;
}

inline AvatarMoverUnit Mover(std::int64_t avatarId, std::int32_t index, float x, float scale, float headRotate) {
    AvatarMoverUnit unit;
    unit.AvatarId = avatarId;
    unit.AvatarIndex = index;
    unit.AvatarPos = {x, 0, 0};
    unit.AvatarScale = scale;
    unit.AvatarHeadRotate = headRotate;
    return unit;
}

inline DecoDraftData Deco(std::string value) {
    DecoDraftData deco;
    deco.DecoType = Tamsine::Coord::DecoType::Text;
    deco.Value = std::move(value);
    // A new decoration has scale 0 and type None; both are replaced to give a visible text.
    deco.Scale = 1;
    return deco;
}

inline CaptionDraftData Caption(std::string body) {
    CaptionDraftData caption;
    caption.Body = std::move(body);
    return caption;
}

// A working draft of one picture, as the editor's page list writes it.
inline PostTempDraftData Picture(std::int32_t postIndex, std::vector<std::string> items,
                                 std::int32_t draftId = 0) {
    PostTempDraftData draft;
    draft.PostIndex = postIndex;
    draft.DraftId = draftId;
    draft.CurrentType = UI::NewPostType::Avatar;
    draft.CoordItemDraftDataList = {Item(1, std::move(items))};
    return draft;
}

// `actual` has what `expected` shows: objects hold at least the members shown (a null one must be
// absent), arrays have the same length and items, other values are equal.
inline testing::AssertionResult HasMembers(const nlohmann::ordered_json& actual, const nlohmann::ordered_json& expected) {
    // For example, expected {"a":null,"b":[1]} accepts {"b":[1],"c":2}: a is absent, b matches
    // item by item, and c is ignored.
    if (expected.is_object()) {
        if (!actual.is_object()) return testing::AssertionFailure() << actual.dump() << " should be an object";
        for (const auto& [name, value] : expected.items()) {
            const auto found = actual.find(name);
            // Tested before the missing-member case, since absence is the wanted result here. A
            // member stored as null fails, because it is present.
            if (value.is_null()) {
                if (found != actual.end())
                    return testing::AssertionFailure() << name << " should be absent in " << actual.dump();
            } else if (found == actual.end()) {
                return testing::AssertionFailure() << name << " is missing in " << actual.dump();
            } else if (auto result = HasMembers(*found, value); !result) {
                // Each level adds its place on the way out, so the path reads from the inside
                // outwards, such as "(item 0) (member b)".
                return result << " (member " << name << ")";
            }
        }
        return testing::AssertionSuccess();
    }
    if (expected.is_array()) {
        // Equal length is required first, which also keeps actual[i] below within range.
        if (!actual.is_array() || actual.size() != expected.size())
            return testing::AssertionFailure() << actual.dump() << " should be like " << expected.dump();
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (auto result = HasMembers(actual[i], expected[i]); !result) return result << " (item " << i << ")";
        return testing::AssertionSuccess();
    }
    // JSON numbers compare by value, so 1 and 1.0 are equal here.
    if (actual != expected) return testing::AssertionFailure() << actual.dump() << " should be " << expected.dump();
    return testing::AssertionSuccess();
}

// The documents in order against what each must have.
inline testing::AssertionResult DocumentsHave(const nlohmann::ordered_json& actual, const nlohmann::ordered_json& expected) {
    // The outermost level is an array, so the number of documents must match exactly, while each
    // document may hold more than is shown.
    return HasMembers(actual, expected);
}

}  // namespace Tamsine::SaveData::DraftTesting
