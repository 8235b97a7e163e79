/*
 * Runs a script of filter and sort commands against an item set loaded from a JSON file, and
 * prints the ids and texts the models give back. `Run` reads the whole file into an ItemSet first,
 * so a bad file ends the run before the script is started. One FilterProbe then takes over that
 * set and serves all the lines, so conditions set by one command stay in force for later ones.
 * Problems in the file and in the script both travel as BadLine.
 */
#include "tools/CoordFilterProbe.h"

#include <charconv>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/coord/model/CoordListItemData.h"
#include "app/coord/model/ThemeModel.h"
#include "app/filter/FilterModel.h"
#include "tests/support/RowItemMaster.h"
#include "tests/support/RowThemeMaster.h"
#include "tools/JsonText.h"
#include "tools/ToolSupport.h"

namespace CoordFilterProbe {

// Nothing ties this text to the code: the command names and argument counts must be kept in step
// with FilterProbe::Run, and the JSON keys with ReadItem and ReadItemSet.
const char* const Usage =
    "\n"
    "Scene filter (coordprobe filter --items FILE < SCRIPT): the item filter and the theme lists over\n"
    "the item set of FILE: {\"items\": [{\"id\", \"category\", \"name\", \"rarity\", \"canPresent\", \"init\",\n"
    "\"count\", \"acq\", \"started\", \"lastUse\", \"master\", \"rental\", \"themes\": [[THEMEID, ORDER]...]}...],\n"
    "\"themes\": [{\"id\", \"acq\", \"started\"}...], \"themeRows\": [{\"theme_id\", \"name\", \"order\"}...]}\n"
    "(\"id\" and \"category\" required; \"master\" false: no master row, the list record stays).\n"
    "  sort TYPE ORDER ...             a new sort table of those pairs in that order (names or numbers)\n"
    "  rarity R:B,...                  a new rarity table, R the number, B true or false\n"
    "  search TEXT                     the rest of the line; search alone empties it\n"
    "  present B | fix B | clear       the giftable filter, its forcing, back to the defaults\n"
    "  filter                          -> filter IDS (the items that pass, in file order)\n"
    "  order NEWIDS FIRSTIDS           -> order IDS (the passing items sorted; comma lists, - for none)\n"
    "  themes                          -> themes IDS (the file's themes sorted)\n"
    "  labels                          -> labels SORT RARITY FILTER changed=0|1 (texts as JSON strings)\n"
    "  themesort TAB                   -> themesort IDS (theme ids in display order)\n"
    "  themelist TAB [reload]          -> theme NAME IDS per theme, then same 0|1 (the kept list object)\n"
    "IDS are comma-joined, nothing after the word when none.\n";

namespace {

using Tamsine::Filter::FilterDefine;
using Tamsine::Filter::FilterModel;
using Tamsine::Filter::ThemeSortKey;
using Items = Tamsine::Filter::IFilter::Items;

// Carries the text without the program's name, which `Run` puts in front for file errors.
struct BadLine {
    std::string message;
};

// Larger files are refused before they are read.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

// The models are given addresses of `master` and `themeRows`, so a filled set must stay where it
// is. It lives behind a unique_ptr, and passing that pointer on leaves the addresses unchanged.
struct ItemSet {
    TestSupport::RowItemMaster master;
    TestSupport::RowThemeMaster themeRows;
    Items items;
    std::vector<ThemeSortKey> themes;
};

// ---- the file

[[noreturn]] void BadFile(const std::string& message) { throw BadLine{"--items: " + message}; }

// Refuses a value that T cannot hold instead of cutting it down. A missing key gives `fallback`,
// or an error when `required`; a key that is there with null is not missing and is refused.
template <class T>
T IntegerOf(const nlohmann::json& object, const char* key, T fallback, const std::string& where, bool required = false) {
    const auto found = object.find(key);
    if (found == object.end()) {
        if (required) BadFile(where + " has no \"" + key + "\"");
        return fallback;
    }
    // The parser keeps non-negative whole numbers as unsigned, and `is_number_integer` is true for
    // them as well, so they are checked first: read as int64, a value above its maximum would turn
    // negative. With T = int32, 3000000000 is above 2147483647 and is refused here.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) BadFile(where + " \"" + key + "\" is out of range");
        return static_cast<T>(value);
    }
    // 1.0 and 1e3 are floating point to the parser, so they are refused along with strings and
    // null.
    if (!found->is_number_integer()) BadFile(where + " \"" + key + "\" is not a whole number");
    const auto value = found->get<std::int64_t>();
    // For int64 neither comparison can be true; for int32, -3000000000 is below -2147483648 and is
    // refused.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        BadFile(where + " \"" + key + "\" is out of range");
    return static_cast<T>(value);
}

// 0 and 1 are not flags here, unlike in the script words that `FlagOf` reads.
bool BoolOf(const nlohmann::json& object, const char* key, bool fallback, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_boolean()) BadFile(where + " \"" + key + "\" is not true or false");
    return found->get<bool>();
}

