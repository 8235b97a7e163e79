/*
 * Checks what the icon image, the URL image and the avatar thumbnail show while a load runs, after
 * it fails and when several loads overlap. Scripted loaders stand in for the real ones: each load
 * is stored as a request, and the test answers it by index, at the time and in the order it
 * chooses. The load methods are static on the widget classes, so the fixture installs them before
 * each test and removes them afterwards. Icon results are read after a step of the clock, while
 * the scripted URL loads take effect as soon as they are answered.
 */
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/asset/ITextureLoader.h"
#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/asset/RawImageLoader.h"

namespace ExImageTest {
namespace {

using Tamsine::IconSize;
using Tamsine::IconType;
using Tamsine::UI::AvatarThumb;
using Tamsine::UI::ExImage;
using Tamsine::UI::ExRawImage;
using SpritePtr = std::shared_ptr<Engine::Sprite>;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;

// The sprite covers its whole square texture, so the one size gives both native sides: 64 makes an
// image 64 wide once its native size is applied.
SpritePtr MakeSprite(const std::string& name, int size) {
    auto texture = Engine::Texture2D::Create(size, size);
    auto sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                                         {0.5f, 0.5f}, 100);
    sprite->SetName(name);
    return sprite;
}

TexturePtr MakeTexture(int width, int height) { return Engine::Texture2D::Create(width, height); }

// A sprite loader whose answers the test gives, one request at a time.
struct ScriptedSpriteLoader {
    struct Request {
        IconType type;
        IconSize size;
        std::string id;
        // An AsyncSubject passes on its last value only when it completes, so a request stays open
        // until Answer ends it. Copies of the subject share one state, which lets the stream given
        // to the widget and the copy used by the test belong together.
        Engine::Rx::AsyncSubject<SpritePtr> answer;
    };
    ExImage::LoadDelegate Delegate() {
        // The delegate keeps a pointer to this loader, so it must be uninstalled before the loader
        // is destroyed. The fourth argument is not recorded.
        return [this](IconType type, IconSize size, const std::string& id, const std::string&) {
            requests.push_back({type, size, id, {}});
            return Engine::Rx::Observable<SpritePtr>(requests.back().answer);
        };
    }
    // A null sprite stands for "nothing found". An index without a request throws.
    void Answer(std::size_t index, SpritePtr sprite) {
        // Works on a copy, because the answer may lead the widget to start another load. That
        // would add to the vector and could move the stored request while it is in use.
        auto answer = requests.at(index).answer;
        answer.OnNext(std::move(sprite));
        answer.OnCompleted();
    }
    std::vector<Request> requests;
};

// A URL loader whose answers the test gives; it records each load's token and each compress.
struct ScriptedTextureLoader {
    struct Request {
        std::string url;
        // Kept so that a test can ask later whether the widget gave up this load.
        Engine::CancellationToken token;
        Engine::Rx::AsyncSubject<TexturePtr> answer;
    };
    ExRawImage::LoadDelegate Delegate() {
        return [this](const std::string& url, Engine::CancellationToken token) {
            requests.push_back({url, token, {}});
            return Engine::Rx::Observable<TexturePtr>(requests.back().answer);
        };
    }
    ExRawImage::CompressDelegate Compress() {
        // Only the number of seconds is recorded; there is no real cache behind it.
        return [this](float seconds) { compressed.push_back(seconds); };
    }
    // Like the sprite loader's Answer: a null texture means that the load failed.
    void Answer(std::size_t index, TexturePtr texture) {
        auto answer = requests.at(index).answer;
        answer.OnNext(std::move(texture));
        answer.OnCompleted();
    }
    std::vector<Request> requests;
    std::vector<float> compressed;
};

class ImageFixture : public ::testing::Test {
protected:
    // The icons and scripted loaders are members with initialisers, so they are ready before this
    // body hands them to the widgets.
    ImageFixture() {
        root = Engine::GameObject::CreateUI("Root");
        root->GetComponent<Engine::RectTransform>()->SetSizeDelta({750, 1334});
        ExImage::SetLoadMethod(noneIcon, loadIcon, sprites.Delegate());
        ExRawImage::SetLoadMethod(loadIcon, textures.Delegate(), textures.Compress());
    }
    ~ImageFixture() override {
        // The widgets go first, while the load methods are still installed, because destroying a
        // raw image in mid-load cancels the load and calls the compress method. The methods are
        // cleared next, before the scripted loaders they point to are destroyed as members.
        if (root) Engine::Object::DestroyImmediate(root.Get());
        ExImage::SetLoadMethod(nullptr, nullptr, ExImage::LoadDelegate());
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
    }

