#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Regex.h"
#include "framework/core/OrderedMap.h"

namespace Brivel {

// An INI text read into sections of name and value pairs. Pairs before the first section line go to
// the section with the empty name, which always exists. A line is a pair when it holds "=" (even
// inside brackets: "[a=b]" stores "b]" under "[a"), else a section line "[name]", else ignored;
// lines starting with ";" are comments, and " ;" after a value starts one. Names compare exactly.
//
// Numbers and booleans read with fixed rules, not the device's locale: decimal digits with an
// optional sign, "." as the decimal point, blanks around allowed.
//
// The pair expression backtracks quadratically over long runs of blanks, so a line longer than
// MaxLineBytes, or one whose match runs past MatchTimeLimit (in ICU's units), is skipped with a
// warning that names it.
class IniFile {
public:
    using Section = OrderedMap<std::string>;

    static constexpr std::size_t MaxLineBytes = 64 * 1024;
    static constexpr int MatchTimeLimit = 1000;

    // Reads the file as UTF-8 line by line; throws Engine::IOException when it cannot be read.
    explicit IniFile(const std::filesystem::path& filePath);
    // One line per element.
    explicit IniFile(const std::vector<std::string>& contents);

    // Section names in order of first appearance, the empty name first.
    std::vector<std::string> GetSections() const;
    // The section's names in order; empty when the section does not exist.
    std::vector<std::string> GetKeys(std::string_view section) const;
    // The section's own map (changes to it change this reader), or a new empty one when the section
    // does not exist.
    std::shared_ptr<Section> GetContents(std::string_view section) const;
    // The empty text when the section or the name does not exist.
    std::string GetValue(std::string_view section, std::string_view key) const;
    // True only for "true" in any letter case, blanks around allowed.
    bool GetBoolean(std::string_view section, std::string_view key) const;
    // 0 when the value is not a whole number in range.
    int GetInt(std::string_view section, std::string_view key) const;
    float GetFloat(std::string_view section, std::string_view key) const;
    double GetDouble(std::string_view section, std::string_view key) const;

private:
    IniFile();
    // `number` counts from 1; `file` is empty for lines given as contents.
    void ReadLine(const std::string& line, std::size_t number, std::string_view file);
    void ParseLine(const std::string& line);

    const Engine::Regex RegexSection;
    const Engine::Regex RegexNameValue;
    OrderedMap<std::shared_ptr<Section>> sections;
    std::string currentSection;
};

}  // namespace Brivel
