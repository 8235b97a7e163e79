#include "app/network/NetworkHeaderReceiver.h"

namespace Tamsine {

NetworkHeaderReceiver::~NetworkHeaderReceiver() = default;

void NetworkHeaderReceiver::ReceiveGrpcMetadata(const Brivel::Net::ResponseMetadata& meta) {
    // Everything is read before anything is published: a subscriber may end the session, and
    // with it this receiver and whoever holds `meta`.
    const bool hasHeader = !meta.Header.empty();
    std::vector<std::string> cookies;
    for (const auto& [key, value] : meta.Header)
        if (key == HeaderSetCookie) cookies.push_back(value);
    std::vector<std::string> checksums;
    for (const auto& [key, value] : meta.Trailer)
        if (key == HeaderMasterChecksum && !value.empty()) checksums.push_back(value);

    const auto cookieStream = setCookie;
    const auto checksumStream = updateMasterChecksum;
    if (hasHeader) cookieStream.OnNext(cookies);
    for (const auto& checksum : checksums) checksumStream.OnNext(checksum);
}

void NetworkHeaderReceiver::Dispose() { updateMasterChecksum.OnCompleted(); }

}  // namespace Tamsine
