/*
 * Asks the GIF service for searched, trending, random or known GIFs and reduces the replies to
 * image addresses. Search and Trending turn a page number into an offset, await one reply and pass
 * it through ToPage, while the id lookups go out in batches and are matched back to their ids.
 * Both routes end in TaggedAddress, which uses AddAdditionalParam and so the query parser and
 * writer in the unnamed namespace. No state is kept between calls here, though TaggedAddress
 * reports each address it handles to GifHosts.
 */
#include "app/utility/GiphyUtility.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "app/asset/GifHosts.h"
#include "app/config/WebUrlConfiguration.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"
#include "engine/rx/TaskBridge.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

using GiphyRequester::GiphyMultipleSearchRequest;
using GiphyRequester::GiphySearchRequestData;
using GiphyRequester::Rating;
using Requester = GiphyRequester::GiphyRequester;

constexpr std::string_view searchLanguage = "en";

// Gives 0 to 15 for a hex digit of either case and -1 for anything else; FormDecode relies on the
// -1 to tell a real escape from a stray "%".
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "+" is a space and %xx a byte; a "%" that starts no escape stays as it is.
std::string FormDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // Each escape yields one byte, so "%41" gives 4 * 16 + 1 = 65, the letter A. The two
            // digits are then skipped, and the loop's own step passes the "%".
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    // Converted only once all bytes are gathered, because a character outside ASCII is spread over
    // several escapes and is whole only at the end.
    return Engine::ToUtf8(Engine::ToUtf16(decoded));
}

// One query name with its values in arrival order; a piece without "=" has no name.
struct QueryParameter {
    // No name and an empty name differ: "x" has none and is written back as "x", while "=x" has an
    // empty one and keeps its "=".
    std::optional<std::string> name;
    std::vector<std::string> values;
};

// Appends to the entry of the same name, or adds a new one at the end, so names keep the order in
// which they first arrived. Two absent names compare equal, so all pieces without "=" gather in a
// single entry.
void AddParameter(std::vector<QueryParameter>& parameters, std::optional<std::string> name, std::string value) {
    auto same = std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == name; });
    if (same != parameters.end()) {
        same->values.push_back(std::move(value));
        return;
    }
    parameters.push_back(QueryParameter{std::move(name), {std::move(value)}});
}

// Splits at "&" and then at the first "=" only, so "a=b=c" is the name a with the value "b=c".
// Empty pieces are dropped: "a=1&&b" gives a with 1, then a nameless entry with b.
std::vector<QueryParameter> ParseQuery(std::string_view query) {
    std::vector<QueryParameter> parameters;
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const auto piece = query.substr(start, end - start);
        if (!piece.empty()) {
            const auto equals = piece.find('=');
            if (equals == std::string_view::npos)
                AddParameter(parameters, std::nullopt, FormDecode(piece));
            else
                AddParameter(parameters, FormDecode(piece.substr(0, equals)), FormDecode(piece.substr(equals + 1)));
        }
        // After the last piece this becomes size + 1, which ends the loop; an empty query makes
        // one pass and adds nothing.
        start = end + 1;
    }
    return parameters;
}

// Values are joined before encoding, so the commas go through UrlEncode together with them:
// a=1&a=2 comes back as "a=" followed by the encoded form of "1,2".
std::string WriteQuery(const std::vector<QueryParameter>& parameters) {
    std::string query;
    for (const auto& parameter : parameters) {
        std::string joined;
        for (std::size_t i = 0; i < parameter.values.size(); ++i) {
            if (i > 0) joined += ',';
            joined += parameter.values[i];
        }
        if (!query.empty()) query += '&';
        if (parameter.name) query += *parameter.name + "=";
        query += WebUrlConfiguration::UrlEncode(joined);
    }
    return query;
}

// The fixed-width address tagged with the uploader's verified flag; an empty address stays empty.
std::string TaggedAddress(const GiphySearchRequestData& data) {
    std::string url = data.images.fixed_width.url;
    // Without this return, tagging would turn an empty address into a bare "?is_verified=..." that
    // no longer tests as empty.
    if (url.empty()) return url;
    GifHosts::NoteServiceAddress(url);
    GiphyUtility::AddAdditionalParam(url, GiphyUtility::IsVerifiedKey, data.user.is_verified ? "True" : "False");
    return url;
}

