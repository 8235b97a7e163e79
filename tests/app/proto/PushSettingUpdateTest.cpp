/*
 * Checks the requests PushSettingUpdate builds for a single changed setting. The expected messages
 * are compared as encoded bytes in hex, so a part that was filled by accident shows up as extra
 * bytes. Period() builds the quiet hours passed in, and one more test covers a period with a
 * missing time.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/network/proto/PushSettingUpdate.h"

namespace {

using Tamsine::Proto::PushSettingUpdate;

// Goes through unsigned char because plain char may be signed: a byte from 0x80 up would then be
// negative and index before the digits. Byte 30 gives digits[1] and digits[14], "1e".
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// A time of 0:00 is still present here, because mutable_start_time() creates it even when both
// numbers are zero.
pb::PushTimePeriod Period(int startHours, int startMinutes, int endHours, int endMinutes) {
    pb::PushTimePeriod period;
    period.mutable_start_time()->set_hours(startHours);
    period.mutable_start_time()->set_minutes(startMinutes);
    period.mutable_end_time()->set_hours(endHours);
    period.mutable_end_time()->set_minutes(endMinutes);
    return period;
}

// Switching off is encoded by leaving the flag out, as false is the default. "type off" is
// therefore "type on" without its final 10 01, and "global off" still sends its part, with length
// 0.
TEST(PushSettingUpdateTest, EachChangeCarriesOnlyItsOwnPart) {
    const struct {
        const char* name;
        pb::UpdateUserPushSettingRequest request;
        const char* hex;
    } cases[] = {
        {"type off", PushSettingUpdate::ForType(pb::PushType::POST_LIKE, false), "0a 04 12 02 08 01"},
        {"type on", PushSettingUpdate::ForType(pb::PushType::POST_LIKE, true), "0a 06 12 04 08 01 10 01"},
        {"global off", PushSettingUpdate::ForGlobal(false), "0a 02 1a 00"},
        {"global on", PushSettingUpdate::ForGlobal(true), "0a 04 1a 02 08 01"},
        {"quiet hours on", PushSettingUpdate::ForTimePeriod(Period(23, 0, 7, 0), true),
         "0a 0e 0a 0c 0a 08 0a 02 08 17 12 02 08 07 10 01"},
        {"quiet hours off from midnight", PushSettingUpdate::ForTimePeriod(Period(0, 0, 6, 30), false),
         "0a 0c 0a 0a 0a 08 0a 00 12 04 08 06 10 1e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(c.request.SerializeAsString()), c.hex);
    }
}

// The start time was never set, yet it must be sent as present with 0 hours. Left out, it would be
// read back by PushSettingState as 23:00 and not as midnight.
TEST(PushSettingUpdateTest, TimePeriodSendsBothTimesEvenWhenOneIsAbsent) {
    pb::PushTimePeriod period;
    period.mutable_end_time()->set_hours(8);
    const auto request = PushSettingUpdate::ForTimePeriod(period, true);
    const auto& sent = request.push_setting().push_time_period_setting().time_period();
    EXPECT_TRUE(sent.has_start_time());
    EXPECT_EQ(sent.start_time().hours(), 0);
    EXPECT_EQ(sent.end_time().hours(), 8);
    EXPECT_FALSE(request.push_setting().has_global_push_setting());
    EXPECT_EQ(request.push_setting().push_settings_size(), 0);
}

}  // namespace
