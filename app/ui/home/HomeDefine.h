#pragma once

#include <cstdint>

namespace Tamsine::UI {

// When the home scene offers its account-linkage and store-review prompts. Days count whole
// 24-hour periods since the record's wait began; a threshold is met by an equal value.
struct HomeDefine {
    // Days before the first linkage prompt, and before each later one.
    static constexpr std::int32_t FirstLinkagePromptDay = 2;
    static constexpr std::int32_t LinkagePromptDay = 9;
    // Solo posts and days before the first review prompt.
    static constexpr std::int32_t FirstReviewPromptPostCount = 3;
    static constexpr std::int32_t FirstReviewPromptDay = 1;
    // Solo posts and days before each later review prompt.
    static constexpr std::int32_t ReviewPromptPostCount = 10;
    static constexpr std::int32_t ReviewPromptDay = 9;
};

}  // namespace Tamsine::UI
