#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/parts/Item.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class GameObject;
class RawImage;
class RectTransform;
class Texture;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine {
class BalloonSpriteHolder;
class CategorySpriteHolder;
namespace Proto {
class IItemMasterData;
}
}  // namespace Tamsine

namespace Tamsine::UI {

class ExTmpText;

// One group of the outfit view: a title bar with its category icon, optionally the avatar that
// wears the group, and the group's tiles, GIF stickers or balloons.
class CoordViewBundle : public Engine::MonoBehaviour {
public:
    // What one entry of the group stands for.
    struct Entry {
        enum class Kind { Item, Gif, Balloon };
        Kind kind = Kind::Item;
        // The item id, the GIF address or the balloon key.
        std::string value;
        Engine::ObjectRef<Engine::GameObject> object;
    };
    using MasterData = std::shared_ptr<const Proto::IItemMasterData>;

    static constexpr const char* DecorationTitle = "デコレーション";

    // Set by the template.
    Engine::ObjectRef<Engine::Image> categoryIcon;
    Engine::ObjectRef<Engine::GameObject> titleBar;
    Engine::ObjectRef<Engine::GameObject> line;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::GameObject> avatarInfoRoot;
    Engine::ObjectRef<Brivel::UI::NativeText> avatarNameText;
    Engine::ObjectRef<Engine::RawImage> avatarThumbImage;
    Engine::Template<Item> itemTemplate;
    Engine::Template<AnimatedImage> gifTemplate;
    // An image with a child "Icon" that shows the balloon.
    Engine::Template<Engine::Image> balloonTemplate;
    Engine::ObjectRef<Engine::RectTransform> entryParent;
    std::shared_ptr<const CategorySpriteHolder> categorySprites;
    std::shared_ptr<const BalloonSpriteHolder> balloonSprites;

    CoordViewBundle();
    ~CoordViewBundle() override;

    // The item tiles, without the place types, skins and face lines.
    void Setup(pb::ItemCategory iconCategory, const std::string& title, const std::vector<MasterData>& items,
               bool useTitle, bool useLine);
    // GIF addresses ("https://" only) and balloon keys, in their order.
    void SetupDeco(const std::vector<std::string>& giphyList);
    void SetupAvatar(const std::string& avatarName, std::shared_ptr<Engine::Texture> avatarThumb);

    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }
    Engine::Rx::Observable<std::string> SelectGiphyObs() const { return selectGiphySubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> SelectBalloonObs() const { return selectBalloonSubject; }

    // The entries made, in order.
    const std::vector<Entry>& Entries() const { return entries; }
    // Ended when the bundle goes.
    Engine::CompositeDisposable& Subscriptions() { return subscriptions; }

    // Categories the outfit view lists no tile for.
    static bool IsSkipped(pb::ItemCategory category);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AddGif(const std::string& url);
    void AddBalloon(const std::string& key);

    Engine::Rx::Subject<std::string> selectSubject;
    Engine::Rx::Subject<std::string> selectGiphySubject;
    Engine::Rx::Subject<Engine::Rx::Unit> selectBalloonSubject;
    std::vector<Entry> entries;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Tamsine::UI