// The first entry of a page; pages past what an int offset can name ask for the last one.
int PageOffset(int page) {
    // Multiplied in 64 bits, since a large page would overflow an int. Page 3 gives 120; from page
    // 53687092 on the product passes the int maximum and is capped there.
    const long long offset = static_cast<long long>(std::max(page, 0)) * GiphyUtility::Limit;
    return static_cast<int>(std::min<long long>(offset, std::numeric_limits<int>::max()));
}

GiphyPage ToPage(const GiphyMultipleSearchRequest& reply) {
    std::vector<std::string> urls;
    for (const auto& data : reply.data)
        if (!data.images.fixed_width.url.empty()) urls.push_back(TaggedAddress(data));
    // A full page may be followed by more, counted before entries without an address are dropped.
    const bool hasMore = reply.data.size() > static_cast<std::size_t>(GiphyUtility::Limit - 1);
    // With 40 entries of which 2 lack an address, the page holds 38 addresses and still reports
    // more.
    return GiphyPage(std::move(urls), hasMore);
}

}  // namespace

Engine::Task<GiphyPage> GiphyUtility::Search(GiphyRequester::Type type, std::string searchText, int page,
                                             Engine::CancellationToken ct) {
    auto replies = Requester::Search(WebUrlConfiguration::UrlEncode(searchText), type, Limit, PageOffset(page),
                                     std::string(searchLanguage), Rating::General);
    const auto reply = co_await replies.ToTask(ct);
    GiphyPage result;
    // Tested before the missing reply, so a cancelled search ends with an empty page and not with
    // an exception.
    if (ct.IsCancellationRequested()) co_return result;
    if (!reply) throw Engine::IOException("The GIF search got no reply from the service.");
    result = ToPage(*reply);
    co_return result;
}

// Takes the same steps as Search, including cancellation before the reply check, but sends neither
// a search text nor a language.
Engine::Task<GiphyPage> GiphyUtility::Trending(GiphyRequester::Type type, Engine::CancellationToken ct, int page) {
    auto replies = Requester::Trending(type, Limit, Rating::General, PageOffset(page));
    const auto reply = co_await replies.ToTask(ct);
    GiphyPage result;
    if (ct.IsCancellationRequested()) co_return result;
    if (!reply) throw Engine::IOException("The trending GIFs got no reply from the service.");
    result = ToPage(*reply);
    co_return result;
}

Engine::Task<std::string> GiphyUtility::Random(GiphyRequester::Type type, Engine::CancellationToken ct) {
    auto replies = Requester::Random(type, std::string(), Rating::General);
    const auto reply = co_await replies.ToTask(ct);
    std::string url;
    // Unlike Search and Trending, a missing reply is no error here and gives the same empty string
    // as a cancellation. The address also skips TaggedAddress, so it is not reported to GifHosts.
    if (ct.IsCancellationRequested() || !reply) co_return url;
    url = reply->data.images.fixed_width.url;
    co_return url;
}

bool GiphyUtility::IsPlainGiphyId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::optional<std::string> GiphyUtility::GetGiphyId(std::string_view url) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (auto slash = url.find('/'); slash != std::string_view::npos; slash = url.find('/', start)) {
        pieces.push_back(url.substr(start, slash - start));
        start = slash + 1;
    }
    pieces.push_back(url.substr(start));
    if (pieces.size() < 2) {
        Brivel::R7Debug::LogError("Illegal Giphy URL: " + std::string(url));
        return std::nullopt;
    }
    return std::string(pieces[pieces.size() - 2]);
}

Engine::Task<std::vector<std::string>> GiphyUtility::GetGiphyUrls(std::vector<std::string> urls,
                                                                  Engine::CancellationToken ct) {
    std::vector<std::string> ids;
    for (const auto& entry : urls) {
        if (entry.starts_with("http")) {
            auto id = GetGiphyId(entry);
            // Stored addresses come from other users' posts: only a plain id goes into a request.
            if (!id || !IsPlainGiphyId(*id)) continue;
            ids.push_back(std::move(*id));
        } else {
            // Entries not starting with "http" are taken as ids without the plain-id check;
            // GetGiphyUrlsById encodes them before they enter a request.
            ids.push_back(entry);
        }
    }
    std::vector<std::string> result;
    if (ids.empty()) co_return result;
    result = co_await GetGiphyUrlsById(std::move(ids), ct);
    co_return result;
}

