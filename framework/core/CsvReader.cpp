/*
 * Reads CSV text into tables owned by the caller, in two forms: the header form files cells under
 * column name and row key, while the key form keeps the single column whose heading equals the
 * key. The public overloads differ in where the bytes come from and end in ReadHeaderForm or
 * ReadKeyForm, which share ParseRows. Results are added to and not cleared first, so several files
 * can fill the same tables. Short rows and repeated keys are logged and the read goes on, but a
 * file that cannot be opened throws.
 */
#include "framework/core/CsvReader.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Exceptions.h"
#include "engine/core/Resources.h"
#include "framework/core/R7Debug.h"
#include "framework/core/TextLines.h"

namespace Brivel {
namespace {

struct CsvRow {
    std::vector<std::string> values;
    int line = 0;  // 1-based, for warnings
};

// A line holding only spaces is not skipped; it becomes a row with one value.
bool IsSkippedLine(std::string_view line) { return line.empty() || line.front() == '#'; }

// The first tab or semicolon in the line decides: "id;name,x" gives ';', and a line with neither
// gives ','.
char DetectSeparator(std::string_view line) {
    const auto at = line.find_first_of("\t;");
    return at == std::string_view::npos ? ',' : line[at];
}

// Returns at least one value even for an empty line, which lets the readers use values[0]
// unchecked. For example, a,"b ""c""", splits at commas into a, then b "c", then an empty value.
// An unclosed quote takes the rest of the line.
std::vector<std::string> SplitValues(std::string_view line, char separator) {
    std::vector<std::string> values;
    std::size_t i = 0;
    for (;;) {
        std::string value;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line[i++];
            }
        }
        // Unquoted text, or what follows a closing quote, runs to the separator as it stands.
        while (i < line.size() && line[i] != separator) value += line[i++];
        values.push_back(std::move(value));
        // Stopping on a separator means another value follows, so a separator at the very end
        // still adds an empty one.
        if (i < line.size()) {
            ++i;
            continue;
        }
        return values;
    }
}

std::vector<CsvRow> ParseRows(std::string_view bytes) {
    const std::string text = Detail::DecodeUtf8Text(bytes);
    std::vector<CsvRow> rows;
    // Zero means not yet detected. The first line that is not skipped settles the separator for
    // the whole input.
    char separator = 0;
    int number = 0;
    for (std::string_view line : Detail::SplitLines(text)) {
        // Skipped lines count too, so the number in a warning matches the line in the source.
        ++number;
        if (IsSkippedLine(line)) continue;
        if (separator == 0) separator = DetectSeparator(line);
        rows.push_back(CsvRow{SplitValues(line, separator), number});
    }
    return rows;
}

std::string ReadStream(std::istream& stream) {
    std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) throw Engine::IOException("The CSV stream could not be read.");
    return bytes;
}

std::string ReadFile(const std::filesystem::path& filePath) {
    std::error_code error;
    // The error_code overload reports a filesystem failure as false, so that case ends in the same
    // IOException as a missing file or a directory.
    if (!std::filesystem::is_regular_file(filePath, error))
        throw Engine::IOException("Could not find file '" + filePath.string() + "'.");
    // Binary mode keeps the platform from translating line endings before the text is decoded.
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw Engine::IOException("Could not open file '" + filePath.string() + "'.");
    return ReadStream(in);
}

// The view borrows the asset's memory, which is enough here because parsing copies the cells into
// strings.
std::string_view AssetBytes(const Engine::TextAsset& asset) {
    const auto& bytes = asset.bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void WarnRepeatedKey(const std::string& rowKey) { R7Debug::LogWarning("already exists key: " + rowKey); }

void WarnShortRow(const CsvRow& row, std::size_t needed) {
    R7Debug::LogWarning("CSV row at line " + std::to_string(row.line) + " has " + std::to_string(row.values.size()) +
                        " values where " + std::to_string(needed) + " are needed; the row is skipped.");
}

}  // namespace

