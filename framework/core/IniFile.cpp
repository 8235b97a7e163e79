/*
 * Turns INI text into ordered maps of sections and answers typed lookups on them. Both public
 * constructors run the private one first, which prepares the two expressions and adds the unnamed
 * section, and then feed numbered lines through ReadLine, which guards length and match time, to
 * ParseLine. currentSection carries the last header from line to line, so lines must arrive in
 * file order. Values stay text; the number getters parse them on each call.
 */
#include "framework/core/IniFile.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"
#include "framework/core/R7Debug.h"
#include "framework/core/TextLines.h"

namespace Brivel {
namespace {

constexpr auto regexOptions = Engine::RegexOptions::Singleline | Engine::RegexOptions::CultureInvariant;

// The blanks number parsing allows around a value: tab, line feed, vertical tab, form feed,
// carriage return and space.
std::string_view TrimNumberBlanks(std::string_view text) {
    constexpr std::string_view blanks = "\t\n\v\f\r ";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// from_chars takes a "-" but no "+", so the sign is cut off first and applied afterwards, and the
// whole rest must be used up. As int, " +12 " gives 12, while "12px" and "1.5" give 0.
template <class T>
T ParseNumber(std::string_view text) {
    text = TrimNumberBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
        // A second sign is not a number.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return T{};
    }
    if (text.empty()) return T{};
    T value{};
    std::from_chars_result result;
    if constexpr (std::is_integral_v<T>) {
        // Read as long long so that the range test sees the true value: "-2147483648" is read as
        // 2147483648, negated and then fits a 32-bit int, while "3000000000" gives 0.
        long long wide = 0;
        result = std::from_chars(text.data(), text.data() + text.size(), wide);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return T{};
        if (negative) wide = -wide;
        if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) return T{};
        return static_cast<T>(wide);
    } else {
        result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return T{};
        return negative ? -value : value;
    }
}

std::string ReadText(const std::filesystem::path& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw Engine::IOException("Could not open file '" + filePath.string() + "'.");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw Engine::IOException("Could not read file '" + filePath.string() + "'.");
    return Detail::DecodeUtf8Text(bytes);
}

void WarnSkippedLine(std::size_t number, std::string_view file, std::string_view why) {
    std::string where = "line " + std::to_string(number);
    if (!file.empty()) where += " of '" + std::string(file) + "'";
    R7Debug::LogWarning("IniFile: " + where + " " + std::string(why) + "; the line is skipped.");
}

}  // namespace

IniFile::IniFile()
    : RegexSection(R"(^\s*\[(?<section>[^\]]+)\].*$)", regexOptions, MatchTimeLimit),
      RegexNameValue(R"(^\s*(?<name>[^=]+)=(?<value>.*?)(\s+;(?<comment>.*))?$)", regexOptions, MatchTimeLimit) {
    // ParseLine relies on Find(currentSection) succeeding, so the section for the still empty name
    // must exist before the first line is read.
    sections.TryAdd(currentSection, std::make_shared<Section>());
}

IniFile::IniFile(const std::filesystem::path& filePath) : IniFile() {
    std::error_code error;
    // The overload with an error code does not throw, so a path that cannot be examined ends in
    // the same error as a missing file or a directory.
    if (!std::filesystem::is_regular_file(filePath, error))
        throw Engine::IOException("Could not find file '" + filePath.string() + "'.");
    const std::string text = ReadText(filePath);
    const std::string file = filePath.string();
    std::size_t number = 0;
    for (std::string_view line : Detail::SplitLines(text)) ReadLine(std::string(line), ++number, file);
}

IniFile::IniFile(const std::vector<std::string>& contents) : IniFile() {
    std::size_t number = 0;
    for (const auto& line : contents) ReadLine(line, ++number, {});
}

// A skipped header line leaves currentSection as it was, so the pairs that follow it go to the
// section before it.
void IniFile::ReadLine(const std::string& line, std::size_t number, std::string_view file) {
    if (line.size() > MaxLineBytes) {
        WarnSkippedLine(number, file, "is longer than " + std::to_string(MaxLineBytes) + " bytes");
        return;
    }
    try {
        ParseLine(line);
    } catch (const Engine::RegexMatchTimeoutException&) {
        WarnSkippedLine(number, file, "took too long to match");
    }
}

void IniFile::ParseLine(const std::string& line) {
    if (line.empty() || line.front() == ';') return;
    // The value is matched lazily, up to the first blanks followed by ";": "a = b ;note" stores
    // "b" under "a", while "a=b;c" keeps "b;c". A name needs at least one character, so "=b" is
    // ignored.
    if (auto pair = RegexNameValue.Match(line); pair.Success()) {
        auto& section = **sections.Find(currentSection);
        section.Set(Engine::Trim(pair.Groups()["name"].Value()), Engine::Trim(pair.Groups()["value"].Value()));
        return;
    }
    if (auto header = RegexSection.Match(line); header.Success()) {
        currentSection = Engine::Trim(header.Groups()["section"].Value());
        // A header seen again makes its section current once more, and later pairs join those
        // already there.
        if (!sections.Contains(currentSection)) sections.TryAdd(currentSection, std::make_shared<Section>());
    }
}

std::vector<std::string> IniFile::GetSections() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : sections) names.push_back(name);
    return names;
}

std::vector<std::string> IniFile::GetKeys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const auto* found = sections.Find(section))
        for (const auto& [name, _] : **found) keys.push_back(name);
    return keys;
}

// The shared pointer keeps the map alive even after the reader is gone. The fallback map is not
// entered in sections, so what is put into it never reaches the reader.
std::shared_ptr<IniFile::Section> IniFile::GetContents(std::string_view section) const {
    if (const auto* found = sections.Find(section)) return *found;
    return std::make_shared<Section>();
}

// A missing pair and an empty value both come back as the empty text, which the number getters
// read as 0.
std::string IniFile::GetValue(std::string_view section, std::string_view key) const {
    const auto* found = sections.Find(section);
    if (!found) return {};
    const auto* value = (*found)->Find(key);
    return value ? *value : std::string();
}

bool IniFile::GetBoolean(std::string_view section, std::string_view key) const {
    const std::string value = GetValue(section, key);
    return Engine::ToLowerInvariant(TrimNumberBlanks(value)) == "true";
}

int IniFile::GetInt(std::string_view section, std::string_view key) const {
    return ParseNumber<int>(GetValue(section, key));
}

float IniFile::GetFloat(std::string_view section, std::string_view key) const {
    return ParseNumber<float>(GetValue(section, key));
}

double IniFile::GetDouble(std::string_view section, std::string_view key) const {
    return ParseNumber<double>(GetValue(section, key));
}

}  // namespace Brivel
