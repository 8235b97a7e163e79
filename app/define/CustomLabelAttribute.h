#pragma once

#include <string>
#include <utility>

namespace Tamsine {

// The caption the development tools show for a field ("テーマID", "確認時間(秒)").
struct CustomLabelAttribute {
    explicit CustomLabelAttribute(std::string label) : label(std::move(label)) {}

    std::string label;
};

}  // namespace Tamsine
