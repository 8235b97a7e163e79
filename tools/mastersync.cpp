// mastersync [--server HOST:PORT] [--now-ms MS]
// Builds what the operator builds for master data: a network session for a server record whose
// API address is http://HOST:PORT (none without --server), the header receiver's checksum stream
// into the handler, the encrypted local cache on the persistent data folder (PLUMETTA_DATA), the
// preference store and a master handler. The server clock reads MS (default: now) and stands
// still. Runs the script on stdin, one command a line; at its end it waits for the cache writes
// it started. A bad line: one line on stderr, exit 2.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset/cache/LocalCacheLoader.h"
#include "app/config/ServerConfiguration.h"
#include "app/define/WebUrlPage.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IBannedWordGiphySearchMaster.h"
#include "app/master/IItemMaster.h"
#include "app/master/IMaster.h"
#include "app/master/IPostCampaignMaster.h"
#include "app/master/IRepository.h"
#include "app/master/ISettingMaster.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/master/MasterHandler.h"
#include "app/master/WebUrlRepository.h"
#include "app/network/NetworkHandler.h"
#include "app/utility/time/TimeUtility.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Paths.h"
#include "engine/rx/Disposable.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/SecureKey.h"
#include "framework/core/SecureStringExtension.h"
#include "framework/net/GrpcClient.h"
#include "proto/item_enum.pb.h"
#include "tools/RecordingFadeHandler.h"
#include "tools/ToolSupport.h"

