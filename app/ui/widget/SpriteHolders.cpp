/*
 * Turns JSON tables into lists of records and answers lookups on them by key. Load reads the text
 * and hands it to FromJson, where for most tables a shared reader walks the list and a callback
 * fills each entry and decides whether it is kept. The login status table walks its JSON directly,
 * as its sets hold nested lists. Pictures go through a cache that lives for one FromJson call, so
 * sprites are shared within a table but not between two loads. Single lookups take the first match
 * and give null or white when there is none.
 */
#include "app/ui/widget/SpriteHolders.h"

#include <map>

#include "app/config/ConfigurationReader.h"
#include "engine/core/Rect.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

// Loads each picture once per table: entries sharing a resource share the sprite.
class HolderPictures {
public:
    explicit HolderPictures(std::string_view holderName) : holderName_(holderName) {}

    // An absent or empty path gives null without a warning from here, so an entry may go without a
    // picture and still be kept.
    HolderSprite Read(const ConfigurationReader& reader, const char* field) {
        std::string path;
        if (!reader.Read(field, path) || path.empty()) return nullptr;
        if (auto known = loaded_.find(path); known != loaded_.end()) return known->second;
        HolderSprite sprite = LoadPicture(path);
        // Failures are stored too, as null, so a broken path is tried and logged once per table
        // however many entries name it.
        loaded_.emplace(path, sprite);
        return sprite;
    }

private:
    HolderSprite LoadPicture(const std::string& path) const {
        auto asset = Engine::Resources::Load(path);
        // Created at 1 by 1 and then filled from the asset's bytes; the sprite's rectangle is
        // taken from the texture after that load, so the order matters.
        auto texture = asset ? Engine::Texture2D::Create(1, 1) : nullptr;
        if (!texture || !texture->LoadImage(asset->bytes())) {
            Brivel::R7Debug::LogWarning("The sprite table " + holderName_ + ": the picture \"" + path +
                                        "\" cannot be loaded; its entry has none.");
            return nullptr;
        }
        // A picture is known by its file name (the sprite takes its texture's): a balloon's key is it.
        texture->SetName(asset->name());
        const Engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        return Engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
    }

    std::string holderName_;
    std::map<std::string, HolderSprite, std::less<>> loaded_;
};

// A wire key written with its wire name; false (logged) when the member is missing or names no
// member of the enumeration, so the entry is left out.
template <class E>
bool ReadWireKeyOfHolders(const ConfigurationReader& reader, const char* field, bool (*parse)(const std::string&, E*),
                          E& target) {
    std::string name;
    if (reader.Read(field, name) && parse(name, &target)) return true;
    Brivel::R7Debug::LogWarning("The sprite table " + reader.recordName() + ": an entry without a known \"" + field +
                                "\" is left out.");
    return false;
}

bool ParseAchievementOfHolders(const std::string& name, pb::AchievementCategory_Enum* value) {
    return pb::AchievementCategory_Enum_Parse(name, value);
}
bool ParseCategoryOfHolders(const std::string& name, pb::ItemCategory* value) {
    return pb::ItemCategory_Parse(name, value);
}
bool ParseLoginStatusOfHolders(const std::string& name, pb::LoginStatus_Enum* value) {
    return pb::LoginStatus_Enum_Parse(name, value);
}
bool ParseNewsOfHolders(const std::string& name, pb::NewsInfo_Category* value) {
    return pb::NewsInfo_Category_Parse(name, value);
}
bool ParseRarityOfHolders(const std::string& name, pb::ItemRarity_Enum* value) {
    return pb::ItemRarity_Enum_Parse(name, value);
}

// The entries of the table's one list, each read by `readEntry`; a text that is no table gives an
// empty list (logged).
template <class Entry, class ReadEntry>
std::vector<Entry> ReadTableOfHolders(std::string_view json, std::string_view holderName, const char* listField,
                                      ReadEntry readEntry) {
    std::vector<Entry> entries;
    const auto root = ConfigurationReader::Parse(json, holderName);
    if (!root) return entries;
    const ConfigurationReader reader(*root, holderName);
    for (const auto& record : reader.Records(listField, std::string(holderName) + "." + listField)) {
        Entry entry;
        // A fresh entry each round keeps its defaults where the callback sets nothing, and a
        // refused one is dropped without affecting the rest.
        if (readEntry(record, entry)) entries.push_back(std::move(entry));
    }
    return entries;
}

template <class Holder>
Holder LoadHolder(std::string_view path, std::string_view holderName) {
    auto text = ConfigurationReader::LoadText(path, holderName);
    // Without text the holder is default-built, so its list is empty and every lookup falls back.
    return text ? Holder::FromJson(*text) : Holder{};
}

}  // namespace