    template <class T>
    T* Make(const std::string& name, float width, float height) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, root->transform());
        auto* rt = go->GetComponent<Engine::RectTransform>();
        // The size is set before the component is added, so the widget starts with its final
        // rectangle. SetDefaultSize goes back to this rectangle later.
        rt->SetSizeDelta({width, height});
        return go->AddComponent<T>();
    }

    // Declared first, so it exists before the other members and outlives them.
    Engine::TestClock clock;
    SpritePtr noneIcon = MakeSprite("none", 32);
    SpritePtr loadIcon = MakeSprite("loading", 16);
    ScriptedSpriteLoader sprites;
    ScriptedTextureLoader textures;
    Engine::ObjectRef<Engine::GameObject> root;
};

// --- the category table

struct CategoryCase {
    const char* name;
    pb::ItemCategory category;
    // Empty for a category that has no icons; a load for such a category is never requested.
    std::optional<IconType> type;
};

class CategoryTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryTest, MapsToItsIconKind) { EXPECT_EQ(ExImage::IconTypeOf(GetParam().category), GetParam().type); }

INSTANTIATE_TEST_SUITE_P(
    Table, CategoryTest,
    ::testing::Values(CategoryCase{"Dress", pb::DRESS, IconType::Avatar}, CategoryCase{"BackBody", pb::BACK_BODY, IconType::Avatar},
                      CategoryCase{"Hair", pb::HAIR, IconType::Avatar}, CategoryCase{"Skin", pb::SKIN, IconType::Avatar},
                      CategoryCase{"Faceline", pb::FACELINE, IconType::Avatar}, CategoryCase{"Space", pb::SPACE, IconType::Room},
                      CategoryCase{"Music", pb::MUSIC, IconType::Room}, CategoryCase{"QuadPlace", pb::QUAD_PLACE, IconType::Room},
                      CategoryCase{"Coin", pb::COIN, IconType::System}, CategoryCase{"Ticket", pb::TICKET, IconType::Ticket},
                      CategoryCase{"PostFilter", pb::POST_FILTER, IconType::PostFilter},
                      CategoryCase{"None", pb::ITEM_CATEGORY_NONE, std::nullopt},
                      CategoryCase{"Giphy", pb::GIPHY, std::nullopt}, CategoryCase{"Balloon", pb::BALLOON, std::nullopt},
                      CategoryCase{"ThemeAll", pb::THEME_ALL, std::nullopt},
                      CategoryCase{"EyeColorTint", pb::EYE_COLOR_TINT, std::nullopt}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return std::string(info.param.name); });

// --- ExImage's loads

using ExImageLoadTest = ImageFixture;

// The category maps to no icon kind, so the task is finished on return and the image is not even
// hidden.
TEST_F(ExImageLoadTest, ACategoryWithoutIconsCompletesAtOnceAndChangesNothing) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto task = image->SetIconAsync(pb::GIPHY, IconSize::S, "giphy-1", false);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(sprites.requests.empty());
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->LoadingChild(), nullptr);
}

