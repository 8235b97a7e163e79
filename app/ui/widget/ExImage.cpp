/*
 * Loads icon sprites through one loader shared by all images, with a child image standing in while
 * a load runs or when nothing was found. SetLoadMethod has to come before the first request, or
 * that request ends as nothing found. SetAsync does the work: it puts up the child, cancels the
 * load before, looks once a frame for what the subscription delivered, and then shows the picture
 * or the none icon.
 */
#include "app/ui/widget/ExImage.h"

#include <cmath>
#include <exception>
#include <utility>

#include "app/asset/ISpriteLoader.h"
#include "engine/core/Utf16.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::UI {
namespace {

struct ExImageStatics {
    std::shared_ptr<Engine::Sprite> noneIcon;
    std::shared_ptr<Engine::Sprite> loadIcon;
    // Not owned: the load delegate captures the same bare pointer, so the loader must outlive its
    // use by the images.
    ISpriteLoader* spriteLoader = nullptr;
    ExImage::LoadDelegate loader;
};

ExImageStatics& ImageStatics() {
    static ExImageStatics statics;
    return statics;
}

// What a load's subscription delivered, kept apart from the image so that a destroyed image's
// subscription has somewhere to write.
struct ExImageLoadResult {
    bool arrived = false;
    std::shared_ptr<Engine::Sprite> picture;
};

// Case is ignored, so a sprite named "Icon_01" on screen answers a request for "icon_01" without a
// new load.
bool ExImageSameName(const std::string& a, const std::string& b) {
    return Engine::ToLowerInvariant(a) == Engine::ToLowerInvariant(b);
}

}  // namespace

void ExImage::SetLoadMethod(std::shared_ptr<Engine::Sprite> noneIcon, std::shared_ptr<Engine::Sprite> loadIcon,
                            ISpriteLoader* spriteLoader) {
    LoadDelegate loader;
    if (spriteLoader)
        loader = [spriteLoader](IconType type, IconSize size, const std::string& id, const std::string& variant) {
            return spriteLoader->LoadIconAsync(type, size, id, variant);
        };
    SetLoadMethod(std::move(noneIcon), std::move(loadIcon), std::move(loader));
    // Set after the delegate overload has run, because that one clears it; the other way round
    // SpriteLoader() would return null.
    ImageStatics().spriteLoader = spriteLoader;
}

void ExImage::SetLoadMethod(std::shared_ptr<Engine::Sprite> noneIcon, std::shared_ptr<Engine::Sprite> loadIcon,
                            LoadDelegate loader) {
    auto& statics = ImageStatics();
    statics.noneIcon = std::move(noneIcon);
    statics.loadIcon = std::move(loadIcon);
    statics.spriteLoader = nullptr;
    statics.loader = std::move(loader);
}

const std::shared_ptr<Engine::Sprite>& ExImage::NoneIcon() { return ImageStatics().noneIcon; }
const std::shared_ptr<Engine::Sprite>& ExImage::LoadIcon() { return ImageStatics().loadIcon; }
ISpriteLoader* ExImage::SpriteLoader() { return ImageStatics().spriteLoader; }

std::optional<IconType> ExImage::IconTypeOf(pb::ItemCategory category) {
    switch (category) {
        case pb::DRESS:
        case pb::HAIR_ACC:
        case pb::FACE_ACC:
        case pb::BODY_ACC:
        case pb::FRONT_BODY:
        case pb::BACK_BODY:
        case pb::HAIR:
        case pb::EYE:
        case pb::EYEBROW:
        case pb::NOSE:
        case pb::LIP:
        case pb::SKIN:
        case pb::FACELINE:
            return IconType::Avatar;
        case pb::SPACE:
        case pb::TOP:
        case pb::BOTTOM:
        case pb::PLACE:
        case pb::COUPLE_PLACE:
        case pb::MUSIC:
        case pb::TRIPLE_PLACE:
        case pb::QUAD_PLACE:
            return IconType::Room;
        case pb::COIN:
            return IconType::System;
        case pb::TICKET:
            return IconType::Ticket;
        case pb::POST_FILTER:
            return IconType::PostFilter;
        default:
            return std::nullopt;
    }
}

ExImage::ExImage() = default;

ExImage::~ExImage() {
    // The destroy token has cancelled the load by now; this only lets go of the source.
    if (cts_) cts_->Dispose();
}

ExImage* ExImage::LoadingChild() const { return loading_.Get(); }

Engine::Task<void> ExImage::SetIconAsync(pb::ItemCategory itemCategory, IconSize iconSize, std::string id,
                                         bool setNativeSize) {
    const auto type = IconTypeOf(itemCategory);
    // A category without an icon type finishes at once: the image keeps what it shows, and a load
    // already running goes on.
    if (!type) return Engine::Tasks::CompletedTask();
    return SetAsync(*type, iconSize, std::move(id), setNativeSize);
}

