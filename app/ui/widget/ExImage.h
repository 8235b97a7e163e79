#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/widget/ImageRect.h"
#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/figma/FigmaImage.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class Sprite;
}

namespace Tamsine {
class ISpriteLoader;
}

namespace Tamsine::UI {

// The app's image widget: thumbnails by item category or icon kind and id. While a picture loads
// the image hides itself and a child "loading" shows the loading icon; an id that resolves to
// nothing leaves the child showing the none icon, dimmed. A newer load supersedes an older one,
// and destroying the image ends its load quietly. Every instance loads through the one source
// start-up installs. Main thread.
class ExImage : public Brivel::Figma::FigmaImage {
public:
    // One picture (null: nothing found), then completion.
    using LoadDelegate = std::function<Engine::Rx::Observable<std::shared_ptr<Engine::Sprite>>(
        IconType, IconSize, const std::string& id, const std::string& variant)>;

    static constexpr const char* LoadingChildName = "loading";

    static void SetLoadMethod(std::shared_ptr<Engine::Sprite> noneIcon, std::shared_ptr<Engine::Sprite> loadIcon,
                              ISpriteLoader* spriteLoader);
    // The same with any loader of that shape (the probe's, a test's).
    static void SetLoadMethod(std::shared_ptr<Engine::Sprite> noneIcon, std::shared_ptr<Engine::Sprite> loadIcon,
                              LoadDelegate loader);
    static const std::shared_ptr<Engine::Sprite>& NoneIcon();
    static const std::shared_ptr<Engine::Sprite>& LoadIcon();
    static ISpriteLoader* SpriteLoader();

    // The icon kind of an item category; nothing for categories without icons.
    static std::optional<IconType> IconTypeOf(pb::ItemCategory category);
    static Engine::Color NoneIconColor() { return {0.5f, 0.5f, 0.5f, 0.3f}; }

    ExImage();
    ~ExImage() override;

    // Completes at once, changing nothing, for a category without icons.
    Engine::Task<void> SetIconAsync(pb::ItemCategory itemCategory, IconSize iconSize, std::string id,
                                    bool setNativeSize);
    // Completes once the picture or the none icon is shown, or the load was superseded.
    Engine::Task<void> SetIconAsync(IconType iconType, IconSize iconSize, std::string id, bool setNativeSize);

    // The loading or none child; null while a picture is shown (or before any load).
    ExImage* LoadingChild() const;

private:
    Engine::Task<void> SetAsync(IconType iconType, IconSize iconSize, std::string id, bool setNativeSize);
    void ShowLoading();
    void ShowNone();
    void ShowPicture(std::shared_ptr<Engine::Sprite> picture, bool setNativeSize);

    ImageRect defaultRect_;
    Engine::ObjectRef<ExImage> loading_;
    std::unique_ptr<Engine::CancellationTokenSource> cts_;
};

}  // namespace Tamsine::UI