TEST_F(ExImageLoadTest, LoadingHidesTheImageThenThePictureReplacesTheChild) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto task = image->SetIconAsync(pb::HAIR, IconSize::L, "t1-A-001-i", false);
    ASSERT_EQ(sprites.requests.size(), 1u);
    EXPECT_EQ(sprites.requests[0].type, IconType::Avatar);
    EXPECT_EQ(sprites.requests[0].size, IconSize::L);
    EXPECT_FALSE(image->enabled());
    ExImage* child = image->LoadingChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->gameObject()->name(), "loading");
    EXPECT_EQ(child->sprite(), loadIcon);
    EXPECT_EQ(child->color(), Engine::Color::white());

    // Without an answer, passing frames must not finish the task.
    clock.AdvanceFrames(2);
    EXPECT_FALSE(task.IsCompleted());
    SpritePtr picture = MakeSprite("t1-A-001-i", 64);
    sprites.Answer(0, picture);
    clock.Advance();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(image->sprite(), picture);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->LoadingChild(), nullptr);
    // The recorded editor rectangle stays: no native size was asked for.
    EXPECT_EQ(image->rectTransform()->rect().width(), 200);
}

TEST_F(ExImageLoadTest, ANothingAnswerLeavesTheChildShowingTheDimmedNoneIcon) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto task = image->SetIconAsync(IconType::Room, IconSize::S, "unknown", false);
    // Nothing found is a normal end: the task completes, but the image itself stays hidden and its
    // child carries the icon.
    sprites.Answer(0, nullptr);
    clock.Advance();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(image->enabled());
    ExImage* child = image->LoadingChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->sprite(), noneIcon);
    EXPECT_EQ(child->color(), ExImage::NoneIconColor());
    EXPECT_EQ(child->color().a, 0.3f);
}

TEST_F(ExImageLoadTest, ASupersededLoadIsIgnoredWhenItsAnswerComesLater) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto first = image->SetIconAsync(IconType::Avatar, IconSize::S, "first", false);
    auto second = image->SetIconAsync(IconType::Avatar, IconSize::S, "second", false);
    ASSERT_EQ(sprites.requests.size(), 2u);
    SpritePtr secondPicture = MakeSprite("second", 64);
    // The newer load is answered first. When the older answer arrives, it finishes its own task
    // but must not touch the picture.
    sprites.Answer(1, secondPicture);
    clock.Advance();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(image->sprite(), secondPicture);

    sprites.Answer(0, MakeSprite("first", 64));
    clock.AdvanceFrames(2);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(image->sprite(), secondPicture);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->LoadingChild(), nullptr);
}

TEST_F(ExImageLoadTest, ASupersededNothingDoesNotTurnTheNewerLoadIntoNone) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto first = image->SetIconAsync(IconType::Avatar, IconSize::S, "first", false);
    auto second = image->SetIconAsync(IconType::Avatar, IconSize::S, "second", false);
    // The older load finds nothing while the newer one is still open. The child has to keep the
    // loading icon at full colour, since the dimmed icon would announce a result the newer load
    // does not have yet.
    sprites.Answer(0, nullptr);
    clock.AdvanceFrames(2);
    ASSERT_NE(image->LoadingChild(), nullptr);
    EXPECT_EQ(image->LoadingChild()->sprite(), loadIcon);
    EXPECT_EQ(image->LoadingChild()->color(), Engine::Color::white());
    EXPECT_FALSE(second.IsCompleted());
}

TEST_F(ExImageLoadTest, TheShownPictureIsNotLoadedAgain) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto load = image->SetIconAsync(IconType::Avatar, IconSize::S, "t1-A-001-i", false);
    sprites.Answer(0, MakeSprite("t1-A-001-i", 64));
    clock.Advance();
    // The id differs from the first only in upper and lower case, and it counts as the picture
    // already shown. No second request is made.
    auto again = image->SetIconAsync(IconType::Avatar, IconSize::S, "T1-A-001-I", true);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(sprites.requests.size(), 1u);
    // Only the size is applied: the native size of the 64-pixel picture.
    EXPECT_EQ(image->rectTransform()->rect().width(), 64);
}