void CsvReader::ReadHeaderForm(std::string_view bytes, HeaderResult& headerResult, ValueResult& valueResult) const {
    const auto rows = ParseRows(bytes);
    // Leaving out the first column only stops it from being stored as a column; its cell still
    // serves as the row key.
    const std::size_t firstColumn = skipFirst_ ? 1 : 0;
    bool first = true;
    for (const auto& row : rows) {
        if (first) {
            first = false;
            // The first row is consumed as a header in any case, but its names are kept only if
            // none are there yet. With several files, the first header therefore names the columns
            // by position for all of them, and later files must keep that column order.
            if (headerResult.empty()) headerResult.insert(headerResult.end(), row.values.begin(), row.values.end());
            continue;
        }
        // Keeps the indexing below in range. Under a three-column header a row of two values is
        // left out entirely, while extra values in a longer row are ignored. With no column to
        // store, no warning is given.
        if (headerResult.size() > firstColumn && row.values.size() < headerResult.size()) {
            WarnShortRow(row, headerResult.size());
            continue;
        }
        const std::string& rowKey = row.values[0];
        for (std::size_t j = firstColumn; j < headerResult.size(); ++j) {
            auto& column = valueResult.GetOrAdd(headerResult[j]);
            if (!column.TryAdd(rowKey, row.values[j])) WarnRepeatedKey(rowKey);
        }
    }
}

// Rows are passed over until one contains the key, and that row acts as the heading. With key
// "de", the rows id;en;de and 1;Hi;Hallo select column 2 and store "Hallo" under "1". If no row
// matches, the result stays as it was and nothing is logged.
void CsvReader::ReadKeyForm(std::string_view bytes, std::string_view key, KeyResult& result) const {
    const auto rows = ParseRows(bytes);
    const std::size_t firstColumn = skipFirst_ ? 1 : 0;
    std::size_t valueColumn = 0;
    bool found = false;
    for (const auto& row : rows) {
        if (!found) {
            for (std::size_t p = firstColumn; p < row.values.size(); ++p) {
                if (row.values[p] == key) {
                    valueColumn = p;
                    found = true;
                    break;
                }
            }
            continue;
        }
        // Unlike the header form, a row only has to reach the chosen column; missing cells after
        // it do not matter.
        if (row.values.size() <= valueColumn) {
            WarnShortRow(row, valueColumn + 1);
            continue;
        }
        const std::string& rowKey = row.values[0];
        if (!result.TryAdd(rowKey, row.values[valueColumn])) WarnRepeatedKey(rowKey);
    }
}

void CsvReader::Read(std::istream& stream, HeaderResult& headerResult, ValueResult& valueResult) const {
    ReadHeaderForm(ReadStream(stream), headerResult, valueResult);
}

void CsvReader::ReadFromFile(const std::filesystem::path& filePath, HeaderResult& headerResult,
                             ValueResult& valueResult) const {
    ReadHeaderForm(ReadFile(filePath), headerResult, valueResult);
}

void CsvReader::ReadFromFile(const std::vector<std::filesystem::path>& filePaths, HeaderResult& headerResult,
                             ValueResult& valueResult) const {
    // Files are read in the given order. If one throws, what the earlier files added stays in the
    // results.
    for (const auto& path : filePaths) ReadFromFile(path, headerResult, valueResult);
}

void CsvReader::ReadFromAsset(const Engine::TextAsset& rawText, HeaderResult& headerResult,
                              ValueResult& valueResult) const {
    ReadHeaderForm(AssetBytes(rawText), headerResult, valueResult);
}

void CsvReader::ReadFromRaw(std::string_view raw, HeaderResult& headerResult, ValueResult& valueResult) const {
    ReadHeaderForm(raw, headerResult, valueResult);
}

// Reads from the stream's current position to its end before any parsing starts.
void CsvReader::Read(std::istream& stream, std::string_view key, KeyResult& result) const {
    ReadKeyForm(ReadStream(stream), key, result);
}

void CsvReader::ReadFromFile(const std::filesystem::path& filePath, std::string_view key, KeyResult& result) const {
    ReadKeyForm(ReadFile(filePath), key, result);
}

void CsvReader::ReadFromFile(const std::vector<std::filesystem::path>& filePaths, std::string_view key,
                             KeyResult& result) const {
    for (const auto& path : filePaths) ReadFromFile(path, key, result);
}

void CsvReader::ReadFromAsset(const Engine::TextAsset& rawText, std::string_view key, KeyResult& result) const {
    ReadKeyForm(AssetBytes(rawText), key, result);
}

void CsvReader::ReadFromRaw(std::string_view raw, std::string_view key, KeyResult& result) const {
    ReadKeyForm(raw, key, result);
}

}  // namespace Brivel