std::string StringOf(const nlohmann::json& object, const char* key, const std::string& where, bool required = false) {
    const auto found = object.find(key);
    if (found == object.end()) {
        if (required) BadFile(where + " has no \"" + key + "\"");
        return {};
    }
    if (!found->is_string()) BadFile(where + " \"" + key + "\" is not a string");
    return found->get<std::string>();
}

// The reference points into `object`, and is valid as long as the parsed document, or to the
// static empty array, which outlives the call. Callers can loop over a missing list as over an
// empty one.
const nlohmann::json& ArrayOf(const nlohmann::json& object, const char* key, const std::string& where) {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto found = object.find(key);
    if (found == object.end()) return empty;
    if (!found->is_array()) BadFile(where + " \"" + key + "\" is not an array");
    return *found;
}

// Makes up to two records from one entry, with the same id, category, rarity and themes: the
// master row and the list record. A failure halfway may leave a row without its list record, which
// does no harm because ReadItemSet then drops the whole set.
void ReadItem(const nlohmann::json& entry, std::size_t index, ItemSet& set) {
    const std::string where = "item " + std::to_string(index);
    if (!entry.is_object()) BadFile(where + " is not an object");
    const std::string id = StringOf(entry, "id", where, true);
    const auto category = static_cast<pb::ItemCategory>(IntegerOf<std::int32_t>(entry, "category", 0, where, true));
    const auto rarity = static_cast<pb::ItemRarity::Enum>(IntegerOf<std::int32_t>(entry, "rarity", 0, where));
    std::vector<pb::ItemMaster::ThemeInfo> themes;
    const nlohmann::json& themeList = ArrayOf(entry, "themes", where);
    for (const auto& pair : themeList) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_number_integer())
            BadFile(where + " has a theme that is not [THEMEID, ORDER]");
        // IntegerOf finds values by key, so the bare ORDER is wrapped as {"order": 7} to get the
        // same range check and message.
        const nlohmann::json holder{{"order", pair[1]}};
        pb::ItemMaster::ThemeInfo info;
        info.set_theme_id(pair[0].get<std::string>());
        info.set_theme_order(IntegerOf<std::int32_t>(holder, "order", 0, where + " theme"));
        themes.push_back(std::move(info));
    }
    // "name", "canPresent" and "init" belong to the master row alone and are looked at only in
    // this branch.
    if (BoolOf(entry, "master", true, where)) {
        pb::ItemMaster::Data data;
        data.set_item_id(id);
        data.set_name(StringOf(entry, "name", where));
        data.set_category(category);
        data.set_rarity(rarity);
        data.set_can_present(BoolOf(entry, "canPresent", false, where));
        data.set_is_init_item(BoolOf(entry, "init", false, where));
        // Copied, not moved, because the list record below takes over `themes` itself.
        for (const auto& info : themes) *data.add_theme_infos() = info;
        set.master.Put(std::move(data));
    }
    // The times go in as started, acquired, last use. All three are int64, so swapping them would
    // still compile.
    set.items.push_back(std::make_shared<Tamsine::UI::CoordListItemData>(
        id, std::move(themes), category, rarity,
        Engine::Rx::ReactiveProperty<int>(IntegerOf<std::int32_t>(entry, "count", 1, where)),
        IntegerOf<std::int64_t>(entry, "started", 0, where), IntegerOf<std::int64_t>(entry, "acq", 0, where),
        IntegerOf<std::int64_t>(entry, "lastUse", 0, where), Engine::Rx::ReactiveProperty<bool>(false),
        Tamsine::ItemShow::Bg, BoolOf(entry, "rental", false, where), false));
}

