#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SystemInfo.h"
#include "engine/tasks/Task.h"
#include "framework/core/ConnectInfomation.h"
#include "framework/core/SecureString.h"

namespace Tamsine {

// Naming rules of item ids and content paths. An item id is "theme-kind-colour-name"; any other
// number of "-"-separated parts makes it unreadable for these rules.
class AssetHelper {
public:
    // The temporary cache folder joined with "assets".
    static std::filesystem::path CacheAssetPath();

    // The package holding the item's object template: "avatar/items/" (kind "A") or "room/items/"
    // (kind "S"), the theme in lower case, "/", the whole id in lower case. Empty for an id without
    // four parts and for the skin colour item ("skinc"); any other kind throws
    // Engine::ArgumentException "id parse error => " and the id.
    static std::string GetAssetBundleName(std::string_view itemId);
    // The theme part; nothing for an id without four parts.
    static std::optional<std::string> GetThemeId(std::string_view itemId);
    // The colour part as a decimal number; 1 when the id has not four parts or the part is no number.
    static int GetColorId(std::string_view skinItemId);
    // The id a ticket's icon is stored under: a monthly ticket's ("ticket_" in the name, ending "_m")
    // from the shop's table (empty when the table lacks it), otherwise the id with colour "001".
    // Nothing for an id without four parts.
    static std::optional<std::string> GetIdForTicketIcon(std::string_view itemId);
    // Every "top_" or "bottom_" and the character after it replaced by the bare word.
    static std::string GetSuffixRemoved(std::string_view target);

    // "OSX", "Windows", "iOS", "Android", else "unknown".
    static std::string GetAssetBundleFolderName(Engine::RuntimePlatform platform);
    // "E" and the platform folder name.
    static std::string GetEncryptAssetBundleFolderName(Engine::RuntimePlatform platform);

    // The password of the built-in record "Config/SecureKey" as protected text; the record's own
    // copy is wiped when it is released. Throws Engine::IOException as Brivel::SecureKey::Load does.
    static Engine::Task<Brivel::SecureString> GetPasswordAsync();
    // The servers of the built-in record "Config/ServerList"; empty (logged) when it is unreadable.
    static Engine::Task<std::vector<Brivel::ConnectInfomation>> LoadServerListAsync();
};

}  // namespace Tamsine