namespace {

constexpr std::string_view toolName = "mastersync";

constexpr const char* Usage =
    "usage: mastersync [--server HOST:PORT] [--now-ms MS]\n"
    "Runs a script on stdin against the master handler: a session on the game server at HOST:PORT\n"
    "(none without --server), the encrypted local cache of the persistent data folder and the\n"
    "preference store. The server clock reads MS (default: now) and stands still.\n"
    "Commands, one a line:\n"
    "  language CODE | checksum VALUE | now MS | clear | cacheclear   (print nothing)\n"
    "  load                          load true|false\n"
    "  tables                        table KEY CHECKSUM ROWS per sub-table (- for no checksum)\n"
    "  item ID                       item ID NAME | item ID none\n"
    "  items all | items type NAME,... | items category NAME,...   items ID,... | items -\n"
    "  post-campaign                 post-campaign ID|none\n"
    "  tag-campaigns                 tag-campaigns ID,...|-\n"
    "  tag-campaign TAGID            tag-campaign TAGID ID|none\n"
    "  tag-next                      tag-next MS\n"
    "  settings                      settings IMAGES PINS DAYS\n"
    "  banned URL                    banned URL true|false\n"
    "  ban-words                     ban-words ID ban=W|W exclude=W|W per entry\n"
    "  title PAGE                    title PAGE TEXT\n";

[[noreturn]] void Refuse(const std::string& problem) {
    std::cerr << "mastersync: " << problem << "\n";
    std::exit(2);
}

// A whole number of milliseconds from 0 to the largest int64.
std::optional<std::int64_t> ParseMillis(std::string_view text) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    try {
        return std::stoll(std::string(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A signed 64-bit number.
std::optional<std::int64_t> ParseSigned(std::string_view text) {
    const bool negative = text.starts_with('-');
    auto magnitude = ParseMillis(negative ? text.substr(1) : text);
    if (!magnitude) return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

std::int64_t UnixMillisNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<const Tamsine::ServerConfiguration> RecordFor(const std::string& target) {
    nlohmann::json record{{"name", "mastersync"},     {"api", "http://" + target}, {"reviewApi", ""},
                          {"secure", false},          {"asset", ""},               {"localizeCsv", ""},
                          {"maintenanceAndroidUrl", ""}, {"maintenanceIosUrl", ""}};
    nlohmann::json root{{"servers", nlohmann::json::array({record})}};
    return std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump()));
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

template <class List, class Id>
std::string JoinIds(const List& list, Id id, std::string_view none) {
    std::string joined;
    for (const auto& entry : list) joined += (joined.empty() ? "" : ",") + id(entry);
    return joined.empty() ? std::string(none) : joined;
}

std::string JoinWords(const google::protobuf::RepeatedPtrField<std::string>& words) {
    std::string joined;
    for (const auto& word : words) joined += (joined.empty() ? "" : "|") + word;
    return joined;
}

class Script {
public:
    Script(Tamsine::MasterHandler& master, std::int64_t now) : master(master), now(now) {}

    void Run(const std::vector<std::string>& words, int number) {
        const std::string& command = words[0];
        const auto arguments = [&](std::size_t count) {
            if (words.size() != count + 1)
                Tools::FailScriptLine(toolName, number, command + " takes " + std::to_string(count) + " argument(s)");
        };
        // Each command reads the clock as set, whatever time the loads took.
        Tamsine::TimeUtility::UpdateServerTime(now);
        if (command == "language") {
            arguments(1);
            master.UpdateLanguageCode(words[1]);
        } else if (command == "checksum") {
            arguments(1);
            master.UpdateChecksum(words[1]);
        } else if (command == "now") {
            arguments(1);
            auto millis = ParseMillis(words[1]);
            if (!millis) Tools::FailScriptLine(toolName, number, "now takes milliseconds: " + words[1]);
            now = *millis;
        } else if (command == "clear") {
            arguments(0);
            master.Clear();
        } else if (command == "cacheclear") {
            arguments(0);
            master.CacheClear();
        } else if (command == "load") {
            arguments(0);
            Engine::Task<bool> loading = master.LoadAsync();
            std::cout << "load " << (Tools::RunToEnd(loading) ? "true" : "false") << std::endl;
        } else if (command == "tables") {
            arguments(0);
            for (const auto& repository : master.Repositories())
                for (const Tamsine::Master::IRepository* table : repository->Repositories()) {
                    const auto& checksum = table->Checksum();
                    std::cout << "table " << table->Key() << ' ' << (checksum && !checksum->empty() ? *checksum : "-")
                              << ' ' << table->Count() << '\n';
                }
        } else if (command == "item") {
            arguments(1);
            Tamsine::Master::IItemMaster::ItemData row;
            if (master.Item().TryGet(words[1], row))
                std::cout << "item " << words[1] << ' ' << row->Name() << '\n';
            else
                std::cout << "item " << words[1] << " none\n";
        } else if (command == "items") {
            Items(words, number);
        } else if (command == "post-campaign") {
            arguments(0);
            auto campaign = master.PostCampaign().GetValidCampaign();
            std::cout << "post-campaign " << (campaign ? campaign->campaign_id() : "none") << '\n';
        } else if (command == "tag-campaigns") {
            arguments(0);
            std::cout << "tag-campaigns "
                      << JoinIds(master.TagCampaign().GetValidCampaigns(), [](const auto& c) { return c->campaign_id(); }, "-")
                      << '\n';
        } else if (command == "tag-campaign") {
            arguments(1);
            auto tagId = ParseSigned(words[1]);
            if (!tagId) Tools::FailScriptLine(toolName, number, "tag-campaign takes a tag id: " + words[1]);
            auto campaign = master.TagCampaign().GetValidCampaign(*tagId);
            std::cout << "tag-campaign " << words[1] << ' ' << (campaign ? campaign->campaign_id() : "none") << '\n';
        } else if (command == "tag-next") {
            arguments(0);
            std::cout << "tag-next " << master.TagCampaign().GetNextChangeValidTime() << '\n';
        } else if (command == "settings") {
            arguments(0);
            const auto& setting = master.Setting();
            std::cout << "settings " << setting.MaxPostImageCount() << ' ' << setting.MaxPostPinCount() << ' '
                      << setting.PresentRestrictDays() << '\n';
        } else if (command == "banned") {
            arguments(1);
            std::cout << "banned " << words[1] << ' ' << (master.BannedGiphy().Contains(words[1]) ? "true" : "false")
                      << '\n';
        } else if (command == "ban-words") {
            arguments(0);
            for (const auto& entry : master.BannedWordGiphySearch().All())
                std::cout << "ban-words " << entry->banned_word_giphy_search_id() << " ban=" << JoinWords(entry->ban_word_list())
                          << " exclude=" << JoinWords(entry->exclude_word_list()) << '\n';
        } else if (command == "title") {
            arguments(1);
            auto page = Engine::Enums::Parse<Tamsine::WebUrlPage>(words[1]);
            if (!page) Tools::FailScriptLine(toolName, number, "unknown page " + words[1]);
            std::cout << "title " << words[1] << ' ' << Tamsine::Master::WebUrlRepository::GetTitle(*page) << '\n';
        } else {
            Tools::FailScriptLine(toolName, number, "unknown command " + command);
        }
        std::cout.flush();
    }

private:
    void Items(const std::vector<std::string>& words, int number) {
        const auto id = [](const auto& row) { return row->ItemId(); };
        if (words.size() == 2 && words[1] == "all") {
            std::cout << "items " << JoinIds(master.Item().All(), id, "-") << '\n';
            return;
        }
        if (words.size() != 3 || (words[1] != "type" && words[1] != "category"))
            Tools::FailScriptLine(toolName, number, "items takes all, type NAME,... or category NAME,...");
        if (words[1] == "type") {
            std::vector<pb::ItemType> types;
            for (const auto& name : SplitList(words[2])) {
                pb::ItemType type{};
                if (!pb::ItemType_Parse(name, &type)) Tools::FailScriptLine(toolName, number, "unknown item type " + name);
                types.push_back(type);
            }
            std::cout << "items " << JoinIds(master.Item().GetOrDefault(types), id, "-") << '\n';
        } else {
            std::vector<pb::ItemCategory> categories;
            for (const auto& name : SplitList(words[2])) {
                pb::ItemCategory category{};
                if (!pb::ItemCategory_Parse(name, &category))
                    Tools::FailScriptLine(toolName, number, "unknown item category " + name);
                categories.push_back(category);
            }
            std::cout << "items " << JoinIds(master.Item().GetOrDefault(categories), id, "-") << '\n';
        }
    }

    Tamsine::MasterHandler& master;
    std::int64_t now;
};

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage;
        return 0;
    }
    std::optional<std::string> server;
    std::int64_t now = UnixMillisNow();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg != "--server" && arg != "--now-ms") Refuse("unknown option " + std::string(arg));
        if (i + 1 >= argc) Refuse(std::string(arg) + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--server") {
            if (!Tools::IsTarget(value)) Refuse("--server is HOST:PORT: " + value);
            server = value;
        } else {
            auto millis = ParseMillis(value);
            if (!millis) Refuse("--now-ms takes milliseconds: " + value);
            now = *millis;
        }
    }

