/*
 * Builds, writes and queries the manifest of one build, with each distinct name held once and
 * referred to by number. Parse lets the nlohmann SAX parser drive ManifestSax, which fills one
 * reused Package and calls back at the end of each package object; the callback interns the names
 * through Builder and appends a Record. The public constructor uses the same Builder, and both
 * ways end in IndexPackages, which rejects invalid hashes and repeated packages while it builds
 * the lookup table. Bad input throws InvalidDataException from wherever it is noticed, also from
 * inside the parser's callbacks.
 */
#include "framework/asset/PackageManifest.h"

#include <nlohmann/json.hpp>

#include "framework/asset/PackageFormat.h"
#include "framework/core/InvalidDataException.h"

namespace Brivel::Asset {

namespace {

[[noreturn]] void RefuseManifest(const std::string& reason) {
    throw InvalidDataException("Not a valid package manifest: " + reason + ".");
}

void AppendJsonString(std::string& out, std::string_view text) {
    // Names and hashes are plain ASCII by their rules; the dump keeps it exact anyway.
    out += nlohmann::json(std::string(text)).dump();
}

}  // namespace

// Interns names into a table and collects package records, so that memory follows the distinct
// names and not the size of the text.
struct PackageManifest::Builder {
    // A deque, because push_back leaves its existing elements where they are: the keys of ids are
    // views of these strings, and a growing vector would move short ones away from under them.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::vector<Record> packages;

    // Package a with dependencies b and c, then b with dependency c, give the names a, b, c the
    // ids 0, 1, 2 and the records 0: [1, 2] and 1: [2]. The name rule and the limit apply to a
    // dependency as to a package, and a dependency need not be listed as a package itself.
    std::uint32_t Intern(const std::string& name) {
        if (!PackageFormat::IsValidPackageName(name)) RefuseManifest("\"" + name.substr(0, 300) + "\" is not a package name");
        if (auto it = ids.find(name); it != ids.end()) return it->second;
        if (names.size() >= MaxNames) RefuseManifest("more than " + std::to_string(MaxNames) + " names");
        names.push_back(name);
        const auto id = static_cast<std::uint32_t>(names.size() - 1);
        ids.emplace(names.back(), id);
        return id;
    }
};

namespace {

// Streams the JSON into a builder: {"packages":[{"name":..,"hash":..,"dependencies":[..]}]}.
class ManifestSax final : public nlohmann::json::json_sax_t {
public:
    // `current` must be the same object that finishPackage reads, and must outlive this handler,
    // which keeps only a reference.
    explicit ManifestSax(PackageManifest::Package& current, std::function<void()> finishPackage)
        : current_(current), finishPackage_(std::move(finishPackage)) {}

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("a boolean"); }
    bool number_integer(number_integer_t) override { return Scalar("a number"); }
    bool number_unsigned(number_unsigned_t) override { return Scalar("a number"); }
    bool number_float(number_float_t, const string_t&) override { return Scalar("a number"); }
    bool binary(binary_t&) override { return Scalar("binary data"); }

    bool string(string_t& value) override {
        if (skipDepth_ > 0) return Scalar("");
        switch (state_) {
            case State::PackageName:
                current_.name = value;
                haveName_ = true;
                state_ = State::InPackage;
                return true;
            case State::PackageHash: {
                auto hash = Hash128::TryParse(value);
                if (!hash) RefuseManifest("the hash \"" + value.substr(0, 40) + "\" is not 32 hex digits");
                current_.hash = *hash;
                haveHash_ = true;
                state_ = State::InPackage;
                return true;
            }
            case State::InDependencies:
                current_.dependencies.push_back(value);
                return true;
            default:
                return Scalar("a text");
        }
    }

    bool start_object(std::size_t) override {
        // A container that is itself the unknown value takes the depth from 1 to 2, and its end
        // brings it back to 1, which ends the skip.
        if (skipDepth_ > 0) return ++skipDepth_, true;
        switch (state_) {
            case State::Start:
                state_ = State::InRoot;
                return true;
            case State::InPackages:
                // The Package is reused, so its members and both flags are reset; otherwise a
                // package without a hash would pass with the one before it.
                current_ = {};
                haveName_ = haveHash_ = false;
                state_ = State::InPackage;
                return true;
            default:
                return Unexpected("an object");
        }
    }

