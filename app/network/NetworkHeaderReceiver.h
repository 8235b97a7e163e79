#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/network/INetworkHeaderReceiver.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/net/Metadata.h"

namespace Tamsine {

// Turns the response metadata of successful calls into two streams: the "set-cookie" values of a
// header block (the cookies of later calls) and each "master-checksum" trailer value (the server's
// master-data checksum). Neither stream replays. Main thread only.
class NetworkHeaderReceiver final : public INetworkHeaderReceiver {
public:
    static constexpr std::string_view HeaderMasterChecksum = "master-checksum";
    static constexpr std::string_view HeaderSetCookie = "set-cookie";

    NetworkHeaderReceiver() = default;
    ~NetworkHeaderReceiver() override;
    NetworkHeaderReceiver(const NetworkHeaderReceiver&) = delete;
    NetworkHeaderReceiver& operator=(const NetworkHeaderReceiver&) = delete;

    Engine::Rx::Observable<std::string> UpdateMasterChecksumObservable() const { return updateMasterChecksum; }
    Engine::Rx::Observable<std::vector<std::string>> SetCookieObservable() const { return setCookie; }

    // A header block with entries publishes its "set-cookie" values in order, even none; an empty
    // one publishes nothing, so the cookies stay as they were. Every non-empty "master-checksum"
    // trailer value is published, one per entry.
    void ReceiveGrpcMetadata(const Brivel::Net::ResponseMetadata& meta);
    // Ends the checksum stream.
    void Dispose();

private:
    Engine::Rx::Subject<std::string> updateMasterChecksum;
    Engine::Rx::Subject<std::vector<std::string>> setCookie;
};

}  // namespace Tamsine
