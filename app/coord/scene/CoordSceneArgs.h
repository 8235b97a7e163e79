#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/coord/Define.h"
#include "framework/scene/AbstractScene.h"

namespace Tamsine::InitialTrial {
struct ShopDetailDisplayModel;
}

namespace Tamsine::Coord {

class CoordSecondAvatarTutorialModel;

// The outfit scene's argument list as the scene applies it. The argument list comes from other
// scenes and from deep links, so every value is checked: a value of another type than its key
// takes is passed over with one warning, a return post longer than MaxReturnPostIdLength and a
// record naming a post or shop by anything but a short id are passed over too.
struct CoordSceneArgs {
    using SceneArgs = Brivel::SceneManagement::SceneArgs;

    static constexpr std::size_t MaxReturnPostIdLength = 256;
    static constexpr std::size_t MaxIdLength = 64;

    // One record to apply to the outfit model, in list order.
    struct Step {
        enum class Kind { DefaultMenu, Mix, Mashup };
        Kind kind = Kind::DefaultMenu;
        std::string key;
        Define::CoordSceneParam param;
    };

    // The first pair of each key decides these.
    std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData;
    std::shared_ptr<const CoordSecondAvatarTutorialModel> secondAvatarTutorialModel;
    std::string rentalShopId;
    std::vector<std::pair<std::string, bool>> rentalShopItem;
    Engine::DateTime rentalEndTime;
    // The last return pair wins; none without one.
    std::optional<std::string> returnPostId;
    std::vector<Step> steps;
    // Whether the last new-post or rental record asked for several pictures.
    bool isMultiMode = false;

    static CoordSceneArgs Read(const SceneArgs& args);

    // [A-Za-z0-9_-], 1 to MaxIdLength characters.
    static bool IsShortId(std::string_view id);
    // Empty, or a short id.
    static bool IsAcceptedId(std::string_view id) { return id.empty() || IsShortId(id); }
    // The text form of a return value: text as it is, whole numbers in decimal; none for any other
    // type.
    static std::optional<std::string> TextForm(const std::any& value);
};

}  // namespace Tamsine::Coord