    int code = 0;
    {
        const std::string password = Brivel::SecureKey::Load().Password();
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, password);
        Tamsine::LocalCacheLoader cache(Engine::Paths::persistentDataPath() / "lc", std::move(pass));
        Tamsine::UserPrefs prefs(password);

        Tools::RecordingFadeHandler fade;
        std::unique_ptr<Tamsine::NetworkHandler> network;
        if (server) {
            network = std::make_unique<Tamsine::NetworkHandler>(RecordFor(*server), fade);
            network->CreateSession(network->Servers().front());
        }
        Tamsine::MasterHandler master(
            [&network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> {
                return network ? network->GetClientEntity() : nullptr;
            },
            &cache, &prefs, nullptr);
        Engine::CompositeDisposable watching;
        if (network)
            watching.Add(network->HeaderReceiverEntity.UpdateMasterChecksumObservable().Subscribe(
                [&master](const std::string& checksum) { master.UpdateChecksum(checksum); }));

        Script script(master, now);
        std::string line;
        int number = 0;
        try {
            while (std::getline(std::cin, line)) {
                ++number;
                const auto words = Tools::Words(line);
                if (words.empty()) continue;
                script.Run(words, number);
            }
        } catch (const Tools::BadScriptLine& bad) {
            std::cerr << bad.message << "\n";
            code = 2;
        }
        Engine::Task<void> writes = master.CacheWritesAsync();
        Tools::RunToEnd(writes);
        Engine::PlayerPrefs::Save();
        watching.Dispose();
        if (network) network->Dispose();
    }
    Engine::Application::Shutdown();
    return code;
}
