#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset/GifLoader.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

// A GIF source over a folder of GIF files, for tests and tools: an address names the file by its
// last path piece ("https://host/media/x/200w.gif?is_verified=True" reads <folder>/200w.gif). The
// piece must be 1 to 255 of A-Z a-z 0-9 . _ - and not "." or ".."; anything else is a missing
// value, never a path. Files are read on the worker pool and decoded once; requests for a file
// being read join that read; decoded GIFs stay in a memory cache of `cacheSize` entries, trimmed
// by Compress. Main thread.
class FolderGifLoader final : public GifLoader, public IGifLoader {
public:
    explicit FolderGifLoader(std::filesystem::path folder, int cacheSize = 50);
    ~FolderGifLoader() override;

    Engine::Rx::Observable<std::shared_ptr<GifData>> LoadAsync(std::string url) override;
    void Compress() override;
    GifLoader& Gif() override { return *this; }

    // The file name an address stands for; empty when it names none.
    static std::string FileNameOf(std::string_view url);
    // The address without its "is_verified" query parameter.
    static std::string WithoutVerifiedFlag(std::string_view url);

    std::size_t CachedCount() const { return order_.size(); }
    bool IsCached(const std::string& fileName) const { return cache_.contains(fileName); }
    // How many files were read (cache misses that reached the folder).
    int ReadCount() const { return reads_; }

private:
    Engine::Task<void> Start(std::string name, Engine::Rx::AsyncSubject<std::shared_ptr<GifData>> result);

    std::filesystem::path folder_;
    int cacheSize_;
    std::map<std::string, std::shared_ptr<GifData>> cache_;
    std::vector<std::string> order_;
    std::map<std::string, Engine::Rx::AsyncSubject<std::shared_ptr<GifData>>> pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int reads_ = 0;
};

}  // namespace Tamsine
