#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/asset/PackageFormat.h"

namespace Brivel::Asset {

// Builds one package file. Entries keep the order they are added in.
class PackageWriter {
public:
    void SetScene(bool scene) { scene_ = scene; }

    // ArgumentException for a bad or repeated name (the manifest entry under its own name only),
    // or past PackageFormat::MaxEntries.
    void Add(std::string name, PackageEntryKind kind, std::vector<std::uint8_t> data);

    std::size_t count() const { return entries_.size(); }

    // The whole file with its trailer; InvalidOperationException when it would pass
    // PackageFormat::MaxFileBytes.
    std::vector<std::uint8_t> Write() const;

private:
    struct Entry {
        std::string name;
        PackageEntryKind kind;
        std::vector<std::uint8_t> data;
    };
    bool scene_ = false;
    std::vector<Entry> entries_;
};

}  // namespace Brivel::Asset