// Throws BadLine at the first problem; the half-filled set then goes with its unique_ptr. Entries
// keep the file's order, and messages count them from 0.
std::unique_ptr<ItemSet> ReadItemSet(const std::string& path) {
    std::error_code error;
    // The error_code form reports a missing path through `error`; the other form would throw an
    // exception that `Run` does not catch.
    const auto size = std::filesystem::file_size(path, error);
    if (error) BadFile("cannot read " + path);
    if (size > MaxFileBytes) BadFile(path + " is larger than 64 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) BadFile("cannot read " + path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last argument turns parse exceptions off, so broken text comes back as a discarded
    // value.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) BadFile(path + " is not JSON");
    if (!root.is_object()) BadFile("the file is not a JSON object");
    auto set = std::make_unique<ItemSet>();
    const nlohmann::json& items = ArrayOf(root, "items", "the file");
    for (std::size_t i = 0; i < items.size(); ++i) ReadItem(items[i], i, *set);
    const nlohmann::json& themes = ArrayOf(root, "themes", "the file");
    for (std::size_t i = 0; i < themes.size(); ++i) {
        const std::string where = "theme " + std::to_string(i);
        if (!themes[i].is_object()) BadFile(where + " is not an object");
        ThemeSortKey key;
        key.Id = StringOf(themes[i], "id", where, true);
        key.AcquisitionTime = IntegerOf<std::int64_t>(themes[i], "acq", 0, where);
        key.StartedTime = IntegerOf<std::int64_t>(themes[i], "started", 0, where);
        set->themes.push_back(std::move(key));
    }
    const nlohmann::json& rows = ArrayOf(root, "themeRows", "the file");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = "theme row " + std::to_string(i);
        if (!rows[i].is_object()) BadFile(where + " is not an object");
        std::string id = StringOf(rows[i], "theme_id", where, true);
        std::string name = StringOf(rows[i], "name", where);
        set->themeRows.Add(id, name, IntegerOf<std::int32_t>(rows[i], "order", 0, where));
    }
    return set;
}

// ---- script words

std::int32_t Int32Of(const std::string& word, const char* what) {
    // from_chars takes a minus sign but no plus sign or leading space, and stops at the first
    // character that does not fit. The `ptr` check is what refuses "12x", which would otherwise
    // read as 12; "3000000000" fails through `ec`.
    std::int32_t value = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || result.ec != std::errc() || result.ptr != word.data() + word.size())
        throw BadLine{"'" + word + "' is not a 32-bit whole number (" + what + ")"};
    return value;
}

bool FlagOf(const std::string& word) {
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    throw BadLine{"'" + word + "' is not true or false"};
}

// Names are tried first, then numbers, so values without a name can be used too. A misspelt name
// ends up in Int32Of and is reported as not being a number.
FilterDefine::SortType SortTypeOf(const std::string& word) {
    static const std::map<std::string, FilterDefine::SortType> names{
        {"AcquisitionTime", FilterDefine::SortType::AcquisitionTime},
        {"Release", FilterDefine::SortType::Release},
        {"Possessions", FilterDefine::SortType::Possessions},
        {"LastUseTime", FilterDefine::SortType::LastUseTime}};
    const auto found = names.find(word);
    return found != names.end() ? found->second : static_cast<FilterDefine::SortType>(Int32Of(word, "sort type"));
}

FilterDefine::Sort SortOf(const std::string& word) {
    static const std::map<std::string, FilterDefine::Sort> names{
        {"None", FilterDefine::Sort::None}, {"Asc", FilterDefine::Sort::Asc}, {"Desc", FilterDefine::Sort::Desc}};
    const auto found = names.find(word);
    return found != names.end() ? found->second : static_cast<FilterDefine::Sort>(Int32Of(word, "sort order"));
}

