#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/asset/ParallelLoadParam.h"
#include "framework/core/SecureString.h"

namespace Brivel::Asset {

// How the content pipeline is set up: server, file names, cache root, passwords, the packages an
// ordinary unload keeps, and the limits of downloads and loads. Passwords are protected texts
// (null: not set), made plain only where a cipher stream is opened.
struct LoadParameter {
    std::string BaseUrl;
    std::string PlatformFolder;
    std::string ManifestRoutesName = "manifest_routes";
    std::string SizeManifestFileName = "AssetSize";
    std::string CrcManifestFileName = "AssetCrc";
    std::string CachePath;
    std::shared_ptr<const SecureString> Password;          // content password of the enciphered variant
    std::shared_ptr<const SecureString> CrcCachePassword;  // key of the local CRC copy; also switches it on
    std::vector<std::string> CommonAssetBundles;
    ParallelLoadParam DownloadParam;
    ParallelLoadParam LoadParam;
};

}  // namespace Brivel::Asset
