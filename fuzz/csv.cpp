// CSV sheets (framework/core/CsvReader) in both forms. The first byte picks the form and whether
// column 0 holds the row keys; in the key form the first line is the key. Reading raw text never
// throws (bad rows are skipped with a warning) and gives valid UTF-8 whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Utf16.h"
#include "framework/core/CsvReader.h"
#include "fuzz/FuzzSupport.h"

namespace {

void CheckUtf8(const std::string& text) {
    Fuzz::Check(Engine::ToUtf8(Engine::ToUtf16(text)) == text, "keys and values are valid UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const std::uint8_t options = input.Byte();
    const Brivel::CsvReader reader((options & 1) != 0);
    if (options & 2) {
        const std::string key(input.Line());
        Brivel::CsvReader::KeyResult result;
        reader.ReadFromRaw(input.Rest(), key, result);
        for (const auto& [rowKey, value] : result) {
            CheckUtf8(rowKey);
            CheckUtf8(value);
        }
    } else {
        Brivel::CsvReader::HeaderResult header;
        Brivel::CsvReader::ValueResult values;
        reader.ReadFromRaw(input.Rest(), header, values);
        for (const auto& name : header) CheckUtf8(name);
        for (const auto& [column, rows] : values) {
            CheckUtf8(column);
            for (const auto& [rowKey, value] : rows) {
                CheckUtf8(rowKey);
                CheckUtf8(value);
            }
        }
    }
    return 0;
}
