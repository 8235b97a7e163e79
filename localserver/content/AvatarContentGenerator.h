#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/DataTemplate.h"
#include "localserver/content/AvatarCatalogue.h"

namespace LocalServer::Content {

// Writes the placeholder catalogue as content: each item's data-only template with its PNG
// pictures (and a music item's WAV) in the package the app looks it up in, the small and large
// icons of every item, one warm colour filter for pictures, and the item and theme master tables
// as the local server's --master folder takes them. The same catalogue gives the same bytes.
class AvatarContentGenerator {
public:
    // The colour filter's id, as a picture names it.
    static constexpr const char* WarmFilterId = "F00002-F-warm-post_filter";

    struct Counts {
        int items = 0;  // avatar items other than skins
        int skins = 0;
        int rooms = 0;
        int packages = 0;
    };

    // OUT/src: a content source tree (routes.json and builds/main/<package>/); OUT/master: the
    // master tables. OUT must be missing or an empty folder. Throws std::runtime_error saying why
    // it cannot write.
    static Counts Write(const std::filesystem::path& out);

    // The package holding the item's template; empty for a skin.
    static std::string PackageOf(const CatalogueItem& item);
    // The item's template document, its pictures named as Write names their entries.
    static Engine::DataTemplateDocument DocumentOf(const CatalogueItem& item);
    // The texture entry of a part's picture in its item's package.
    static std::string TextureEntryOf(const CataloguePart& part);
};

}  // namespace LocalServer::Content
