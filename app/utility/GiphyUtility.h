#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/core/giphy/GiphyRequester.h"

namespace Tamsine {

// One page of GIF addresses and whether the service may have more.
struct GiphyPage {
    GiphyPage() = default;
    GiphyPage(std::vector<std::string> urls, bool hasMore) : urls(std::move(urls)), hasMore(hasMore) {}

    std::vector<std::string> urls;
    bool hasMore = false;
};

// The app's layer over the GIF service: fixed page size, rating and language; replies reduced to
// tagged image addresses (the fixed-width rendition's address with "is_verified=True|False" added to
// its query), the form in which the app keeps every GIF. Main thread.
//
// A token cancelled while a request is awaited ends the operation Canceled; one found cancelled once
// the reply has arrived gives the empty result instead.
class GiphyUtility {
public:
    static constexpr int Limit = 40;
    static constexpr int GiphyIdListLimit = 28;
    static constexpr std::string_view IsVerifiedKey = "is_verified";

    // Page `page` (from 0; a negative page is page 0) of the search for searchText. Fails
    // (Engine::IOException) when the service gives no reply.
    static Engine::Task<GiphyPage> Search(GiphyRequester::Type type, std::string searchText, int page,
                                          Engine::CancellationToken ct);
    // The first page of what is trending now, or page `page` of it.
    static Engine::Task<GiphyPage> Trending(GiphyRequester::Type type, Engine::CancellationToken ct, int page = 0);
    // The untagged fixed-width address of one random GIF or sticker; empty when there is none.
    static Engine::Task<std::string> Random(GiphyRequester::Type type, Engine::CancellationToken ct);

    // The GIF id of a service image address (its second-to-last path piece), or nothing (logged).
    static std::optional<std::string> GetGiphyId(std::string_view url);
    // Letters and digits only, at least one.
    static bool IsPlainGiphyId(std::string_view id);
    // Current tagged addresses for stored entries that are addresses or bare ids; an address whose id
    // is not plain letters and digits is left out.
    static Engine::Task<std::vector<std::string>> GetGiphyUrls(std::vector<std::string> urls,
                                                               Engine::CancellationToken ct);
    // Current tagged addresses for GIF ids, at most one per id, in id order within each batch of
    // GiphyIdListLimit ids; ids the service does not return are left out. A batch that gets no reply
    // loses only its own ids.
    static Engine::Task<std::vector<std::string>> GetGiphyUrlsById(std::vector<std::string> ids,
                                                                   Engine::CancellationToken ct);
    // The address of the down-sampled file of the same GIF ("x.gif?" becomes "x_d.gif?").
    static std::string GetDownSampledUrl(std::string_view url);
    // Adds one query parameter to an address; a name already present gets the value added to its
    // values (written once, values joined by ",").
    static void AddAdditionalParam(std::string& url, std::string_view key, std::string_view value);
};

}  // namespace Tamsine
