/*
 * Drives the dialog for one link and the list of links by typing and tapping, and checks what they
 * show, validate and emit. Typed text goes in through a loopback native input, which finds a field
 * by its receiver name, while taps go to the engine buttons; the clock is stepped after both so
 * that the views can catch up. The list tests feed rows from reactive properties kept by the test
 * object, so a value changed there shows in the row. Subscriptions capture locals of the test body
 * and are therefore disposed before it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProfileLinkDialogsFixture.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/profile/ProfileLinkEditItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "framework/input/NativeEditText.h"

namespace ProfileLinkDialogsTesting {
namespace {

class ProfileEditLinkTest : public ProfileLinkDialogsFixture {
protected:
    // The dialogs go while the native side they talk to is still there.
    ~ProfileEditLinkTest() override {
        // This has to happen here and not in the base destructor: `native` and
        // `nativeRegistrations` are members of this class, so they are already destroyed when the
        // base destructor runs. Resetting `layers` makes the base's own null check skip a second
        // disposal.
        if (layers) layers->Dispose();
        layers.reset();
        Engine::Object::Destroy(canvasRoot.Get());
        // The frame is stepped while `native` is still alive, so work that the destruction leaves
        // for the next frame can still reach it.
        clock.Advance();
    }
    ProfileEditLinkView* OpenDialog() {
        auto* dialog = Open<ProfileEditLinkView>(Tamsine::SubLayerType::ProfileLinkEditView);
        // The native fields must exist when this returns, because Type and Shown look them up by
        // receiver name.
        clock.AdvanceFrames(3);
        return dialog;
    }
    // The user's edit makes the field's whole text `text`.
    void Type(Brivel::Input::NativeEditText* field, const std::string& text) {
        // A failed ASSERT leaves only this helper, so the calling test goes on with the old text
        // after recording the failure.
        ASSERT_TRUE(native->Replace(field->ReceiverName(), text));
        clock.Advance();
    }
    bool Shown(Brivel::Input::NativeEditText* field) const {
        const auto* instance = native->Find(field->ReceiverName());
        // A field without a native instance also counts as not shown. A test that means "hidden
        // but still there" has to check Find separately.
        return instance && instance->shown;
    }

    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    // Must stay below `native`: members are initialised in the order of declaration, and this one
    // calls Register on it. Destruction runs the other way, registrations first.
    std::vector<Engine::Platform::AndroidClassRegistration> nativeRegistrations = native->Register();
};

// ---- one link

struct LinkCase {
    const char* what;
    // The link edited; none for a new one.
    std::optional<std::pair<std::string, std::string>> defaults;
    std::string url;
    std::string title;
    bool done;
};

TEST_F(ProfileEditLinkTest, DoneOpensOnlyForAChangedPairWithATitleAndAWholeWebAddress) {
    // Serves both as the link being edited and as typed text, so the rows for "unchanged", "only
    // the title" and "only the address" differ from it in exactly the part they name.
    const std::pair<std::string, std::string> blog{"https://example.com/blog", "Blog"};
    const LinkCase cases[] = {
        {"a title without an address", std::nullopt, "", "Blog", false},
        {"an address without a title", std::nullopt, "https://example.com", "", false},
        {"no scheme", std::nullopt, "example.com", "Blog", false},
        {"ftp", std::nullopt, "ftp:", "Blog", false},
        {"an ftp address", std::nullopt, "ftp://example.com/", "Blog", false},
        {"an address behind another scheme", std::nullopt, "javascript:x//http://a.b", "x", false},
        {"text after the address", std::nullopt, "http://www.example.co.jp/a?b=1 more", "Blog", false},
        {"a user part hiding the host", std::nullopt, "https://example.com@evil/", "Blog", false},
        {"a host without a dot", std::nullopt, "https://localhost/", "Blog", false},
        {"an empty port", std::nullopt, "https://example.com:/", "Blog", false},
        {"the unchanged pair", blog, blog.first, blog.second, false},
        {"a dotted https host", std::nullopt, "https://example.com", "Blog", true},
        {"a port and a path", std::nullopt, "http://shop.example.com:8080/a?b=1#c", "Shop", true},
        {"an international host", std::nullopt, "https://例え.テスト/パス", "例", true},
        {"only the title changed", blog, blog.first, "My blog", true},
        {"only the address changed", blog, "https://example.com/diary", blog.second, true},
        {"the address of an edited link emptied", blog, "", blog.second, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh dialog, since the default pair and the typed text of the previous
        // case would otherwise count in the comparison.
        auto* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        // Cases for a new link skip the call altogether, instead of passing two empty strings.
        if (c.defaults) dialog->SetDefaultValue(c.defaults->first, c.defaults->second);
        Type(dialog->urlInput.Get(), c.url);
        Type(dialog->titleInput.Get(), c.title);
        // One verdict is read in three ways: the return value, whether the button can be pressed,
        // and its colour from the palette set up by the fixture.
        EXPECT_EQ(dialog->ValidateLink(), c.done);
        EXPECT_EQ(dialog->doneButton->Interactable(), c.done);
        EXPECT_EQ(dialog->doneButton->buttonImage->color(), c.done ? EnableColor : DisableColor);
        // The old dialog is gone before the next case opens its own, so two sets of fields don't
        // exist side by side.
        dialog->Dispose();
        clock.Advance();
    }
}

TEST_F(ProfileEditLinkTest, DoneEmitsTheTypedAddressAndTitleAndLeavesTheClosingToTheOpener) {
    auto* dialog = OpenDialog();
    std::vector<std::pair<std::string, std::string>> edited;
    auto subscription = dialog->LinkEditedObs().Subscribe([&](const auto& link) { edited.push_back(link); });
    Type(dialog->urlInput.Get(), "https://example.com/blog");
    Type(dialog->titleInput.Get(), "Blog");
    Tap(dialog->doneButton->button.Get());
    // Comparing the whole vector also proves that neither of the two typing steps emitted a pair
    // and that the tap emitted just one.
    EXPECT_EQ(edited, (std::vector<std::pair<std::string, std::string>>{{"https://example.com/blog", "Blog"}}));
    EXPECT_FALSE(dialog->Closed());
    // The dialog stays open until the fixture is torn down, while the lambda refers to the local
    // `edited`, so the subscription must end first.
    subscription.Dispose();
}

TEST_F(ProfileEditLinkTest, TheHeaderSaysAddUnlessBothPartsOfTheEditedLinkAreThere) {
    auto* dialog = OpenDialog();
    // A new link keeps the layout's header.
    EXPECT_EQ(dialog->headerText->text(), ProfileEditLinkView::AddHeader);
    dialog->SetDefaultValue("https://example.com", "Blog");
    EXPECT_EQ(dialog->headerText->text(), ProfileEditLinkView::EditHeader);
    EXPECT_EQ(dialog->urlInput->Text(), "https://example.com");
    EXPECT_EQ(dialog->titleInput->Text(), "Blog");
    // The header is chosen anew on each call: after the full pair gave EditHeader, a pair with
    // either half empty has to bring AddHeader back.
    dialog->SetDefaultValue("https://example.com", "");
    EXPECT_EQ(dialog->headerText->text(), ProfileEditLinkView::AddHeader);
    dialog->SetDefaultValue("", "Blog");
    EXPECT_EQ(dialog->headerText->text(), ProfileEditLinkView::AddHeader);
}

TEST_F(ProfileEditLinkTest, ClearButtonsEmptyTheirFieldAndDeleteIsShownOnRequest) {
    auto* dialog = OpenDialog();
    dialog->SetDefaultValue("https://example.com", "Blog");
    // The title is changed first because an unchanged pair keeps Done shut. With "My blog" in
    // place of "Blog" it opens, and only then can clearing the address be seen to shut it.
    Type(dialog->titleInput.Get(), "My blog");
    ASSERT_TRUE(dialog->doneButton->Interactable());
    Tap(dialog->urlClearButton.Get());
    // The dialog's own text and the field's text are checked apart, as a clear has to reach both.
    // The title must survive the clearing of the address.
    EXPECT_EQ(dialog->UrlText(), "");
    EXPECT_EQ(dialog->urlInput->Text(), "");
    EXPECT_EQ(dialog->TitleText(), "My blog");
    EXPECT_FALSE(dialog->doneButton->Interactable());
    Tap(dialog->titleClearButton.Get());
    EXPECT_EQ(dialog->titleInput->Text(), "");

    int deletes = 0;
    auto subscription = dialog->LinkDeleteObs().Subscribe([&](const auto&) { ++deletes; });
    Tap(dialog->deleteButton.Get());
    EXPECT_EQ(deletes, 1);
    // The button is tapped before it is hidden, and activeSelf reads its own flag, whatever the
    // state of its parents.
    dialog->SetDeleteButtonActive(false);
    EXPECT_FALSE(dialog->deleteButton->gameObject()->activeSelf());
    dialog->SetDeleteButtonActive(true);
    EXPECT_TRUE(dialog->deleteButton->gameObject()->activeSelf());
    subscription.Dispose();
}

TEST_F(ProfileEditLinkTest, BothFieldsHideOnRequestAndWhenTheDialogCloses) {
    auto* dialog = OpenDialog();
    auto* url = dialog->urlInput.Get();
    auto* title = dialog->titleInput.Get();
    // Without native instances the "not shown" checks below would pass for the wrong reason.
    ASSERT_TRUE(url->IsNativeUiCreated());
    ASSERT_TRUE(title->IsNativeUiCreated());
    dialog->ShowEditText(false);
    EXPECT_FALSE(Shown(url));
    EXPECT_FALSE(Shown(title));
    dialog->ShowEditText(true);
    EXPECT_TRUE(Shown(url));
    EXPECT_TRUE(Shown(title));
    // Hidden as the closing starts, while the fields still exist.
    dialog->Close(false);
    // Just one frame, so that the closing has begun but the fields can still be looked up.
    clock.Advance();
    // Tells a hidden field from a destroyed one, which Shown would report alike.
    ASSERT_NE(native->Find(url->ReceiverName()), nullptr);
    EXPECT_FALSE(Shown(url));
    EXPECT_FALSE(Shown(title));
}

// ---- the link list

class ProfileEditLinkTopTest : public ProfileLinkDialogsFixture {
protected:
    ProfileEditLinkTopView* OpenList() { return Open<ProfileEditLinkTopView>(Tamsine::SubLayerType::ProfileLinkView); }
    // Makes links with the ids 0 to count - 1. Repeated calls append to `titles` and `urls`
    // without clearing them, so properties behind earlier rows stay alive, and an index below the
    // first call's count still means the first set.
    std::vector<ProfileLinkEditItem::LinkItem> Items(int count) {
        std::vector<ProfileLinkEditItem::LinkItem> items;
        for (int i = 0; i < count; ++i) {
            titles.emplace_back(std::make_unique<Engine::Rx::ReactiveProperty<std::string>>("Link " + std::to_string(i)));
            urls.emplace_back(
                std::make_unique<Engine::Rx::ReactiveProperty<std::string>>("https://example.com/" + std::to_string(i)));
            items.push_back({static_cast<std::int32_t>(i), *titles.back(), *urls.back()});
        }
        return items;
    }

    // Held through unique_ptr so that a property keeps its address when the vector grows; `items`
    // is built from these objects while more are being added.
    std::vector<std::unique_ptr<Engine::Rx::ReactiveProperty<std::string>>> titles;
    std::vector<std::unique_ptr<Engine::Rx::ReactiveProperty<std::string>>> urls;
};

TEST_F(ProfileEditLinkTopTest, TheAddButtonTurnsTheDisabledColourAndReportsItselfAtTheMaximum) {
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->MaxLinkCount(), 5);
    int adds = 0, refused = 0;
    auto add = list->OnClickLinkAddObs().Subscribe([&](const auto&) { ++adds; });
    auto full = list->OnClickLinkAddDisableObs().Subscribe([&](const auto&) { ++refused; });
    struct Case {
        int rows;
        bool enabled;
    };
    // With a maximum of 5, the counts 4 and 5 lie on either side of the limit. The last case, 2,
    // shows that the button recovers after having been full.
    for (const Case c : {Case{0, true}, Case{4, true}, Case{5, false}, Case{2, true}}) {
        SCOPED_TRACE(c.rows);
        // The counters run on through all the cases, so each case compares only its own increase.
        const int addsBefore = adds, refusedBefore = refused;
        list->Setup(Items(c.rows));
        clock.Advance();
        EXPECT_EQ(static_cast<int>(list->LinkItemObjects().size()), c.rows);
        EXPECT_EQ(list->IsAddEnable(), c.enabled);
        const Engine::Color color = c.enabled ? EnableColor : DisableColor;
        EXPECT_EQ(list->linkAddButtonImage->color(), color);
        EXPECT_EQ(list->linkAddButtonText->color(), color);
        // The tap is made in the full state too: the button then still answers, but through the
        // other observable.
        Tap(list->linkAddButton.Get());
        EXPECT_EQ(adds - addsBefore, c.enabled ? 1 : 0);
        EXPECT_EQ(refused - refusedBefore, c.enabled ? 0 : 1);
    }
    add.Dispose();
    full.Dispose();
}

TEST_F(ProfileEditLinkTopTest, RowsFollowTheirLinkAndTheirEditButtonsNameTheirRow) {
    auto* list = OpenList();
    list->Setup(Items(3));
    clock.Advance();
    ASSERT_EQ(list->LinkItemObjects().size(), 3u);
    auto* second = list->LinkItemObjects()[1].Get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Id(), 1);
    EXPECT_EQ(second->titleText->text(), "Link 1");
    EXPECT_EQ(second->urlText->text(), "https://example.com/1");
    // No set-up or clock step follows, so the row has to take the new title at once from the
    // property.
    titles[1]->SetValue("Diary");
    EXPECT_EQ(second->titleText->text(), "Diary");

    std::vector<std::int32_t> edits;
    auto subscription = list->OnClickLinkEditObs().Subscribe([&](std::int32_t id) { edits.push_back(id); });
    // Tapped in the order 2, 1 so that the expected ids can't come from merely counting the taps.
    Tap(list->LinkItemObjects()[2]->editButton.Get());
    Tap(second->editButton.Get());
    EXPECT_EQ(edits, (std::vector<std::int32_t>{2, 1}));

    // A new set replaces the rows; the old ones answer no more.
    list->Setup(Items(1));
    clock.Advance();
    EXPECT_EQ(list->LinkItemObjects().size(), 1u);
    EXPECT_EQ(list->LinkItemObjects()[0]->titleText->text(), "Link 0");
    Tap(list->LinkItemObjects()[0]->editButton.Get());
    // The subscription made before the second set-up also hears the new row, whose id starts again
    // at 0.
    EXPECT_EQ(edits, (std::vector<std::int32_t>{2, 1, 0}));
    subscription.Dispose();
}

TEST_F(ProfileEditLinkTopTest, ARowsEditMayReplaceEveryRowFromItsOwnClick) {
    auto* list = OpenList();
    list->Setup(Items(3));
    clock.Advance();
    std::vector<std::int32_t> edits;
    // As after an edit: the list is set up anew while the row's click is being handled.
    auto subscription = list->OnClickLinkEditObs().Subscribe([&](std::int32_t id) {
        edits.push_back(id);
        // Replaces the very row that is emitting, so the row's click handling must not depend on
        // that row staying in the list.
        list->Setup(Items(2));
    });
    Tap(list->LinkItemObjects()[1]->editButton.Get());
    clock.Advance();
    // One entry only: the new row with id 1 must not receive the same click again.
    EXPECT_EQ(edits, std::vector<std::int32_t>{1});
    EXPECT_EQ(list->LinkItemObjects().size(), 2u);
    EXPECT_EQ(list->IsAddEnable(), true);
    subscription.Dispose();
}

}  // namespace
}  // namespace ProfileLinkDialogsTesting
