/*
 * Keeps header fields in a plain list, so order and repeated names survive, and finds them by
 * comparing names without regard to ASCII case. Lookup, replacement and removal all go through
 * NameEquals, so they agree on which fields share a name.
 */
#include "engine/net/HttpHeaders.h"

#include <algorithm>

namespace Engine::Net {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// The sizes are compared first because equal reads as many characters from b as a has.
bool HttpHeaders::NameEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

void HttpHeaders::Add(std::string name, std::string value) { entries_.push_back({std::move(name), std::move(value)}); }

// With A: 1, B: 2, a: 3 stored, setting a to 9 leaves a: 9, B: 2.
void HttpHeaders::Set(std::string name, std::string value) {
    std::vector<Entry> kept;
    kept.reserve(entries_.size() + 1);
    bool placed = false;
    for (auto& e : entries_) {
        if (!NameEquals(e.name, name)) {
            kept.push_back(std::move(e));
        } else if (!placed) {
            // Copied, not moved, since name is still compared with the remaining fields.
            kept.push_back({name, value});
            placed = true;
        }
    }
    if (!placed) kept.push_back({std::move(name), std::move(value)});
    entries_ = std::move(kept);
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(entries_, [&](const Entry& e) { return NameEquals(e.name, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& e : entries_)
        if (NameEquals(e.name, name)) return e.value;
    return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& e : entries_)
        if (NameEquals(e.name, name)) values.push_back(e.value);
    return values;
}

bool HttpHeaders::Contains(std::string_view name) const { return Get(name).has_value(); }

}  // namespace Engine::Net
