#pragma once

#include "app/system/IServiceProvider.h"

namespace Tamsine {

// An application provider that answers none for every service and keeps the back-key flag:
// programs and tests that run only a part of the app override the getters of what they hold.
class PartialApplicationProvider : public IApplicationProvider {
public:
    bool BackKeyIgnore() const override { return backKeyIgnore_; }
    void SetBackKeyIgnore(bool ignore) override { backKeyIgnore_ = ignore; }
    BuildInformation Build() const override { return {}; }
    Tamsine::ISceneHandler* Scene() override { return nullptr; }
    Tamsine::LayerHandler* Layer() override { return nullptr; }
    Tamsine::INetwork* Network() override { return nullptr; }
    Tamsine::AssetHandler* Asset() override { return nullptr; }
    Tamsine::Audio::AudioPlayer* Audio() override { return nullptr; }
    Tamsine::LocalizeService* Localize() override { return nullptr; }
    Tamsine::PushService* Push() override { return nullptr; }
    Tamsine::UserPrefs* LocalData() override { return nullptr; }
    Tamsine::TemporaryData* TemporaryData() override { return nullptr; }
    Tamsine::SaveData::LocalDbAccessor* LocalDbAccessor() override { return nullptr; }
    Tamsine::MasterHandler* Master() override { return nullptr; }
    Tamsine::User::UserModel* UserModel() override { return nullptr; }
    Tamsine::AwsFileUploader* AwsFileUploader() override { return nullptr; }
    Tamsine::HashTag::HashTagService* HashTag() override { return nullptr; }
    Tamsine::ItemDetail::ItemDetailService* ItemDetail() override { return nullptr; }
    Tamsine::LocalAssetService* LocalAsset() override { return nullptr; }
    Tamsine::VersionCheckService* VersionCheck() override { return nullptr; }
    void ApplicationQuit() override {}

private:
    bool backKeyIgnore_ = false;
};

}  // namespace Tamsine
