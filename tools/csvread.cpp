// csvread: reads a CSV table the way the app reads its sheets (usage below).

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "framework/core/CsvReader.h"
#include "tools/ToolSupport.h"

namespace {

constexpr const char* usage = "usage: csvread FILE KEYCOLUMN | csvread --header FILE";
constexpr const char* help = R"(usage: csvread FILE KEYCOLUMN    key form: prints key<TAB>value lines in file order, the values of
                                 the column headed KEYCOLUMN (column 0 holds the keys)
       csvread --header FILE     header form: prints one JSON object per row, the header names as
                                 keys in column order

Reads a CSV table the way the app reads its sheets. Warnings about repeated keys and short rows
go to stderr. Exit codes: 0 done, 1 the file cannot be read, 2 bad arguments.
)";

void PrintKeyForm(const std::filesystem::path& file, std::string_view key) {
    Brivel::CsvReader::KeyResult result;
    Brivel::CsvReader().ReadFromFile(file, key, result);
    for (const auto& [rowKey, value] : result) std::cout << rowKey << '\t' << value << '\n';
}

void PrintHeaderForm(const std::filesystem::path& file) {
    // Column 0 read as a value column too, so every row's key stands first in its object.
    Brivel::CsvReader::HeaderResult headers;
    Brivel::CsvReader::ValueResult values;
    Brivel::CsvReader(false).ReadFromFile(file, headers, values);
    // A table without headers prints nothing, and headers[0] below would have no element to read.
    if (headers.empty()) return;
    // The values are grouped by header first and row key second, so the first column serves as the
    // list of rows. With headers id,name and a row 7,Ann, its key 7 then finds Ann in the name
    // column.
    const auto* keys = values.Find(headers[0]);
    if (!keys) return;
    for (const auto& [rowKey, unused] : *keys) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        for (const auto& header : headers) {
            const auto* column = values.Find(header);
            const auto* value = column ? column->Find(rowKey) : nullptr;
            // A row without a value in this column gets no member for it, rather than a null or an
            // empty string.
            if (value) row[header] = *value;
        }
        // Indent -1 keeps each object on one line, and text beyond ASCII is written as it is. The
        // replace handler puts U+FFFD in place of bytes that are not UTF-8, where the default
        // handler would throw and end the listing.
        std::cout << row.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << help;
        return 0;
    }
    const bool headerForm = argc == 3 && std::string_view(argv[1]) == "--header";
    // A first argument starting with two dashes is never taken as a file name, so a mistyped
    // option ends in the usage line and exit code 2 instead of a failed read.
    const bool keyForm = argc == 3 && !headerForm && !std::string_view(argv[1]).starts_with("--");
    if (!headerForm && !keyForm) {
        std::cerr << "csvread: " << usage << "\n";
        return 2;
    }
    try {
        if (headerForm)
            PrintHeaderForm(argv[2]);
        else
            PrintKeyForm(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "csvread: " << Engine::ExceptionMessage(e) << "\n";
        return 1;
    }
    std::cout.flush();
    return 0;
}
