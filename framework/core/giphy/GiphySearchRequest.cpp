/*
 * Turns the text of a reply into records, field by field. FromJson parses the text, then Read
 * looks up one member by name and is chosen by the field's type: texts, numbers and flags convert
 * on the spot, while a record field goes through the Read template to the Fill overload for its
 * type, which calls Read again for its own members. Read changes a field only when it has a usable
 * value, so the defaults set in the header stand for the rest.
 */
#include "framework/core/giphy/GiphySearchRequest.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/OutsideJson.h"

namespace GiphyRequester {
namespace {

using Json = nlohmann::json;

// Points into the parsed document, so the result is good only while that document lives unchanged.
// Null means no such member; a JSON null is returned as a value, and the Read overloads then
// ignore it by its kind.
const Json* Member(const Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Converting a number outside int's range is undefined, so the ends are compared first: 3000000000
// gives 2147483647. Fractions are cut, 12.9 to 12, and NaN, which no comparison would catch, gives
// 0.
int ClampToInt(long double value) {
    if (std::isnan(value)) return 0;
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// A number is kept as its JSON text, so 404 fills the field with "404"; booleans, nulls, arrays
// and objects leave it alone.
void Read(const Json& object, const char* name, std::string& field) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (value->is_string())
        field = value->get<std::string>();
    else if (value->is_number())
        field = value->dump();
}

void Read(const Json& object, const char* name, int& field) {
    const Json* value = Member(object, name);
    if (!value) return;
    // Unsigned goes first because is_number_integer is true for unsigned numbers too:
    // 9223372036854775808 read as a signed 64-bit value would turn negative and clamp to the wrong
    // end.
    if (value->is_number_unsigned()) {
        field = ClampToInt(static_cast<long double>(value->get<std::uint64_t>()));
    } else if (value->is_number_integer()) {
        field = ClampToInt(static_cast<long double>(value->get<std::int64_t>()));
    } else if (value->is_number_float()) {
        field = ClampToInt(value->get<double>());
    } else if (value->is_boolean()) {
        field = value->get<bool>() ? 1 : 0;
    } else if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        int parsed = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be one number in range: "480" gives 480, while "480px", " 480" and
        // "3000000000" leave the field as it was. Unlike a JSON number, a text too large is not
        // clamped.
        if (!text.empty() && error == std::errc() && end == text.data() + text.size()) field = parsed;
    }
}

void Read(const Json& object, const char* name, bool& field) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (value->is_boolean())
        field = value->get<bool>();
    else if (value->is_number())
        field = value->get<double>() != 0;
    else if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        // Other texts, "1" and "TRUE" among them, change nothing.
        if (text == "true" || text == "True") field = true;
        if (text == "false" || text == "False") field = false;
    }
}

// Declared ahead because the Fill overloads below call it for nested records. Texts, numbers and
// flags still go to the overloads above: a plain function wins over a template that fits equally
// well.
template <class Record>
void Read(const Json& object, const char* name, Record& field);

void Fill(const Json& json, GiphySearchRequestImage& image) {
    Read(json, "height", image.height);
    Read(json, "width", image.width);
    Read(json, "size", image.size);
    Read(json, "url", image.url);
    Read(json, "mp4_size", image.mp4_size);
    Read(json, "mp4", image.mp4);
    Read(json, "webp_size", image.webp_size);
    Read(json, "webp", image.webp);
    Read(json, "frames", image.frames);
    Read(json, "hash", image.hash);
}

void Fill(const Json& json, GiphySearchRequestImages& images) {
    Read(json, "original", images.original);
    Read(json, "downsized", images.downsized);
    Read(json, "downsized_large", images.downsized_large);
    Read(json, "downsized_medium", images.downsized_medium);
    Read(json, "downsized_small", images.downsized_small);
    Read(json, "downsized_still", images.downsized_still);
    Read(json, "fixed_height", images.fixed_height);
    Read(json, "fixed_height_downsampled", images.fixed_height_downsampled);
    Read(json, "fixed_height_small", images.fixed_height_small);
    Read(json, "fixed_height_small_still", images.fixed_height_small_still);
    Read(json, "fixed_height_still", images.fixed_height_still);
    Read(json, "fixed_width", images.fixed_width);
    Read(json, "fixed_width_downsampled", images.fixed_width_downsampled);
    Read(json, "fixed_width_small", images.fixed_width_small);
    Read(json, "fixed_width_small_still", images.fixed_width_small_still);
    Read(json, "fixed_width_still", images.fixed_width_still);
    Read(json, "looping", images.looping);
    Read(json, "original_still", images.original_still);
    Read(json, "original_mp4", images.original_mp4);
    Read(json, "preview", images.preview);
    Read(json, "preview_gif", images.preview_gif);
    Read(json, "preview_webp", images.preview_webp);
    Read(json, "hd", images.hd);
}

