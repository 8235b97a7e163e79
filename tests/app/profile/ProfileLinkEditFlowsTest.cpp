#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/config/ServerConfiguration.h"
#include "app/network/AwsFileUploader.h"
#include "app/network/NetworkHandler.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/popup/GalleryImageLoader.h"
#include "app/ui/profile/ProfileEditLinkTopView.h"
#include "app/ui/profile/ProfileEditLinkView.h"
#include "app/ui/profile/ProfileLinkEditItem.h"
#include "app/ui/profile/ProfileThumbEditView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/TextureUtility.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/core/Guid.h"
#include "engine/platform/Gallery.h"
#include "engine/render/ImageCodec.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Text.h"
#include "framework/input/NativeEditText.h"
#include "tests/app/profile/ProfilePresenterFixture.h"
#include "tests/support/LocalServerRecord.h"
#include "tools/RecordingFadeHandler.h"

namespace ProfilePresenterTesting {
namespace {

using Tamsine::SubLayerType;
using Tamsine::UI::Profile::ProfileEditLinkTopView;
using Tamsine::UI::Profile::ProfileEditLinkView;
using Tamsine::UI::Profile::ProfileThumbEditView;
using Gallery = Engine::Platform::Gallery;
using GalleryPermission = Engine::Platform::GalleryPermission;
using LinkResult = pb::UpdateLinksResponse::ResultType;
using ThumbResult = pb::UpdateThumbResponse::ResultType;

// The server script goes by these paths when a call is held, given a forced answer or counted.
const std::string LinksMethod = "/pb.ProfileService/UpdateLinks";
const std::string ThumbMethod = "/pb.ProfileService/UpdateThumb";
const std::string PresignMethod = "/pb.UploadService/GetPresignedURL";
// SetUp puts these two into the active palette, so a check against them shows that a view took its
// colour from there.
constexpr Engine::Color EnableColor{1, 0.36f, 0.54f, 1};
constexpr Engine::Color DisableColor{0.7f, 0.7f, 0.7f, 1};

// A picked picture: red grows to the right, green upwards (row 0 is the bottom row), so every
// part of it says where it lies.
Engine::Color32 GradientAt(int x, int y, int width, int height) {
    // Width and height must be at least 2, as each is divided by one less than itself. The first
    // pixel gives 0 and the last 255; in a picture 1000 wide, x = 499 gives 499 * 255 / 999 = 127.
    return Engine::Color32(static_cast<std::uint8_t>(x * 255 / (width - 1)),
                           static_cast<std::uint8_t>(y * 255 / (height - 1)), 128, 255);
}

// The own profile with its links, a presenter whose model uploads to the same server, the typed
// texts of the native fields and the gallery stand-in answering from a temporary folder.
class ProfileLinkEditFlowsTest : public ProfilePresenterFixture {
protected:
    void SetUp() override {
        ProfilePresenterFixture::SetUp();
        // The active palette is shared by the whole process, so the one found here is kept for
        // TearDown to put back.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("ProfileLinkEditFlowsTest");
        palette->SetColor("Text/Accent", EnableColor);
        palette->SetColor("Button/Positive", EnableColor);
        palette->SetColor("Button/Negative", DisableColor);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        // A new Guid in the name keeps runs at the same time, and leftovers of earlier ones, out
        // of each other's files.
        folder = std::filesystem::temp_directory_path() / ("profile-flows-" + Engine::Guid::NewGuid().ToString());
        std::filesystem::create_directories(folder);
        // The gallery is a single shared instance: answers left by an earlier test are dropped
        // before permission is granted.
        Gallery::Instance().Reset();
        Gallery::Instance().SetPermission(GalleryPermission::Granted);
        // A configuration listing just the local server, which is why the session below can take
        // entry 0.
        const Json root{{"servers", {LocalServerRecord(*server, "profile")}}};
        network = std::make_unique<Tamsine::NetworkHandler>(
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())),
            fade, Tamsine::NetworkSessionSettings{});
        network->CreateSession(network->Servers().at(0));
        network->GetClientEntity()->UpdateToken(accessToken, INT64_MAX / 2,
                                                [] { return Engine::Tasks::FromResult(true); });
        // Takes the network handler by reference, so it is made after the handler and dropped
        // before it.
        uploader =
            std::make_unique<Tamsine::AwsFileUploader>(*network, Tamsine::AwsFileUploader::LoadingScopeFactory{});
        // Comes last because the model is given the uploader. A test that needs another number of
        // links calls MakeOwn again.
        MakeOwn(2);
    }
    // Goes against the order of making: the subscription, the presenter, the model it was given,
    // the uploader the model was given, then the network under the uploader. Changing the order
    // would leave one of them holding something already destroyed.
    void TearDown() override {
        results.Dispose();
        grids.reset();
        profileModel.reset();
        uploader.reset();
        network.reset();
        Gallery::Instance().Reset();
        // With an error code remove_all reports a failure instead of throwing, so a file that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        ProfilePresenterFixture::TearDown();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // Server, client and expected rows take their texts from these two, so index i means the same
    // link everywhere.
    static std::string TitleOf(int i) { return "Link " + std::to_string(i); }
    static std::string UrlOf(int i) { return "https://example.com/" + std::to_string(i); }

    // The own profile with `linkCount` links, on the server and on the client alike, shown.
    void MakeOwn(int linkCount) {
        // Runs again within a test, so the old objects go first. The presenter was given the model
        // by reference and the model a raw pointer to ownProfile, which is replaced further down;
        // both must be gone by then.
        results.Dispose();
        grids.reset();
        profileModel.reset();
        clock.Advance();
        pb::UserProfile own;
        own.set_mid(self);
        own.set_name("Self");
        for (int i = 0; i < linkCount; ++i) {
            pb::ProfileLink* link = own.add_links();
            link->set_name(TitleOf(i));
            link->set_url(UrlOf(i));
            link->set_order(i);
        }
        // Written straight into the account, not sent as a call, so the counts of UpdateLinks
        // calls stay as they were. A failed ASSERT in here ends MakeOwn, not the test that called
        // it.
        ASSERT_TRUE(server->accounts().EditProfile(self, [&](pb::UserProfile& stored) {
            *stored.mutable_links() = own.links();
        }));
        // Built from the same message the server's links were copied from, so both sides start out
        // equal.
        ownProfile = std::make_unique<Tamsine::ClientUser::ProfileBasicModel>(own, std::vector<pb::EquippedItem>{},
                                                                             nullptr, true);
        profileModel = std::make_unique<Tamsine::Profile::ProfilePostModel>(
            [this] { return session; }, ownProfile.get(), &follows, &fans, &favorites, uploader.get(), &account, events,
            db.get(), &db->TrackEventCountAccessor(), nullptr, [](const std::string&) {});
        grids = std::make_unique<ProfilePostThumbPresenter>(Engine::Guid::NewGuid(), *layers, nullptr, *profileModel,
                                                            *thumbs, nullptr, nullptr, follows, nullptr, nullptr,
                                                            *avatarService, *avatarEdit);
        // Emptied before the new subscription, so a wait for a result cannot be met by one from an
        // earlier case.
        published.clear();
        results = grids->EditResultObs().Subscribe([this](const std::string& name) { published.push_back(name); });
        ASSERT_NE(Open(self), nullptr);
    }

    // Null means that no list is open or that more than one is, so a list opened twice fails the
    // caller's null check too. LinkDialog and CropFrame work the same way.
    ProfileEditLinkTopView* OpenList() {
        Run(grids->OpenLinkEditTopView());
        Settle();
        const auto open = Open<ProfileEditLinkTopView>(SubLayerType::ProfileLinkView);
        return open.size() == 1 ? open[0] : nullptr;
    }
    ProfileEditLinkView* LinkDialog() const {
        const auto open = Open<ProfileEditLinkView>(SubLayerType::ProfileLinkEditView);
        return open.size() == 1 ? open[0] : nullptr;
    }
    ProfileThumbEditView* CropFrame() const {
        const auto open = Open<ProfileThumbEditView>(SubLayerType::ProfileIconEditView);
        return open.size() == 1 ? open[0] : nullptr;
    }
    // The rows of the list as "id:title url".
    static std::vector<std::string> Rows(const ProfileEditLinkTopView& list) {
        std::vector<std::string> rows;
        for (const auto& ref : list.LinkItemObjects())
            if (auto* row = ref.Get())
                rows.push_back(std::to_string(row->Id()) + ":" + row->titleText->text() + " " + row->urlText->text());
        return rows;
    }
    static std::string Row(int id, const std::string& title, const std::string& url) {
        return std::to_string(id) + ":" + title + " " + url;
    }
    // What the server has stored, as "title url" in its order. An unknown account gives an empty
    // list, just as one without links does.
    std::vector<std::string> ServerLinks() const {
        std::vector<std::string> links;
        if (const auto stored = server->accounts().Profile(self))
            for (const auto& link : stored->links()) links.push_back(link.name() + " " + link.url());
        return links;
    }
    // The same form as ServerLinks, read from the client's own model.
    std::vector<std::string> ClientLinks() const {
        std::vector<std::string> links;
        for (const auto& link : ownProfile->Links()) links.push_back(link->Title.Value() + " " + link->Url.Value());
        return links;
    }

    // The text enters from the native side, addressed by the field's receiver name, as if typed on
    // the device. The frame after it lets the field take the text before a test presses Done.
    void Type(Brivel::Input::NativeEditText* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(native->Replace(field->ReceiverName(), text));
        clock.Advance();
    }
    // False as well for a null field and for one the native side does not know.
    bool Shown(Brivel::Input::NativeEditText* field) const {
        const auto* instance = field ? native->Find(field->ReceiverName()) : nullptr;
        return instance && instance->shown;
    }
    void PressDone(ProfileEditLinkView& dialog) { Press(dialog.doneButton->button.Get()); }
    // Presses the button of the topmost open common dialog with that label.
    void PressDialogButton(const std::string& label) {
        // Buttons outside a dialog and those of a closed dialog are passed over: a closed one can
        // still be in the hierarchy with the same label. The return after the press keeps it to
        // one button.
        for (auto* button : canvasRoot->GetComponentsInChildren<Tamsine::UI::ExButton>()) {
            auto* dialog = button->GetComponentInParent<Tamsine::UI::DialogLayer>();
            if (!dialog || dialog->Closed()) continue;
            for (auto* text : button->GetComponentsInChildren<Engine::Text>())
                if (text->text() == label) {
                    Press(button);
                    return;
                }
        }
        // Marks the test as failed but lets it run on, so later checks may fail as a result.
        ADD_FAILURE() << "no open dialog button " << label;
    }
    // Ends a case: a message left open would turn up in the next case's DialogBodies.
    void CloseMessages() {
        for (auto* dialog : canvasRoot->GetComponentsInChildren<Tamsine::UI::DialogLayer>())
            if (!dialog->Closed()) dialog->Close(true);
        Settle();
    }
    std::vector<std::string> BottomToasts() const {
        std::vector<std::string> shown;
        for (auto* toast : canvasRoot->GetComponentsInChildren<Tamsine::UI::BottomToastLayer>())
            if (!toast->Closed() && toast->messageText) shown.push_back(toast->messageText->text());
        return shown;
    }
    // Holds for the next UpdateLinks call alone. The server's stored links are not changed by a
    // forced refusal, which the deletion test relies on.
    void ForceLinksAnswer(LinkResult result) {
        auto reply = std::make_shared<pb::UpdateLinksResponse>();
        reply->set_result_type(result);
        server->rpcScript().ForceNextReply(LinksMethod, reply);
    }
    void ForceThumbAnswer(ThumbResult result) {
        auto reply = std::make_shared<pb::UpdateThumbResponse>();
        reply->set_result_type(result);
        server->rpcScript().ForceNextReply(ThumbMethod, reply);
    }

    // A PNG of the gradient in the temporary folder.
    std::filesystem::path WritePicture(const std::string& name, int width, int height) {
        auto texture = Engine::Texture2D::Create(width, height);
        // Pixels go row by row from the bottom, so (x, y) lies at y * width + x. The cast comes
        // before the multiplication, so the product is worked out in size_t.
        std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] = GradientAt(x, y, width, height);
        texture->SetPixels32(pixels);
        texture->Apply();
        const auto png = texture->EncodeToPNG();
        const auto path = folder / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
        return path;
    }
    // The gallery's next answer is that file; the crop frame it opens, or null.
    ProfileThumbEditView* PickIntoCropFrame(const std::filesystem::path& picture) {
        // If a crop frame is already open, that one is returned.
        Gallery::Instance().SetPickAnswer(picture.string());
        Run(grids->OpenThumbEditView());
        Settle();
        return CropFrame();
    }
    // The JPEG the last picture update named, decoded.
    std::shared_ptr<Engine::Texture2D> LastUpload() const {
        // Follows the last UpdateThumb request back to the file it names. Null if there was no
        // such call, if the address has no "/file/" part, or if the upload is missing, not
        // declared as JPEG or cannot be decoded.
        const auto calls = server->rpcScript().CallsOf(ThumbMethod);
        if (calls.empty()) return nullptr;
        const auto* sent = dynamic_cast<const pb::UpdateThumbRequest*>(calls.back().request.get());
        if (!sent) return nullptr;
        const auto& url = sent->thumb_url();
        const auto at = url.rfind("/file/");
        if (at == std::string::npos) return nullptr;
        // "/file/" is six characters long, so an address ending in "/file/abc" leads to the upload
        // stored under "/put/abc".
        const auto upload = server->http().Upload("/put/" + url.substr(at + 6));
        if (!upload || upload->contentType != "image/jpeg") return nullptr;
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(upload->body.data()),
                                                  upload->body.size());
        // The 1 x 1 size is only a start: LoadImage gives the texture the size of the decoded
        // picture.
        auto decoded = Engine::Texture2D::Create(1, 1);
        return decoded->LoadImage(bytes) ? decoded : nullptr;
    }
    // Ends a picture edit: done in the crop frame, then the server's answer.
    void FinishCrop(ProfileThumbEditView& crop) {
        // Counted beforehand, so an earlier picture update in the same test does not end the wait.
        // published must be empty on entry, or the wait could end before this edit's result is in.
        const std::size_t before = CallsOf(ThumbMethod);
        Press(crop.editEndButton.Get());
        SettleUntil([&] { return CallsOf(ThumbMethod) > before && !published.empty(); });
    }

    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> nativeRegistrations = native->Register();
    std::shared_ptr<Engine::ColorPalette> previousPalette;
    std::filesystem::path folder;
    // Declared above network, which is given it, so it is destroyed after the handler.
    Tools::RecordingFadeHandler fade;
    std::unique_ptr<Tamsine::NetworkHandler> network;
    std::unique_ptr<Tamsine::AwsFileUploader> uploader;
    Engine::Disposable results;
    std::vector<std::string> published;
};

