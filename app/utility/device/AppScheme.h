#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Tamsine {

// An in-app link: "app:" (exactly so), a path, and optionally "?" and a query whose pieces
// "name=value" (exactly one "=") are its parameters, both percent-decoded ("+" stays).
class AppScheme {
public:
    static constexpr std::string_view AppSchemeName = "app:";

    explicit AppScheme(std::string_view link);

    // Nothing when parsing failed.
    const std::optional<std::string>& Path() const { return path_; }
    bool IsParseSuccess() const { return isParseSuccess_; }
    // By name, in ordinal order; of two with one name the later wins.
    const std::map<std::string, std::string>& parameters() const { return parameters_; }
    // The value, or the empty text.
    std::string GetParameter(std::string_view name) const;

    // The parameters of whatever follows the first "?" of the text; none without one.
    static std::map<std::string, std::string> ParseQueryString(std::string_view text);
    // Every %xx escape that forms UTF-8 replaced by its character; anything else stays.
    static std::string Decode(std::string_view text);

private:
    std::optional<std::string> path_;
    bool isParseSuccess_ = false;
    std::map<std::string, std::string> parameters_;
};

}  // namespace Tamsine
