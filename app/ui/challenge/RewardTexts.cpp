/*
 * Joins fixed Japanese wording with pieces formatted by TimeExtension. Nothing is stored, so a
 * caller asks again when a count or date changes.
 */
#include "app/ui/challenge/RewardTexts.h"

#include "app/utility/time/TimeExtension.h"
#include "engine/core/Format.h"

namespace Tamsine::UI::Challenge {

std::string RewardTexts::LikeCount(int count) { return Engine::Format("{0} いいね", count); }

std::string RewardTexts::Days(int count) { return Engine::Format("{0}日", count); }

std::string RewardTexts::DailyReset(Engine::DateTime nextReset) {
    return "毎日" + TimeExtension::FormatTime(nextReset) + "に更新されます";
}

// Weekday and time both come from the one moment: a reset on Monday at 05:00 yields Monday's name
// followed by 05:00.
std::string RewardTexts::WeeklyReset(Engine::DateTime nextReset) {
    return "毎週" + TimeExtension::ToJapaneseDayOfWeek(nextReset) + TimeExtension::FormatTime(nextReset) + "に更新されます";
}

std::string RewardTexts::Term(Engine::DateTime start, Engine::DateTime end) {
    return TimeExtension::FormatDate(start) + "〜" + TimeExtension::FormatDate(end);
}

}  // namespace Tamsine::UI::Challenge
