#pragma once

#include <string>
#include <string_view>

namespace Engine::Testing {

// The name of a parameterised case, from any text, as gtest takes names: letters, digits and
// underscores. Signs are spelled out so that "-1" and "1" stay apart; other characters become
// underscores.
std::string CaseName(std::string_view text);

}  // namespace Engine::Testing
