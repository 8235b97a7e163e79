#pragma once

// The picker tests' GIF side: the local GIF service on loopback beside the local game server, with
// sticker and GIF searches answered from a table of result counts per word, and what was asked.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/master/IBannedGiphyMaster.h"
#include "app/utility/GiphyUtility.h"
#include "engine/tasks/Task.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "localserver/GifService.h"
#include "localserver/HttpServer.h"
#include "tests/app/user/UserServerFixture.h"

namespace StampTesting {

using Strings = std::vector<std::string>;

constexpr const char* StickerSearch = "/v1/stickers/search";
constexpr const char* GifSearch = "/v1/gifs/search";

// Bans the GIFs of the ids it holds.
class BannedIds final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view url) const override {
        const auto id = Tamsine::GiphyUtility::GetGiphyId(url);
        return id && ids.contains(*id);
    }
    std::set<std::string> ids;
};

inline int HexOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline std::string Decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexOf(text[i + 1]) >= 0 && HexOf(text[i + 2]) >= 0) {
            out += static_cast<char>(HexOf(text[i + 1]) * 16 + HexOf(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

inline std::map<std::string, Strings> QueryOf(const std::string& query) {
    std::map<std::string, Strings> values;
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const auto piece = query.substr(start, end - start);
        const auto equals = piece.find('=');
        if (equals != std::string::npos)
            values[Decoded(piece.substr(0, equals))].push_back(Decoded(piece.substr(equals + 1)));
        start = end + 1;
    }
    return values;
}

// Searches of either kind answer from a table of result counts per word ("many" 95, "forty" 40,
// "thirtynine" 39, "twelve" 12; others 0), whose entry i of word w has the id "w<i>"; "schemes"
// answers addresses of several schemes. Trending and lookups by id come from the service's
// catalogue ("gif000".."gif099", "stk000".."stk029"); `fullTrending` makes trending stickers 40
// "hot<i>".
class GifSideFixture : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        for (const char* path : {StickerSearch, GifSearch})
            gifSide.Route(path,
                          [this, path](const LocalServer::RouteRequest& request) { return Search(path, request); });
        auto catalogue = [this](const LocalServer::RouteRequest& request) { return gifs.Handle(request); };
        gifSide.Route("/v1/stickers/trending", [this, catalogue](const LocalServer::RouteRequest& request) {
            if (!fullTrending) return catalogue(request);
            nlohmann::json data = nlohmann::json::array();
            for (int i = 0; i < 40; ++i)
                data.push_back({{"id", "hot" + std::to_string(i)},
                                {"images", {{"fixed_width", {{"url", Address("hot" + std::to_string(i))}}}}}});
            return LocalServer::RouteResponse{200, nlohmann::json{{"data", data}}.dump(), "application/json"};
        });
        gifSide.Route("/v1/", catalogue);
        gifSide.Route("/media/", catalogue);
        gifSide.Start();
        GiphyRequester::GiphyRequester::SetSettings(
            GiphyRequester::GiphyRequesterSettings("test-key", gifSide.BaseUrl()));
    }
    void TearDown() override {
        gifSide.Stop();
        UserServerFixture::TearDown();
    }

    struct Sent {
        std::string word;
        int offset;
        bool operator==(const Sent&) const = default;
    };
    // The searches asked of one path, in order.
    std::vector<Sent> Searches(const std::string& path) {
        std::lock_guard lock(mutex);
        std::vector<Sent> sent;
        for (const auto& [asked, search] : searches)
            if (asked == path) sent.push_back(search);
        return sent;
    }
    void ClearSearches() {
        std::lock_guard lock(mutex);
        searches.clear();
    }

    // The service's address of a GIF, as a search answers it (before the app tags it).
    std::string Address(const std::string& id) const { return gifSide.BaseUrl() + "/media/" + id + "/200w.gif"; }
    static Strings Ids(const Strings& urls) {
        Strings ids;
        for (const auto& url : urls) ids.push_back(Tamsine::GiphyUtility::GetGiphyId(url).value_or("?"));
        return ids;
    }
    static Strings Numbered(const std::string& word, int from, int to) {
        Strings ids;
        for (int i = from; i < to; ++i) ids.push_back(word + std::to_string(i));
        return ids;
    }
    // Pumps the test clock until the task ends; it must end normally.
    void Run(Engine::Task<void> task) {
        ASSERT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30)) << "no answer in time";
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_FALSE(task.IsCanceled());
    }

    std::atomic<bool> fullTrending = false;
    LocalServer::GifService gifs{"test-key"};
    LocalServer::HttpServer gifSide;
    BannedIds banned;

private:
    LocalServer::RouteResponse Search(const std::string& path, const LocalServer::RouteRequest& request) {
        auto query = QueryOf(request.query);
        const std::string word = query["q"].empty() ? std::string() : query["q"].front();
        const int offset = query["offset"].empty() ? 0 : std::stoi(query["offset"].front());
        {
            std::lock_guard lock(mutex);
            searches.push_back({path, {word, query["offset"].size() == 1 ? offset : -1}});
        }
        nlohmann::json data = nlohmann::json::array();
        if (word == "schemes") {
            for (const char* url : {"javascript:alert(1)//media/js1/200w.gif", "ftp://h/media/ftp1/200w.gif",
                                    "https://h/media/web1/200w.gif", "http://h/media/web2/200w.gif",
                                    "//h/media/rel1/200w.gif"})
                data.push_back({{"id", "x"}, {"images", {{"fixed_width", {{"url", url}}}}}});
        } else {
            const std::map<std::string, int> totals = {{"many", 95}, {"forty", 40}, {"thirtynine", 39}, {"twelve", 12}};
            const auto total = totals.contains(word) ? totals.at(word) : 0;
            for (int i = offset; i < total && i < offset + 40; ++i) {
                const std::string id = word + std::to_string(i);
                data.push_back({{"id", id}, {"images", {{"fixed_width", {{"url", Address(id)}}}}}});
            }
        }
        return LocalServer::RouteResponse{200, nlohmann::json{{"data", data}}.dump(), "application/json"};
    }

    std::mutex mutex;
    std::vector<std::pair<std::string, Sent>> searches;
};

}  // namespace StampTesting
