#pragma once

#include <cstdint>

#include "framework/core/IValue.h"

namespace Brivel {

// A 32-bit integer attached to an enumeration member (see AttributeCache.h).
class IntAttribute final : public IValue<std::int32_t> {
public:
    constexpr explicit IntAttribute(std::int32_t value) : value_(value) {}
    constexpr std::int32_t Value() const override { return value_; }

private:
    std::int32_t value_;
};

}  // namespace Brivel
