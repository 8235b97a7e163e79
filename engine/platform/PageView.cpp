/*
 * Plays a page load with a per-frame tick: Load stores the address, zeroes the progress and
 * registers the tick, which calls FinishLoad on a later frame unless a hold is on. Title, address
 * and visibility reach the screen through Refresh, which writes them to the label that Awake
 * creates.
 */
#include "engine/platform/PageView.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::Platform {

void PageView::Awake() {
    GameObject* go = GameObject::CreateUI("page", transform());
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    Text* text = go->AddComponent<Text>();
    text->SetRaycastTarget(false);
    label = text;
    Refresh();
}

void PageView::Init(Options settings, std::function<void(const std::string&)> onFinished) {
    options = std::move(settings);
    onPageFinished = std::move(onFinished);
    initialised = true;
}

void PageView::Load(std::string address) {
    url = std::move(address);
    loads.push_back(url);
    progress = 0;
    loadFrame = Time::frameCount();
    Refresh();
    ObjectRef<PageView> self(this);
    loadTick = PlayerLoop::Register(FramePhase::Update, [self] {
        // A load asked for on frame 10 is left alone by ticks of frame 10 and finishes on frame 11
        // at the earliest.
        if (PageView* view = self.Get(); view && !view->held && Time::frameCount() > view->loadFrame) view->FinishLoad();
    });
}

void PageView::FinishLoad() {
    // Ended before the callback runs, so that a Load made from the callback keeps the tick it
    // registers.
    loadTick.Dispose();
    progress = 100;
    if (onPageFinished) {
        // The copy stays alive if the callback calls Init and replaces the stored function.
        auto finished = onPageFinished;
        finished(url);
    }
}

void PageView::HoldLoading(bool hold) {
    held = hold;
    if (!hold) loadFrame = Time::frameCount();
}

void PageView::OnDestroy() {
    loadTick.Dispose();
    MonoBehaviour::OnDestroy();
}

void PageView::SetTitle(std::string value) {
    title = std::move(value);
    Refresh();
}

void PageView::SetVisibility(bool value) {
    visible = value;
    Refresh();
}

void PageView::UpdateFrame(Margins value) { margins = value; }

void PageView::CleanCache(bool includeDiskFiles) { cacheCleanings.push_back(includeDiskFiles); }

void PageView::EvaluateJavaScript(std::string script) { scripts.push_back(std::move(script)); }

std::string PageView::ShownText() const { return title + "\n" + url; }

void PageView::Refresh() {
    // Calls made before Awake only store their values; Awake's own Refresh then shows them.
    if (!label) return;
    label->SetText(ShownText());
    label->SetEnabled(visible);
}

}  // namespace Engine::Platform
