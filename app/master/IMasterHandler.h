#pragma once

namespace Tamsine {

namespace Master {
class IItemMaster;
class IThemeMaster;
class IPostCampaignMaster;
class ITagCampaignMaster;
class ISettingMaster;
class IBannedGiphyMaster;
class IBannedWordGiphySearchMaster;
class WebUrlRepository;
}  // namespace Master

// The readers of the app's master data; each is the same instance for the life of the handler.
class IMasterHandler {
public:
    virtual ~IMasterHandler() = default;

    virtual Master::IItemMaster& Item() const = 0;
    virtual Master::IThemeMaster& Theme() const = 0;
    virtual Master::IPostCampaignMaster& PostCampaign() const = 0;
    virtual Master::ITagCampaignMaster& TagCampaign() const = 0;
    virtual Master::ISettingMaster& Setting() const = 0;
    virtual Master::IBannedGiphyMaster& BannedGiphy() const = 0;
    virtual Master::IBannedWordGiphySearchMaster& BannedWordGiphySearch() const = 0;
    virtual Master::WebUrlRepository& WebUrl() const = 0;
};

}  // namespace Tamsine
