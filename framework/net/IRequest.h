#pragma once

#include <memory>
#include <string>

#include "framework/net/RequestArgs.h"

namespace Brivel::Net {

// A pending call as the client core sees it.
class IRequest {
public:
    virtual ~IRequest() = default;

    // Never null: a call made without options has RequestArgs::Default().
    virtual const std::shared_ptr<const RequestArgs>& Args() const = 0;
    virtual const std::string& RpcName() const = 0;
};

}  // namespace Brivel::Net
