// libFuzzer target: content package files from the content server or the package cache, through
// the reader the package opens with, then the manifest of a manifest package; and the input itself
// as a manifest's text, since a trailer that fits is rare in mutated files. Any input must end in
// an index that keeps to the file, a manifest of valid names and hashes, or InvalidDataException.

#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/asset/PackageFormat.h"
#include "framework/asset/PackageManifest.h"
#include "framework/core/InvalidDataException.h"

namespace {

void CheckFuzzedManifest(std::span<const std::uint8_t> json) {
    try {
        auto manifest = Brivel::Asset::PackageManifest::Parse(json);
        for (const auto& name : manifest->GetAllAssetBundles()) {
            if (!Brivel::Asset::PackageFormat::IsValidPackageName(name) || !manifest->GetAssetBundleHash(name).isValid())
                __builtin_trap();
            for (const auto& dependency : manifest->GetAllDependencies(name))
                if (!Brivel::Asset::PackageFormat::IsValidPackageName(dependency)) __builtin_trap();
        }
    } catch (const Brivel::InvalidDataException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    CheckFuzzedManifest(file);
    try {
        const auto index = Brivel::Asset::PackageFormat::Read(file, 0);
        std::uint64_t end = Brivel::Asset::PackageFormat::HeaderBytes;
        for (const auto& entry : index.entries) {
            if (entry.offset > size || entry.length > size - entry.offset) __builtin_trap();
            end = entry.offset + entry.length;
            if (entry.kind == Brivel::Asset::PackageEntryKind::Manifest) CheckFuzzedManifest(file.subspan(entry.offset, entry.length));
        }
        if (end > size - Brivel::Asset::PackageFormat::TrailerBytes) __builtin_trap();
    } catch (const Brivel::InvalidDataException&) {
    }
    return 0;
}