// ---- the link list

TEST_F(ProfileLinkEditFlowsTest, AFullListTakesTheDisabledColourAndItsAddTapOnlyShowsTheLimitToast) {
    // One link below the limit and right at it: the fifth may still be added, a sixth may not.
    struct Case {
        int links;
        bool full;
    } cases[] = {{4, false}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.links << " links");
        MakeOwn(c.links);
        ProfileEditLinkTopView* list = OpenList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Rows(*list).size(), static_cast<std::size_t>(c.links));
        EXPECT_EQ(list->linkAddButtonImage->color(), c.full ? DisableColor : EnableColor);
        Press(list->linkAddButton.Get());
        Settle();
        if (!c.full) {
            EXPECT_TRUE(BottomToasts().empty());
            ProfileEditLinkView* dialog = LinkDialog();
            ASSERT_NE(dialog, nullptr);
            // A new link: the layout's header, nothing typed, nothing to delete.
            EXPECT_EQ(dialog->headerText->text(), ProfileEditLinkView::AddHeader);
            EXPECT_EQ(dialog->urlInput->Text(), "");
            EXPECT_FALSE(dialog->deleteButton->gameObject()->activeSelf());
            // The toast checks below are for the full list.
            continue;
        }
        EXPECT_EQ(LinkDialog(), nullptr);
        EXPECT_EQ(BottomToasts(), std::vector<std::string>{"追加できるリンクは5件までです"});
        // 0.4 s went with the tap and a few frames since; the toast stays to 1.5 s.
        clock.AdvanceSeconds(0.9, 0.05);
        EXPECT_EQ(BottomToasts().size(), 1u);
        // 0.4 + 0.9 = 1.3 s is still within the 1.5 s; another 0.4 s makes 1.7 s, and the toast
        // has gone.
        clock.AdvanceSeconds(0.4, 0.05);
        EXPECT_TRUE(BottomToasts().empty());
        // Counts over both cases: neither opening the dialog nor tapping at the limit sends
        // anything.
        EXPECT_EQ(CallsOf(LinksMethod), 0u);
    }
}

