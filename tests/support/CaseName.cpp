#include "tests/support/CaseName.h"

namespace Engine::Testing {

std::string CaseName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += c;
        else if (c == '-')
            name += "Minus";
        else if (c == '+')
            name += "Plus";
        else
            name += '_';
    }
    return name.empty() ? "Empty" : name;
}

}  // namespace Engine::Testing
