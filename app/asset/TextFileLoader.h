#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/asset/FileDownloader.h"
#include "framework/asset/ParallelLoadParam.h"

namespace Tamsine {

// Texts by address, downloaded through a scheduler of its own and handed out once; loads of the
// same document while it runs share one download. Nothing is cached. Main-thread object.
class TextFileLoader {
public:
    using Client = Brivel::Asset::ParallelFileDownloader::Client;
    using Text = std::optional<std::string>;

    struct Request {
        std::string Url;
        std::string FileName;
        Engine::Rx::AsyncSubject<Text> Subject;
    };

    TextFileLoader(Client client, std::string baseUrl, Brivel::Asset::ParallelLoadParam param);
    // Callers still waiting get null.
    ~TextFileLoader();
    TextFileLoader(const TextFileLoader&) = delete;
    TextFileLoader& operator=(const TextFileLoader&) = delete;

    // The text once, then completion: null for an empty or refused address (only https, or http to
    // a loopback host) and for a failed download; nothing for a 304 answer.
    Engine::Rx::Observable<Text> LoadAsync(const std::string& url);
    void UpdateHttpClient(Client client);
    void UpdateLoadParam(Brivel::Asset::ParallelLoadParam param);
    // Stops taking results; later ones are not taken.
    void Dispose();

    // The document's name: the MD5 name of what follows scheme and host, so two hosts serving one
    // path share it.
    static std::string FileName(std::string_view url);

    const std::vector<Request>& requests() const { return requests_; }
    Brivel::Asset::ParallelFileDownloader& downloader() { return *downloader_; }

private:
    void OnResult(const Brivel::Asset::RequestResult<std::string>& result);

    std::unique_ptr<Brivel::Asset::ParallelFileDownloader> downloader_;
    std::vector<Request> requests_;
    Engine::CompositeDisposable disposables_;
};

}  // namespace Tamsine
