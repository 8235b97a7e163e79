// serverchoice: which server a user key leads to.
//
//   serverchoice --servers NAME,NAME... title KEY   the server record the title's session is made for
//   serverchoice --servers NAME,NAME... login KEY   the user key the developer login switches to
//                                                   when it had made no choice before
//
// NAME is a server record's name (no "," and not empty); KEY is the preference store's user key.
// Exit codes: 0 done, 2 bad arguments (one line on stderr).

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/config/ServerConfiguration.h"
#include "app/scenes/login/LoginModel.h"
#include "app/scenes/title/TitleModel.h"

namespace {

constexpr const char* usage =
    "usage: serverchoice --servers NAME,NAME... title KEY | serverchoice --servers NAME,NAME... login KEY\n"
    "  title KEY  prints the name of the server record the title scene makes its session for\n"
    "  login KEY  prints the user key the developer login leaves current when no choice was made before\n";

[[noreturn]] void Bad(const std::string& problem) {
    std::fprintf(stderr, "serverchoice: %s (see serverchoice --help)\n", problem.c_str());
    std::exit(2);
}

std::vector<std::string> Names(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string_view name = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (name.empty()) Bad("--servers takes non-empty names separated by \",\"");
        names.emplace_back(name);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::vector<std::string>> names;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--servers") {
            if (i + 1 >= argc) Bad("--servers needs a list of names");
            if (names) Bad("--servers is given twice");
            names = Names(argv[++i]);
        } else if (arg.starts_with("--")) {
            Bad("unknown option: " + std::string(arg));
        } else {
            rest.emplace_back(arg);
        }
    }
    if (!names) Bad("--servers is missing");
    if (rest.size() != 2) Bad("give one of title KEY or login KEY");
    const std::string& mode = rest[0];
    const std::string& key = rest[1];
    if (mode == "title") {
        nlohmann::json record = {{"servers", nlohmann::json::array()}};
        for (const auto& name : *names) record["servers"].push_back({{"name", name}});
        const auto configuration = Tamsine::ServerConfiguration::FromJson(record.dump());
        const auto* server = Tamsine::Title::Model::ChooseServer(configuration.List(), key);
        if (!server || configuration.List().size() != names->size()) Bad("the server names do not make a server list");
        std::cout << server->Name() << "\n";
        return 0;
    }
    if (mode == "login") {
        std::cout << Tamsine::Login::Model::ResolveServerKey(std::nullopt, *names, key).ToName() << "\n";
        return 0;
    }
    Bad("unknown mode: " + mode + " (title or login)");
}