AchievementSpriteHolder AchievementSpriteHolder::FromJson(std::string_view json) {
    HolderPictures pictures("AchievementSpriteHolder");
    AchievementSpriteHolder holder;
    // The callback captures `pictures` by reference and runs only inside this call, so a local
    // cache lives long enough.
    holder.categories = ReadTableOfHolders<AchievementSpriteData>(
        json, "AchievementSpriteHolder", "categories", [&](const ConfigurationReader& r, AchievementSpriteData& e) {
            // The key is checked first, so a refused entry loads no picture.
            if (!ReadWireKeyOfHolders(r, "category", &ParseAchievementOfHolders, e.category)) return false;
            e.sprite = pictures.Read(r, "sprite");
            return true;
        });
    return holder;
}

AchievementSpriteHolder AchievementSpriteHolder::Load(std::string_view path) {
    return LoadHolder<AchievementSpriteHolder>(path, "AchievementSpriteHolder");
}

// Scans from the front, so the first of two entries with one category wins. Null can mean no
// entry, or an entry whose picture is absent or failed to load.
HolderSprite AchievementSpriteHolder::Get(pb::AchievementCategory_Enum category) const {
    for (const auto& entry : categories)
        if (entry.category == category) return entry.sprite;
    return nullptr;
}

BalloonSpriteHolder BalloonSpriteHolder::FromJson(std::string_view json) {
    HolderPictures pictures("BalloonSpriteHolder");
    BalloonSpriteHolder holder;
    holder.balloonList = ReadTableOfHolders<BalloonData>(
        json, "BalloonSpriteHolder", "balloonList", [&](const ConfigurationReader& r, BalloonData& e) {
            r.Read("Key", e.Key);
            r.Read("Type", e.Type);
            e.Sprite = pictures.Read(r, "Sprite");
            r.Read("TextRectSize", e.TextRectSize);
            r.Read("TextPosition", e.TextPosition);
            r.Read("DefaultColor", e.DefaultColor);
            // No field is required here: each record is kept, even one without a key or picture.
            return true;
        });
    return holder;
}

BalloonSpriteHolder BalloonSpriteHolder::Load(std::string_view path) {
    return LoadHolder<BalloonSpriteHolder>(path, "BalloonSpriteHolder");
}

// The pointer leads into `balloonList`, so it is good only while this holder lives and the list
// isn't changed or reassigned.
const BalloonData* BalloonSpriteHolder::Get(std::string_view balloonKey) const {
    for (const auto& entry : balloonList)
        if (entry.Key == balloonKey) return &entry;
    return nullptr;
}

// Gives copies in list order, whose sprites are still shared with the holder; no match gives an
// empty vector.
std::vector<BalloonData> BalloonSpriteHolder::GetList(BalloonType type) const {
    std::vector<BalloonData> found;
    for (const auto& entry : balloonList)
        if (entry.Type == type) found.push_back(entry);
    return found;
}

CategorySpriteHolder CategorySpriteHolder::FromJson(std::string_view json) {
    HolderPictures pictures("CategorySpriteHolder");
    CategorySpriteHolder holder;
    holder.categories = ReadTableOfHolders<CategorySpriteData>(
        json, "CategorySpriteHolder", "categories", [&](const ConfigurationReader& r, CategorySpriteData& e) {
            if (!ReadWireKeyOfHolders(r, "itemCategory", &ParseCategoryOfHolders, e.itemCategory)) return false;
            e.sprite = pictures.Read(r, "sprite");
            return true;
        });
    return holder;
}

CategorySpriteHolder CategorySpriteHolder::Load(std::string_view path) {
    return LoadHolder<CategorySpriteHolder>(path, "CategorySpriteHolder");
}

HolderSprite CategorySpriteHolder::Get(pb::ItemCategory itemCategory) const {
    for (const auto& entry : categories)
        if (entry.itemCategory == itemCategory) return entry.sprite;
    return nullptr;
}

LoginStatusColorHolder LoginStatusColorHolder::FromJson(std::string_view json) {
    constexpr std::string_view holderName = "LoginStatusColorHolder";
    LoginStatusColorHolder holder;
    const auto root = ConfigurationReader::Parse(json, holderName);
    if (!root) return holder;
    const auto sets = root->find("colorSets");
    // A missing or wrongly typed list counts as an empty table, so each lookup answers white.
    if (sets == root->end() || !sets->is_array()) return holder;
    for (const auto& record : *sets) {
        if (!record.is_object()) continue;
        LoginStatusColorSet set;
        ConfigurationReader(record, holderName).Read("Color", set.Color);
        // A set whose `Statuses` is absent or no array is still kept, but it lists nothing and so
        // is never picked.
        if (const auto statuses = record.find("Statuses"); statuses != record.end() && statuses->is_array()) {
            for (const auto& name : *statuses) {
                pb::LoginStatus_Enum status;
                // The type test comes first because get<std::string> throws on a JSON value that
                // is no string. A bad name costs only itself, not the whole set.
                if (name.is_string() && ParseLoginStatusOfHolders(name.get<std::string>(), &status))
                    set.Statuses.push_back(status);
                else
                    Brivel::R7Debug::LogWarning("The sprite table LoginStatusColorHolder: a status that is no login "
                                                "status is left out.");
            }
        }
        holder.colorSets.push_back(std::move(set));
    }
    return holder;
}

