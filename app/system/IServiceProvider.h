#pragma once

#include "app/system/BuildInformation.h"

namespace Tamsine {

class ISceneHandler;
class LayerHandler;
class INetwork;
class AssetHandler;
class LocalizeService;
class PushService;
class UserPrefs;
class TemporaryData;
class MasterHandler;
class AwsFileUploader;
class VersionCheckService;
class LocalAssetService;
namespace Audio {
class AudioPlayer;
}
namespace SaveData {
class LocalDbAccessor;
}
namespace User {
class UserModel;
}
namespace HashTag {
class HashTagService;
}
namespace ItemDetail {
class ItemDetailService;
}

// The application-wide services every scene and presenter reaches. Each getter returns the object
// built at start-up, the same one for the life of the process.
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;

    virtual bool BackKeyIgnore() const = 0;
    // Also sets the layer facade's own ignore flag.
    virtual void SetBackKeyIgnore(bool ignore) = 0;
    virtual BuildInformation Build() const = 0;
    virtual Tamsine::ISceneHandler* Scene() = 0;
    virtual Tamsine::LayerHandler* Layer() = 0;
    virtual Tamsine::INetwork* Network() = 0;
    virtual Tamsine::AssetHandler* Asset() = 0;
    virtual Tamsine::Audio::AudioPlayer* Audio() = 0;
    virtual Tamsine::LocalizeService* Localize() = 0;
    virtual Tamsine::PushService* Push() = 0;
    virtual Tamsine::UserPrefs* LocalData() = 0;
    virtual Tamsine::TemporaryData* TemporaryData() = 0;
    virtual Tamsine::SaveData::LocalDbAccessor* LocalDbAccessor() = 0;
    virtual Tamsine::MasterHandler* Master() = 0;
    virtual Tamsine::User::UserModel* UserModel() = 0;
    virtual Tamsine::AwsFileUploader* AwsFileUploader() = 0;
    virtual Tamsine::HashTag::HashTagService* HashTag() = 0;
    virtual Tamsine::ItemDetail::ItemDetailService* ItemDetail() = 0;
    virtual Tamsine::LocalAssetService* LocalAsset() = 0;
    virtual Tamsine::VersionCheckService* VersionCheck() = 0;
};

// The service provider with the request to end the process; every scene's parameter.
class IApplicationProvider : public IServiceProvider {
public:
    virtual void ApplicationQuit() = 0;
};

}  // namespace Tamsine
