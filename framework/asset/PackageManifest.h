#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "framework/asset/Hash128.h"

namespace Brivel::Asset {

// The manifest of one build: every package name with its content hash and its dependencies, as
// the manifest package's entry holds it: {"packages":[{"name","hash","dependencies"}]}. Read-only
// once made; any thread may read it.
class PackageManifest final : public Engine::Object {
public:
    // Distinct names (packages and the dependencies they list) one manifest may hold.
    static constexpr std::size_t MaxNames = 100000;

    struct Package {
        std::string name;
        Hash128 hash;
        std::vector<std::string> dependencies;
    };

    // InvalidDataException for a repeated or bad name (packages and dependencies alike follow the
    // package-name rule, since they become cache paths), an invalid hash, or too many names.
    explicit PackageManifest(const std::vector<Package>& packages, std::string name = "AssetBundleManifest");

    // The entry's JSON. InvalidDataException for anything but the shape above with valid members.
    // Members other than those named are ignored.
    static std::shared_ptr<PackageManifest> Parse(std::span<const std::uint8_t> json,
                                                  std::string name = "AssetBundleManifest");
    // Compact JSON, packages in their order, members name, hash, dependencies.
    std::string ToJson() const;

    // Package names in manifest order.
    std::vector<std::string> GetAllAssetBundles() const;
    std::size_t count() const { return packages_.size(); }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The invalid hash for a name the manifest does not list.
    Hash128 GetAssetBundleHash(std::string_view name) const;
    // Empty for a name the manifest does not list.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

private:
    struct Record {
        std::uint32_t name;
        Hash128 hash;
        std::vector<std::uint32_t> dependencies;
    };
    struct Builder;

    PackageManifest(std::string name, std::deque<std::string> names, std::vector<Record> packages);
    const Record* Find(std::string_view name) const;
    void IndexPackages();

    std::deque<std::string> names_;  // every distinct name once; records point into it
    std::vector<Record> packages_;
    std::unordered_map<std::string_view, std::uint32_t> packageIndex_;
};

}  // namespace Brivel::Asset