LoginStatusColorHolder LoginStatusColorHolder::Load(std::string_view path) {
    return LoadHolder<LoginStatusColorHolder>(path, "LoginStatusColorHolder");
}

// Sets are searched in order, so a status listed in two sets gets the colour of the earlier one.
Engine::Color LoginStatusColorHolder::Get(pb::LoginStatus_Enum status) const {
    for (const auto& set : colorSets)
        for (auto listed : set.Statuses)
            if (listed == status) return set.Color;
    return Engine::Color::white();
}

NewsSpriteHolder NewsSpriteHolder::FromJson(std::string_view json) {
    NewsSpriteHolder holder;
    // `CategorySpriteData` means the struct nested in NewsSpriteHolder here, not the item one at
    // namespace level, because member functions look in their class first.
    holder.categories = ReadTableOfHolders<CategorySpriteData>(
        json, "NewsSpriteHolder", "categories", [&](const ConfigurationReader& r, CategorySpriteData& e) {
            if (!ReadWireKeyOfHolders(r, "category", &ParseNewsOfHolders, e.category)) return false;
            // Stores the palette id, not a colour; GetCategoryBannerColor resolves it at each
            // lookup, so a colour kept by a caller won't follow a palette change.
            r.Read("bannerColor", e.bannerColor.id);
            return true;
        });
    return holder;
}

NewsSpriteHolder NewsSpriteHolder::Load(std::string_view path) {
    return LoadHolder<NewsSpriteHolder>(path, "NewsSpriteHolder");
}

Engine::Color NewsSpriteHolder::GetCategoryBannerColor(pb::NewsInfo_Category category) const {
    for (const auto& entry : categories)
        if (entry.category == category) return entry.bannerColor.Color();
    return Engine::Color::white();
}

RaritySpriteHolder RaritySpriteHolder::FromJson(std::string_view json) {
    HolderPictures pictures("RaritySpriteHolder");
    RaritySpriteHolder holder;
    holder.raritySpriteDatas = ReadTableOfHolders<RaritySpriteData>(
        json, "RaritySpriteHolder", "raritySpriteDatas", [&](const ConfigurationReader& r, RaritySpriteData& e) {
            if (!ReadWireKeyOfHolders(r, "rarity", &ParseRarityOfHolders, e.rarity)) return false;
            e.sprite = pictures.Read(r, "sprite");
            r.Read("color", e.color);
            return true;
        });
    return holder;
}

RaritySpriteHolder RaritySpriteHolder::Load(std::string_view path) {
    return LoadHolder<RaritySpriteHolder>(path, "RaritySpriteHolder");
}

// Points into `raritySpriteDatas`, with the same lifetime limits as the balloon lookup. The
// record's sprite may be null even when the pointer isn't.
const RaritySpriteData* RaritySpriteHolder::Get(pb::ItemRarity_Enum rarity) const {
    for (const auto& entry : raritySpriteDatas)
        if (entry.rarity == rarity) return &entry;
    return nullptr;
}

TutorialSpriteHolder TutorialSpriteHolder::FromJson(std::string_view json) {
    HolderPictures pictures("TutorialSpriteHolder");
    TutorialSpriteHolder holder;
    holder.iconList = ReadTableOfHolders<IconData>(
        json, "TutorialSpriteHolder", "iconList", [&](const ConfigurationReader& r, IconData& e) {
            // Unlike the wire keys, the type goes straight through the reader, and an entry whose
            // type can't be read is dropped with no warning from this callback.
            if (!r.Read("IconType", e.IconType)) return false;
            e.Icon = pictures.Read(r, "Icon");
            return true;
        });
    return holder;
}

TutorialSpriteHolder TutorialSpriteHolder::Load(std::string_view path) {
    return LoadHolder<TutorialSpriteHolder>(path, "TutorialSpriteHolder");
}

// Null also when the first matching entry has no picture; later entries of that type are not
// tried.
HolderSprite TutorialSpriteHolder::GetIcon(IconType iconType) const {
    for (const auto& entry : iconList)
        if (entry.IconType == iconType) return entry.Icon;
    return nullptr;
}

}  // namespace Tamsine
