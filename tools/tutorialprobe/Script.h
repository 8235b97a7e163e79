#pragma once

// What the scenes of tutorialprobe share: the script's words, its errors and the scene interface.

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TutorialProbe {

// A line (or an option) the probe cannot run: one line on stderr, exit 2.
struct ScriptError {
    std::string message;
};

// A script line cut at runs of spaces and tabs.
inline std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
        if (at > start) words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

// The words from `from` on joined by single spaces: the TEXT… that ends a command.
inline std::string Rest(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) text += (i == from ? "" : " ") + words[i];
    return text;
}

inline std::int64_t ParseInteger(const std::string& word, std::string_view what, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < min || value > max)
        throw ScriptError{std::string(what) + " takes a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", not '" + word + "'"};
    return value;
}

// A finite decimal number whose size stays within what a screen can hold.
inline float ParseCoordinate(const std::string& word, std::string_view what) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !(value > -1e6 && value < 1e6))
        throw ScriptError{std::string(what) + " takes a number within ±1000000, not '" + word + "'"};
    return static_cast<float>(value);
}

inline void ExpectWords(const std::vector<std::string>& words, std::size_t count, std::string_view usage) {
    if (words.size() != count) throw ScriptError{words[0] + " takes: " + std::string(usage)};
}

inline void ExpectAtLeast(const std::vector<std::string>& words, std::size_t count, std::string_view usage) {
    if (words.size() < count) throw ScriptError{words[0] + " takes: " + std::string(usage)};
}

// One scene: the commands of its script lines.
class Scene {
public:
    virtual ~Scene() = default;
    // Runs one non-blank line; ScriptError for a line it cannot run.
    virtual void Run(const std::vector<std::string>& words) = 0;
};

// The scenes, each built from the user's data folder and the words after its name.
std::unique_ptr<Scene> MakeRecordScene(const std::string& user, const std::vector<std::string>& options);
std::unique_ptr<Scene> MakeOverlayScene(const std::string& user, const std::vector<std::string>& options);
std::unique_ptr<Scene> MakeHintsScene(const std::string& user, const std::vector<std::string>& options);

// From a second accessor of its own on the user's database file (what was saved, not what the models
// hold): PART.FIELD VALUE for every field of every part, in stored order. Its first part read stores a
// fresh record when the file has none, as the app's first read does.
void PrintStoredRecord(const std::string& user);

}  // namespace TutorialProbe
