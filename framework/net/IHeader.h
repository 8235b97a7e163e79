#pragma once

#include "framework/net/Metadata.h"

namespace Brivel::Net {

// The request metadata a call should carry now; streaming clients read it when they open a call.
class IHeader {
public:
    virtual ~IHeader() = default;
    // A fresh copy on every read.
    virtual Metadata Header() = 0;
};

}  // namespace Brivel::Net
