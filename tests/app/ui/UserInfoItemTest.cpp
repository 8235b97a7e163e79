/*
 * Checks the user row with its name, icon, marks, login dot and relation label. The fixture
 * replaces two outside services: texture loads, which each test answers when it chooses, and text
 * measuring, which gives every character the same width. It then creates a row from the registered
 * template, and the tests compare what the row displays after different forms of Set. The loader
 * is static state shared by all images, so it must be installed before the row exists and removed
 * before the fixture's members are destroyed.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiKitFixture.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "framework/ui/NativeText.h"

namespace UserInfoItemTest {
namespace {

using Tamsine::UI::ExRawImage;
using Tamsine::UI::LoginStatusItem;
using Tamsine::UI::UserInfoItem;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;
using Thumb = UserInfoItem::Thumb;

// Texture loads the test answers, one at a time.
struct AnsweredLoads {
    struct Request {
        std::string url;
        Engine::Rx::AsyncSubject<TexturePtr> answer;
    };
    // The returned function keeps a pointer to this object, so the object must outlive its use as
    // the loader. The cancellation token is ignored, so a load the row has given up can still be
    // answered late, which one test depends on.
    ExRawImage::LoadDelegate Delegate() {
        return [this](const std::string& url, Engine::CancellationToken) {
            requests.push_back({url, {}});
            return Engine::Rx::Observable<TexturePtr>(requests.back().answer);
        };
    }
    void Answer(std::size_t index, TexturePtr texture) {
        // Works on a copy, because a handler run by the completion could start another load, and
        // the push_back could then move the vector's elements. An index that was never requested
        // throws.
        auto answer = requests.at(index).answer;
        answer.OnNext(std::move(texture));
        // An AsyncSubject holds its last value back until completion, so OnNext alone would
        // deliver nothing.
        answer.OnCompleted();
    }
    std::vector<Request> requests;
};

class UserRow : public UiKitTest::UiKitFixture {
protected:
    UserRow() {
        auto loadingTexture = Engine::Texture2D::Create(4, 4);
        ExRawImage::SetLoadMethod(Engine::Sprite::Create(loadingTexture, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
                                  loads.Delegate(), [](float) {});
        // The native text service starts a few frames in; the names are measured through it, here
        // 20 units a character.
        nativeText->SetDisplaySizeResponder([](const std::string& record, float, float) -> std::optional<std::string> {
            const std::string text = nlohmann::json::parse(record).value("text", std::string());
            // Counts the bytes that are not UTF-8 continuation bytes, which gives characters
            // rather than bytes: "あいこ" has 9 bytes but counts as 3, so it measures 60 wide.
            const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
            return nlohmann::json{{"x", 20.0 * static_cast<double>(characters)}, {"y", 30.0}}.dump();
        });
        clock.AdvanceFrames(10);
        UserInfoItem::RegisterTemplate();
        row = Engine::Template<UserInfoItem>::Load(UserInfoItem::TemplatePath).Instantiate(canvasRoot->transform());
        row->defaultThumb = defaultThumb;
        // Each entry pairs a list of statuses with one colour, so HOUR_24 and WEEK_1 share the
        // grey.
        row->loginStatusItem->colorHolder = std::make_shared<const Tamsine::LoginStatusColorHolder>(
            Tamsine::LoginStatusColorHolder{{{{pb::LoginStatus::OLINE}, Engine::Color(0, 1, 0, 1)},
                                             {{pb::LoginStatus::HOUR_24, pb::LoginStatus::WEEK_1}, Engine::Color(0.5f, 0.5f, 0.5f, 1)}}});
    }
    // The installed loader points into `loads`, a member destroyed right after this body, so it is
    // taken out first. The body does not touch `row`, which one test has already destroyed by
    // then.
    ~UserRow() override { ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate()); }

    // The text on display, which may be cut. CurrentUserName() gives the full name instead.
    const std::string& Name() const { return row->userNameText->text(); }

    AnsweredLoads loads;
    TexturePtr defaultThumb = Engine::Texture2D::Create(16, 16);
    UserInfoItem* row = nullptr;
};

TEST_F(UserRow, TheNameIsWrittenOnlyWhenItChangesOrIsForcedAndCutToItsWidth) {
    row->userNameText->SetText("template");
    // The row starts with an empty name, so an empty one counts as unchanged and nothing is
    // written.
    row->Set("", Thumb{}, false, false);
    EXPECT_EQ(Name(), "template") << "a first empty name leaves the template's text";

    row->Set("あいこ", Thumb{}, false, false);
    EXPECT_EQ(Name(), "あいこ");
    // Changes the label behind the row's back, so a repeated write of the same name would be
    // noticed.
    row->userNameText->SetText("changed elsewhere");
    row->Set("あいこ", Thumb{}, false, false);
    EXPECT_EQ(Name(), "changed elsewhere") << "the same name is not written again";
    row->SetUserName("あいこ", true);
    EXPECT_EQ(Name(), "あいこ");

    // The limit of 120 fits six characters of 20. The name has 19, or 380 units, so three
    // characters and three dots remain: "とても...".
    row->SetNameMaxWidth(120);
    row->SetUserName("とてもとてもながいなまえのユーザーです", false);
    EXPECT_EQ(row->CurrentUserName(), "とてもとてもながいなまえのユーザーです");
    // Guards the subtraction below, which would wrap around for a text shorter than three bytes.
    ASSERT_GT(Name().size(), 3u);
    EXPECT_EQ(Name().substr(Name().size() - 3), "...");
    EXPECT_LE(row->userNameText->preferredWidth(), 120);
    EXPECT_EQ(Name().rfind("とても", 0), 0u);

    row->SetNameMaxWidth(0);
    // The name is the same as before, so the write has to be forced for the new limit to take
    // effect.
    row->SetUserName("とてもとてもながいなまえのユーザーです", true);
    EXPECT_EQ(Name(), "とてもとてもながいなまえのユーザーです") << "no limit";
}

TEST_F(UserRow, AvatarNamesAreJoinedAndCut) {
    // A width of 0 means no limit here as well.
    row->allAvatarNameMaxWidth = 0;
    row->SetAvatarNames({"A", "B"});
    EXPECT_EQ(row->avatarNameText->text(), "A, B");
    // Room for four characters, so even the first name alone, with nine, has to be cut.
    row->allAvatarNameMaxWidth = 80;
    row->SetAvatarNames({"ひとりめのアバター", "ふたりめのアバター"});
    const std::string& shown = row->avatarNameText->text();
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_LE(row->avatarNameText->preferredWidth(), 80);
}

TEST_F(UserRow, AFailedIconShowsTheDefaultAtTheFirstSizeAndATextureIsShownAsItIs) {
    auto* iconRect = static_cast<Engine::RectTransform*>(row->avatarIcon->transform());
    row->SetAvatarIcon("https://img/a", nullptr);
    iconRect->SetSizeDelta({300, 40});  // a native-size load stretched it meanwhile
    // A null texture stands for a failed load. The row must then show the default thumb and also
    // restore the 100 x 100 size the icon had before it was stretched.
    loads.Answer(0, nullptr);
    EXPECT_EQ(row->avatarIcon->texture(), defaultThumb.get());
    EXPECT_EQ(iconRect->rect().width(), 100);
    EXPECT_EQ(iconRect->rect().height(), 100);

    TexturePtr loaded = Engine::Texture2D::Create(8, 8);
    row->SetAvatarIcon("https://img/b", nullptr);
    loads.Answer(1, loaded);
    EXPECT_EQ(row->avatarIcon->texture(), loaded.get());

    // A texture at hand wins over a load still running.
    TexturePtr direct = Engine::Texture2D::Create(4, 4);
    row->SetAvatarIcon("https://img/c", nullptr);
    row->Set("x", Thumb{"https://img/d", direct}, false, false);
    // Answers the load for "c" after the row was given a texture directly. The late picture must
    // not replace it.
    loads.Answer(2, Engine::Texture2D::Create(2, 2));
    EXPECT_EQ(row->avatarIcon->texture(), direct.get());
    // The three requests are a, b and c. The address ending in d came together with a texture, so
    // it was not loaded.
    EXPECT_EQ(loads.requests.size(), 3u) << "no load for a texture at hand";
}

TEST_F(UserRow, MarksStatusPlayerCodeAndRelation) {
    // In this form the last two flags are the fan mark and the post owner's fan mark.
    row->Set("u", "P-123", Thumb{}, pb::LoginStatus::HOUR_24, true, false);
    EXPECT_EQ(row->midText->text(), "P-123");
    EXPECT_TRUE(row->fanIcon->activeSelf());
    EXPECT_FALSE(row->fanOfPostOwnerIcon->activeSelf());
    EXPECT_TRUE(row->loginStatusItem->icon->FillColor().Equals(Engine::Color(0.5f, 0.5f, 0.5f, 1)));

    // The form without a player code must clear the code left by the call before. The two flags
    // are swapped as well, so each mark is seen both on and off.
    row->Set("u", Thumb{}, false, true);
    EXPECT_EQ(row->midText->text(), "");
    EXPECT_FALSE(row->fanIcon->activeSelf());
    EXPECT_TRUE(row->fanOfPostOwnerIcon->activeSelf());

    row->SetRelation(true, true, false);
    EXPECT_TRUE(row->relationItem->gameObject()->activeSelf());
    EXPECT_EQ(row->relationItem->statusLabel->text(), "相互フォロー");

    // The avatar-names form clears the post owner's mark.
    row->Set("u", Thumb{}, pb::LoginStatus::OLINE, {"A"}, true);
    // The mark was switched on by the earlier Set, so hidden here means it was really cleared.
    EXPECT_FALSE(row->fanOfPostOwnerIcon->activeSelf());
    EXPECT_TRUE(row->loginStatusItem->icon->FillColor().Equals(Engine::Color(0, 1, 0, 1)));
}

TEST_F(UserRow, TheLoginDotAndItsLabel) {
    auto* go = Engine::GameObject::CreateUI("status", canvasRoot->transform());
    auto* item = go->AddComponent<LoginStatusItem>();
    item->icon = go->AddComponent<Tamsine::UI::ExImage>();
    // The item has neither a label nor a colour table yet, and Set must cope with both missing.
    item->Set(pb::LoginStatus::HOUR_24);
    EXPECT_TRUE(item->icon->FillColor().Equals(Engine::Color::white())) << "no colour table: white";

    auto* labelObject = Engine::GameObject::CreateUI("label", go->transform());
    item->statusLabel = labelObject->AddComponent<Tamsine::UI::ExTmpText>();
    item->colorHolder = std::make_shared<const Tamsine::LoginStatusColorHolder>(
        Tamsine::LoginStatusColorHolder{{{{pb::LoginStatus::HOUR_24, pb::LoginStatus::DAY_3}, Engine::Color(1, 0, 0, 1)}}});
    item->Set(pb::LoginStatus::HOUR_24);
    EXPECT_EQ(item->statusLabel->text(), "24時間以内");
    EXPECT_TRUE(item->icon->FillColor().Equals(Engine::Color(1, 0, 0, 1)));
}

TEST_F(UserRow, TheTemplatesDotUsesTheBuiltInColourTable) {
    // The fixture gave its own row a different table, so a second row is created to see the one
    // the template brings.
    auto* built = Engine::Template<UserInfoItem>::Load(UserInfoItem::TemplatePath).Instantiate(canvasRoot->transform());
    ASSERT_NE(built->loginStatusItem->colorHolder, nullptr);
    built->loginStatusItem->Set(pb::LoginStatus::OLINE);
    EXPECT_TRUE(built->loginStatusItem->icon->FillColor().Equals(Engine::Color(0.3f, 0.85f, 0.4f, 1)));
}

TEST_F(UserRow, TheObservableFormFollowsUntilTheNextSet) {
    Engine::Rx::ReactiveProperty<std::string> name{"first"};
    Engine::Rx::ReactiveProperty<Thumb> thumb{Thumb{}};
    Engine::Rx::ReactiveProperty<pb::LoginStatus::Enum> status{pb::LoginStatus::OLINE};
    // A reactive property sends its current value on subscribing, so the first name is on display
    // at once, without a frame.
    row->Set(name, "P-1", thumb, status, false, false);
    EXPECT_EQ(Name(), "first");
    EXPECT_EQ(row->midText->text(), "P-1");
    name.SetValue("second");
    EXPECT_EQ(Name(), "second");
    TexturePtr picture = Engine::Texture2D::Create(8, 8);
    thumb.SetValue(Thumb{"", picture});
    EXPECT_EQ(row->avatarIcon->texture(), picture.get());
    status.SetValue(pb::LoginStatus::WEEK_1);
    EXPECT_TRUE(row->loginStatusItem->icon->FillColor().Equals(Engine::Color(0.5f, 0.5f, 0.5f, 1)));

    // A plain Set ends the subscriptions, otherwise "third" would overwrite "plain".
    row->Set("plain", "P-2", Thumb{}, pb::LoginStatus::OLINE, false, false);
    name.SetValue("third");
    EXPECT_EQ(Name(), "plain") << "the bindings were dropped";

    row->Set(name, "P-3", thumb, status, false, false);
    // Destroying the object must end the new bindings too. The frame lets the destruction take
    // effect, after which `row` must not be used.
    Engine::Object::Destroy(row->gameObject());
    clock.Advance();
    name.SetValue("after the row");  // nothing listens any more
}

}  // namespace
}  // namespace UserInfoItemTest