TEST_F(ExImageLoadTest, AStreamThatEndsWithoutAPictureOrFailsCountsAsNothingFound) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto completed = image->SetIconAsync(IconType::Avatar, IconSize::S, "empty", false);
    auto empty = sprites.requests[0].answer;
    // Completes without ever sending a sprite, which the widget must treat like a null answer.
    empty.OnCompleted();
    clock.Advance();
    EXPECT_TRUE(completed.IsCompleted());
    ASSERT_NE(image->LoadingChild(), nullptr);
    EXPECT_EQ(image->LoadingChild()->sprite(), noneIcon);

    auto failed = image->SetIconAsync(IconType::Avatar, IconSize::S, "broken", false);
    auto broken = sprites.requests[1].answer;
    // The error ends inside the widget: the task completes normally, and a caller has nothing to
    // catch.
    broken.OnError(std::make_exception_ptr(std::runtime_error("load failed")));
    clock.Advance();
    EXPECT_TRUE(failed.IsCompleted());
    EXPECT_EQ(image->LoadingChild()->sprite(), noneIcon);
}

TEST_F(ExImageLoadTest, AHiddenPictureOfTheSameIdIsLoadedAgain) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto red = image->SetIconAsync(IconType::Avatar, IconSize::S, "red", false);
    sprites.Answer(0, MakeSprite("red", 64));
    clock.Advance();
    auto nothing = image->SetIconAsync(IconType::Avatar, IconSize::S, "nothing", false);
    // The first load already set a picture for this id, but the load in between has hidden it.
    // Only a visible picture may be reused, so a third request is expected. Skipping it would
    // leave the image hidden when the middle load finds nothing.
    auto again = image->SetIconAsync(IconType::Avatar, IconSize::S, "red", false);
    ASSERT_EQ(sprites.requests.size(), 3u);
    sprites.Answer(1, nullptr);
    SpritePtr picture = MakeSprite("red", 64);
    sprites.Answer(2, picture);
    clock.Advance();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(image->sprite(), picture);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->LoadingChild(), nullptr);
}

TEST_F(ExImageLoadTest, DestroyingTheImageMidLoadEndsTheLoadQuietly) {
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto task = image->SetIconAsync(IconType::Avatar, IconSize::S, "late", false);
    // From here on the pointer is dead. The answer that follows must reach no widget, yet the task
    // still has to finish so that nobody waits for it for ever.
    Engine::Object::DestroyImmediate(image->gameObject());
    sprites.Answer(0, MakeSprite("late", 64));
    clock.AdvanceFrames(2);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(ExImageLoadTest, WithoutALoadingPictureNoChildIsMade) {
    // Replaces the fixture's setting with one that has no loading icon. The child is then not made
    // even when nothing is found, and the image is simply hidden.
    ExImage::SetLoadMethod(noneIcon, nullptr, sprites.Delegate());
    ExImage* image = Make<ExImage>("I", 200, 200);
    auto task = image->SetIconAsync(IconType::Avatar, IconSize::S, "x", false);
    EXPECT_EQ(image->LoadingChild(), nullptr);
    sprites.Answer(0, nullptr);
    clock.Advance();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(image->LoadingChild(), nullptr);
    EXPECT_FALSE(image->enabled());
}

// --- ExRawImage's loads

using ExRawImageLoadTest = ImageFixture;

TEST_F(ExRawImageLoadTest, NothingHappensUntilTheStreamIsSubscribed) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 200);
    // Building the stream starts nothing. The request is made when it is subscribed.
    auto stream = image->SetUrlObservable("https://img/a", false);
    EXPECT_TRUE(textures.requests.empty());
    EXPECT_FALSE(image->IsLoadingTexture());
    auto subscription = stream.Subscribe();
    EXPECT_EQ(textures.requests.size(), 1u);
    EXPECT_TRUE(image->IsLoadingTexture());
}

