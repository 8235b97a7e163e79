#pragma once

#include <string>

#include "engine/core/DateTime.h"

namespace Tamsine::UI::Challenge {

// The texts the challenge contents show, in local time.
struct RewardTexts {
    // "{0} いいね".
    static std::string LikeCount(int count);
    // "{0}日".
    static std::string Days(int count);
    // "毎日HH:mmに更新されます".
    static std::string DailyReset(Engine::DateTime nextReset);
    // "毎週" + the weekday's full name + "HH:mmに更新されます".
    static std::string WeeklyReset(Engine::DateTime nextReset);
    // "yyyy/M/d〜yyyy/M/d".
    static std::string Term(Engine::DateTime start, Engine::DateTime end);
};

}  // namespace Tamsine::UI::Challenge
