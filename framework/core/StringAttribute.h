#pragma once

#include <string_view>

#include "framework/core/IValue.h"

namespace Brivel {

// A text attached to an enumeration member (see AttributeCache.h). The text is a literal of the
// program; an AttributeCache of std::string keeps its own copies.
class StringAttribute final : public IValue<std::string_view> {
public:
    constexpr explicit StringAttribute(std::string_view value) : value_(value) {}
    constexpr std::string_view Value() const override { return value_; }

private:
    std::string_view value_;
};

}  // namespace Brivel
