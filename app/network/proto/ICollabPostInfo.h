#pragma once

#include <string>

#include "app/network/proto/IPostInfo.h"

namespace Tamsine::Proto {

// The original-post side of a mix or mash-up picture, through one interface for both.
class ICollabPostInfo : public IPostInfo {
public:
    // nullptr when absent.
    virtual const pb::UserProfileSummary* OriginalPostProfile() const = 0;
    virtual const pb::UserProfileSummary* PostProfile() const = 0;
    virtual const std::string& OriginalPostId() const = 0;
    virtual pb::NoPostReasonType::Enum NoOriginalPostReason() const = 0;
    virtual const std::string& OriginalPostThumbUrl() const = 0;
    virtual bool IsOriginalPostUseRental() const = 0;

protected:
    ICollabPostInfo() = default;
    ICollabPostInfo(const ICollabPostInfo&) = default;
    ICollabPostInfo& operator=(const ICollabPostInfo&) = default;
};

}  // namespace Tamsine::Proto
