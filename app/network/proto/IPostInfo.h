#pragma once

#include "proto/post.pb.h"

namespace Tamsine::Proto {

// What the five content variants of a post picture have in common, so that a reader handles a
// picture of any kind alike. A view answers with the variant's own objects: a list taken from it
// is the variant's live list, not a copy.
class IPostInfo {
public:
    template <class T>
    using List = google::protobuf::RepeatedPtrField<T>;

    virtual ~IPostInfo() = default;

    virtual const List<pb::PostAvatarInfo>& AvatarList() const = 0;
    virtual List<pb::PostAvatarInfo>& AvatarList() = 0;
    virtual const List<pb::EquippedItem>& RoomList() const = 0;
    virtual List<pb::EquippedItem>& RoomList() = 0;
    virtual const List<pb::EquippedItem>& DecoList() const = 0;
    virtual List<pb::EquippedItem>& DecoList() = 0;
    // nullptr when the picture carries none.
    virtual const pb::BlurOption* BlurOption() const = 0;
    virtual const pb::FilterOption* FilterOption() const = 0;

protected:
    IPostInfo() = default;
    IPostInfo(const IPostInfo&) = default;
    IPostInfo& operator=(const IPostInfo&) = default;
};

}  // namespace Tamsine::Proto