    bool key(string_t& name) override {
        if (skipDepth_ > 0) return true;
        if (state_ == State::InRoot) {
            if (name == "packages") {
                state_ = State::PackagesValue;
            } else {
                SkipValue(State::InRoot);
            }
            return true;
        }
        if (state_ == State::InPackage) {
            if (name == "name") {
                state_ = State::PackageName;
            } else if (name == "hash") {
                state_ = State::PackageHash;
            } else if (name == "dependencies") {
                state_ = State::DependenciesValue;
            } else {
                SkipValue(State::InPackage);
            }
            return true;
        }
        return Unexpected("a member");
    }

    bool end_object() override {
        if (skipDepth_ > 0) return EndSkipped();
        if (state_ == State::InPackage) {
            if (!haveName_) RefuseManifest("a package has no name");
            if (!haveHash_) RefuseManifest("the package \"" + current_.name + "\" has no hash");
            finishPackage_();
            state_ = State::InPackages;
            return true;
        }
        if (state_ == State::InRoot) {
            state_ = State::Done;
            return true;
        }
        return Unexpected("the end of an object");
    }

    bool start_array(std::size_t) override {
        if (skipDepth_ > 0) return ++skipDepth_, true;
        if (state_ == State::PackagesValue) {
            state_ = State::InPackages;
            havePackages_ = true;
            return true;
        }
        if (state_ == State::DependenciesValue) {
            state_ = State::InDependencies;
            return true;
        }
        return Unexpected("an array");
    }

    bool end_array() override {
        if (skipDepth_ > 0) return EndSkipped();
        if (state_ == State::InPackages) {
            state_ = State::InRoot;
            return true;
        }
        if (state_ == State::InDependencies) {
            state_ = State::InPackage;
            return true;
        }
        return Unexpected("the end of an array");
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        RefuseManifest("the text is not JSON (at byte " + std::to_string(position) + ")");
    }

    // An empty object is well-formed and reaches Done without a packages array, so the state alone
    // is not enough; an empty array does count.
    bool finished() const { return state_ == State::Done && havePackages_; }

private:
    // PackagesValue, PackageName, PackageHash and DependenciesValue mean that a key was read and
    // its value is due. Anything but the fitting kind of value is refused there, a null too.
    enum class State {
        Start, InRoot, PackagesValue, InPackages, InPackage, PackageName, PackageHash, DependenciesValue,
        InDependencies, Done
    };

    // skipDepth_ 1: the value of an unknown member comes next; above 1: inside its containers.
    bool Scalar(const char* what) {
        // At depth 1 the scalar is the unknown member's whole value, so the saved state returns at
        // once; deeper it is only a piece of it.
        if (skipDepth_ == 1) {
            skipDepth_ = 0;
            state_ = afterSkip_;
            return true;
        }
        if (skipDepth_ > 1) return true;
        return Unexpected(what);
    }
    bool Unexpected(const char* what) { RefuseManifest(std::string("unexpected ") + what); }
    // The value of an unknown member: skipped whole, however deep.
    void SkipValue(State after) {
        // For "x":{"y":[1,2]} the depth is 1 at the key, 2 at the object and 3 at the array, and
        // the numbers leave it there; the two ends bring it to 2 and 1, where EndSkipped sets it
        // to 0 and restores the state.
        skipDepth_ = 1;
        afterSkip_ = after;
    }
    bool EndSkipped() {
        if (--skipDepth_ == 1) {
            skipDepth_ = 0;
            state_ = afterSkip_;
        }
        return true;
    }

    PackageManifest::Package& current_;
    std::function<void()> finishPackage_;
    State state_ = State::Start;
    State afterSkip_ = State::Start;
    int skipDepth_ = 0;
    bool haveName_ = false;
    bool haveHash_ = false;
    bool havePackages_ = false;
};

}  // namespace

// Takes tables already interned by a Builder; every id in `packages` must be an index into
// `names`.
PackageManifest::PackageManifest(std::string name, std::deque<std::string> names, std::vector<Record> packages)
    : Engine::Object(std::move(name)), names_(std::move(names)), packages_(std::move(packages)) {
    IndexPackages();
}

