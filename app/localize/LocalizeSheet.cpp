/*
 * Parses a delimited text sheet and takes out the key column and the column of one locale. Read
 * walks the lines, lets the first usable one choose the separator, looks for the row that names
 * the locale, and collects the later rows in a map of its own. The caller's dictionary is touched
 * only after the last line, so a broken row leaves it as it was. One SheetRow is reused for the
 * lines, so its cells are valid only until the next split.
 */
#include "app/localize/LocalizeSheet.h"

#include <deque>
#include <vector>

#include "engine/core/Debug.h"

namespace Tamsine::Localize {
namespace {

// One line's cells. Unquoted cells are views into the sheet; a quoted cell with "" inside is
// unescaped into `owned`, whose strings stay in place (a deque never moves them) while the row is used.
struct SheetRow {
    std::vector<std::string_view> cells;
    std::deque<std::string> owned;
    // How many strings of owned the current row uses. Reset only sets it back to 0, so the strings
    // are reused by later rows instead of being allocated again.
    std::size_t ownedUsed = 0;

    void Reset() {
        cells.clear();
        ownedUsed = 0;
    }
    std::string& Scratch() {
        if (ownedUsed == owned.size()) owned.emplace_back();
        std::string& text = owned[ownedUsed++];
        text.clear();
        return text;
    }
};

char SeparatorOfSheet(std::string_view line) {
    // The first tab or semicolon decides, and without either it is a comma: "key;ja;en" gives a
    // semicolon, "key,ja,en" a comma.
    const std::size_t found = line.find_first_of("\t;");
    return found == std::string_view::npos ? ',' : line[found];
}

// The next line of `text` from `position`, without its ending; moves `position` past the ending.
std::string_view NextSheetLine(std::string_view text, std::size_t& position) {
    const std::size_t start = position;
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        position = text.size();
        return text.substr(start);
    }
    position = end + 1;
    // A CR and LF pair counts as one ending: for "a\r\nb" the line is "a" and position becomes 3.
    // Otherwise an empty line would appear between them and throw off the line numbers.
    if (text[end] == '\r' && position < text.size() && text[position] == '\n') ++position;
    return text.substr(start, end - start);
}

void SplitSheetRow(std::string_view line, char separator, SheetRow& row) {
    row.Reset();
    std::size_t position = 0;
    while (true) {
        // For the line "a""b"c,d the first run adds a and one quote, the second adds b, and the
        // tail adds c, so the cells are a"bc and d.
        if (position < line.size() && line[position] == '"') {
            // Quoted: up to the closing quote; "" stands for one quote; text after the closing
            // quote up to the separator is kept as it stands. An unclosed quote runs to the line's end.
            std::size_t cursor = position + 1;
            std::string* unescaped = nullptr;
            std::size_t runStart = cursor;
            bool closed = false;
            while (cursor < line.size()) {
                const std::size_t quote = line.find('"', cursor);
                if (quote == std::string_view::npos) {
                    cursor = line.size();
                    break;
                }
                if (quote + 1 < line.size() && line[quote + 1] == '"') {
                    if (!unescaped) unescaped = &row.Scratch();
                    // The length takes in the first quote of the pair, and the cursor then jumps
                    // over the second.
                    unescaped->append(line.substr(runStart, quote + 1 - runStart));
                    cursor = quote + 2;
                    runStart = cursor;
                    continue;
                }
                cursor = quote;
                closed = true;
                break;
            }
            std::size_t next = closed ? line.find(separator, cursor + 1) : std::string_view::npos;
            const std::string_view tail =
                closed ? line.substr(cursor + 1, (next == std::string_view::npos ? line.size() : next) - cursor - 1)
                       : std::string_view();
            // With no pair and no tail the cell is one unbroken piece of the line, so a view is
            // enough and nothing is copied.
            if (!unescaped && tail.empty()) {
                row.cells.push_back(line.substr(runStart, cursor - runStart));
            } else {
                if (!unescaped) unescaped = &row.Scratch();
                unescaped->append(line.substr(runStart, cursor - runStart));
                unescaped->append(tail);
                row.cells.push_back(*unescaped);
            }
            if (next == std::string_view::npos) return;
            position = next + 1;
            continue;
        }
        const std::size_t next = line.find(separator, position);
        if (next == std::string_view::npos) {
            // A line that ends in a separator gives a last empty cell: for "a," position is 2, the
            // line's size, where substr still returns an empty view.
            row.cells.push_back(line.substr(position));
            return;
        }
        row.cells.push_back(line.substr(position, next - position));
        position = next + 1;
    }
}

}  // namespace

LocalizeSheet::Result LocalizeSheet::Read(std::string_view text, std::string_view locale,
                                          LocalizeDictionary& result) {
    // A UTF-8 byte order mark would otherwise hide a '#' or an opening quote at the start of the
    // first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    LocalizeDictionary read;
    std::vector<std::string> repeated;
    SheetRow row;
    char separator = 0;
    std::size_t column = 0;
    std::size_t lineNumber = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::string_view line = NextSheetLine(text, position);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        if (!separator) separator = SeparatorOfSheet(line);
        SplitSheetRow(line, separator, row);
        // Column 0 holds the keys, so 0 can mean that the locale's column is not known yet. Rows
        // are passed over until one names the locale.
        if (column == 0) {
            for (std::size_t c = 1; c < row.cells.size(); ++c) {
                if (row.cells[c] == locale) {
                    column = c;
                    break;
                }
            }
            continue;
        }
        // With the locale at index 2, a row of 2 cells fails and the message names column 3,
        // counted from 1. Line numbers include blank and '#' lines, so they match the sheet.
        if (row.cells.size() <= column) {
            return Result{false, "line " + std::to_string(lineNumber) + " has " + std::to_string(row.cells.size()) +
                                     " cells; the column of \"" + std::string(locale) + "\" is " +
                                     std::to_string(column + 1)};
        }
        const std::string_view key = row.cells[0];
        // The first row of a key wins, and later ones are only noted for the warning.
        if (read.find(key) != read.end()) {
            repeated.emplace_back(key);
            continue;
        }
        // Copied, because the cells are views that the next row or the end of the sheet text makes
        // invalid.
        read.emplace(std::string(key), std::string(row.cells[column]));
    }
    for (const auto& key : repeated) Engine::Debug::LogWarning("already exists key: " + key);
    if (result.empty()) {
        result = std::move(read);
    } else {
        // Keys already in the caller's dictionary keep their texts, and only new keys are added:
        // with a=1 held, a sheet of a=2 and b=3 gives a=1 and b=3.
        for (auto& [key, value] : read) result.try_emplace(key, std::move(value));
    }
    return Result{};
}

}  // namespace Tamsine::Localize
