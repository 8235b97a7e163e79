/*
 * Turns the list of users into JSON text and back, and keeps the copy in memory in step with the
 * file. The constructor loads the text through FromJson, where one bad entry refuses the whole
 * text, so a half-read list never becomes current. Later changes come in as a complete
 * IdentityUserFile given to Commit, which writes the text from ToJson before it replaces users_.
 */
#include "engine/platform/IdentityUserStore.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/platform/StandInFiles.h"

namespace fs = std::filesystem;

namespace Engine::Platform::Detail {
namespace {

constexpr std::size_t MaxStoredIdentityTextLength = 1024;

// Nothing for a member that is missing, not a string or longer than the limit, which counts bytes,
// not characters: 1024 pass, 1025 do not. An empty string is returned as it is, so a caller that
// needs text must check for it.
std::optional<std::string> StoredIdentityText(const nlohmann::json& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_string()) return std::nullopt;
    auto text = member->get<std::string>();
    if (text.size() > MaxStoredIdentityTextLength) return std::nullopt;
    return text;
}

std::optional<StoredIdentityUser> StoredIdentityUserOf(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    StoredIdentityUser user;
    auto uid = StoredIdentityText(entry, "uid");
    auto provider = StoredIdentityText(entry, "signInProvider");
    const auto anonymous = entry.find("anonymous");
    const auto providers = entry.find("providers");
    // Only the uid must be non-empty; signInProvider may be an empty string and providers an empty
    // array. Each end() test stands before the use of its iterator, which must not be dereferenced
    // there.
    if (!uid || uid->empty() || !provider || anonymous == entry.end() || !anonymous->is_boolean() ||
        providers == entry.end() || !providers->is_array())
        return std::nullopt;
    user.uid = std::move(*uid);
    user.signInProvider = std::move(*provider);
    user.anonymous = anonymous->get<bool>();
    for (const auto& linked : *providers) {
        if (!linked.is_object()) return std::nullopt;
        auto providerId = StoredIdentityText(linked, "providerId");
        auto userId = StoredIdentityText(linked, "userId");
        if (!providerId || !userId) return std::nullopt;
        user.providers.push_back({std::move(*providerId), std::move(*userId)});
    }
    return user;
}

}  // namespace

// The pointer leads into the users vector: adding or removing a user, or replacing the list, can
// leave it dangling.
StoredIdentityUser* IdentityUserFile::Find(std::string_view uid) {
    for (auto& user : users)
        if (user.uid == uid) return &user;
    return nullptr;
}

const StoredIdentityUser* IdentityUserFile::Find(std::string_view uid) const {
    for (const auto& user : users)
        if (user.uid == uid) return &user;
    return nullptr;
}

const StoredIdentityUser* IdentityUserFile::FindByProvider(std::string_view providerId, std::string_view userId) const {
    for (const auto& user : users)
        for (const auto& linked : user.providers)
            if (linked.providerId == providerId && linked.userId == userId) return &user;
    return nullptr;
}

std::string IdentityUserFile::ToJson() const {
    // ordered_json writes the keys in the order they are set here; plain json would sort them.
    nlohmann::ordered_json root;
    root["currentUser"] = currentUser ? nlohmann::ordered_json(*currentUser) : nlohmann::ordered_json(nullptr);
    root["users"] = nlohmann::ordered_json::array();
    for (const auto& user : users) {
        nlohmann::ordered_json entry;
        entry["uid"] = user.uid;
        entry["anonymous"] = user.anonymous;
        entry["signInProvider"] = user.signInProvider;
        entry["providers"] = nlohmann::ordered_json::array();
        for (const auto& linked : user.providers)
            entry["providers"].push_back({{"providerId", linked.providerId}, {"userId", linked.userId}});
        root["users"].push_back(std::move(entry));
    }
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw and
    // stop the save.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<IdentityUserFile> IdentityUserFile::FromJson(std::string_view text) {
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    const auto users = root.find("users");
    if (users == root.end() || !users->is_array()) return std::nullopt;
    IdentityUserFile file;
    std::set<std::string> seen;
    for (const auto& entry : *users) {
        auto user = StoredIdentityUserOf(entry);
        // A repeated uid refuses the text as well, since Find would only ever reach the first of
        // the two.
        if (!user || !seen.insert(user->uid).second) return std::nullopt;
        file.users.push_back(std::move(*user));
    }
    if (const auto current = root.find("currentUser"); current != root.end() && current->is_string()) {
        const auto uid = current->get<std::string>();
        if (file.Find(uid)) file.currentUser = uid;
    }
    return file;
}

IdentityUserStore::IdentityUserStore(fs::path file) : file_(std::move(file)) {
    std::string problem;
    try {
        const auto text = StandInFiles::Read(file_, IdentityProvider::MaxFileBytes);
        if (!text) return;
        if (auto parsed = IdentityUserFile::FromJson(*text)) {
            users_ = std::move(*parsed);
            return;
        }
        problem = "it is not a file of users";
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Kept aside rather than overwritten by the next change.
    std::error_code error;
    // With the error_code overload a failed move does not throw: the store still starts empty, and
    // only the end of the warning differs.
    fs::rename(file_, fs::path(file_.string() + ".unreadable"), error);
    Debug::LogWarning("The identity provider cannot read " + file_.string() + " (" + problem +
                      "); it starts without users" + (error ? "." : " and keeps the file as .unreadable."));
}

void IdentityUserStore::Commit(IdentityUserFile next) {
    if (released_) throw InvalidOperationException("The identity provider was released.");
    // If this throws, users_ keeps the old list. The other order would show callers a change that
    // was never stored.
    StandInFiles::WriteAtomically(file_, next.ToJson());
    users_ = std::move(next);
}

}  // namespace Engine::Platform::Detail
