#pragma once

#include <cstdint>

namespace Brivel::UI {

// An owner under whose identifier native texts are grouped: shown, hidden and destroyed together.
class ISubLayer {
public:
    virtual ~ISubLayer() = default;
    virtual std::int32_t GetId() const = 0;
};

}  // namespace Brivel::UI