Engine::Task<std::vector<std::string>> GiphyUtility::GetGiphyUrlsById(std::vector<std::string> ids,
                                                                      Engine::CancellationToken ct) {
    std::vector<std::string> result;
    std::vector<std::string> encoded;
    std::unordered_set<std::string> seen;
    for (const auto& id : ids) {
        auto text = WebUrlConfiguration::UrlEncode(id);
        // Duplicates are dropped by their encoded form, keeping the first occurrence, so a
        // repeated id takes up no room in a batch.
        if (seen.insert(text).second) encoded.push_back(std::move(text));
    }
    std::unordered_set<std::string> resolved;
    // 60 distinct ids go out as batches of 28, 28 and 4, one after another, each awaited before
    // the next is sent.
    for (std::size_t start = 0; start < encoded.size(); start += GiphyIdListLimit) {
        const std::size_t end = std::min(encoded.size(), start + GiphyIdListLimit);
        const std::vector<std::string> batch(encoded.begin() + static_cast<std::ptrdiff_t>(start),
                                             encoded.begin() + static_cast<std::ptrdiff_t>(end));
        auto replies = Requester::GetByIDs(batch, Rating::General);
        const auto reply = co_await replies.ToTask(ct);
        if (ct.IsCancellationRequested()) {
            // Addresses from earlier batches are discarded too, so a cancelled lookup never hands
            // back a partial list.
            result.clear();
            co_return result;
        }
        if (!reply) {
            Brivel::R7Debug::LogWarning("A GIF lookup of " + std::to_string(batch.size()) +
                                        " ids got no reply; those GIFs are left out.");
            continue;
        }
        std::vector<std::string> mapped;
        for (const auto& data : reply->data) mapped.push_back(TaggedAddress(data));
        // Walks the ids and not the reply, which puts the results in id order whatever order the
        // service answered in. All unresolved ids are tried, not just this batch's, and the
        // resolved set keeps an id from being added twice.
        for (const auto& id : encoded) {
            if (resolved.contains(id)) continue;
            // The slashes on both sides demand a whole path piece, so the id "abc" does not match
            // an address containing "/abcd/".
            const std::string needle = "/" + id + "/";
            auto match = std::find_if(mapped.begin(), mapped.end(),
                                      [&](const std::string& url) { return url.find(needle) != std::string::npos; });
            if (match == mapped.end() || match->empty()) continue;
            result.push_back(*match);
            resolved.insert(id);
        }
    }
    co_return result;
}

std::string GiphyUtility::GetDownSampledUrl(std::string_view url) {
    constexpr std::string_view plain = ".gif?";
    constexpr std::string_view downSampled = "_d.gif?";
    std::string result(url);
    if (result.find(downSampled) != std::string::npos) return result;
    // The search resumes behind the inserted text, because "_d.gif?" itself contains ".gif?" and
    // would otherwise be found again without end. An address with no "?" directly after ".gif"
    // comes back unchanged.
    for (auto at = result.find(plain); at != std::string::npos; at = result.find(plain, at + downSampled.size()))
        result.replace(at, plain.size(), downSampled);
    return result;
}

// Takes the address apart into path, query and fragment, and rebuilds it with the parameter in the
// query: "x.gif?cid=1#f" with is_verified and True becomes "x.gif?cid=1&is_verified=True#f". The
// fragment is cut off first, so a "?" inside it is not taken for the start of a query.
void GiphyUtility::AddAdditionalParam(std::string& url, std::string_view key, std::string_view value) {
    const auto hash = url.find('#');
    const std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash);
    std::string address = url.substr(0, hash);
    const auto question = address.find('?');
    const std::string query = question == std::string::npos ? std::string() : address.substr(question + 1);
    // Without a "?" the position is npos, and the minimum then leaves the address at its full
    // length.
    address.resize(std::min(question, address.size()));
    auto parameters = ParseQuery(query);
    AddParameter(parameters, std::string(key), std::string(value));
    url = address + "?" + WriteQuery(parameters) + fragment;
}

}  // namespace Tamsine
