/*
 * Listens for activated links from construction until Dispose, cuts each at its separators and
 * publishes the second piece to the stream's subscribers.
 */
#include "framework/common/DeepLinkReceiver.h"

#include <string_view>
#include <vector>

#include "engine/input/DeepLink.h"

namespace Brivel {

DeepLinkReceiver::DeepLinkReceiver()
    : activation(Engine::DeepLink::activatedObservable().Subscribe(
          [this](const std::string& link) { OnDeepLinkActivated(link); })) {}

DeepLinkReceiver::~DeepLinkReceiver() { Dispose(); }

void DeepLinkReceiver::OnDeepLinkActivated(const std::string& link) {
    constexpr std::string_view separator = "://";
    std::vector<std::string_view> pieces;
    const std::string_view text = link;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t found = text.find(separator, start);
        const std::size_t end = found == std::string_view::npos ? text.size() : found;
        // The pieces are views into the link, so nothing is copied until one is published.
        if (end > start) pieces.push_back(text.substr(start, end - start));
        if (found == std::string_view::npos) break;
        start = found + separator.size();
    }
    if (pieces.size() == 2 && !disposed) deepLinkSubject.OnNext(std::string(pieces[1]));
}

void DeepLinkReceiver::Dispose() {
    if (disposed) return;
    disposed = true;
    // The subscription ends before the stream completes, and the flag already holds back a link
    // handled in between.
    activation.Dispose();
    deepLinkSubject.OnCompleted();
}

}  // namespace Brivel
