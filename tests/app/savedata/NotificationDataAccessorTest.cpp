/*
 * Checks how a pb::PushSetting message turns into the one stored settings document, and what is
 * read when nothing has been saved. Each case pairs a function that fills an empty message with
 * one that edits a default Settings, so a case states just the fields that should differ from the
 * defaults. The parameterised test saves twice through the same accessor, then compares the stored
 * row and the result of GetData with the expectation as serialised text. The plain test pins the
 * defaults themselves and the two flags that Save takes as arguments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "proto/user.pb.h"

namespace Tamsine::SaveData::NotificationDataTesting {
namespace {

using Settings = NotificationDataAccessor::NotificationReceiveData;

// The document as the store writes it, Id included: every field compared at once.
std::string DocumentOf(const Settings& settings) {
    return LocalDbAccessor::Mapper().ToDocument(settings, true).dump();
}

// The values 22:30 and 06:15 differ from the defaults 23:00 and 07:00 in both hour and minute, so
// a field that Save fails to copy shows up in the comparison. The mutable_ calls create the
// messages they return: the period exists even when both flags are false, while a skipped start or
// end stays unset.
void SetPeriod(pb::PushSetting& value, bool start, bool end) {
    auto* setting = value.mutable_push_time_period_setting();
    setting->set_is_on(true);
    auto* period = setting->mutable_time_period();
    if (start) {
        period->mutable_start_time()->set_hours(22);
        period->mutable_start_time()->set_minutes(30);
    }
    if (end) {
        period->mutable_end_time()->set_hours(6);
        period->mutable_end_time()->set_minutes(15);
    }
}

// Appends and never replaces, so two calls with one type leave two entries in call order.
void AddType(pb::PushSetting& value, pb::PushType_Enum type, bool on) {
    auto* entry = value.add_push_settings();
    entry->set_type(type);
    entry->set_is_on(on);
}

// An empty expect function means that the message must leave the defaults as they are.
struct SaveCase {
    std::string name;
    std::function<void(pb::PushSetting&)> build;
    std::function<void(Settings&)> expect;
};

// GoogleTest finds this by argument lookup and prints the name of a failing case instead of its
// raw bytes.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

std::vector<SaveCase> SaveCases() {
    std::vector<SaveCase> cases{
        {"NoPeriodSetting", [](pb::PushSetting&) {}, [](Settings&) {}},
        {"WholePeriod", [](pb::PushSetting& v) { SetPeriod(v, true, true); },
         [](Settings& s) {
             s.SleepTimeMode = true;
             s.SleepTimeStartHour = 22;
             s.SleepTimeStartMinutes = 30;
             s.SleepTimeEndHour = 6;
             s.SleepTimeEndMinutes = 15;
         }},
        {"PeriodSettingWithoutPeriod", [](pb::PushSetting& v) { v.mutable_push_time_period_setting()->set_is_on(true); },
         [](Settings& s) { s.SleepTimeMode = true; }},
        {"PeriodWithoutStart", [](pb::PushSetting& v) { SetPeriod(v, false, true); },
         [](Settings& s) {
             // Each end of the period falls back by itself: the start stays at the default 23:00
             // while the end becomes 06:15.
             s.SleepTimeMode = true;
             s.SleepTimeEndHour = 6;
             s.SleepTimeEndMinutes = 15;
         }},
        {"PeriodWithoutEnd", [](pb::PushSetting& v) { SetPeriod(v, true, false); },
         [](Settings& s) {
             s.SleepTimeMode = true;
             s.SleepTimeStartHour = 22;
             s.SleepTimeStartMinutes = 30;
         }},
        {"GlobalOff", [](pb::PushSetting& v) { v.mutable_global_push_setting()->set_is_on(false); },
         [](Settings& s) { s.GlobalNotify = false; }},
        {"GlobalOn", [](pb::PushSetting& v) { v.mutable_global_push_setting()->set_is_on(true); }, [](Settings&) {}},
        {"FirstEntryOfATypeCounts",
         [](pb::PushSetting& v) {
             // Off comes before on deliberately: if the last entry won, Followed would be true,
             // which is also the default, and the expectation of false would fail.
             AddType(v, pb::PushType_Enum_FOLLOWER, false);
             AddType(v, pb::PushType_Enum_FOLLOWER, true);
         },
         [](Settings& s) { s.Followed = false; }},
        {"NoneTypeChangesNothing", [](pb::PushSetting& v) { AddType(v, pb::PushType_Enum_NONE, false); },
         [](Settings&) {}},
    };
    // Each push type switched off alone reaches its own flag only.
    const std::pair<pb::PushType_Enum, bool Settings::*> flags[] = {
        {pb::PushType_Enum_POST_LIKE, &Settings::PostLike},
        {pb::PushType_Enum_POST_COMMENT, &Settings::PostComment},
        {pb::PushType_Enum_POST_THREAD_COMMENT, &Settings::ThreadComment},
        {pb::PushType_Enum_POST_LIKE_MY_COMMENT, &Settings::CommentLike},
        {pb::PushType_Enum_POST_NEW_MASH_UP, &Settings::Switch},
        {pb::PushType_Enum_POST_NEW_MIX, &Settings::Pair},
        {pb::PushType_Enum_FANCLUB_NEW_REQUEST, &Settings::FanRequest},
        {pb::PushType_Enum_FANCLUB_APPROVE_REQUEST, &Settings::FanRequestApprove},
        {pb::PushType_Enum_FOLLOWER, &Settings::Followed},
        {pb::PushType_Enum_NEW_DIRECT_MESSAGE, &Settings::DirectMessage},
        {pb::PushType_Enum_RECEIVE_PRESENT, &Settings::Present},
        {pb::PushType_Enum_NEW_ACHIEVEMENT, &Settings::NewAchievement},
        {pb::PushType_Enum_NEW_CHALLENGE, &Settings::NewChallenge},
        {pb::PushType_Enum_TRADE_COMPLETE, &Settings::TradeSuccess},
        {pb::PushType_Enum_TRADE_EXPIRED, &Settings::TradeExpired},
        {pb::PushType_Enum_TRADE_PRIVATE, &Settings::TradeForMe},
    };
    for (const auto& [type, flag] : flags) {
        // The init-captures copy the structured bindings, because the lambdas are called long
        // after this loop and its array are gone. The enum name keeps the test names unique and
        // within the characters GoogleTest accepts.
        cases.push_back({"Off" + pb::PushType_Enum_Name(type), [type = type](pb::PushSetting& v) { AddType(v, type, false); },
                         [flag = flag](Settings& s) { s.*flag = false; }});
        cases.push_back({"On" + pb::PushType_Enum_Name(type), [type = type](pb::PushSetting& v) { AddType(v, type, true); },
                         [](Settings&) {}});
    }
    return cases;
}

class NotificationDataAccessorTest : public testing::TestWithParam<SaveCase> {
protected:
    // The app version is set before the accessor is built and reset after it is destroyed, so the
    // accessor lives wholly within that setting.
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        accessor = std::make_unique<LocalDbAccessor>("u");
    }
    void TearDown() override {
        accessor.reset();
        Engine::SystemInfo::Reset();
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    // A pointer lets SetUp build the accessor late and TearDown destroy it while the paths and the
    // clock still exist.
    std::unique_ptr<LocalDbAccessor> accessor;
};

TEST_P(NotificationDataAccessorTest, SaveBuildsOneDocumentFromTheSettings) {
    const auto& c = GetParam();
    auto& notification = accessor->NotificationDataAccessor();
    // Something stored before is replaced.
    notification.Save(pb::PushSetting(), true, true);
    pb::PushSetting value;
    c.build(value);
    // The first flag is now false where the earlier save had true, so a row left over from that
    // save would differ in GachaTicketTerm whatever the case does.
    notification.Save(value, false, true);

    Settings expected;
    c.expect(expected);
    expected.GachaTicketTerm = false;
    const auto stored = notification.getCollection().FindAll();
    // One row after two saves shows replacement, not insertion. The assertion must stop the test
    // here, since the next line indexes the row.
    ASSERT_EQ(stored.size(), 1u);
    // The store assigns the key, so it is copied from the row; every other field has to match by
    // itself.
    expected.Id = stored[0].Id;
    EXPECT_EQ(DocumentOf(stored[0]), DocumentOf(expected));
    EXPECT_EQ(DocumentOf(notification.GetData()), DocumentOf(expected));
}

INSTANTIATE_TEST_SUITE_P(Settings, NotificationDataAccessorTest, testing::ValuesIn(SaveCases()),
                         [](const auto& info) { return info.param.name; });

// Runs once and has no parameter, though it shares the parameterised fixture: calling GetParam
// here would abort.
TEST_F(NotificationDataAccessorTest, BeforeAnySaveTheDefaultsStand) {
    auto& notification = accessor->NotificationDataAccessor();
    EXPECT_EQ(DocumentOf(notification.GetData()),
              R"({"Id":0,"SleepTimeMode":false,"SleepTimeStartHour":23,"SleepTimeStartMinutes":0,)"
              R"("SleepTimeEndHour":7,"SleepTimeEndMinutes":0,"GlobalNotify":true,"PostLike":true,)"
              R"("PostComment":true,"ThreadComment":true,"CommentLike":true,"Switch":true,"Pair":true,)"
              R"("FanRequest":true,"FanRequestApprove":true,"Followed":true,"DirectMessage":true,)"
              R"("Present":true,"NewAchievement":true,"GachaTicketTerm":true,"NewChallenge":true,)"
              R"("TradeSuccess":true,"TradeForMe":true,"TradeExpired":true,"LocalChallengePush":true})");
    // The default is never stored.
    EXPECT_EQ(notification.getCollection().Count(), 0);
    // The two local switches are the caller's.
    notification.Save(pb::PushSetting(), false, false);
    // Both flags default to true and the message is empty, so false can come from the arguments
    // alone.
    EXPECT_FALSE(notification.GetData().GachaTicketTerm);
    EXPECT_FALSE(notification.GetData().LocalChallengePush);
}

}  // namespace
}  // namespace Tamsine::SaveData::NotificationDataTesting