TEST_F(ProfileLinkEditFlowsTest, AnAddedAndAChangedLinkReachTheServerAndTheList) {
    ProfileEditLinkTopView* list = OpenList();
    ASSERT_NE(list, nullptr);
    Press(list->linkAddButton.Get());
    Settle();
    ProfileEditLinkView* adding = LinkDialog();
    ASSERT_NE(adding, nullptr);
    Type(adding->urlInput.Get(), "https://example.net/new");
    Type(adding->titleInput.Get(), "New");
    PressDone(*adding);
    // The result is published once the server has answered, so server, dialog and rows are
    // compared after that.
    SettleUntil([&] { return !published.empty(); });
    EXPECT_EQ(published, std::vector<std::string>{"SUCCESS"});
    EXPECT_EQ(LinkDialog(), nullptr);
    EXPECT_TRUE(DialogBodies().empty());
    // A new link goes to the end. Row ids are positions in the list, so it gets id 2 after the two
    // there were.
    const std::vector<std::string> added{TitleOf(0) + " " + UrlOf(0), TitleOf(1) + " " + UrlOf(1),
                                         "New https://example.net/new"};
    EXPECT_EQ(ServerLinks(), added);
    EXPECT_EQ(Rows(*list), (std::vector<std::string>{Row(0, TitleOf(0), UrlOf(0)), Row(1, TitleOf(1), UrlOf(1)),
                                                    Row(2, "New", "https://example.net/new")}));

    // The row's edit button opens its link filled in; only the title changes.
    Press(list->LinkItemObjects()[1]->editButton.Get());
    Settle();
    ProfileEditLinkView* changing = LinkDialog();
    ASSERT_NE(changing, nullptr);
    EXPECT_EQ(changing->headerText->text(), ProfileEditLinkView::EditHeader);
    EXPECT_EQ(changing->urlInput->Text(), UrlOf(1));
    EXPECT_EQ(changing->titleInput->Text(), TitleOf(1));
    EXPECT_TRUE(changing->deleteButton->gameObject()->activeSelf());
    Type(changing->titleInput.Get(), "Renamed");
    PressDone(*changing);
    // published still holds the first result, so the second edit is finished when there are two
    // entries.
    SettleUntil([&] { return published.size() == 2; });
    EXPECT_EQ(published.back(), "SUCCESS");
    EXPECT_EQ(LinkDialog(), nullptr);
    // The edit replaces the link in place: the order, the address and the two neighbours stay as
    // they were.
    EXPECT_EQ(ServerLinks(), (std::vector<std::string>{added[0], "Renamed " + UrlOf(1), added[2]}));
    EXPECT_EQ(Rows(*list), (std::vector<std::string>{Row(0, TitleOf(0), UrlOf(0)), Row(1, "Renamed", UrlOf(1)),
                                                    Row(2, "New", "https://example.net/new")}));
}