void Fill(const Json& json, GiphySearchRequestUser& user) {
    Read(json, "avatar_url", user.avatar_url);
    Read(json, "banner_image", user.banner_image);
    Read(json, "banner_url", user.banner_url);
    Read(json, "profile_url", user.profile_url);
    Read(json, "username", user.username);
    Read(json, "display_name", user.display_name);
    Read(json, "description", user.description);
    Read(json, "instagram_url", user.instagram_url);
    Read(json, "website_url", user.website_url);
    Read(json, "is_verified", user.is_verified);
}

void Fill(const Json& json, GiphySearchRequestMeta& meta) {
    Read(json, "status", meta.status);
    Read(json, "msg", meta.msg);
    Read(json, "response_id", meta.response_id);
    Read(json, "error_code", meta.error_code);
}

void Fill(const Json& json, GiphySearchRequestPagination& pagination) {
    Read(json, "total_count", pagination.total_count);
    Read(json, "count", pagination.count);
    Read(json, "offset", pagination.offset);
}

void Fill(const Json& json, GiphySearchRequestAnalytic& analytic) { Read(json, "url", analytic.url); }

void Fill(const Json& json, GiphySearchRequestAnalytics& analytics) {
    Read(json, "onload", analytics.onload);
    Read(json, "onclick", analytics.onclick);
    Read(json, "onsent", analytics.onsent);
}

void Fill(const Json& json, GiphySearchRequestData& data) {
    Read(json, "type", data.type);
    Read(json, "id", data.id);
    Read(json, "url", data.url);
    Read(json, "slug", data.slug);
    Read(json, "bitly_gif_url", data.bitly_gif_url);
    Read(json, "bitly_url", data.bitly_url);
    Read(json, "embed_url", data.embed_url);
    Read(json, "username", data.username);
    Read(json, "source", data.source);
    Read(json, "title", data.title);
    Read(json, "rating", data.rating);
    Read(json, "content_url", data.content_url);
    Read(json, "source_tld", data.source_tld);
    Read(json, "source_post_url", data.source_post_url);
    // An int field, so true, 1 and "1" all give 1.
    Read(json, "is_sticker", data.is_sticker);
    Read(json, "import_datetime", data.import_datetime);
    Read(json, "trending_datetime", data.trending_datetime);
    Read(json, "images", data.images);
    Read(json, "user", data.user);
    Read(json, "analytics_response_payload", data.analytics_response_payload);
    Read(json, "analytics", data.analytics);
}

// This body must stay below every Fill overload: they sit in the unnamed namespace, where the
// template finds only those declared before it. A new record type needs its Fill above this point.
template <class Record>
void Read(const Json& object, const char* name, Record& field) {
    const Json* value = Member(object, name);
    if (value && value->is_object()) Fill(*value, field);
}

// Every element becomes an entry, so counts match the reply; an element that is no object stays
// at the defaults.
void Read(const Json& object, const char* name, std::vector<GiphySearchRequestData>& field) {
    const Json* value = Member(object, name);
    // Anything but an array leaves the field as it was; entries are added to what it already
    // holds.
    if (!value || !value->is_array()) return;
    for (const auto& element : *value) {
        GiphySearchRequestData entry;
        if (element.is_object()) Fill(element, entry);
        field.push_back(std::move(entry));
    }
}

// Text that does not parse shows up as a discarded value; valid JSON with another root, such as []
// or 5, is refused as well.
std::optional<Json> ParseObject(std::string_view text) {
    auto json = Engine::OutsideJson::ParseOrDiscarded(text);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

}  // namespace

std::optional<GiphyMultipleSearchRequest> GiphyMultipleSearchRequest::FromJson(std::string_view text) {
    auto json = ParseObject(text);
    if (!json) return std::nullopt;
    GiphyMultipleSearchRequest reply;
    Read(*json, "data", reply.data);
    Read(*json, "pagination", reply.pagination);
    Read(*json, "meta", reply.meta);
    return reply;
}

std::optional<GiphySingleSearchRequest> GiphySingleSearchRequest::FromJson(std::string_view text) {
    auto json = ParseObject(text);
    if (!json) return std::nullopt;
    GiphySingleSearchRequest reply;
    // Here data is a single object. If it arrives as an array, the entry keeps its defaults and
    // the record is still returned, so an empty id can come with a non-null reply.
    Read(*json, "data", reply.data);
    Read(*json, "meta", reply.meta);
    return reply;
}

}  // namespace GiphyRequester