TEST_F(ExRawImageLoadTest, ATextureReplacesTheLoadingChildThenTheCacheIsCompressed) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 100);
    int values = 0;
    // The value carries no data; it only tells that this load has ended and the image is up to
    // date.
    auto subscription = image->SetUrlObservable("https://img/a", true).Subscribe([&](Engine::Rx::Unit) { ++values; });
    ASSERT_NE(image->LoadingChild(), nullptr);
    EXPECT_EQ(image->LoadingChild()->sprite(), loadIcon);
    EXPECT_EQ(image->texture(), nullptr);
    TexturePtr picture = MakeTexture(64, 32);
    textures.Answer(0, picture);
    EXPECT_EQ(values, 1);
    EXPECT_FALSE(image->IsLoadingTexture());
    EXPECT_EQ(image->texture(), picture.get());
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->rectTransform()->rect().width(), 64);
    // The test sets no buffer time, so 3 is the widget's own default.
    EXPECT_EQ(textures.compressed, std::vector<float>{3});
}

TEST_F(ExRawImageLoadTest, AFailedLoadBringsTheLoadingChildBack) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 200);
    // Unlike the observable form, this starts the load by itself, so the result can be ignored.
    image->SetUrlAsync("https://img/missing", false);
    textures.Answer(0, nullptr);
    // The request is over, yet this still reads true. It follows the loading child being shown and
    // does not mean that a request is running.
    EXPECT_TRUE(image->IsLoadingTexture());
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_EQ(image->LoadingChild()->color(), Engine::Color::white());
}

TEST_F(ExRawImageLoadTest, AnEmptyUrlCancelsTheRunningLoad) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 200);
    image->SetUrlAsync("https://img/a", false);
    int values = 0;
    // An empty address counts as a load that ends at once: the subscriber gets its value and no
    // request is made, but the load already running is cancelled.
    auto subscription = image->SetUrlObservable("", false).Subscribe([&](Engine::Rx::Unit) { ++values; });
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(textures.requests[0].token.IsCancellationRequested());
    // The loader answers in spite of the cancelled token, so the widget itself has to ignore the
    // late texture.
    textures.Answer(0, MakeTexture(8, 8));
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_TRUE(image->IsLoadingTexture());
}

TEST_F(ExRawImageLoadTest, ANewerLoadSupersedesTheOlderOne) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 200);
    int firstValues = 0;
    auto first = image->SetUrlObservable("https://img/a", false).Subscribe([&](Engine::Rx::Unit) { ++firstValues; });
    image->SetUrlAsync("https://img/b", false);
    EXPECT_TRUE(textures.requests[0].token.IsCancellationRequested());
    EXPECT_FALSE(textures.requests[1].token.IsCancellationRequested());
    TexturePtr b = MakeTexture(8, 8);
    textures.Answer(1, b);
    // The answers come in reverse order. The older texture must not replace the newer one, and the
    // subscriber of the older load never receives a value, so code waiting for one must allow for
    // that.
    textures.Answer(0, MakeTexture(4, 4));
    EXPECT_EQ(image->texture(), b.get());
    EXPECT_EQ(firstValues, 0);
    EXPECT_EQ(image->currentUrl(), "https://img/b");
}

TEST_F(ExRawImageLoadTest, TheShownUrlIsNotLoadedAgain) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 200);
    image->SetUrlAsync("https://img/a", false);
    textures.Answer(0, MakeTexture(8, 8));
    int values = 0;
    // Addresses are compared without regard to upper and lower case, so this is the one on show.
    // The value comes at once, and the earlier load keeps its token because its texture is still
    // in use.
    auto again = image->SetUrlObservable("HTTPS://IMG/A", false).Subscribe([&](Engine::Rx::Unit) { ++values; });
    EXPECT_EQ(values, 1);
    EXPECT_EQ(textures.requests.size(), 1u);
    EXPECT_FALSE(textures.requests[0].token.IsCancellationRequested());
}

