#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::Asset {

// What went wrong with a content load.
enum class ErrorType : std::int32_t {
    DownloadError = 0,
    ClientError = 1,          // a package download failed for good
    ServerError = 2,
    MissingManifest = 3,      // the manifest did not load, or is not valid
    MissingAssetBundle = 4,
    NotFoundAsset = 5,        // the package has no asset of that name or type
};
ENGINE_ENUM(ErrorType, DownloadError, ClientError, ServerError, MissingManifest, MissingAssetBundle, NotFoundAsset)

}  // namespace Brivel::Asset