TEST_F(ProfileLinkEditFlowsTest, DoneAgainWhileTheEditIsSentSendsNothingMore) {
    ProfileEditLinkTopView* list = OpenList();
    ASSERT_NE(list, nullptr);
    Press(list->linkAddButton.Get());
    Settle();
    ProfileEditLinkView* dialog = LinkDialog();
    ASSERT_NE(dialog, nullptr);
    Type(dialog->urlInput.Get(), "https://example.net/new");
    Type(dialog->titleInput.Get(), "New");
    server->rpcScript().Enqueue(LinksMethod, LocalServer::RpcOutcome{.hold = true});
    PressDone(*dialog);
    // Waits until the server holds the call, so the second press surely falls while the first edit
    // is on its way.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(LinksMethod) == 1; }, 30));
    PressDone(*dialog);
    Settle();
    server->rpcScript().Release(LinksMethod);
    SettleUntil([&] { return !published.empty(); });
    EXPECT_EQ(CallsOf(LinksMethod), 1u);
    // Two links at the start and one added: a second edit let through would show as a fourth link
    // here or as a second call above.
    EXPECT_EQ(ClientLinks().size(), 3u);
    EXPECT_EQ(Rows(*list).size(), 3u);
}

TEST_F(ProfileLinkEditFlowsTest, DeletingAsksFirstRemovesAtOnceAndPutsTheLinkBackWhenTheServerRefuses) {
    const std::vector<std::string> all{Row(0, TitleOf(0), UrlOf(0)), Row(1, TitleOf(1), UrlOf(1)),
                                       Row(2, TitleOf(2), UrlOf(2))};
    // rowsWhileSent is what the list shows before the server has answered, rowsAfter what it shows
    // afterwards. The remaining rows are numbered anew: with Link 0 gone, Link 1 has id 0 and Link
    // 2 has id 1.
    struct Case {
        const char* name;
        const char* button;
        bool refused;
        std::vector<std::string> rowsWhileSent;
        std::vector<std::string> rowsAfter;
        std::vector<std::string> bodiesAfter;
        bool dialogStays;
    } cases[] = {
        {"kept", "キャンセル", false, all, all, {}, true},
        {"removed", "削除", false, {Row(0, TitleOf(1), UrlOf(1)), Row(1, TitleOf(2), UrlOf(2))},
         {Row(0, TitleOf(1), UrlOf(1)), Row(1, TitleOf(2), UrlOf(2))}, {}, false},
        // The first link back at its place: every row after it has its index again.
        {"refused", "削除", true, {Row(0, TitleOf(1), UrlOf(1)), Row(1, TitleOf(2), UrlOf(2))}, all,
         {"ユーザーが見つかりませんでした"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeOwn(3);
        // Calls add up over the cases, so each one is measured from its own start.
        const std::size_t callsBefore = CallsOf(LinksMethod);
        ProfileEditLinkTopView* list = OpenList();
        ASSERT_NE(list, nullptr);
        Press(list->LinkItemObjects()[0]->editButton.Get());
        Settle();
        ProfileEditLinkView* dialog = LinkDialog();
        ASSERT_NE(dialog, nullptr);
        Press(dialog->deleteButton.Get());
        Settle();
        EXPECT_EQ(DialogBodies(), std::vector<std::string>{"リンクを削除しますか？"});
        // The confirmation lies over the fields: both are hidden under it.
        EXPECT_FALSE(Shown(dialog->urlInput.Get()));
        EXPECT_FALSE(Shown(dialog->titleInput.Get()));
        // Pressing delete only asks; nothing is sent before the confirmation is answered.
        EXPECT_EQ(CallsOf(LinksMethod), callsBefore);

        // One side is a std::string, so the texts are compared and not the addresses of the two
        // literals.
        const bool sent = c.button != std::string("キャンセル");
        // The held outcome and the forced answer below both apply to the same call: it waits at
        // the server first and is refused once released.
        if (sent) server->rpcScript().Enqueue(LinksMethod, LocalServer::RpcOutcome{.hold = true});
        if (c.refused) ForceLinksAnswer(pb::UpdateLinksResponse::NOT_FOUND);
        PressDialogButton(c.button);
        Settle();
        // The server cannot have answered yet, so a row missing here was removed on the client
        // ahead of the reply.
        EXPECT_EQ(Rows(*list), c.rowsWhileSent);
        if (sent) {
            ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(LinksMethod) == 1; }, 30));
            server->rpcScript().Release(LinksMethod);
        }
        // Cancelling publishes nothing, so that case has nothing to wait for and the condition is
        // true from the start.
        SettleUntil([&] { return !sent || !published.empty(); });
        EXPECT_EQ(Rows(*list), c.rowsAfter);
        EXPECT_EQ(DialogBodies(), c.bodiesAfter);
        // After a refusal the link exists again, and so does its dialog; after a removal there is
        // nothing left to edit.
        EXPECT_EQ(LinkDialog() != nullptr, c.dialogStays);
        if (!sent) {
            EXPECT_EQ(CallsOf(LinksMethod), callsBefore);
            EXPECT_TRUE(published.empty());
            // Shown again once the confirmation started closing.
            EXPECT_TRUE(Shown(dialog->urlInput.Get()));
            EXPECT_TRUE(Shown(dialog->titleInput.Get()));
            continue;
        }
        EXPECT_EQ(CallsOf(LinksMethod), callsBefore + 1);
        EXPECT_EQ(published, std::vector<std::string>{c.refused ? "NOT_FOUND" : "SUCCESS"});
        EXPECT_EQ(ServerLinks().size(), c.refused ? 3u : 2u);
        CloseMessages();
    }
}

