#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Net {

// HTTP header fields in the order they were added or received, names kept as written; lookups
// ignore the case of the name.
class HttpHeaders {
public:
    struct Entry {
        std::string name;
        std::string value;
    };

    void Add(std::string name, std::string value);
    // Replaces every field of that name with one, at the place of the first.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);

    // The first field of that name.
    std::optional<std::string> Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;
    bool Contains(std::string_view name) const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void clear() { entries_.clear(); }

    static bool NameEquals(std::string_view a, std::string_view b);

private:
    std::vector<Entry> entries_;
};

}  // namespace Engine::Net
