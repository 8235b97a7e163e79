/*
 * Holds one blur type, NONE by default, with no setter of its own.
 */
#pragma once

#include <tuple>

#include "app/savedata/record/RecordFields.h"
#include "proto/post.pb.h"

namespace Tamsine::Coord {

// The blur chosen for a picture.
class PostBlurOptionData {
public:
    PostBlurOptionData() = default;
    explicit PostBlurOptionData(pb::BlurOption_BlurTypeEnum blurType) : blurType_(blurType) {}

    pb::BlurOption_BlurTypeEnum BlurType() const { return blurType_; }

    // Pairs a name with a pointer to the private member, so whoever receives it can read and write
    // the field despite the missing setter.
    static constexpr auto Fields() {
        return std::make_tuple(SaveData::Field("BlurType", &PostBlurOptionData::blurType_));
    }

    friend bool operator==(const PostBlurOptionData&, const PostBlurOptionData&) = default;

private:
    pb::BlurOption_BlurTypeEnum blurType_ = pb::BlurOption_BlurTypeEnum_NONE;
};

}  // namespace Tamsine::Coord
