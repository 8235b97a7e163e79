/*
 * Shows a download's progress as a bar and owns the progress object while it follows it. Setup
 * takes a progress, moves the bar to its current value and subscribes to later changes, and each
 * change goes through MoveTo. Release undoes all of that, and replacing the progress, closing,
 * destroying and destructing the screen each go through it. The full bar size has to be measured
 * before the bar first moves, so both OnOpen and Setup ask for it.
 */
#include "app/ui/layer/AssetDownload.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/Color.h"
#include "engine/ui/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::Asset {

namespace {

Engine::RectTransform* RectOfAssetDownload(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

Engine::GameObject* BuildAssetDownload(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("AssetDownload", parent);
    Brivel::RectTransformExtension::Stretch(RectOfAssetDownload(root));
    auto* screen = root->AddComponent<AssetDownload>();
    screen->isParts = true;
    // The download holds the screen: it takes every touch meanwhile.
    auto* shade = root->AddComponent<Engine::Image>();
    shade->SetColor({0, 0, 0, 0.5f});
    shade->SetRaycastTarget(true);

    Engine::GameObject* track = Engine::GameObject::CreateUI("track", root->transform());
    RectOfAssetDownload(track)->SetSizeDelta({560, 24});
    track->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 0.3f});
    screen->progressBar = RectOfAssetDownload(track);
    Engine::GameObject* fill = Engine::GameObject::CreateUI("gauge", track->transform());
    Engine::RectTransform* fillRect = RectOfAssetDownload(fill);
    // Anchors and pivot sit on the left edge, so a change of width moves only the right end: of
    // the 560 full width, a quarter is 140 measured from the left.
    fillRect->SetAnchorMin({0, 0.5f});
    fillRect->SetAnchorMax({0, 0.5f});
    fillRect->SetPivot({0, 0.5f});
    fillRect->SetSizeDelta({560, 24});
    auto* gauge = fill->AddComponent<ExImage>();
    gauge->SetColor({1, 1, 1, 1});
    screen->gauge = gauge;
    return root;
}

}  // namespace

AssetDownload::AssetDownload() = default;

AssetDownload::~AssetDownload() { Release(); }

void AssetDownload::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::AssetDownload);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildAssetDownload);
}

// Measures before the base class opens the screen; if Setup came first, the size is already taken
// and this changes nothing.
Engine::Task<void> AssetDownload::OnOpen() {
    TakeFullSize();
    return AbstractSubLayer::OnOpen();
}

void AssetDownload::TakeFullSize() {
    // A second measurement could read a bar that is already partly filled and take that width as
    // full.
    if (fullSizeTaken) return;
    fullSizeTaken = true;
    Engine::RectTransform* fill = gauge ? static_cast<Engine::RectTransform*>(gauge->transform()) : nullptr;
    if (Engine::RectTransform* frame = progressBar.Get())
        bar.Capture(fill, {frame->rect().width(), frame->rect().height()});
    else
        bar.Capture(fill);
}

void AssetDownload::Setup(std::shared_ptr<Brivel::Asset::IProgress> value) {
    Release();
    progress = std::move(value);
    if (!progress || Closed()) {
        // A screen that has gone lets go of what it is given.
        if (auto released = std::exchange(progress, nullptr)) released->Dispose();
        return;
    }
    TakeFullSize();
    Engine::ObjectRef<AssetDownload> self(this);
    // The current value is applied before subscribing, so the bar is right even if no change ever
    // arrives.
    MoveTo(progress->Value());
    progressSubscription = progress->OnChangedValue().Subscribe([self](float changed) {
        if (AssetDownload* screen = self.Get()) screen->MoveTo(changed);
    });
}

void AssetDownload::MoveTo(float value) {
    // The target is stored before the bar gets there, so GaugeValue can run ahead of BarFraction.
    // A value of 1.3 is kept as 1.
    gaugeValue = std::clamp(value, 0.0f, 1.0f);
    bar.MoveTo(gaugeValue, this, nullptr).Forget();
}

// Can be called repeatedly: the exchange empties the member before Dispose runs, so a second or
// nested call finds nothing to dispose. The subscription ends before the progress does, so
// disposing it moves no bar.
void AssetDownload::Release() {
    bar.Stop();
    progressSubscription.Dispose();
    progressSubscription = {};
    if (auto released = std::exchange(progress, nullptr)) released->Dispose();
}

Engine::Task<void> AssetDownload::OnClose(bool force) {
    Release();
    return AbstractSubLayer::OnClose(force);
}

void AssetDownload::OnDestroy() {
    Release();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Asset
