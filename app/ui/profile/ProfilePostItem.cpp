/*
 * Loads a thumbnail and retries failed loads with growing waits. SetThumbTexture drops the earlier
 * load and starts a new one; when a load ends, OnLoadEnded takes a present texture as success and
 * otherwise arms a timer that calls StartLoad again. Each load carries its own cancellation token,
 * so the end of an abandoned load starts no retry.
 */
#include "app/ui/profile/ProfilePostItem.h"

#include "app/ui/widget/ExRawImage.h"
#include "engine/rx/TimeOperators.h"

namespace Tamsine::UI::Profile {

ProfilePostItem::ProfilePostItem() = default;
ProfilePostItem::~ProfilePostItem() { CancelLoad(); }

void ProfilePostItem::SetThumbTexture(const std::string& url) {
    CancelLoad();
    currentUrl = url;
    retryCount = 0;
    ExRawImage* image = thumbImage.Get();
    if (!image) return;
    // Needed for the retries too: OnLoadEnded would take a leftover picture for a successful load.
    image->SetTexture(nullptr);
    if (url.empty()) {
        // Ends a load of the previous post still held by the image.
        image->SetUrlObservable(std::string(), false).Subscribe();
        return;
    }
    StartLoad();
}

void ProfilePostItem::StartLoad() {
    ExRawImage* image = thumbImage.Get();
    if (!image) return;
    loadCts = std::make_unique<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = loadCts->Token();
    const Engine::ObjectRef<ProfilePostItem> self(this);
    loadSubscription.SetDisposable(image->SetUrlObservable(currentUrl, false, token).Subscribe([self, token](Engine::Rx::Unit) {
        if (ProfilePostItem* item = self.Get()) item->OnLoadEnded(token);
    }));
}

void ProfilePostItem::OnLoadEnded(const Engine::CancellationToken& token) {
    ExRawImage* image = thumbImage.Get();
    if (token.IsCancellationRequested() || !image || image->texture()) return;
    // The address may stay broken; asking every half second for as long as the profile is open
    // costs the loader and the network without end.
    if (retryCount >= MaxRetryCount) return;
    // Uses the count before it is raised: 0.5 * 1 after the first failure, 0.5 * 16 = 8 after the
    // fifth.
    const double delay = FirstRetrySeconds * static_cast<double>(1 << retryCount);
    ++retryCount;
    retryPending = true;
    const Engine::ObjectRef<ProfilePostItem> self(this);
    retryTimer.SetDisposable(Engine::Rx::Timer(delay).Subscribe([self](std::int64_t) {
        ProfilePostItem* item = self.Get();
        if (!item) return;
        item->retryPending = false;
        item->StartLoad();
    }));
}

// Leaves currentUrl and retryCount alone; SetThumbTexture resets those itself.
void ProfilePostItem::CancelLoad() {
    retryTimer.SetDisposable({});
    retryPending = false;
    loadSubscription.SetDisposable({});
    // Token copies held by callbacks see the cancellation even after the source is released below.
    if (loadCts && !loadCts->IsCancellationRequested()) loadCts->Cancel();
    loadCts.reset();
}

void ProfilePostItem::OnDestroy() { CancelLoad(); }

}  // namespace Tamsine::UI::Profile