TEST_F(ExRawImageLoadTest, TheCallersTokenCancelsTheLoadAndReleasesTheTexture) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 200);
    Engine::CancellationTokenSource caller;
    image->SetUrlAsync("https://img/a", false, caller.Token());
    textures.Answer(0, MakeTexture(8, 8));
    // The end of the load does not end its token, which stays linked to the caller's for as long
    // as the texture is shown. Cancelling later therefore still reaches the loader.
    EXPECT_FALSE(textures.requests[0].token.IsCancellationRequested());
    caller.Cancel();
    EXPECT_TRUE(textures.requests[0].token.IsCancellationRequested());
}

TEST_F(ExRawImageLoadTest, DestroyingTheImageMidLoadCancelsItAndCompressesTheCache) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 200);
    // Replaces the default of 3, so the 5 recorded below shows that the setting is passed on.
    image->cacheBufferSeconds = 5;
    image->SetUrlAsync("https://img/a", false);
    Engine::Object::DestroyImmediate(image->gameObject());
    EXPECT_TRUE(textures.requests[0].token.IsCancellationRequested());
    EXPECT_EQ(textures.compressed, std::vector<float>{5});
    textures.Answer(0, MakeTexture(8, 8));
    // The late answer must not compress the cache a second time, as the destruction has already
    // done so.
    EXPECT_EQ(textures.compressed.size(), 1u);
}

// The content facade's side: the URL loader itself, with its cache in a temporary folder.
class UrlTextureLoader final : public Tamsine::ITextureLoader {
public:
    UrlTextureLoader()
        : loader_(std::make_shared<Engine::Net::HttpClient>(), "", (paths_.root() / "raw").string(),
                  Brivel::Asset::ParallelLoadParam{}) {}
    Brivel::Asset::RawImageLoader& RawImage() override { return loader_; }

private:
    // Must stay above the loader. Members are built in the order of declaration, and the loader's
    // constructor reads the folder from this one.
    Engine::ScopedPaths paths_;
    Brivel::Asset::RawImageLoader loader_;
};

struct RefusedCase {
    const char* name;
    const char* url;
};

class RefusedUrlTest : public ImageFixture, public ::testing::WithParamInterface<RefusedCase> {};

