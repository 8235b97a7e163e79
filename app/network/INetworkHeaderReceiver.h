#pragma once

namespace Tamsine {

// How the network session hands its response-header receiver out; the concrete receiver is
// NetworkHandler::HeaderReceiverEntity.
class INetworkHeaderReceiver {
public:
    virtual ~INetworkHeaderReceiver() = default;
};

}  // namespace Tamsine