// Keeps "no list" apart from a list: "-" gives nullopt. Empty parts are kept, so "a,,b" gives
// three ids.
std::optional<std::vector<std::string>> IdListOf(const std::string& word) {
    if (word == "-") return std::nullopt;
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        const auto comma = word.find(',', start);
        // For "a,b" this takes substr(0, 1), "a", then starts at 2. There `comma` is npos and the
        // length runs far past the end, which substr cuts off to give "b".
        ids.push_back(word.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

std::string Joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
    return text;
}

std::string IdsOf(const Items& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item->ItemId());
    return Joined(ids);
}

std::string IdsOf(const std::vector<ThemeSortKey>& keys) {
    std::vector<std::string> ids;
    for (const auto& key : keys) ids.push_back(key.Id);
    return Joined(ids);
}

void Print(const std::string& word, const std::string& ids) { std::cout << word << (ids.empty() ? "" : " " + ids) << '\n'; }

// The text after the command word and the white space that follows it.
std::string RestOfLine(const std::string& line, const std::string& command) {
    // The command is the first word, so the first match is the command itself even when the text
    // repeats it: "search search me" gives "search me".
    std::size_t at = line.find(command);
    at = at == std::string::npos ? line.size() : at + command.size();
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::string rest = line.substr(at);
    // Drops the carriage return that a script with CRLF line ends leaves behind.
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    return rest;
}

// Holds the state that lasts from line to line. The theme model gets the filter model anew with
// each call, so its lists follow the conditions the script has set.
class FilterProbe {
public:
    // The parameter `set` is already moved from when the models are built, so they must go through
    // `this->set`.
    explicit FilterProbe(std::unique_ptr<ItemSet> set)
        : set(std::move(set)), model(&this->set->master), themes(&this->set->themeRows, this->set->items, &this->set->master) {}

