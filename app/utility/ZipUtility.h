#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

// One-entry ZIP archives with traditional PKWARE encryption (ZipCrypto), the form voice clips travel
// in. The archive work runs on the worker pool, entirely in memory (no file is ever written), and
// completes on the main thread.
//
// Archives come from other users, so reading is capped: at most MaxEntries entries and MaxInflatedBytes
// of content in all; an entry name that would lead out of its folder ("../x", "/x", "C:x") refuses
// the whole archive. Failures (a wrong password, a damaged archive, one over the caps, a refused
// name) reach the awaiting caller as Brivel::InvalidDataException.
class ZipUtility {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::size_t MaxInflatedBytes = std::size_t{16} << 20;
    static constexpr std::size_t MaxEntries = 16;

    // An archive holding one entry named fileName with the content bytes, deflated and encrypted with
    // password (an empty password stores the entry unencrypted). fileName must be a bare file name
    // that reading accepts (so no "C:x") and bytes at most MaxInflatedBytes: ArgumentException
    // otherwise.
    static Engine::Task<Bytes> FileToZipBytes(std::string fileName, Bytes bytes, std::string password);

    // The content of the first file entry (folders are skipped), or an empty array when the archive
    // holds no file. Every file entry is read and checked. Cancellation requested before the call or
    // while it runs ends it Canceled, whatever else happened.
    static Engine::Task<Bytes> ZipBytesFirstOrDefault(Bytes zipBytes, std::string password,
                                                      Engine::CancellationToken ct = {});
};

}  // namespace Tamsine
