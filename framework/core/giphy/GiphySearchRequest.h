#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The GIF service's JSON replies. Members map onto fields by name; members the records do not have
// are ignored, and a member that is missing, or of a kind that cannot be read as the field's type,
// leaves the field at its default. Numbers given as decimal texts (as the service writes image sizes)
// read as numbers. Field names are the JSON member names.

namespace GiphyRequester {

struct GiphySearchRequestImage {
    GiphySearchRequestImage() = default;
    int height = 0;
    int width = 0;
    int size = 0;
    std::string url;
    int mp4_size = 0;
    std::string mp4;
    int webp_size = 0;
    std::string webp;
    int frames = 0;
    std::string hash;
};

struct GiphySearchRequestImages {
    GiphySearchRequestImages() = default;
    GiphySearchRequestImage original;
    GiphySearchRequestImage downsized;
    GiphySearchRequestImage downsized_large;
    GiphySearchRequestImage downsized_medium;
    GiphySearchRequestImage downsized_small;
    GiphySearchRequestImage downsized_still;
    GiphySearchRequestImage fixed_height;
    GiphySearchRequestImage fixed_height_downsampled;
    GiphySearchRequestImage fixed_height_small;
    GiphySearchRequestImage fixed_height_small_still;
    GiphySearchRequestImage fixed_height_still;
    GiphySearchRequestImage fixed_width;
    GiphySearchRequestImage fixed_width_downsampled;
    GiphySearchRequestImage fixed_width_small;
    GiphySearchRequestImage fixed_width_small_still;
    GiphySearchRequestImage fixed_width_still;
    GiphySearchRequestImage looping;
    GiphySearchRequestImage original_still;
    GiphySearchRequestImage original_mp4;
    GiphySearchRequestImage preview;
    GiphySearchRequestImage preview_gif;
    GiphySearchRequestImage preview_webp;
    GiphySearchRequestImage hd;
};

struct GiphySearchRequestUser {
    GiphySearchRequestUser() = default;
    std::string avatar_url;
    std::string banner_image;
    std::string banner_url;
    std::string profile_url;
    std::string username;
    std::string display_name;
    std::string description;
    std::string instagram_url;
    std::string website_url;
    bool is_verified = false;
};

struct GiphySearchRequestMeta {
    GiphySearchRequestMeta() = default;
    int status = 0;
    std::string msg;
    std::string response_id;
    std::string error_code;
};

struct GiphySearchRequestPagination {
    GiphySearchRequestPagination() = default;
    int total_count = 0;
    int count = 0;
    int offset = 0;
};

struct GiphySearchRequestAnalytic {
    GiphySearchRequestAnalytic() = default;
    std::string url;
};

struct GiphySearchRequestAnalytics {
    GiphySearchRequestAnalytics() = default;
    GiphySearchRequestAnalytic onload;
    GiphySearchRequestAnalytic onclick;
    GiphySearchRequestAnalytic onsent;
};

struct GiphySearchRequestData {
    GiphySearchRequestData() = default;
    std::string type;
    std::string id;
    std::string url;
    std::string slug;
    std::string bitly_gif_url;
    std::string bitly_url;
    std::string embed_url;
    std::string username;
    std::string source;
    std::string title;
    std::string rating;
    std::string content_url;
    std::string source_tld;
    std::string source_post_url;
    int is_sticker = 0;
    std::string import_datetime;
    std::string trending_datetime;
    GiphySearchRequestImages images;
    GiphySearchRequestUser user;
    std::string analytics_response_payload;
    GiphySearchRequestAnalytics analytics;
};

// Reply of search, trending and lookup by ids.
struct GiphyMultipleSearchRequest {
    GiphyMultipleSearchRequest() = default;
    // Nothing when the text is not a JSON object.
    static std::optional<GiphyMultipleSearchRequest> FromJson(std::string_view text);

    std::vector<GiphySearchRequestData> data;
    GiphySearchRequestPagination pagination;
    GiphySearchRequestMeta meta;
};

// Reply of translate and random.
struct GiphySingleSearchRequest {
    GiphySingleSearchRequest() = default;
    static std::optional<GiphySingleSearchRequest> FromJson(std::string_view text);

    GiphySearchRequestData data;
    GiphySearchRequestMeta meta;
};

}  // namespace GiphyRequester