// A refused address ends like a failed load: the subscriber gets one value and the loading child
// stays. The empty request list shows that the address was turned away before a request was made.
TEST_P(RefusedUrlTest, TheUrlLoaderRefusesItAndTheLoadingPictureStays) {
    UrlTextureLoader source;
    // Puts the real URL loader in place of the scripted one. The widget class keeps the pointer
    // beyond this test body.
    ExRawImage::SetLoadMethod(loadIcon, &source);
    ExRawImage* image = Make<ExRawImage>("R", 200, 200);
    int values = 0;
    auto subscription = image->SetUrlObservable(GetParam().url, false).Subscribe([&](Engine::Rx::Unit) { ++values; });
    clock.AdvanceFrames(3);
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(image->IsLoadingTexture());
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_TRUE(source.RawImage().requests().empty());
    // The image has to go before the local loader does. The fixture would destroy it only after
    // this function has returned, when the installed loader no longer exists.
    Engine::Object::DestroyImmediate(image->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Addresses, RefusedUrlTest,
                         ::testing::Values(RefusedCase{"File", "file:///etc/passwd"},
                                           RefusedCase{"Ftp", "ftp://example.com/a.png"},
                                           RefusedCase{"PlainHttpElsewhere", "http://example.com/a.png"},
                                           RefusedCase{"Script", "javascript:alert(1)"},
                                           RefusedCase{"NoScheme", "//example.com/a.png"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

struct RatioCase {
    const char* name;
    float ratio;
    float width;
    float height;
};

// The expected width is the recorded height times the ratio: 0.75 * 400 = 300 and 2 * 400 = 800. A
// ratio of 1, or one as close to it as 1.005, is treated as no ratio at all and keeps the recorded
// 200 by 400, although the formula would give a width of 400.
class DefaultSizeTest : public ImageFixture, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(DefaultSizeTest, RestoresTheRecordedRectangleThenAppliesTheRatio) {
    ExRawImage* image = Make<ExRawImage>("R", 200, 400);
    // Asks for the native size, so the image is 64 wide before the reset and a return to the
    // recorded rectangle can be seen.
    image->SetUrlAsync("https://img/a", true);
    textures.Answer(0, MakeTexture(64, 64));
    ASSERT_EQ(image->rectTransform()->rect().width(), 64);
    image->SetDefaultSize(GetParam().ratio);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().width(), GetParam().width);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Table, DefaultSizeTest,
                         ::testing::Values(RatioCase{"One", 1, 200, 400}, RatioCase{"WithinTolerance", 1.005f, 200, 400},
                                           RatioCase{"ThreeQuarters", 0.75f, 300, 400}, RatioCase{"Wide", 2, 800, 400}),
                         [](const ::testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

// --- AvatarThumb

class AvatarThumbTest : public ImageFixture {
protected:
    // The thumbnail sits on the same object as the image it controls. It needs both the image and
    // the default texture before the first SetThumbnail.
    AvatarThumbTest() {
        image = Make<ExRawImage>("AT", 200, 200);
        thumb = image->gameObject()->AddComponent<AvatarThumb>();
        thumb->SetThumbImage(image);
        thumb->SetDefaultThumb(defaultThumb);
    }
    TexturePtr defaultThumb = MakeTexture(16, 16);
    ExRawImage* image = nullptr;
    AvatarThumb* thumb = nullptr;
};

TEST_F(AvatarThumbTest, AFailedLoadFallsBackToTheDefaultWithTheLoadingChildHidden) {
    thumb->SetThumbnail("https://img/missing");
    textures.Answer(0, nullptr);
    EXPECT_EQ(image->texture(), defaultThumb.get());
    EXPECT_TRUE(image->enabled());
    ASSERT_NE(image->LoadingChild(), nullptr);
    // The child made for the loading icon is kept but switched off, since it would otherwise cover
    // the default picture.
    EXPECT_FALSE(image->LoadingChild()->gameObject()->activeSelf());
    // The default texture is 16 wide, but the image keeps its own 200: the fallback does not apply
    // a native size.
    EXPECT_EQ(image->rectTransform()->rect().width(), 200);
}

TEST_F(AvatarThumbTest, ALoadedPictureIsShown) {
    thumb->SetThumbnail("https://img/a");
    TexturePtr picture = MakeTexture(32, 32);
    textures.Answer(0, picture);
    EXPECT_EQ(image->texture(), picture.get());
    EXPECT_FALSE(image->IsLoadingTexture());
}

TEST_F(AvatarThumbTest, AnEmptyUrlShowsTheDefaultAndEndsARunningLoad) {
    thumb->SetThumbnail("https://img/a");
    // Shows the default without a request of its own. The first load is cancelled, and its late
    // answer must not replace the default.
    thumb->SetThumbnail("");
    EXPECT_TRUE(textures.requests[0].token.IsCancellationRequested());
    textures.Answer(0, MakeTexture(32, 32));
    EXPECT_EQ(image->texture(), defaultThumb.get());
    EXPECT_EQ(textures.requests.size(), 1u);
}

TEST_F(AvatarThumbTest, ATextureIsShownDirectlyAndARunningLoadCannotReplaceIt) {
    thumb->SetThumbnail("https://img/a");
    TexturePtr direct = MakeTexture(8, 8);
    // This overload takes a finished texture and needs no loader. The load started before it is
    // still answered below, and that answer has to be ignored.
    thumb->SetThumbnail(direct);
    textures.Answer(0, MakeTexture(32, 32));
    EXPECT_EQ(image->texture(), direct.get());
}

}  // namespace
}  // namespace ExImageTest
