#include "app/asset/AssetHelper.h"

#include <charconv>

#include "app/ticket/Define.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Regex.h"
#include "engine/core/Utf16.h"
#include "framework/core/SecureKey.h"
#include "framework/core/SecureStringExtension.h"
#include "framework/core/ServerList.h"

namespace Tamsine {

namespace {

struct ItemIdPartsOfAssetHelper {
    std::string_view theme, kind, colour, name;
};

// Exactly four parts separated by "-", else nothing.
std::optional<ItemIdPartsOfAssetHelper> SplitItemIdOfAssetHelper(std::string_view itemId) {
    std::string_view parts[4];
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = itemId.find('-', start);
        if (count == 4) return std::nullopt;
        parts[count++] = itemId.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    if (count != 4) return std::nullopt;
    return ItemIdPartsOfAssetHelper{parts[0], parts[1], parts[2], parts[3]};
}

// A decimal integer as int.Parse reads one: blanks around it, an optional sign, digits.
std::optional<int> ParseDecimalOfAssetHelper(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::filesystem::path AssetHelper::CacheAssetPath() { return Engine::Paths::temporaryCachePath() / "assets"; }

std::string AssetHelper::GetAssetBundleName(std::string_view itemId) {
    const auto parts = SplitItemIdOfAssetHelper(itemId);
    if (!parts || parts->name == "skinc") return {};
    std::string folder;
    if (parts->kind == "A") {
        folder = "avatar/items/";
    } else if (parts->kind == "S") {
        folder = "room/items/";
    } else {
        throw Engine::ArgumentException("id parse error => " + std::string(itemId));
    }
    return folder + Engine::ToLowerInvariant(parts->theme) + "/" + Engine::ToLowerInvariant(itemId);
}

std::optional<std::string> AssetHelper::GetThemeId(std::string_view itemId) {
    const auto parts = SplitItemIdOfAssetHelper(itemId);
    if (!parts) return std::nullopt;
    return std::string(parts->theme);
}

int AssetHelper::GetColorId(std::string_view skinItemId) {
    const auto parts = SplitItemIdOfAssetHelper(skinItemId);
    if (!parts) return 1;
    return ParseDecimalOfAssetHelper(parts->colour).value_or(1);
}

std::optional<std::string> AssetHelper::GetIdForTicketIcon(std::string_view itemId) {
    const auto parts = SplitItemIdOfAssetHelper(itemId);
    if (!parts) return std::nullopt;
    if (parts->name.find("ticket_") != std::string_view::npos && parts->name.ends_with("_m")) {
        const auto& table = Ticket::Define::MonthlyTicketIdTable;
        const auto found = table.find(parts->name);
        return found == table.end() ? std::string() : found->second;
    }
    std::string id;
    id.append(parts->theme).append("-").append(parts->kind).append("-001-").append(parts->name);
    return id;
}

std::string AssetHelper::GetSuffixRemoved(std::string_view target) {
    static const Engine::Regex suffix("(top|bottom)_.");
    return suffix.Replace(target, "$1");
}

std::string AssetHelper::GetAssetBundleFolderName(Engine::RuntimePlatform platform) {
    using Engine::RuntimePlatform;
    switch (platform) {
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::OSXPlayer: return "OSX";
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::WindowsEditor: return "Windows";
        case RuntimePlatform::IPhonePlayer: return "iOS";
        case RuntimePlatform::Android: return "Android";
        default: return "unknown";
    }
}

std::string AssetHelper::GetEncryptAssetBundleFolderName(Engine::RuntimePlatform platform) {
    return "E" + GetAssetBundleFolderName(platform);
}

Engine::Task<Brivel::SecureString> AssetHelper::GetPasswordAsync() {
    const Brivel::SecureKey key = Brivel::SecureKey::Load();
    Brivel::SecureString password;
    Brivel::SecureStringExtension::Set(password, key.Password());
    co_return password;
}

Engine::Task<std::vector<Brivel::ConnectInfomation>> AssetHelper::LoadServerListAsync() {
    co_return Brivel::ServerList::Load().list;
}

}  // namespace Tamsine
