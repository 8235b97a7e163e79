/*
 * Shows the decorations of a post picture (stickers, text stamps and balloons) as pooled UI
 * objects under one root. The canvas and its three templates are built in code and registered
 * under a path. SetupAsync clears the old picture, adds each item by category and then waits for
 * the stickers, which load over the web; texts and balloons are placed at once. Stickers that
 * arrived are kept in a list that pausing and time updates work on, while a second list records
 * what each object shows. A shared counter drives the loading indicator, and cancellation tokens
 * end a setup when a newer one starts or the canvas is destroyed.
 */
#include "app/post/PostDecoCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "app/coord/TextStampType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {
namespace {

// The cast is unchecked, so the object must be a UI object, as those made by CreateUI are.
Engine::RectTransform* RectOfDecoCanvas(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// With the anchors in opposite corners and a size delta of zero, the rect has exactly its parent's
// size and follows it.
void StretchDecoCanvas(Engine::RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// Decorations hang from the picture's centre.
Engine::RectTransform* CentredDecoCanvas(Engine::GameObject* go, float width, float height) {
    auto* rect = RectOfDecoCanvas(go);
    // Both anchors share one point, so the size delta is the size itself and positions count from
    // the parent's centre.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width, height});
    return rect;
}

// Texts are drawn into images, so that the canvas camera renders them into the picture.
Brivel::UI::NativeText* LabelDecoCanvas(Engine::Transform* parent, float width, float height, float fontSize) {
    auto* go = Engine::GameObject::CreateUI("Text", parent);
    auto* rect = RectOfDecoCanvas(go);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({width, height});
    auto* label = go->AddComponent<Brivel::UI::NativeText>();
    label->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    label->SetFontSize(static_cast<int>(fontSize));
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The label takes no touches, so a tap on a stamp reaches the plate behind it.
    label->SetRaycastTarget(false);
    return label;
}

AnimatedImage* StickerTemplateDecoCanvas(Engine::Transform* parent) {
    auto* go = Engine::GameObject::CreateUI("Sticker", parent);
    CentredDecoCanvas(go, 100, 100);
    go->AddComponent<Engine::RawImage>();
    return go->AddComponent<AnimatedImage>();
}

// The label is 580 x 90 on a plate of 600 x 96, which leaves a margin of 10 at the sides and 3
// above and below.
TextStamp* TextTemplateDecoCanvas(Engine::Transform* parent) {
    auto* go = Engine::GameObject::CreateUI("TextStamp", parent);
    CentredDecoCanvas(go, 600, 96);
    auto* plate = go->AddComponent<ExImage>();
    // The plain styles' plate is clear: it draws nothing, so it is not drawn.
    plate->canvasRenderer()->SetCullTransparentMesh(true);
    auto* button = go->AddComponent<ExButton>();
    // AddText finds the plate again as the button's target graphic and switches its touches on or
    // off there.
    button->SetTargetGraphic(plate);
    auto* stamp = go->AddComponent<TextStamp>();
    stamp->background = plate;
    stamp->text = LabelDecoCanvas(go->transform(), 580, 90, 44);
    return stamp;
}

ExImage* BalloonTemplateDecoCanvas(Engine::Transform* parent) {
    auto* go = Engine::GameObject::CreateUI("Balloon", parent);
    // A starting size: AddBalloon replaces it with the sprite's own size when the balloon has a
    // sprite.
    CentredDecoCanvas(go, 340, 200);
    auto* image = go->AddComponent<ExImage>();
    image->SetRaycastTarget(false);
    auto* flip = go->AddComponent<UIFlip>();
    Brivel::UI::NativeText* label = LabelDecoCanvas(go->transform(), 300, 120, 36);
    label->SetColor({0, 0, 0, 1});
    auto* balloon = go->AddComponent<Balloon>();
    balloon->text = label;
    balloon->textRect = RectOfDecoCanvas(label->gameObject());
    balloon->uiFlip = flip;
    return image;
}

// Later siblings draw on top, so the loading indicator and the badge are created after the root
// and lie over the decorations.
Engine::GameObject* CanvasTemplateDecoCanvas(Engine::Transform* parent) {
    auto* go = Engine::GameObject::CreateUI("PostDecoCanvas", parent);
    StretchDecoCanvas(RectOfDecoCanvas(go));
    auto* decoRoot = Engine::GameObject::CreateUI("Root", go->transform());
    StretchDecoCanvas(RectOfDecoCanvas(decoRoot));
    auto* loading = Engine::GameObject::CreateUI("Loading", go->transform());
    CentredDecoCanvas(loading, 64, 64);
    loading->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 0.6f});
    loading->SetActive(false);
    auto* badge = Engine::GameObject::CreateUI("RentalBadge", go->transform());
    auto* badgeRect = RectOfDecoCanvas(badge);
    // Anchored by its own top right corner, 16 units in from both edges: the badge spans from 136
    // to 16 units left of the picture's right edge.
    badgeRect->SetAnchorMin({1, 1});
    badgeRect->SetAnchorMax({1, 1});
    badgeRect->SetPivot({1, 1});
    badgeRect->SetSizeDelta({120, 48});
    badgeRect->SetAnchoredPosition({-16, -16});
    badge->AddComponent<Engine::Image>()->SetColor({0.95f, 0.55f, 0.2f, 1});
    badge->SetActive(false);

    // These fields are filled after the component is added. Awake uses none of them, but Start
    // copies `loading`, so it has to be set before Start runs.
    auto* canvas = go->AddComponent<PostDecoCanvas>();
    canvas->decoPrefab = Engine::Template<AnimatedImage>(&StickerTemplateDecoCanvas);
    canvas->textPrefab = Engine::Template<TextStamp>(&TextTemplateDecoCanvas);
    canvas->balloonPrefab = Engine::Template<ExImage>(&BalloonTemplateDecoCanvas);
    canvas->spriteHolder = std::make_shared<const BalloonSpriteHolder>(BalloonSpriteHolder::Load());
    canvas->root = RectOfDecoCanvas(decoRoot);
    canvas->loading = loading;
    canvas->rentalBadge = badge;
    return go;
}

// The whole string must be a decimal number: "2" gives style 2, while "", "2a", "+2" or a number
// too large for an int gives White.
TextStampType StampTypeDecoCanvas(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return TextStampType::White;
    return static_cast<TextStampType>(value);
}

// Cuts between text elements, so that an emoji made of several code units is not split. The
// boundaries include both ends ("abc" has 0, 1, 2, 3), hence the size less one is the element
// count, and the boundary at the limit is where the last kept element ends.
std::string CutDecoCanvas(const std::string& text) {
    const std::vector<int> boundaries = Engine::TextElementBoundaries(text);
    if (static_cast<int>(boundaries.size()) - 1 <= PostDecoCanvas::MaxTextElements) return text;
    return Engine::Substring16(text, 0, boundaries[PostDecoCanvas::MaxTextElements]);
}

// A case-sensitive test of the prefix alone.
bool WebAddressDecoCanvas(const std::string& url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

// May be called repeatedly; the path is registered on the first call.
void PostDecoCanvas::RegisterTemplate() {
    const std::string path(TemplatePath);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, &CanvasTemplateDecoCanvas);
}

void PostDecoCanvas::Awake() { ownRect_ = Engine::ObjectRef<Engine::RectTransform>(RectOfDecoCanvas(gameObject())); }

// The closure holds the indicator and not this canvas, and checks that it still exists on each
// change.
void PostDecoCanvas::Start() {
    const Engine::ObjectRef<Engine::GameObject> indicator = loading;
    IsLoading()
        .Subscribe([indicator](bool shown) {
            if (Engine::GameObject* go = indicator.Get()) go->SetActive(shown);
        })
        .AddTo(subscriptions_);
}

void PostDecoCanvas::OnDestroy() {
    if (setupSource_) setupSource_->Cancel();
    subscriptions_.Dispose();
}

// Fills the reference itself, so it also works before Awake has run.
Engine::RectTransform* PostDecoCanvas::rectTransform() {
    if (!ownRect_) ownRect_ = Engine::ObjectRef<Engine::RectTransform>(RectOfDecoCanvas(gameObject()));
    return ownRect_.Get();
}

// Falls back to the canvas itself when no root is set or the root has been destroyed.
Engine::Transform* PostDecoCanvas::DecoRoot() {
    if (Engine::RectTransform* rect = root.Get()) return rect;
    return transform();
}

Engine::Task<void> PostDecoCanvas::SetupAsync(std::vector<Coord::ClientEquippedItem> decoItems,
                                              Engine::CancellationToken ct) {
    // The guard closes the loading scope on each way out, exceptions included; otherwise the
    // indicator would stay on.
    Engine::Disposable scope = LoadingScope();
    struct CloseScope {
        Engine::Disposable& scope;
        ~CloseScope() { scope.Dispose(); }
    } closing{scope};
    // A new setup ends the sticker loads of the one before.
    if (setupSource_) setupSource_->Cancel();
    setupSource_ = std::make_unique<Engine::CancellationTokenSource>();
    // Three things can end the loads: the caller, the next setup and the destruction of the
    // canvas.
    Engine::CancellationTokenSource linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(
        {ct, setupSource_->Token(), GetCancellationTokenOnDestroy()});
    const Engine::CancellationToken token = linked.Token();
    // Clearing comes before the check, so a call that is already cancelled still leaves an empty
    // picture.
    ClearItems();
    if (ct.IsCancellationRequested()) co_return;
    if (decoItems.size() > MaxDecoItems) {
        Engine::Debug::LogWarning("A picture has " + std::to_string(decoItems.size()) + " decorations; the first " +
                                  std::to_string(MaxDecoItems) + " are kept.");
        decoItems.resize(MaxDecoItems);
    }
    decoItems_ = decoItems;
    const double startTime = Engine::Time::realtimeSinceStartup();

    // Sticker tasks are collected here and awaited after the loop, so a slow sticker does not hold
    // up the texts and balloons.
    std::vector<Engine::Task<AnimatedImage*>> stickers;
    for (const auto& item : decoItems) {
        switch (item.Category) {
        case pb::GIPHY:
            stickers.push_back(AddSticker(item.Id, static_cast<float>(item.X), static_cast<float>(item.Y), item.Scale,
                                          item.RotateZ, token));
            break;
        case pb::TEXT:
        case pb::HASH_TAG:
            AddText(item.Id, item.Text, item.TextColor, item.TextBgColor, static_cast<float>(item.X),
                    static_cast<float>(item.Y), item.Scale, item.RotateZ, item.Category == pb::HASH_TAG);
            break;
        case pb::BALLOON:
            AddBalloon(item.Id, item.Text, item.TextColor, item.TextSize, item.TextAlign, static_cast<float>(item.X),
                       static_cast<float>(item.Y), item.Scale, item.RotateZ, item.IsFlip);
            break;
        // Items of another category are skipped without an error.
        default:
            break;
        }
    }

    // Kept in a local because the canvas may be gone after an await; the checks below must not
    // read a member to find that out.
    const Engine::CancellationToken destroyed = GetCancellationTokenOnDestroy();
    std::vector<Engine::ObjectRef<AnimatedImage>> loaded;
    std::exception_ptr failure;
    for (auto& sticker : stickers) {
        try {
            AnimatedImage* image = co_await sticker;
            // Null means the sticker was refused, cancelled or destroyed; the others go on.
            if (!image || destroyed.IsCancellationRequested()) continue;
            // Every sticker runs from the start of the setup, whenever it arrived.
            image->Restart();
            // If the setup began at 10.0 s and the sticker arrives at 12.5 s, it is moved to its
            // frame at 2.5 s, which keeps the stickers in step.
            image->UpdateFrame(static_cast<float>(Engine::Time::realtimeSinceStartup() - startTime));
            loaded.emplace_back(image);
        } catch (...) {
            // Only the first error is kept, and the loop goes on, so the remaining stickers are
            // still awaited before it is thrown again.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    // Checked before writing to members: the canvas may no longer exist, or a newer setup may own
    // the list by now.
    if (destroyed.IsCancellationRequested() || token.IsCancellationRequested()) co_return;
    imageClones_ = std::move(loaded);
    // Set even when no sticker arrived, so it marks a finished setup and not a filled list.
    hasImageClones_ = true;
}

// Objects return to their pools for reuse. The records go too, as the same object may soon show
// something else.
void PostDecoCanvas::ClearItems() {
    decoPool_.ReturnAll();
    textPool_.ReturnAll();
    balloonPool_.ReturnAll();
    imageClones_.clear();
    hasImageClones_ = false;
    tracked_.clear();
    decoItems_.clear();
}

// Refuses NaN and infinity, which would spoil the transform; both scale limits are themselves
// allowed.
bool PostDecoCanvas::Placeable(float x, float y, float scale, float rotate) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(rotate) && std::isfinite(scale) &&
           scale >= MinScale && scale <= MaxScale;
}

void PostDecoCanvas::Track(Engine::GameObject* object, ShownDeco deco) {
    // A pooled object can come back with new content, so its old record is removed and one object
    // has one record.
    std::erase_if(tracked_, [object](const Tracked& t) { return t.object.Get() == object; });
    tracked_.push_back({Engine::ObjectRef<Engine::GameObject>(object), std::move(deco)});
}

// The address is taken by value because the coroutine needs it after suspending, when the caller's
// string may be gone. The checks come before renting, so a refused sticker takes nothing from the
// pool.
Engine::Task<AnimatedImage*> PostDecoCanvas::AddSticker(std::string url, float x, float y, float scale, float rotate,
                                                        Engine::CancellationToken ct) {
    if (url.empty()) co_return nullptr;
    if (!WebAddressDecoCanvas(url)) {
        Engine::Debug::LogWarning("A sticker address that is not http or https is left out.");
        co_return nullptr;
    }
    if (!Placeable(x, y, scale, rotate)) co_return nullptr;
    Engine::Transform* parent = DecoRoot();
    AnimatedImage* sticker = decoPool_.Rent([this, parent] { return decoPrefab.Instantiate(parent); });
    // Whatever the rig draws may be a sticker of another user's post.
    sticker->fromOtherUsers = true;
    sticker->transform()->SetAsLastSibling();
    SetupStickerPos(sticker->transform(), x, y, scale, rotate);
    // Recorded before the load, so ShownDecorations lists a sticker that is still loading.
    Track(sticker->gameObject(), {pb::GIPHY, url, false});
    const Engine::CancellationToken destroyed = GetCancellationTokenOnDestroy();
    Engine::CancellationTokenSource linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({destroyed, ct});
    // The sticker may be destroyed during the await, so it is looked up again afterwards.
    const Engine::ObjectRef<AnimatedImage> ref(sticker);
    auto load = sticker->LoadAsync(url, true, false, false, 0, linked.Token());
    co_await load;
    if (!linked.IsCancellationRequested()) {
        AnimatedImage* live = ref.Get();
        if (!live) co_return nullptr;
        // Stickers take no touches, so they do not cover a hash tag that can be tapped.
        if (Engine::RawImage* image = live->Image()) image->SetRaycastTarget(false);
        co_return live;
    }
    // The pool belongs to the canvas, so it is used only while the canvas has not been destroyed.
    if (!destroyed.IsCancellationRequested())
        if (AnimatedImage* live = ref.Get()) decoPool_.Return(live);
    co_return nullptr;
}

void PostDecoCanvas::AddText(const std::string& textStampType, const std::string& text, Engine::Color textColor,
                             Engine::Color textBgColor, float x, float y, float scale, float rotate, bool isHashTag) {
    if (text.empty()) return;
    if (!Placeable(x, y, scale, rotate)) return;
    const TextStampType type = StampTypeDecoCanvas(textStampType);
    const std::string shown = CutDecoCanvas(text);
    Engine::Transform* parent = DecoRoot();
    // Rented switched off and turned on below. A reused stamp keeps its old place among its
    // siblings, so it is moved to the end to draw over earlier decorations.
    TextStamp* stamp = textPool_.Rent([this, parent] { return textPrefab.Instantiate(parent); }, false);
    stamp->transform()->SetAsLastSibling();
    stamp->gameObject()->SetActive(true);
    SetupStickerPos(stamp->transform(), x, y, scale, rotate);
    stamp->Setup(type, shown, textColor, textBgColor);
    if (auto* button = stamp->GetComponentInChildren<ExButton>(true)) {
        // Switched off rather than made non-interactable: a disabled button would grey the plate.
        button->SetEnabled(isHashTag);
        // A plain text's plate ignores touches, letting them through to whatever lies beneath.
        if (Engine::Graphic* graphic = button->targetGraphic()) graphic->SetRaycastTarget(isHashTag);
        // A reused stamp still carries the listener of its last use, which would report the old
        // tag as well.
        button->onClick().RemoveAllListeners();
        const Engine::ObjectRef<PostDecoCanvas> self(this);
        // The tap reports the text as shown, after cutting, and does nothing once the canvas is
        // gone.
        button->onClick().AddListener([self, shown] {
            if (PostDecoCanvas* canvas = self.Get()) canvas->hashTagSubject_.OnNext(shown);
        });
    }
    // A hash tag is recorded under its shown text, a plain text under its style number; an
    // unreadable style is therefore recorded as White's number.
    Track(stamp->gameObject(), {isHashTag ? pb::HASH_TAG : pb::TEXT, isHashTag ? shown : std::to_string(static_cast<int>(type)),
                                isHashTag});
}

// An unknown key shows nothing. Unlike AddText, an empty text is accepted, and the balloon appears
// without words.
void PostDecoCanvas::AddBalloon(const std::string& balloonKey, const std::string& text, Engine::Color textColor,
                                Coord::TextSize textSize, Brivel::Input::NativeEditText::HAlign textAlign, float x,
                                float y, float scale, float rotate, bool isFlip) {
    if (balloonKey.empty() || !spriteHolder) return;
    const BalloonData* entry = spriteHolder->Get(balloonKey);
    if (!entry) return;
    if (!Placeable(x, y, scale, rotate)) return;
    Engine::Transform* parent = DecoRoot();
    ExImage* image = balloonPool_.Rent([this, parent] { return balloonPrefab.Instantiate(parent); }, false);
    image->transform()->SetAsLastSibling();
    image->SetSprite(entry->Sprite);
    // Without a sprite the object keeps the size it had.
    if (entry->Sprite) {
        const Engine::Rect r = entry->Sprite->rect();
        static_cast<Engine::RectTransform*>(image->transform())->SetSizeDelta({r.width(), r.height()});
    }
    if (auto* balloon = image->GetComponent<Balloon>())
        balloon->Setup(CutDecoCanvas(text), entry->TextRectSize, entry->TextPosition, textColor, textSize, textAlign,
                       isFlip);
    // Switched on after sprite, size and text are set, so the balloon does not appear with the
    // content of its last use.
    image->gameObject()->SetActive(true);
    SetupStickerPos(image->transform(), x, y, scale, rotate);
    Track(image->gameObject(), {pb::BALLOON, balloonKey, false});
}

// Sets position, scale and rotation outright, which wipes what a reused object had. The rotation
// is in degrees about the z axis.
void PostDecoCanvas::SetupStickerPos(Engine::Transform* sticker, float x, float y, float scale, float rotate) {
    if (!sticker) return;
    sticker->SetLocalPosition({x, y, 0});
    sticker->SetLocalScale({scale, scale, 1});
    sticker->SetLocalRotation(Engine::Quaternion::Euler(0, 0, rotate));
    // Decorations of a picture are not moved by touch here.
    if (auto* dragger = sticker->gameObject()->GetComponent<Dragger>()) Engine::Object::DestroyImmediate(dragger);
}

// Overlapping scopes show as one loading phase: counts 0, 1, 2, 1, 0 come out as false, true,
// false.
Engine::Rx::Observable<bool> PostDecoCanvas::IsLoading() const {
    return isLoading_->Select([](int count) { return count > 0; }).DistinctUntilChanged();
}

Engine::Disposable PostDecoCanvas::LoadingScope() {
    isLoading_->SetValue(isLoading_->Value() + 1);
    // The closure holds the counter and not this canvas, so a scope can be closed after the canvas
    // is destroyed.
    return Engine::Disposable::Create([count = isLoading_] { count->SetValue(count->Value() - 1); });
}

// Pauses the stickers listed at the time of the call; those of a later setup are not covered.
// Disposing the result lets them run again.
Engine::Disposable PostDecoCanvas::PauseScope() {
    auto pauses = std::make_shared<Engine::CompositeDisposable>();
    for (const auto& clone : imageClones_)
        if (AnimatedImage* image = clone.Get()) pauses->Add(image->PauseScope());
    return Engine::Disposable::Create([pauses] { pauses->Dispose(); });
}

// `elapsed` is the time since the common start, not a step since the last call.
void PostDecoCanvas::UpdateDecoTime(float elapsed) {
    for (const auto& clone : imageClones_)
        if (AnimatedImage* image = clone.Get()) image->UpdateFrame(elapsed);
}

void PostDecoCanvas::SetRentalBadge(bool isRental) {
    if (Engine::GameObject* badge = rentalBadge.Get()) badge->SetActive(isRental);
}

std::vector<AnimatedImage*> PostDecoCanvas::ImageClones() const {
    std::vector<AnimatedImage*> clones;
    for (const auto& clone : imageClones_)
        if (AnimatedImage* image = clone.Get()) clones.push_back(image);
    return clones;
}

// Sibling index is drawing order, so the result runs from the bottom decoration to the top:
// indices 4, 1, 2 come out as 1, 2, 4. Destroyed or switched-off objects are left out, and equal
// indices keep the order in which they were added.
std::vector<PostDecoCanvas::ShownDeco> PostDecoCanvas::ShownDecorations() const {
    std::vector<std::pair<int, ShownDeco>> shown;
    for (const auto& t : tracked_) {
        Engine::GameObject* go = t.object.Get();
        if (!go || !go->activeSelf()) continue;
        shown.emplace_back(go->transform()->GetSiblingIndex(), t.deco);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShownDeco> result;
    for (auto& [index, deco] : shown) result.push_back(std::move(deco));
    return result;
}

}  // namespace Tamsine::UI
