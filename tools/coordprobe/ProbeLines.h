#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What the outfit probes' script readers share: the error of a bad line and the words they print.
namespace Tools::ProbeLines {

// A script line the probe cannot run: one line on stderr, exit 2.
struct BadLine {
    std::string message;
};

// A whole number within [low, high], or a BadLine.
inline std::int64_t Integer(const std::string& text, std::int64_t low, std::int64_t high) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        throw BadLine{"not a whole number: " + text};
    }
    if (used != text.size() || value < low || value > high)
        throw BadLine{"not a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ": " + text};
    return value;
}

inline std::string Bool(bool value) { return value ? "1" : "0"; }

// The parts joined with commas; empty for none.
inline std::string Joined(const std::vector<std::string>& parts) {
    std::string line;
    for (const std::string& part : parts) line += (line.empty() ? "" : ",") + part;
    return line;
}

// A JSON string of the text; bytes that are not UTF-8 become U+FFFD.
inline std::string JsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Tools::ProbeLines