TEST_F(ProfileLinkEditFlowsTest, EachLinkResultHasItsMessageAndOnlySuccessClosesTheDialog) {
    // published is the name given out through EditResultObs, bodies are the messages on screen,
    // and closes tells whether the link dialog is gone afterwards.
    struct Case {
        LinkResult result;
        const char* published;
        std::vector<std::string> bodies;
        bool closes;
    } cases[] = {
        {pb::UpdateLinksResponse::NONE, "NONE", {"リンクを変更できませんでした"}, false},
        {pb::UpdateLinksResponse::SUCCESS, "SUCCESS", {}, true},
        {pb::UpdateLinksResponse::NG_WORD, "NG_WORD", {"NGワードが含まれています"}, false},
        {pb::UpdateLinksResponse::INVALID_FORMAT, "INVALID_FORMAT", {"リンクの形式が不正です"}, false},
        {pb::UpdateLinksResponse::NOT_FOUND, "NOT_FOUND", {"ユーザーが見つかりませんでした"}, false},
        // A result the table does not know: nothing to say, the dialog stays.
        {static_cast<LinkResult>(9), "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published);
        // Built anew for each case, because the successful one adds a link and the row counts
        // below start from two.
        MakeOwn(2);
        ProfileEditLinkTopView* list = OpenList();
        ASSERT_NE(list, nullptr);
        Press(list->linkAddButton.Get());
        Settle();
        ProfileEditLinkView* dialog = LinkDialog();
        ASSERT_NE(dialog, nullptr);
        Type(dialog->urlInput.Get(), "https://example.net/new");
        Type(dialog->titleInput.Get(), "New");
        // Set before Done is pressed, so that it is the answer to this edit.
        ForceLinksAnswer(c.result);
        PressDone(*dialog);
        // The unknown result is published as an empty name, which still counts as an entry and so
        // ends the wait.
        SettleUntil([&] { return !published.empty(); });
        EXPECT_EQ(published, std::vector<std::string>{c.published});
        EXPECT_EQ(DialogBodies(), c.bodies);
        EXPECT_EQ(LinkDialog() == nullptr, c.closes);
        // The typed link stays in the fields for another try.
        if (!c.closes) {
            EXPECT_EQ(dialog->urlInput->Text(), "https://example.net/new");
        }
        // Two links and the new one make three on success; with the other results the list is back
        // at, or still at, two.
        EXPECT_EQ(Rows(*list).size(), c.result == pb::UpdateLinksResponse::SUCCESS ? 3u : 2u);
        CloseMessages();
    }
}

TEST_F(ProfileLinkEditFlowsTest, TheListTheLinkDialogAndTheCropFrameAreOpenedOnceAndCloseWithThePresenter) {
    ProfileEditLinkTopView* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Asked for a second time while the list is open; the count further down has to stay at one.
    Run(grids->OpenLinkEditTopView());
    Press(list->LinkItemObjects()[0]->editButton.Get());
    // Asks for link 1 while the dialog for link 0 is opening or open.
    Run(grids->OpenLinkEditView(1));
    Settle();
    EXPECT_EQ(Open<ProfileEditLinkTopView>(SubLayerType::ProfileLinkView).size(), 1u);
    ProfileEditLinkView* dialog = LinkDialog();
    ASSERT_NE(dialog, nullptr);
    // The first one stays as it was opened: the second asked for another link and got nothing.
    EXPECT_EQ(dialog->titleInput->Text(), TitleOf(0));
    const auto picture = WritePicture("square.png", 300, 300);
    ProfileThumbEditView* crop = PickIntoCropFrame(picture);
    ASSERT_NE(crop, nullptr);
    // The same address proves that the first frame is still there. A second one beside it would
    // have made CropFrame return null.
    EXPECT_EQ(PickIntoCropFrame(picture), crop);
    // Disposing the presenter has to take down the three views it opened, though none of them was
    // closed by hand.
    grids->Dispose();
    Settle();
    EXPECT_TRUE(Open<ProfileEditLinkTopView>(SubLayerType::ProfileLinkView).empty());
    EXPECT_EQ(LinkDialog(), nullptr);
    EXPECT_EQ(CropFrame(), nullptr);
}

// ---- the picture

TEST_F(ProfileLinkEditFlowsTest, APictureMovedAndZoomedIsUploadedAsExactlyTheSquareTheFrameShows) {
    const auto picture = WritePicture("tall.png", 1000, 1500);
    ProfileThumbEditView* crop = PickIntoCropFrame(picture);
    ASSERT_NE(crop, nullptr);
    // Twice the size (1400 x 2100 under the 700 frame), pushed up and right into the corner: the
    // frame shows the bottom-left 500 x 500 pixels of the picture.
    crop->OnPinch(Tamsine::Input::PinchEventData(Tamsine::Input::PinchStatus::Running, {}, 100));
    // At that size the picture reaches 350 beyond the frame on the left and right and 700 above
    // and below when centred. A drag of 2000 each way is far more than that, so the movement has
    // to stop at the corner.
    crop->OnDrag(
        Tamsine::Input::SwipeEventData(Tamsine::Input::SwipeStatus::Running, 1, {}, {2000, 2000}, {2000, 2000}));
    // Read before the edit is finished, because the frame closes with it.
    const ProfileThumbEditView::EditData shown = crop->CurrentEditData();
    FinishCrop(*crop);
    EXPECT_EQ(CropFrame(), nullptr);
    EXPECT_EQ(published, std::vector<std::string>{"SUCCESS"});
    EXPECT_TRUE(DialogBodies().empty());
    const auto uploaded = LastUpload();
    ASSERT_NE(uploaded, nullptr);
    ASSERT_EQ(uploaded->width(), 256);
    ASSERT_EQ(uploaded->height(), 256);

    // The expected square is cut from the same file with the sizes and centre the frame reported,
    // so the comparison covers everything between the frame and the server.
    const auto source = Tamsine::GalleryImageLoader::LoadPicture(picture);
    ASSERT_NE(source, nullptr);
    const auto expected = App::Scripts::Utility::TextureUtility::TrimTextureFromSource(
        *source, shown.TotalSize, shown.TrimSize, shown.CenterPos);
    ASSERT_NE(expected, nullptr);
    const auto got = uploaded->GetPixels32();
    const auto want = expected->GetPixels32();
    ASSERT_EQ(got.size(), want.size());
    // The largest difference found in one colour channel of one pixel. Alpha is left out, as JPEG
    // does not carry it.
    int worst = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        worst = std::max({worst, std::abs(got[i].r - want[i].r), std::abs(got[i].g - want[i].g),
                          std::abs(got[i].b - want[i].b)});
    EXPECT_LE(worst, 16) << "beyond what JPEG quality 75 changes";
    // And by the picture itself: the square's corners and middle are those of its bottom-left part.
    struct Probe {
        int u, v;
    } probes[] = {{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 128}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "at " << p.u << ", " << p.v);
        const Engine::Color32 seen = got[static_cast<std::size_t>(p.v) * 256 + p.u];
        // Takes the middle of an uploaded pixel back to the 500 x 500 part, (u + 0.5) * 500 / 256
        // in whole numbers: u = 0 gives 0, 128 gives 250 and 255 gives 499. The expected red at
        // those places is 0, 63 and 127.
        const Engine::Color32 there = GradientAt((p.u * 500 + 250) / 256, (p.v * 500 + 250) / 256, 1000, 1500);
        // Red changes by about 0.26 for each source pixel, so 6 steps are some 23 source pixels or
        // 12 uploaded ones; a square cut further off than that fails. Blue is the same everywhere
        // and would tell nothing.
        EXPECT_NEAR(int{seen.r}, int{there.r}, 6);
        EXPECT_NEAR(int{seen.g}, int{there.g}, 6);
    }
    // The client's model has to name the same address the server has stored.
    EXPECT_EQ(ownProfile->ThumbUrl().Value().first, server->accounts().Profile(self)->thumb_url());
}