Engine::Task<void> ExImage::SetIconAsync(IconType iconType, IconSize iconSize, std::string id, bool setNativeSize) {
    return SetAsync(iconType, iconSize, std::move(id), setNativeSize);
}

Engine::Task<void> ExImage::SetAsync(IconType iconType, IconSize iconSize, std::string id, bool setNativeSize) {
    // Only a picture on screen counts: while loading or showing none the old sprite is hidden.
    const bool showing = enabled() && !loading_.Get() && sprite();
    if (showing && ExImageSameName(sprite()->name(), id)) {
        // The picture is already up, but `setNativeSize` may differ from the last call, so the
        // size is applied again.
        defaultRect_.Apply(*this, setNativeSize, 1);
        co_return;
    }
    ShowLoading();
    SetEnabled(false);

    // Without this an earlier, slower load could finish last and put its picture over the one
    // asked for now.
    if (cts_ && !cts_->IsCancellationRequested()) cts_->Cancel();
    // Linked to the destroy token, so the code below needs to watch one token for both a newer
    // request and the image's destruction.
    cts_ = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
    // Kept in the coroutine's own frame: after a wait `cts_` may belong to a newer call, or the
    // image may be gone.
    const Engine::CancellationToken token = cts_->Token();

    auto result = std::make_shared<ExImageLoadResult>();
    Engine::Rx::Observable<std::shared_ptr<Engine::Sprite>> stream;
    if (const auto& loader = ImageStatics().loader) stream = loader(iconType, iconSize, id, std::string());
    auto subscription = std::make_shared<Engine::Disposable>();
    if (stream) {
        // An error, or completion without a picture, counts as nothing found.
        *subscription = stream.Subscribe(
            [result](const std::shared_ptr<Engine::Sprite>& picture) {
                if (result->arrived) return;
                result->arrived = true;
                result->picture = picture;
            },
            [result](const std::exception_ptr&) { result->arrived = true; }, [result] { result->arrived = true; });
    } else {
        // A kind the loader has no icons for: nothing will come.
        result->arrived = true;
    }
    const auto registration = std::make_shared<Engine::CancellationTokenRegistration>(
        token.Register([subscription] { subscription->Dispose(); }));

    // A loader that delivers while being subscribed to skips the loop, and its picture shows
    // without a frame's delay. After a cancellation the disposed subscription delivers nothing
    // more, so each turn asks the token too; otherwise the loop would not end.
    while (!result->arrived) {
        if (token.IsCancellationRequested()) co_return;
        Engine::Task<void> frame = Engine::Tasks::NextFrame();
        co_await frame;
    }
    // `this` may be gone once the token is cancelled; nothing of it is touched then.
    if (token.IsCancellationRequested()) co_return;
    subscription->Dispose();
    if (result->picture)
        ShowPicture(result->picture, setNativeSize);
    else
        ShowNone();
}

void ExImage::ShowLoading() {
    // Recorded ahead of the early return below, because ShowPicture applies it whether or not
    // there is a load icon.
    defaultRect_.Record(*rectTransform());
    const auto& loadIcon = LoadIcon();
    if (!loadIcon) return;
    ExImage* child = loading_.Get();
    if (!child) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(LoadingChildName, transform());
        go->transform()->SetLocalPosition({0, 0, 0});
        go->transform()->SetLocalScale({1, 1, 1});
        child = go->AddComponent<ExImage>();
        child->SetRaycastTarget(false);
        loading_ = child;
    }
    // A child left from an earlier load may still carry the none icon with its size and color, so
    // all of these are set again.
    child->SetEnabled(true);
    child->SetSprite(loadIcon);
    child->SetNativeSize();
    child->SetColor(Engine::Color::white());
}

void ExImage::ShowNone() {
    ExImage* child = loading_.Get();
    // Without a child nothing stands in: the image stays blank, since SetAsync has disabled it.
    if (!child) return;
    const auto& noneIcon = NoneIcon();
    child->SetSprite(noneIcon);
    // Without a none icon the child is hidden but kept, so the next request, even for the same
    // name, does not count as showing and loads again.
    child->SetEnabled(noneIcon != nullptr);
    if (noneIcon) child->SetNativeSize();
    child->SetColor(NoneIconColor());
}

void ExImage::ShowPicture(std::shared_ptr<Engine::Sprite> picture, bool setNativeSize) {
    DestroyLoadingChild(loading_);
    SetSprite(std::move(picture));
    defaultRect_.Apply(*this, setNativeSize, 1);
    SetEnabled(true);
}

}  // namespace Tamsine::UI
