#pragma once

namespace Tamsine::ThumbnailDownload {

class Define {
public:
    // The most pictures (not posts) selected for one save run.
    static constexpr int MaxOnceDownloadCount = 100;
};

}  // namespace Tamsine::ThumbnailDownload