TEST_F(ProfileLinkEditFlowsTest, NoPictureFromTheGalleryOpensNoCropFrame) {
    // pickedFile is a name in the temporary folder, or nullopt for a gallery closed without a
    // choice. The refused case names a good picture, so it is the permission that stops it.
    struct Case {
        const char* name;
        GalleryPermission permission;
        std::optional<std::string> pickedFile;
        std::vector<std::string> bodies;
    } cases[] = {
        {"cancelled", GalleryPermission::Granted, std::nullopt, {}},
        {"refused", GalleryPermission::Denied, "tall.png", {"ご利用端末の設定画面より\n権限の変更が必要です"}},
        {"wider than the codecs allow", GalleryPermission::Granted, "wide.png", {}},
        {"no picture", GalleryPermission::Granted, "notes.png", {}},
    };
    WritePicture("tall.png", 1000, 1500);
    // One pixel beyond the limit in width. The height is 2 because GradientAt divides by the
    // height less one.
    const auto wide = WritePicture("wide.png", Engine::ImageCodec::MaxSide + 1, 2);
    // A real PNG of that width, not a file no decoder reads anyway.
    std::ifstream header(wide, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte name of the IHDR
    // chunk. The width follows in bytes 16 to 19, highest byte first.
    unsigned char ihdr[24] = {};
    header.read(reinterpret_cast<char*>(ihdr), sizeof ihdr);
    ASSERT_EQ(ihdr[16] << 24 | ihdr[17] << 16 | ihdr[18] << 8 | ihdr[19], Engine::ImageCodec::MaxSide + 1);
    // Has the ending of a picture but plain text inside, so it is the decoding that must fail.
    std::ofstream(folder / "notes.png") << "not a picture";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gallery::Instance().Reset();
        Gallery::Instance().SetPermission(c.permission);
        // The answer to a permission request is set like the present permission, so asking again
        // in the refused case does not help.
        Gallery::Instance().SetRequestAnswer(c.permission);
        Gallery::Instance().SetPickAnswer(c.pickedFile ? std::optional<std::string>((folder / *c.pickedFile).string())
                                                       : std::nullopt);
        Run(grids->OpenThumbEditView());
        Settle();
        EXPECT_EQ(CropFrame(), nullptr);
        EXPECT_EQ(DialogBodies(), c.bodies);
        EXPECT_TRUE(published.empty());
        CloseMessages();
    }
    // Over all four cases neither an upload address was asked for nor a picture update sent.
    EXPECT_EQ(CallsOf(PresignMethod), 0u);
    EXPECT_EQ(CallsOf(ThumbMethod), 0u);
}

