/*
 * Turns the loosely typed key and value pairs a scene is opened with into a CoordSceneArgs, in one
 * pass in list order. Read asks IsNull whether a pair carries anything, picks a branch by key,
 * then unwraps the value with SharedOf, TextForm or CheckedParam. A value that fails its check is
 * logged through WarnIgnored and left out, and reading goes on with the next pair. Accepted
 * records become steps in list order, while flags local to Read settle which pair counts when a
 * key is repeated.
 */
#include "app/coord/scene/CoordSceneArgs.h"

#include <any>
#include <cstdint>

#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/home/HomeSceneParam.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "engine/core/Debug.h"
#include "engine/core/Utf16.h"

namespace Tamsine::Coord {
namespace {

void WarnIgnored(const std::string& key, const std::string& why) {
    Engine::Debug::LogWarning("CoordScene: the argument \"" + key + "\" is ignored: " + why);
}

// A model handed over by value or shared; null for any other type.
template <class T>
std::shared_ptr<const T> SharedOf(const std::any& value) {
    // any_cast matches the exact stored type, so the const and non-const pointers each need their
    // own try. A plain value is copied into a new shared object that no longer depends on the
    // argument list.
    if (const auto* shared = std::any_cast<std::shared_ptr<const T>>(&value)) return *shared;
    if (const auto* shared = std::any_cast<std::shared_ptr<T>>(&value)) return *shared;
    if (const auto* plain = std::any_cast<T>(&value)) return std::make_shared<const T>(*plain);
    return nullptr;
}

// The pointer leads into the std::any or the record it shares, so it holds only while the argument
// list does; Read copies the record into its step.
const Define::CoordSceneParam* ParamOf(const std::any& value) {
    if (const auto* plain = std::any_cast<Define::CoordSceneParam>(&value)) return plain;
    if (const auto* shared = std::any_cast<std::shared_ptr<const Define::CoordSceneParam>>(&value)) return shared->get();
    if (const auto* shared = std::any_cast<std::shared_ptr<Define::CoordSceneParam>>(&value)) return shared->get();
    return nullptr;
}

// The record, or null with one warning when it is of another type or names a post or shop by
// anything but a short id.
const Define::CoordSceneParam* CheckedParam(const std::string& key, const std::any& value) {
    const Define::CoordSceneParam* param = ParamOf(value);
    if (!param) {
        WarnIgnored(key, "not a CoordSceneParam");
        return nullptr;
    }
    // Empty ids pass, so a record may name just a post or just a shop, but one bad id drops the
    // whole record.
    if (!CoordSceneArgs::IsAcceptedId(param->postId) || !CoordSceneArgs::IsAcceptedId(param->rentalShopId)) {
        WarnIgnored(key, "the post or shop id is not a short id");
        return nullptr;
    }
    return param;
}

// A std::any holding a null pointer still has a value, so has_value alone is not enough. Catching
// a null record here lets Read skip it silently instead of warning about its type.
bool IsNull(const std::any& value) {
    if (!value.has_value()) return true;
    if (const auto* shared = std::any_cast<std::shared_ptr<const Define::CoordSceneParam>>(&value)) return !*shared;
    if (const auto* shared = std::any_cast<std::shared_ptr<Define::CoordSceneParam>>(&value)) return !*shared;
    if (const auto* text = std::any_cast<const char*>(&value)) return *text == nullptr;
    return false;
}

}  // namespace

bool CoordSceneArgs::IsShortId(std::string_view id) {
    if (id.empty() || id.size() > MaxIdLength) return false;
    for (const char c : id) {
        // Spelled-out ASCII ranges keep the locale out of it and refuse every byte of a multi-byte
        // character: "a-b_9" passes, "a/b" fails at the slash.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> CoordSceneArgs::TextForm(const std::any& value) {
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    if (const auto* text = std::any_cast<std::string_view>(&value)) return std::string(*text);
    // The null test must come first, since building a std::string from a null pointer is
    // undefined.
    if (const auto* text = std::any_cast<const char*>(&value)) return *text ? std::optional<std::string>(*text) : std::nullopt;
    if (const auto* number = std::any_cast<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<std::int32_t>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<std::uint64_t>(&value)) return std::to_string(*number);
    if (const auto* number = std::any_cast<std::uint32_t>(&value)) return std::to_string(*number);
    return std::nullopt;
}

CoordSceneArgs CoordSceneArgs::Read(const SceneArgs& args) {
    CoordSceneArgs read;
    bool initShopSeen = false;
    bool tutorialSeen = false;
    bool rentalSeen = false;
    // Only the first pair of these keys counts, whatever its value.
    for (const auto& [key, value] : args) {
        const bool isNull = IsNull(value);
        if (key == Define::InitTrialShopData) {
            if (initShopSeen) continue;
            initShopSeen = true;
            if (isNull) continue;
            read.initShopData = SharedOf<InitialTrial::ShopDetailDisplayModel>(value);
            if (!read.initShopData) WarnIgnored(key, "not a ShopDetailDisplayModel");
        } else if (key == Define::AddSecondAvatarTutorial) {
            if (tutorialSeen) continue;
            tutorialSeen = true;
            if (isNull) continue;
            read.secondAvatarTutorialModel = SharedOf<CoordSecondAvatarTutorialModel>(value);
            if (!read.secondAvatarTutorialModel) WarnIgnored(key, "not a CoordSecondAvatarTutorialModel");
        } else if (isNull) {
            // A null rental pair still uses up the first place: a valid rental record after it
            // adds a step but leaves rentalShopId, rentalShopItem and rentalEndTime unset.
            if (key == Define::SceneParamRentalShop) rentalSeen = true;
        } else if (key == Home::HomeSceneParam::ReturnFromCoordParamKey) {
            std::optional<std::string> text = TextForm(value);
            if (!text) {
                WarnIgnored(key, "not a post id");
            } else if (static_cast<std::size_t>(Engine::Length16(*text)) > MaxReturnPostIdLength) {
                WarnIgnored(key, "longer than " + std::to_string(MaxReturnPostIdLength) + " characters");
            } else {
                // Assigned only on success, so a later null, mistyped or overlong pair leaves an
                // earlier id standing.
                read.returnPostId = std::move(*text);
            }
        } else if (key == Define::SceneParamNewPost || key == Define::SceneParamRentalShop ||
                   key == Define::SceneParamMix || key == Define::SceneParamMashup) {
            const Define::CoordSceneParam* param = CheckedParam(key, value);
            // Must be worked out before rentalSeen is set on the next line. The flag is set even
            // for a rejected record, which therefore also uses up the first place.
            const bool firstRental = key == Define::SceneParamRentalShop && !rentalSeen;
            if (key == Define::SceneParamRentalShop) rentalSeen = true;
            if (!param) continue;
            if (firstRental) {
                read.rentalShopId = param->rentalShopId;
                read.rentalShopItem = param->rentalShopItem;
                read.rentalEndTime = param->rentalEndTime;
            }
            Step step;
            step.key = key;
            step.param = *param;
            if (key == Define::SceneParamMix) {
                step.kind = Step::Kind::Mix;
            } else if (key == Define::SceneParamMashup) {
                step.kind = Step::Kind::Mashup;
            } else {
                step.kind = Step::Kind::DefaultMenu;
                // Each accepted new-post or rental record overwrites this, so Multi followed by
                // another type ends false; mix and mash-up records leave it alone.
                read.isMultiMode = param->postType == UI::NewPostType::Multi;
            }
            read.steps.push_back(std::move(step));
        }
    }
    return read;
}

}  // namespace Tamsine::Coord