    // `words` must hold at least the command. Arguments are parsed in full before a model is
    // changed, so a refused line leaves the conditions as they were.
    void Run(const std::vector<std::string>& words, const std::string& line) {
        const std::string& command = words[0];
        const auto need = [&](std::size_t least, std::size_t most, const char* shape) {
            if (words.size() - 1 < least || words.size() - 1 > most) throw BadLine{command + " takes " + shape};
        };
        if (command == "sort") {
            // The size counts the command too, so whole pairs make it odd: "sort Release Desc" has
            // 3 and passes, "sort Release" has 2 and does not. `sort` alone sets an empty table.
            if (words.size() % 2 == 0) throw BadLine{"sort takes TYPE ORDER pairs"};
            FilterDefine::SortTable table;
            for (std::size_t i = 1; i + 1 < words.size(); i += 2) table.emplace_back(SortTypeOf(words[i]), SortOf(words[i + 1]));
            model.SetSort(std::move(table));
        } else if (command == "rarity") {
            need(0, 1, "R:B,...");
            FilterDefine::RarityTable table;
            // No argument and "-" both lead to an empty table.
            const auto pairs = words.size() == 2 ? IdListOf(words[1]) : std::nullopt;
            if (pairs)
                for (const std::string& pair : *pairs) {
                    // "4:true" splits into 4 and true. A trailing comma makes an empty pair, which
                    // has no colon and is refused.
                    const auto colon = pair.find(':');
                    if (colon == std::string::npos) throw BadLine{"rarity takes R:B pairs: " + pair};
                    table.emplace_back(static_cast<pb::ItemRarity::Enum>(Int32Of(pair.substr(0, colon), "rarity")),
                                       FlagOf(pair.substr(colon + 1)));
                }
            model.SetRarityList(std::move(table));
        } else if (command == "search") {
            // Works on the raw line, so the spacing inside the text is kept, and takes any number
            // of words.
            model.SetSearchText(RestOfLine(line, command));
        } else if (command == "present") {
            need(1, 1, "B");
            model.SetCanPresentFilter(FlagOf(words[1]));
        } else if (command == "fix") {
            need(1, 1, "B");
            model.SetFixCanPresentFilterIsOn(FlagOf(words[1]));
        } else if (command == "clear") {
            need(0, 0, "nothing");
            model.ClearCondition();
        } else if (command == "filter") {
            need(0, 0, "nothing");
            Print("filter", IdsOf(model.ExecuteFilter(set->items)));
        } else if (command == "order") {
            need(2, 2, "NEWIDS FIRSTIDS");
            const auto newIds = IdListOf(words[1]);
            const auto firstIds = IdListOf(words[2]);
            // "-" arrives as a null pointer, not as an empty list. The sort works on the filter's
            // output, so items that fail the filter are not printed.
            const Items sorted = model.ExecuteSort(model.ExecuteFilter(set->items), newIds ? &*newIds : nullptr,
                                                   firstIds ? &*firstIds : nullptr);
            Print("order", IdsOf(sorted));
        } else if (command == "themes") {
            need(0, 0, "nothing");
            Print("themes", IdsOf(model.ExecuteThemeSort(set->themes)));
        } else if (command == "labels") {
            need(0, 0, "nothing");
            std::cout << "labels " << Tools::JsonString(model.GetSortText()) << ' '
                      << Tools::JsonString(model.GetRarityFilterText()) << ' ' << Tools::JsonString(model.GetFilterText())
                      << " changed=" << (model.IsChanged() ? 1 : 0) << '\n';
        } else if (command == "themesort") {
            need(1, 1, "TAB");
            const auto tab = static_cast<pb::ItemCategory>(Int32Of(words[1], "tab"));
            Print("themesort", IdsOf(themes.GetThemeSort(tab, model)));
        } else if (command == "themelist") {
            need(1, 2, "TAB [reload]");
            if (words.size() == 3 && words[2] != "reload") throw BadLine{"themelist takes TAB [reload]"};
            const auto tab = static_cast<pb::ItemCategory>(Int32Of(words[1], "tab"));
            const auto before = returned.find(tab);
            const auto list = themes.GetThemeInfoList(tab, model, words.size() == 3);
            for (const auto& info : *list) {
                std::cout << "theme " << Tools::JsonString(info.ThemeName);
                const std::string ids = IdsOf(info.ItemList);
                std::cout << (ids.empty() ? "" : " " + ids) << '\n';
            }
            // Compares with the list from the previous themelist of this tab, so it has to run
            // before `returned` is updated. The first call for a tab prints same 0.
            std::cout << "same " << (before != returned.end() && before->second == list ? 1 : 0) << '\n';
            returned[tab] = list;
        } else {
            throw BadLine{"unknown command '" + command + "' (see --help)"};
        }
    }

private:
    // Declared before the models, which are given addresses inside it, so it is built first and
    // destroyed last.
    std::unique_ptr<ItemSet> set;
    FilterModel model;
    Tamsine::Coord::ThemeModel themes;
    std::map<pb::ItemCategory, Tamsine::Coord::ThemeModel::ThemeInfoList> returned;
};

}  // namespace

int Run(int argc, char** argv) {
    std::string items;
    // argv[0] is the program and argv[1] the word "filter", so options start at 2.
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        // An empty FILE counts as incomplete, so an empty `items` below can only mean that the
        // option was not given. If it is repeated, the last one wins.
        if (name == "--items" && i + 1 < argc && argv[i + 1][0] != '\0') {
            items = argv[++i];
            continue;
        }
        std::cerr << "coordprobe: unknown or incomplete argument '" << name << "' (see --help)\n";
        return 2;
    }
    if (items.empty()) {
        std::cerr << "coordprobe: filter needs --items FILE (see --help)\n";
        return 2;
    }
    std::unique_ptr<ItemSet> set;
    try {
        set = ReadItemSet(items);
    } catch (const BadLine& error) {
        std::cerr << "coordprobe: " << error.message << '\n';
        return 2;
    }
    return Tools::RunScriptLines<BadLine>("coordprobe", [&] {
        // Moves the set out, so this factory works only once. Holding the probe by shared_ptr
        // keeps the returned handler copyable, though FilterProbe itself is not.
        auto probe = std::make_shared<FilterProbe>(std::move(set));
        return [probe](const std::vector<std::string>& words, const std::string& line) { probe->Run(words, line); };
    });
}

}  // namespace CoordFilterProbe
