#pragma once

#include <functional>
#include <memory>

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
namespace Master {
class ITagCampaignMaster;
}
namespace SaveData {
class SimpleStringAccessor;
}
}  // namespace Tamsine

namespace Tamsine::HashTag {

// Hashtag search. So far it keeps the session's client factory, the tag campaigns and the store of
// hidden campaign ids it searches with.
class HashTagService {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    HashTagService(ClientGetter getClient, Master::ITagCampaignMaster& tagCampaignMaster,
                   SaveData::SimpleStringAccessor& hideCampaignIdAccessor);

    void Dispose() { disposed_ = true; }
    bool IsDisposed() const { return disposed_; }

private:
    ClientGetter getClient_;
    // Kept for the search, which reads them; nothing does yet.
    [[maybe_unused]] Master::ITagCampaignMaster& tagCampaignMaster_;
    [[maybe_unused]] SaveData::SimpleStringAccessor& hideCampaignIdAccessor_;
    bool disposed_ = false;
};

}  // namespace Tamsine::HashTag
