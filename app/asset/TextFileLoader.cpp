/*
 * Downloads texts by address and gives each caller the outcome through a subject. LoadAsync
 * resolves the address and either joins the pending request of the same hashed name or queues a
 * new download; OnResult matches the downloader's answer to its request by that name and completes
 * the subject. Both work on requests_, where an entry stays from LoadAsync until its result
 * arrives or the loader is destroyed.
 */
#include "app/asset/TextFileLoader.h"

#include <algorithm>
#include <utility>

#include "engine/rx/Factories.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/HashCreator.h"

namespace Tamsine {

TextFileLoader::TextFileLoader(Client client, std::string baseUrl, Brivel::Asset::ParallelLoadParam param)
    : downloader_(std::make_unique<Brivel::Asset::ParallelFileDownloader>(std::move(client), std::move(baseUrl), param)) {
    // The callback captures this, so the subscription is held in disposables_ and has to end
    // before the loader does.
    disposables_.Add(downloader_->ResultObservable().Subscribe(
        [this](const Brivel::Asset::RequestResult<std::string>& result) { OnResult(result); }));
}

TextFileLoader::~TextFileLoader() {
    // Unsubscribing comes first, so no result can reach OnResult while the waiting requests are
    // being ended.
    Dispose();
    // Moved out before anyone is told, so a subscriber that reacts cannot change the list being
    // walked.
    auto waiting = std::exchange(requests_, {});
    for (auto& request : waiting) {
        request.Subject.OnNext(std::nullopt);
        request.Subject.OnCompleted();
    }
}

std::string TextFileLoader::FileName(std::string_view url) {
    std::string rest;
    int piece = 0;
    std::size_t start = 0;
    // Runs one step past the last character, because the final piece has no separator behind it.
    for (std::size_t i = 0; i <= url.size(); ++i) {
        if (i < url.size() && url[i] != '/' && url[i] != '\\') continue;
        if (piece >= 3) {
            if (piece > 3) rest += '/';
            rest.append(url.substr(start, i - start));
        }
        ++piece;
        start = i + 1;
    }
    return Brivel::Asset::HashCreator::ComputeMD5Hash(rest);
}

Engine::Rx::Observable<TextFileLoader::Text> TextFileLoader::LoadAsync(const std::string& url) {
    if (url.empty()) return Engine::Rx::Return(Text());
    const std::string address = Brivel::Asset::DownloadAddress::Combine(downloader_->baseUrl(), url);
    if (!Brivel::Asset::DownloadAddress::IsAllowed(address)) return Engine::Rx::Return(Text());
    // Named by the whole address, so relative paths under a base never share a name.
    Request request{url, FileName(address), {}};
    const auto pending = std::find_if(requests_.begin(), requests_.end(),
                                      [&](const Request& other) { return other.FileName == request.FileName; });
    if (pending != requests_.end()) return pending->Subject;
    auto subject = request.Subject;
    auto downloader = std::make_shared<Brivel::Asset::FileDownloader>(request.FileName, url);
    // Listed before the download is queued, so OnResult finds the entry however soon the result
    // comes.
    requests_.push_back(std::move(request));
    downloader_->AddRequest(std::move(downloader), false);
    return subject;
}

void TextFileLoader::OnResult(const Brivel::Asset::RequestResult<std::string>& result) {
    const auto found = std::find_if(requests_.begin(), requests_.end(),
                                    [&](const Request& request) { return request.FileName == result.key; });
    if (found == requests_.end()) return;
    // Taken out before anyone hears of it: a subscriber may load again or end this loader.
    auto subject = found->Subject;
    requests_.erase(found);
    if (result.error.empty()) {
        // An AsyncSubject passes on its last value only at completion, so without OnNext a 304
        // just completes.
        if (result.statusCode != 304) subject.OnNext(result.result);
    } else {
        subject.OnNext(std::nullopt);
    }
    subject.OnCompleted();
}

void TextFileLoader::UpdateHttpClient(Client client) { downloader_->UpdateHttpClient(std::move(client)); }

void TextFileLoader::UpdateLoadParam(Brivel::Asset::ParallelLoadParam param) { downloader_->UpdateLoadParam(param); }

void TextFileLoader::Dispose() { disposables_.Dispose(); }

}  // namespace Tamsine
