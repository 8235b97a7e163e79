// libFuzzer target: reading a field out of a stored document takes any bytes without crashing or
// reading past them. The input is a field path, a newline, and the document. Where the document is
// JSON, the field read from its compact form is the one the JSON library finds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/docdb/JsonField.h"

namespace {

using Brivel::DocDb::FieldValue;
using nlohmann::ordered_json;

const ordered_json* Lookup(const ordered_json& document, std::string_view path) {
    const ordered_json* at = &document;
    while (true) {
        const auto dot = path.find('.');
        if (!at->is_object()) return nullptr;
        const auto found = at->find(std::string(path.substr(0, dot)));
        if (found == at->end()) return nullptr;
        at = &*found;
        if (dot == std::string_view::npos) return at;
        path.remove_prefix(dot + 1);
    }
}

bool Same(const FieldValue& read, const ordered_json* expected) {
    using Kind = FieldValue::Kind;
    if (!expected) return read.kind == Kind::Missing;
    switch (expected->type()) {
        case ordered_json::value_t::null: return read.kind == Kind::Null;
        case ordered_json::value_t::boolean: return read.kind == Kind::Boolean && read.boolean == expected->get<bool>();
        case ordered_json::value_t::number_integer:
            return read.kind == Kind::Integer && read.integer == expected->get<std::int64_t>();
        case ordered_json::value_t::number_unsigned:
            if (expected->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
                return read.kind == Kind::Real && read.real == static_cast<double>(expected->get<std::uint64_t>());
            return read.kind == Kind::Integer && read.integer == expected->get<std::int64_t>();
        case ordered_json::value_t::number_float:
            return read.kind == Kind::Real && read.real == expected->get<double>();
        case ordered_json::value_t::string: return read.kind == Kind::Text && read.text == expected->get<std::string>();
        case ordered_json::value_t::object:
        case ordered_json::value_t::array: return read.kind == Kind::Composite && read.text == expected->dump();
        default: return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view path = input.substr(0, newline);
    const std::string_view document = input.substr(newline + 1);

    // The document as its own buffer, so that a read past its end is caught.
    const std::string text(document);
    FieldValue value;
    Brivel::DocDb::ReadField(text, path, value);

    const ordered_json parsed = ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return 0;
    std::string compact;
    try {
        compact = parsed.dump();
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    // Reparsed, so that values the compact form changes (a huge number written as null) compare.
    const ordered_json canonical = ordered_json::parse(compact);
    Brivel::DocDb::ReadField(compact, path, value);
    if (!Same(value, Lookup(canonical, path))) __builtin_trap();
    return 0;
}
