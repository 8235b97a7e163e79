/*
 * Builds the full-screen download gauge and ties it to one progress object at a time. Setup drops
 * the earlier progress, shows the new one's current value and subscribes, so later changes reach
 * the gauge through Show. Setup, closing, OnDestroy and the destructor all let go through Release,
 * which may therefore run several times on one screen.
 */
#include "app/ui/AssetDownload.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/core/Color.h"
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
    Engine::GameObject* bar = Engine::GameObject::CreateUI("gauge", track->transform());
    Brivel::RectTransformExtension::Stretch(RectOfAssetDownload(bar));
    auto* gauge = bar->AddComponent<Engine::Image>();
    gauge->SetColor({1, 1, 1, 1});
    gauge->SetType(Engine::Image::Type::Filled);
    gauge->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    gauge->SetFillAmount(0);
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

void AssetDownload::Setup(std::shared_ptr<Brivel::Asset::IProgress> value) {
    Release();
    progress = std::move(value);
    // A null progress ends here: the earlier one is already released, and the gauge keeps the
    // value it last showed.
    if (!progress) return;
    // The current value is shown first, so the gauge is right even if no change ever follows. The
    // callback holds a bare `this`, so the subscription must end before the screen does, which the
    // destructor's Release sees to.
    Show(progress->Value());
    progressSubscription = progress->OnChangedValue().Subscribe([this](float changed) { Show(changed); });
}

void AssetDownload::Show(float value) {
    // A value of 1.2 is kept as 1 and -0.1 as 0. The value is stored even when the gauge image is
    // gone.
    gaugeValue = std::clamp(value, 0.0f, 1.0f);
    if (Engine::Image* image = gauge.Get()) image->SetFillAmount(gaugeValue);
}

void AssetDownload::Release() {
    progressSubscription.Dispose();
    progressSubscription = {};
    // The member is emptied before Dispose is called, so a repeated or nested Release finds null
    // and does not dispose the same progress twice.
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
