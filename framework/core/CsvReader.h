#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/OrderedMap.h"

namespace Engine {
class TextAsset;
}

namespace Brivel {

// Reads key and value tables out of CSV text, in one of two forms:
//  - header form: the first row names the columns; every later row is stored per column under
//    its value 0 (valueResult[column][rowKey]).
//  - key form: the first row that holds `key` picks the value column; every later row is stored
//    under its value 0 (result[rowKey]).
// With skipFirst, column 0 is never a value column (it holds the row keys).
//
// The text is UTF-8 (a leading byte-order mark is dropped, invalid bytes read as U+FFFD). Lines end
// at "\n", "\r" or "\r\n"; empty lines and lines beginning with "#" are skipped. The separator of
// each source is the first tab or semicolon of its first row, else a comma. A value may be enclosed
// in double quotes, with "" standing for one quote; it cannot go on past its line. Values are not
// trimmed.
//
// Repeated row keys keep their first value and log a warning per value; a row with fewer values
// than the reader needs is skipped with a warning and reading goes on. The caller owns the results
// and may pass the same ones to several reads to merge sources. Main thread.
class CsvReader {
public:
    using HeaderResult = std::vector<std::string>;
    using ValueResult = OrderedMap<OrderedMap<std::string>>;
    using KeyResult = OrderedMap<std::string>;

    explicit CsvReader(bool skipFirst = true) : skipFirst_(skipFirst) {}

    bool skipFirst() const { return skipFirst_; }

    // Header form. Only the first row of the first source fills an empty headerResult; the first row
    // of every source is never stored as data.
    void Read(std::istream& stream, HeaderResult& headerResult, ValueResult& valueResult) const;
    // Throws Engine::IOException when the file cannot be opened or read.
    void ReadFromFile(const std::filesystem::path& filePath, HeaderResult& headerResult, ValueResult& valueResult) const;
    // Each file in order into the same collections; a failing file stops there.
    void ReadFromFile(const std::vector<std::filesystem::path>& filePaths, HeaderResult& headerResult,
                      ValueResult& valueResult) const;
    void ReadFromAsset(const Engine::TextAsset& rawText, HeaderResult& headerResult, ValueResult& valueResult) const;
    void ReadFromRaw(std::string_view raw, HeaderResult& headerResult, ValueResult& valueResult) const;

    // Key form. Every source needs its own row holding the key.
    void Read(std::istream& stream, std::string_view key, KeyResult& result) const;
    void ReadFromFile(const std::filesystem::path& filePath, std::string_view key, KeyResult& result) const;
    void ReadFromFile(const std::vector<std::filesystem::path>& filePaths, std::string_view key,
                      KeyResult& result) const;
    void ReadFromAsset(const Engine::TextAsset& rawText, std::string_view key, KeyResult& result) const;
    void ReadFromRaw(std::string_view raw, std::string_view key, KeyResult& result) const;

private:
    void ReadHeaderForm(std::string_view bytes, HeaderResult& headerResult, ValueResult& valueResult) const;
    void ReadKeyForm(std::string_view bytes, std::string_view key, KeyResult& result) const;

    bool skipFirst_;
};

}  // namespace Brivel
