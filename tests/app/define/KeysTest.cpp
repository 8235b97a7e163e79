/*
 * Pins the names and numbers of two key enums through the engine's enum reflection. A helper turns
 * an enum's member list into name and value pairs, and each test compares that with a literal
 * list, so an added, removed, renamed, renumbered or reordered member fails. Gaps in the numbering
 * are part of what is held fixed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/define/LocalSaveKey.h"
#include "app/define/TemporaryKey.h"
#include "engine/core/EnumInfo.h"

namespace Tamsine {
namespace {

// Plain pairs can be compared as one vector, order included; the cast to int lets the same literal
// type serve both enums.
template <class E>
std::vector<std::pair<std::string, int>> NamesAndValues() {
    std::vector<std::pair<std::string, int>> all;
    for (const auto& member : Engine::Enums::Members<E>()) all.emplace_back(std::string(member.name), static_cast<int>(member.value));
    return all;
}

TEST(KeysTest, LocalSaveKeyMembersAndValues) {
    EXPECT_EQ(Engine::Enums::TypeName<LocalSaveKey>(), "LocalSaveKey");
    EXPECT_EQ(NamesAndValues<LocalSaveKey>(),
              (std::vector<std::pair<std::string, int>>{{"None", 0}, {"Mid", 1}, {"MasterChecksum", 2}, {"FcmToken", 3},
                                                        {"JwtToken", 4}, {"Uid", 5}, {"UserId", 6}, {"UserName", 7},
                                                        {"Language", 8}, {"ShowedAndroidNotificationRequest", 9},
                                                        {"Vibration", 11}, {"IsSignedUp", 12}}));
    // 10 lies in the gap between 9 and Vibration (11), so its text falls back to the number.
    EXPECT_EQ(Engine::Enums::ToString(static_cast<LocalSaveKey>(10)), "10");
}

TEST(KeysTest, TemporaryKeyMembersAndValues) {
    EXPECT_EQ(NamesAndValues<TemporaryKey>(),
              (std::vector<std::pair<std::string, int>>{{"None", 0}, {"Review", 1}, {"DisplayTimeForActivityPop", 2},
                                                        {"FanManageStatus", 3}, {"FromCreateAccount", 5},
                                                        {"AutoSignedIn", 6}, {"TitleToHome", 7},
                                                        {"SecondTrialPostData", 8}, {"FromSecondTrialPost", 9}}));
}

}  // namespace
}  // namespace Tamsine
