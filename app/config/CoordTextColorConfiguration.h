#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Tamsine {

// The text colours the outfit editor offers, from the built-in record
// "Config/CoordTextColorConfiguration":
//   {"basicColors": [{"r", "g", "b", "a"}, ...], "pastelColors": [...]}
class CoordTextColorConfiguration {
public:
    static constexpr std::string_view ResourcePath = "Config/CoordTextColorConfiguration";

    CoordTextColorConfiguration() = default;
    CoordTextColorConfiguration(std::vector<Engine::Color> basicColors, std::vector<Engine::Color> pastelColors)
        : basicColors_(std::move(basicColors)), pastelColors_(std::move(pastelColors)) {}

    // A text that is no such record logs an error and gives two empty lists.
    static CoordTextColorConfiguration FromJson(std::string_view json);
    // The record at path; null (logged) when there is no such resource.
    static std::shared_ptr<const CoordTextColorConfiguration> Load(std::string_view path = ResourcePath);

    const std::vector<Engine::Color>& BasicColors() const { return basicColors_; }
    const std::vector<Engine::Color>& PastelColors() const { return pastelColors_; }

private:
    std::vector<Engine::Color> basicColors_;
    std::vector<Engine::Color> pastelColors_;
};

}  // namespace Tamsine
