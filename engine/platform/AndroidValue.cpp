#include "engine/platform/AndroidValue.h"

namespace Engine::Platform {

std::string_view AndroidTypeName(const AndroidValue& value) {
    switch (value.index()) {
        case 0: return "null";
        case 1: return "String";
        case 2: return "int";
        case 3: return "float";
        case 4: return "boolean";
        default: return "byte[]";
    }
}

}  // namespace Engine::Platform