TEST_F(ProfileLinkEditFlowsTest, EachPictureResultHasItsMessage) {
    struct Case {
        ThumbResult result;
        const char* published;
        std::vector<std::string> bodies;
    } cases[] = {
        {pb::UpdateThumbResponse::NONE, "NONE", {"サムネイルを変更できませんでした"}},
        {pb::UpdateThumbResponse::SUCCESS, "SUCCESS", {}},
        {pb::UpdateThumbResponse::NOT_FOUND, "NOT_FOUND", {"ユーザーが見つかりませんでした"}},
        {pb::UpdateThumbResponse::INVALID_FORMAT, "INVALID_FORMAT", {"画像のUrl形式が不正です"}},
    };
    const auto picture = WritePicture("square.png", 300, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published);
        // MakeOwn is not called between these cases, so the last result has to be cleared here;
        // FinishCrop waits for published to be filled.
        published.clear();
        ProfileThumbEditView* crop = PickIntoCropFrame(picture);
        ASSERT_NE(crop, nullptr);
        ForceThumbAnswer(c.result);
        FinishCrop(*crop);
        EXPECT_EQ(published, std::vector<std::string>{c.published});
        EXPECT_EQ(DialogBodies(), c.bodies);
        // Unlike the link dialog, the crop frame closes with a refusal too: a new try starts from
        // the gallery.
        EXPECT_EQ(CropFrame(), nullptr);
        CloseMessages();
    }
}

}  // namespace
}  // namespace ProfilePresenterTesting