PackageManifest::PackageManifest(const std::vector<Package>& packages, std::string name) : Engine::Object(std::move(name)) {
    Builder builder;
    std::vector<Record> records;
    records.reserve(packages.size());
    for (const auto& package : packages) {
        Record record{builder.Intern(package.name), package.hash, {}};
        for (const auto& dependency : package.dependencies) record.dependencies.push_back(builder.Intern(dependency));
        records.push_back(std::move(record));
    }
    names_ = std::move(builder.names);
    packages_ = std::move(records);
    IndexPackages();
}

// Runs last in both constructors: the keys of packageIndex_ are views of the strings in names_,
// which must not change afterwards.
void PackageManifest::IndexPackages() {
    for (std::uint32_t i = 0; i < packages_.size(); ++i) {
        const auto& record = packages_[i];
        // GetAssetBundleHash answers an unlisted name with the invalid hash, so a listed package
        // may not carry one.
        if (!record.hash.isValid()) RefuseManifest("the package \"" + names_[record.name] + "\" has the invalid hash");
        // The value is the position in packages_, which differs from the name's id once
        // dependencies take ids: for a with dependency c, then b, the package b is at position 1
        // but has id 2.
        if (!packageIndex_.emplace(names_[record.name], i).second)
            RefuseManifest("the package \"" + names_[record.name] + "\" is listed twice");
    }
}

std::shared_ptr<PackageManifest> PackageManifest::Parse(std::span<const std::uint8_t> json, std::string name) {
    Builder builder;
    std::vector<Record> records;
    Package current;
    // Runs at the end of each package object, in document order, so only one Package with its full
    // strings is held at a time.
    auto finish = [&] {
        Record record{builder.Intern(current.name), current.hash, {}};
        record.dependencies.reserve(current.dependencies.size());
        for (const auto& dependency : current.dependencies) record.dependencies.push_back(builder.Intern(dependency));
        records.push_back(std::move(record));
        current.dependencies.clear();
    };
    ManifestSax sax(current, finish);
    const bool parsed = nlohmann::json::sax_parse(json.begin(), json.end(), &sax);
    if (!parsed || !sax.finished()) RefuseManifest("it is not an object with a \"packages\" array");
    return std::shared_ptr<PackageManifest>(new PackageManifest(std::move(name), std::move(builder.names), std::move(records)));
}

// Assembled piece by piece, without a JSON tree of the whole manifest; only the strings go through
// the library, for their quotes and escapes.
std::string PackageManifest::ToJson() const {
    std::string out = "{\"packages\":[";
    for (std::size_t i = 0; i < packages_.size(); ++i) {
        const auto& record = packages_[i];
        if (i > 0) out += ',';
        out += "{\"name\":";
        AppendJsonString(out, names_[record.name]);
        out += ",\"hash\":";
        AppendJsonString(out, record.hash.ToString());
        out += ",\"dependencies\":[";
        for (std::size_t d = 0; d < record.dependencies.size(); ++d) {
            if (d > 0) out += ',';
            AppendJsonString(out, names_[record.dependencies[d]]);
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

const PackageManifest::Record* PackageManifest::Find(std::string_view name) const {
    auto it = packageIndex_.find(name);
    return it == packageIndex_.end() ? nullptr : &packages_[it->second];
}

std::vector<std::string> PackageManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(packages_.size());
    for (const auto& record : packages_) names.push_back(names_[record.name]);
    return names;
}

Hash128 PackageManifest::GetAssetBundleHash(std::string_view name) const {
    const Record* record = Find(name);
    return record ? record->hash : Hash128();
}

// Gives the list of the record itself, in its order, without following the dependencies of those
// packages in turn. An unlisted name and a package without dependencies both give an empty list;
// Contains tells them apart.
std::vector<std::string> PackageManifest::GetAllDependencies(std::string_view name) const {
    std::vector<std::string> dependencies;
    if (const Record* record = Find(name))
        for (std::uint32_t id : record->dependencies) dependencies.push_back(names_[id]);
    return dependencies;
}

}  // namespace Brivel::Asset
