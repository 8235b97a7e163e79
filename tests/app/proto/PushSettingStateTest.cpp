/*
 * Checks how PushSettingState reads the user's push settings from a server response and which
 * defaults fill the gaps. FromResponse() insists on the push setting and its quiet-hours part and
 * throws without them. Anything else may be absent: types and the global switch then count as on,
 * quiet hours as off, from 23:00 to 07:00. Most tests start from WithQuietHoursPart(), the
 * smallest response that can be read, and add only what they examine.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/network/proto/PushSettingState.h"
#include "engine/core/Exceptions.h"

namespace {

using Tamsine::Proto::PushSettingState;
using TimeOfDay = PushSettingState::TimeOfDay;

// Takes ints so that values from 0x80 need no cast at the call, and appends one by one so that
// zero bytes are kept.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (const int b : bytes) {
        out.push_back(static_cast<char>(b));
    }
    return out;
}

// The mutable_ calls alone make both parts present, though they stay empty. Presence is what
// FromResponse() requires.
pb::GetUserPushSettingResponse WithQuietHoursPart() {
    pb::GetUserPushSettingResponse response;
    response.mutable_push_setting()->mutable_push_time_period_setting();
    return response;
}

// Walks the numbers from POST_LIKE to TRADE_PRIVATE, so a type numbered outside that span is not
// checked until the bounds are moved.
void ExpectEveryTypeOn(const PushSettingState& state) {
    for (int type = pb::PushType::POST_LIKE; type <= pb::PushType::TRADE_PRIVATE; ++type) {
        EXPECT_TRUE(state.IsTypeOn(static_cast<pb::PushType::Enum>(type))) << type;
    }
}

// A default-constructed state must agree with the one read from an almost empty response in the
// next test, so that nothing changes on screen when such a response arrives.
TEST(PushSettingStateTest, BeforeAnyReadEverythingIsOnAndQuietHoursAreOffFrom2300To0700) {
    const PushSettingState state;
    ExpectEveryTypeOn(state);
    EXPECT_TRUE(state.IsGlobalOn());
    EXPECT_FALSE(state.IsSleepTimeOn());
    EXPECT_EQ(state.SleepStart(), (TimeOfDay{23, 0}));
    EXPECT_EQ(state.SleepEnd(), (TimeOfDay{7, 0}));
}

TEST(PushSettingStateTest, OnlyTheQuietHoursPartGivesTheDefaultsOfEverythingElse) {
    const auto state = PushSettingState::FromResponse(WithQuietHoursPart());
    ExpectEveryTypeOn(state);
    EXPECT_TRUE(state.IsGlobalOn());
    EXPECT_FALSE(state.IsSleepTimeOn());
    EXPECT_EQ(state.SleepStart(), (TimeOfDay{23, 0}));
    EXPECT_EQ(state.SleepEnd(), (TimeOfDay{7, 0}));
}

// The end minutes are left unset and read as 0, giving 06:00. POST_COMMENT has no entry, so it
// stays on although the global switch is off: IsTypeOn() does not take that switch into account.
TEST(PushSettingStateTest, ReadsEveryPartThatIsPresent) {
    auto response = WithQuietHoursPart();
    auto* setting = response.mutable_push_setting();
    auto* periodSetting = setting->mutable_push_time_period_setting();
    periodSetting->set_is_on(true);
    periodSetting->mutable_time_period()->mutable_start_time()->set_hours(22);
    periodSetting->mutable_time_period()->mutable_start_time()->set_minutes(30);
    periodSetting->mutable_time_period()->mutable_end_time()->set_hours(6);
    setting->mutable_global_push_setting()->set_is_on(false);
    auto* like = setting->add_push_settings();
    like->set_type(pb::PushType::POST_LIKE);
    like->set_is_on(false);
    auto* trade = setting->add_push_settings();
    trade->set_type(pb::PushType::TRADE_PRIVATE);
    trade->set_is_on(true);

    const auto state = PushSettingState::FromResponse(response);
    EXPECT_TRUE(state.IsSleepTimeOn());
    EXPECT_EQ(state.SleepStart(), (TimeOfDay{22, 30}));
    EXPECT_EQ(state.SleepEnd(), (TimeOfDay{6, 0}));
    EXPECT_FALSE(state.IsGlobalOn());
    EXPECT_FALSE(state.IsTypeOn(pb::PushType::POST_LIKE));
    EXPECT_TRUE(state.IsTypeOn(pb::PushType::TRADE_PRIVATE));
    EXPECT_TRUE(state.IsTypeOn(pb::PushType::POST_COMMENT));
}

// An encoder leaves out zero hours and minutes, so midnight arrives as a start time that is
// present but empty. Testing the values instead of the presence would turn 00:00 into 23:00.
TEST(PushSettingStateTest, PresentButEmptyStartTimeIsMidnightNotTheDefault) {
    // Quiet hours off from 00:00 to 06:30, as the server would echo the change.
    pb::GetUserPushSettingResponse response;
    ASSERT_TRUE(response.ParseFromString(
        Bytes({0x0a, 0x0c, 0x0a, 0x0a, 0x0a, 0x08, 0x0a, 0x00, 0x12, 0x04, 0x08, 0x06, 0x10, 0x1e})));
    const auto state = PushSettingState::FromResponse(response);
    EXPECT_FALSE(state.IsSleepTimeOn());
    EXPECT_EQ(state.SleepStart(), (TimeOfDay{0, 0}));
    EXPECT_EQ(state.SleepEnd(), (TimeOfDay{6, 30}));
}

// Each end has its own default: the start is present and empty, hence 00:00, while the missing end
// becomes 07:00.
TEST(PushSettingStateTest, AbsentEndTimeAloneFallsBackToSeven) {
    auto response = WithQuietHoursPart();
    response.mutable_push_setting()->mutable_push_time_period_setting()->mutable_time_period()->mutable_start_time();
    const auto state = PushSettingState::FromResponse(response);
    EXPECT_EQ(state.SleepStart(), (TimeOfDay{0, 0}));
    EXPECT_EQ(state.SleepEnd(), (TimeOfDay{7, 0}));
}

// Both orders are needed. Off then on must give off, which rules out the last entry winning; on
// then off must give on, which rules out a single off entry winning.
TEST(PushSettingStateTest, FirstEntryOfATypeDecides) {
    auto response = WithQuietHoursPart();
    auto* setting = response.mutable_push_setting();
    for (const bool isOn : {false, true}) {
        auto* entry = setting->add_push_settings();
        entry->set_type(pb::PushType::FOLLOWER);
        entry->set_is_on(isOn);
    }
    for (const bool isOn : {true, false}) {
        auto* entry = setting->add_push_settings();
        entry->set_type(pb::PushType::NEW_CHALLENGE);
        entry->set_is_on(isOn);
    }
    const auto state = PushSettingState::FromResponse(response);
    EXPECT_FALSE(state.IsTypeOn(pb::PushType::FOLLOWER));
    EXPECT_TRUE(state.IsTypeOn(pb::PushType::NEW_CHALLENGE));
}

// The entry never sets is_on, which reads as false, so type 40 is off. That differs from a type
// with no entry at all, which is on.
TEST(PushSettingStateTest, AnUnnamedTypeNumberIsReadLikeAnyOther) {
    auto response = WithQuietHoursPart();
    auto* entry = response.mutable_push_setting()->add_push_settings();
    entry->set_type(static_cast<pb::PushType::Enum>(40));
    const auto state = PushSettingState::FromResponse(response);
    EXPECT_FALSE(state.IsTypeOn(static_cast<pb::PushType::Enum>(40)));
    ExpectEveryTypeOn(state);
}

// The second response has a global part but no quiet hours, so one optional part does not make up
// for the required one.
TEST(PushSettingStateTest, ResponseWithoutTheRequiredPartsFailsToRead) {
    EXPECT_THROW(PushSettingState::FromResponse(pb::GetUserPushSettingResponse()), Engine::FormatException);

    pb::GetUserPushSettingResponse withoutQuietHours;
    withoutQuietHours.mutable_push_setting()->mutable_global_push_setting()->set_is_on(false);
    EXPECT_THROW(PushSettingState::FromResponse(withoutQuietHours), Engine::FormatException);
}

}  // namespace
