#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/coord/TextSize.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/ExImage.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/SimpleObjectPool.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/input/NativeEditText.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine {
class BalloonSpriteHolder;
}  // namespace Tamsine

namespace Tamsine::UI {

// The decoration layer of a post picture: GIF stickers, text and hashtag stamps and speech
// balloons laid over the avatars and the room in picture pixels, from a picture's decoration
// items. Decorations are pooled and reused. Main thread.
class PostDecoCanvas : public Engine::MonoBehaviour {
public:
    // Decorations come from other users: past this many a picture's are left out.
    static constexpr std::size_t MaxDecoItems = 64;
    // A text stamp shows at most this many text elements.
    static constexpr int MaxTextElements = 200;
    static constexpr float MinScale = 0.05f;
    static constexpr float MaxScale = 20.0f;
    static constexpr int PoolCapacity = 10;
    // The built-in template of the canvas.
    static constexpr std::string_view TemplatePath = "UI/Post/PostDecoCanvas";

    // One decoration on show, for listings: its category and its address, type, text or key.
    struct ShownDeco {
        pb::ItemCategory Category = pb::ITEM_CATEGORY_NONE;
        std::string Value;
        bool IsHashTag = false;
    };

    // Set by the canvas template.
    Engine::Template<AnimatedImage> decoPrefab;
    Engine::Template<TextStamp> textPrefab;
    Engine::Template<ExImage> balloonPrefab;
    std::shared_ptr<const BalloonSpriteHolder> spriteHolder;
    Engine::ObjectRef<Engine::RectTransform> root;
    Engine::ObjectRef<Engine::GameObject> loading;
    Engine::ObjectRef<Engine::GameObject> rentalBadge;

    // Registers the built-in template at TemplatePath (once).
    static void RegisterTemplate();

    // Replaces every decoration by those of the items (the first MaxDecoItems of them), stickers
    // loading in parallel and restarted in step. Cancels the sticker loads of an earlier setup;
    // only the last setup sets the stickers it loaded. A token cancelled before the call leaves the
    // canvas cleared.
    Engine::Task<void> SetupAsync(std::vector<Coord::ClientEquippedItem> decoItems,
                                  Engine::CancellationToken ct = {});
    // Hides every decoration back into its pool.
    void ClearItems();
    // A sticker showing the GIF at url (http or https only), or none when the url is refused, the
    // load was cancelled or the canvas went away.
    Engine::Task<AnimatedImage*> AddSticker(std::string url, float x, float y, float scale, float rotate,
                                            Engine::CancellationToken ct = {});
    void AddText(const std::string& textStampType, const std::string& text, Engine::Color textColor,
                 Engine::Color textBgColor, float x, float y, float scale, float rotate, bool isHashTag);
    void AddBalloon(const std::string& balloonKey, const std::string& text, Engine::Color textColor,
                    Coord::TextSize textSize, Brivel::Input::NativeEditText::HAlign textAlign, float x, float y,
                    float scale, float rotate, bool isFlip);
    // Places one decoration and removes its editor drag handle.
    void SetupStickerPos(Engine::Transform* sticker, float x, float y, float scale, float rotate);

    // True while a loading scope is open; its first value is the current state.
    Engine::Rx::Observable<bool> IsLoading() const;
    Engine::Disposable LoadingScope();
    Engine::Rx::Observable<std::string> OnTapHashTagObservable() const { return hashTagSubject_.AsObservable(); }
    // Pauses the stickers of the last completed setup (those of a later one are not paused).
    Engine::Disposable PauseScope();
    void UpdateDecoTime(float elapsed);
    void SetRentalBadge(bool isRental);

    // The canvas's own rectangle.
    Engine::RectTransform* rectTransform();
    // The stickers of the last completed setup; empty after ClearItems.
    std::vector<AnimatedImage*> ImageClones() const;
    bool HasImageClones() const { return hasImageClones_; }
    // The items the last setup took, in order (before any was skipped); empty once cleared.
    const std::vector<Coord::ClientEquippedItem>& DecoItems() const { return decoItems_; }
    // What is on show now, in drawing order.
    std::vector<ShownDeco> ShownDecorations() const;
    int LoadingCount() const { return isLoading_->Value(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Tracked {
        Engine::ObjectRef<Engine::GameObject> object;
        ShownDeco deco;
    };

    Engine::Transform* DecoRoot();
    void Track(Engine::GameObject* object, ShownDeco deco);
    static bool Placeable(float x, float y, float scale, float rotate);

    SimpleObjectPool<AnimatedImage> decoPool_{PoolCapacity};
    SimpleObjectPool<TextStamp> textPool_{PoolCapacity};
    SimpleObjectPool<ExImage> balloonPool_{PoolCapacity};
    std::vector<Engine::ObjectRef<AnimatedImage>> imageClones_;
    bool hasImageClones_ = false;
    // Shared with open loading scopes, which may outlive the canvas.
    std::shared_ptr<Engine::Rx::ReactiveProperty<int>> isLoading_ = std::make_shared<Engine::Rx::ReactiveProperty<int>>(0);
    Engine::Rx::Subject<std::string> hashTagSubject_;
    std::unique_ptr<Engine::CancellationTokenSource> setupSource_;
    std::vector<Coord::ClientEquippedItem> decoItems_;
    std::vector<Tracked> tracked_;
    Engine::ObjectRef<Engine::RectTransform> ownRect_;
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace Tamsine::UI
