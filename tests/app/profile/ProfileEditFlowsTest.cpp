// The own profile's edit flows on the local server: the edit menu's buttons, the user id's check
// windows and late answers, the id confirmation, every row of the message table of the name, id
// and self-introduction flows, the avatar rename, and the native fields hidden while something
// covers their dialog.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/avatar/AvatarProfileNameEditView.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/profile/ProfileCommentEditView.h"
#include "app/ui/profile/ProfileEditIdView.h"
#include "app/ui/profile/ProfileEditView.h"
#include "app/ui/profile/ProfileIdConfirmView.h"
#include "app/ui/profile/ProfileNameEditView.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/NativeMessages.h"
#include "framework/input/NativeEditText.h"
#include "proto/profile.pb.h"
#include "tests/app/profile/ProfilePresenterFixture.h"

namespace ProfilePresenterTesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::ProfileIdConfirmView;
using Tamsine::UI::Avatar::AvatarProfileNameEditView;
using Tamsine::UI::Profile::ProfileCommentEditView;
using Tamsine::UI::Profile::ProfileEditIdView;
using Tamsine::UI::Profile::ProfileEditView;
using Tamsine::UI::Profile::ProfileNameEditView;
using Status = ProfileEditIdView::ServerIdCheckStatus;
using Gallery = Engine::Platform::Gallery;

// Full method paths, as the server's script uses them to queue outcomes and look up calls.
// ForceReply takes the short name and adds the profile service's prefix itself.
const std::string CheckMethod = "/pb.ProfileService/CheckPlayerCode";
const std::string ChangeIdMethod = "/pb.ProfileService/UpdatePlayerCode";
const std::string RenameMethod = "/pb.AvatarService/UpdateAvatarName";
constexpr const char* BannedWord = "forbiddenword";
// The server's profile and the local avatar model both hold this id, so a rename can find its
// avatar on either side.
constexpr std::int64_t AvatarId = 7001;

// Runs the edit dialogs against a scripted local server and a loopback for the native text fields.
// A test types through the platform message, presses done, then waits for an entry in results,
// which logs the outcome names of the edits. Server answers need both frames and waiting, so
// conditions are awaited with SettleUntil and not by a fixed number of frames.
class ProfileEditFlowsTest : public ProfilePresenterFixture {
protected:
    void SetUp() override {
        ProfilePresenterFixture::SetUp();
        // The gallery is one instance shared by the whole process, so it is reset here and again
        // in TearDown. Otherwise a permission or pick answer could carry over into another test.
        Gallery::Instance().Reset();
        Gallery::Instance().SetPermission(Engine::Platform::GalleryPermission::Granted);
        LocalServer::ApplySeedText(*server, Json({{"ngwords", {BannedWord}}}).dump());
        // The avatar is entered twice: in the server's profile, which answers the rename, and in
        // the local model, which fills the rename dialog and is checked afterwards.
        server->accounts().EditProfile(self, [](pb::UserProfile& profile) {
            auto* avatar = profile.add_avatars();
            avatar->set_avatar_id(AvatarId);
            avatar->set_name("Mio");
        });
        pb::UserAvatarInfo avatar;
        avatar.set_avatar_id(AvatarId);
        avatar.set_name("Mio");
        avatars.UpdateAvatarData(avatar);
        // The rename goes to the server as the profile's edits do.
        avatarEdit = std::make_unique<Tamsine::MyAvatarProfileEditModel>([this] { return session; }, avatars);
        grids = std::make_unique<ProfilePostThumbPresenter>(Engine::Guid::NewGuid(), *layers, nullptr, *profileModel,
                                                            *thumbs, nullptr, nullptr, follows, nullptr, nullptr,
                                                            *avatarService, *avatarEdit);
        // The log starts before any dialog is opened, so its size can be used as a count of
        // answers from zero.
        results = std::make_unique<StreamLog<std::string>>(grids->EditResultObs());
        ASSERT_NE(Open(self), nullptr);
    }
    // The dialogs' fields go while the platform side is still there.
    void TearDown() override {
        // The log is subscribed to a stream of the presenter and goes first. The two frames after
        // the presenter let its dialogs finish before the base takes the rest down.
        results.reset();
        grids.reset();
        clock.AdvanceFrames(2);
        ProfilePresenterFixture::TearDown();
        Gallery::Instance().Reset();
        // The folder exists only if a test wrote a picture. Errors are ignored so that a missing
        // or busy folder does not fail the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The field as the platform reports a user's edit: the whole text.
    void Type(Brivel::Input::NativeEditText* field, const std::string& text) {
        // A failed ASSERT leaves only this function, not the test that called it. The frame at the
        // end lets the edit reach the dialog.
        ASSERT_NE(field, nullptr);
        Engine::NativeMessages::Send(field->ReceiverName(), "OnTextEdited", text);
        clock.Advance();
    }
    static bool DoneOpenOf(ProfileEditIdView* dialog) { return dialog->doneButton->Interactable(); }
    template <class Dialog>
    void PressDone(Dialog& dialog) {
        Press(dialog.doneButton->button.Get());
    }
    bool FieldShown(Brivel::Input::NativeEditText* field) const {
        // The state is read from the platform side, by the field's receiver name. A null field or
        // one without an instance also counts as not shown, so a false answer alone does not prove
        // that a field was hidden; the tests also check that it is shown before or after.
        const auto* instance = field ? native->Find(field->ReceiverName()) : nullptr;
        return instance && instance->shown;
    }
    template <class T>
    T* Only(SubLayerType kind) const {
        const auto open = Open<T>(kind);
        // Returns null for none and also for more than one, so a dialog opened twice fails the
        // caller's null check.
        return open.size() == 1 ? open[0] : nullptr;
    }
    template <class T>
    T* Opened(Engine::Task<void> opening, SubLayerType kind) {
        Run(std::move(opening));
        // Past the opening transition.
        Settle(30);
        return Only<T>(kind);
    }
    // Frames until the edit's answer has come in and its message (if any) has opened.
    void AwaitResult(std::size_t count) {
        SettleUntil([&] { return results->values.size() >= count; });
        Settle(20);
    }
    void PressMessageOk() {
        for (auto* dialog : canvasRoot->GetComponentsInChildren<Tamsine::UI::DialogLayer>()) {
            // A message that is closing can still be in the tree and is passed over. With several
            // open, one call answers only the first that is found.
            if (dialog->Closed()) continue;
            auto buttons = dialog->contentRoot->GetComponentsInChildren<Tamsine::UI::ExButton>();
            ASSERT_FALSE(buttons.empty());
            Press(buttons[0]);
            Settle(20);
            return;
        }
        FAIL() << "no message is open";
    }
    void ForceReply(const std::string& method, const google::protobuf::Message& reply) {
        // The reply is copied into a new message of its own concrete type, so the caller's local
        // may go before the server sends it.
        std::shared_ptr<google::protobuf::Message> copy(reply.New());
        copy->CopyFrom(reply);
        server->rpcScript().ForceNextReply("/pb.ProfileService/" + method, std::move(copy));
    }
    std::vector<std::string> CheckedIds() const {
        std::vector<std::string> ids;
        // Gives the ids in the order of the calls. A call whose request is of another type is left
        // out, which would show as a missing id in the comparison.
        for (const auto& call : server->rpcScript().CallsOf(CheckMethod))
            if (const auto* request = dynamic_cast<const pb::CheckPlayerCodeRequest*>(call.request.get()))
                ids.push_back(request->player_code());
        return ids;
    }
    void HoldNextCheck() {
        // The next check stays unanswered until it is released. This lets a test act while the
        // request is under way.
        LocalServer::RpcOutcome hold;
        hold.hold = true;
        server->rpcScript().Enqueue(CheckMethod, hold);
    }
    // Types an id and lets its window end and its check answer.
    void TypeCheckedId(ProfileEditIdView* dialog, const std::string& id) {
        Type(dialog->idInput.Get(), id);
        // Both conditions are needed. Until the window ends, the status can still belong to an
        // earlier text, so a new call must be seen first; only then does leaving Checking mean
        // that this id was answered.
        const std::size_t before = CallsOf(CheckMethod);
        SettleUntil([&] {
            return CallsOf(CheckMethod) > before && dialog->ServerIdCheckStatusRp().Value() != Status::Checking;
        });
    }
    // The statuses the dialog takes from now on.
    std::shared_ptr<std::vector<Status>> FollowStatus(ProfileEditIdView* dialog) {
        // Skip(1) drops the current value, which is delivered on subscribing. The list is shared
        // with the callback, so it stays valid even if a status arrives after the test has let go
        // of it.
        auto seen = std::make_shared<std::vector<Status>>();
        dialog->ServerIdCheckStatusRp().AsObservable().Skip(1).Subscribe([seen](Status status) { seen->push_back(status); });
        return seen;
    }

    // A small PNG in the temporary folder for the gallery to answer with.
    std::filesystem::path WritePicture() {
        auto texture = Engine::Texture2D::Create(40, 60);
        // One colour for each of the 40 * 60 = 2400 pixels; the array has to match the texture's
        // size.
        texture->SetPixels32(std::vector<Engine::Color32>(40 * 60, Engine::Color32(200, 120, 40, 255)));
        texture->Apply();
        const auto png = texture->EncodeToPNG();
        std::filesystem::create_directories(folder);
        const auto path = folder / "picked.png";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
        return path;
    }

    // A new id in the name gives each test its own folder, so runs side by side do not delete each
    // other's picture.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("profile-edit-flows-" + Engine::Guid::NewGuid().ToString());
    // Both members are set up before SetUp runs, so the loopback is in place when the first field
    // is created. They outlive TearDown, and the registrations go before the loopback they came
    // from.
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> nativeRegistrations = native->Register();
    std::unique_ptr<StreamLog<std::string>> results;
};

TEST_F(ProfileEditFlowsTest, TheEditMenuButtonsOpenTheirScreensFilledFromTheOwnProfileEachOnce) {
    ownProfile->name.SetValue("Self name");
    ownProfile->comment.SetValue("About me");
    grids->OpenProfileEdit().Forget();
    Settle(20);
    ProfileEditView* menu = grids->CurrentEditView();
    ASSERT_NE(menu, nullptr);

    // Pressed twice in a row: the second press comes while the dialog is already opening and must
    // not open another.
    Press(menu->nameEditButton.Get());
    Press(menu->nameEditButton.Get());
    Settle();
    ASSERT_EQ(Open<ProfileNameEditView>(SubLayerType::ProfileNameEditView).size(), 1u);
    EXPECT_EQ(Only<ProfileNameEditView>(SubLayerType::ProfileNameEditView)->NameInputRp().Value(), "Self name");
    Press(menu->commentEditButton.Get());
    Settle();
    auto* comment = Only<ProfileCommentEditView>(SubLayerType::ProfileCommentEditView);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->CommentInputRp().Value(), "About me");
    Press(menu->idEditButton.Get());
    Settle();
    EXPECT_NE(Only<ProfileEditIdView>(SubLayerType::ProfileIdEditView), nullptr);
    Press(menu->editLinkButton.Get());
    Settle();
    EXPECT_EQ(Open<Tamsine::AbstractSubLayer>(SubLayerType::ProfileLinkView).size(), 1u);
    // Both picture buttons ask the gallery; a picked picture opens the crop frame.
    const auto picture = WritePicture();
    // The pick answer is set again for each button, and the crop frame is closed before the next
    // turn, so each button has to open a frame of its own.
    for (auto* button : {menu->thumbEditButton.Get(), menu->thumbImageButton.Get()}) {
        Gallery::Instance().SetPickAnswer(picture.string());
        Press(button);
        SettleUntil([&] { return !Open<Tamsine::AbstractSubLayer>(SubLayerType::ProfileIconEditView).empty(); });
        auto crops = Open<Tamsine::AbstractSubLayer>(SubLayerType::ProfileIconEditView);
        ASSERT_EQ(crops.size(), 1u);
        crops[0]->Close(true);
        Settle();
    }

    // Closing the menu forgets it.
    menu->Close(true);
    Settle();
    EXPECT_EQ(grids->CurrentEditView(), nullptr);
}

TEST_F(ProfileEditFlowsTest, AnAvatarTappedInTheMenuOpensItsRenameFromTheAvatarModel) {
    grids->OpenProfileEdit().Forget();
    Settle(20);
    ProfileEditView* menu = grids->CurrentEditView();
    ASSERT_NE(menu, nullptr);
    auto items = menu->GetComponentsInChildren<Tamsine::UI::Avatar::AvatarProfileListItem>();
    // The list has an item because SetUp gave the profile an avatar. Without this check the access
    // below would read past the end.
    ASSERT_FALSE(items.empty());
    Press(items[0]->button.Get());
    Settle();
    auto* rename = Only<AvatarProfileNameEditView>(SubLayerType::AvatarProfileNameEditView);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->InputText(), "Mio");
}

TEST_F(ProfileEditFlowsTest, EveryEditDialogClosesWithThePresenter) {
    grids->OpenNameEditView().Forget();
    grids->OpenIdEditView().Forget();
    grids->OpenCommentEditView().Forget();
    // Given an avatar, the same method opens the avatar's rename dialog, which is a different kind
    // from the user's name dialog.
    grids->OpenNameEditView(avatarEdit->UserAvatarModel().GetReadOnlyAvatar(AvatarId)).Forget();
    Settle(30);
    const std::vector<SubLayerType> kinds = {SubLayerType::ProfileNameEditView, SubLayerType::ProfileIdEditView,
                                             SubLayerType::ProfileCommentEditView,
                                             SubLayerType::AvatarProfileNameEditView};
    // All four must be open first; otherwise finding none after Dispose would prove nothing.
    for (SubLayerType kind : kinds) ASSERT_EQ(Open<Tamsine::AbstractSubLayer>(kind).size(), 1u);
    grids->Dispose();
    Settle();
    for (SubLayerType kind : kinds) EXPECT_TRUE(Open<Tamsine::AbstractSubLayer>(kind).empty());
}

TEST_F(ProfileEditFlowsTest, TheIdIsCheckedOncePerSecondOfGameTimeWithTheNewestTextOfThatSecond) {
    auto* dialog = Opened<ProfileEditIdView>(grids->OpenIdEditView(), SubLayerType::ProfileIdEditView);
    ASSERT_NE(dialog, nullptr);
    // Each Type runs a single frame, so all three texts fall into one window and only the last of
    // them, mio.ab, is sent.
    Type(dialog->idInput.Get(), "mio");
    Type(dialog->idInput.Get(), "mio.a");
    Type(dialog->idInput.Get(), "mio.ab");
    SettleUntil([&] { return dialog->ServerIdCheckStatusRp().Value() == Status::Available; });
    EXPECT_THAT(CheckedIds(), ElementsAre("mio.ab"));

    Type(dialog->idInput.Get(), "mio.abc");
    Type(dialog->idInput.Get(), "mio.abcd");
    clock.AdvanceSeconds(1.2);
    SettleUntil([&] { return dialog->ServerIdCheckStatusRp().Value() == Status::Available; });
    // Seconds in which nothing was typed check nothing.
    clock.AdvanceSeconds(3);
    // A condition that is never true simply uses up its ten rounds. This gives an unwanted request
    // time to reach the server before the calls are compared.
    SettleUntil([] { return false; }, 10);
    EXPECT_THAT(CheckedIds(), ElementsAre("mio.ab", "mio.abcd"));
    EXPECT_TRUE(DoneOpenOf(dialog));
}

TEST_F(ProfileEditFlowsTest, ALateCheckAnswerForAnOlderTextChangesNothingAndTheNewestDecides) {
    auto* dialog = Opened<ProfileEditIdView>(grids->OpenIdEditView(), SubLayerType::ProfileIdEditView);
    ASSERT_NE(dialog, nullptr);
    pb::CheckPlayerCodeResponse taken;
    taken.set_result_type(pb::CheckPlayerCodeResponse::DUPLICATE);
    // The forced DUPLICATE and the hold are both meant for the first check. The second check, for
    // free.id, finds neither and gets the server's own answer.
    ForceReply("CheckPlayerCode", taken);
    HoldNextCheck();
    const auto statuses = FollowStatus(dialog);
    Type(dialog->idInput.Get(), "taken.id");
    SettleUntil([&] { return server->rpcScript().HeldCount(CheckMethod) == 1; });
    EXPECT_EQ(dialog->ServerIdCheckStatusRp().Value(), Status::Checking);

    // Typing again cancels the held check; its answer then arrives and is dropped.
    Type(dialog->idInput.Get(), "free.id");
    // Released only after the newer text is in, so the DUPLICATE reaches a dialog that has moved
    // on.
    ASSERT_TRUE(server->rpcScript().Release(CheckMethod));
    SettleUntil([&] { return CheckedIds().size() == 2 && dialog->ServerIdCheckStatusRp().Value() == Status::Available; });
    EXPECT_THAT(CheckedIds(), ElementsAre("taken.id", "free.id"));
    // Two texts give one Checking, as the status never left it in between. A late answer that got
    // through would put another status between the two.
    EXPECT_THAT(*statuses, ElementsAre(Status::Checking, Status::Available));
    EXPECT_FALSE(dialog->cantUseIdCautionObject->activeSelf());
}

TEST_F(ProfileEditFlowsTest, ClosingTheIdDialogEndsItsWindowsAndDropsTheRunningCheck) {
    auto* dialog = Opened<ProfileEditIdView>(grids->OpenIdEditView(), SubLayerType::ProfileIdEditView);
    ASSERT_NE(dialog, nullptr);
    HoldNextCheck();
    Type(dialog->idInput.Get(), "mio.ab");
    SettleUntil([&] { return server->rpcScript().HeldCount(CheckMethod) == 1; });
    // The dialog is closed while its check is still held, so the request outlives the dialog that
    // sent it.
    dialog->Close(false);
    Settle(30);
    ASSERT_TRUE(Open<ProfileEditIdView>(SubLayerType::ProfileIdEditView).empty());

    // A new id dialog is not the old one's: the old answer reaches neither.
    auto* again = Opened<ProfileEditIdView>(grids->OpenIdEditView(), SubLayerType::ProfileIdEditView);
    ASSERT_NE(again, nullptr);
    // The log starts before the release, so that anything the old answer did to the new dialog
    // would be seen.
    const auto statuses = FollowStatus(again);
    ASSERT_TRUE(server->rpcScript().Release(CheckMethod));
    SettleUntil([] { return false; }, 20);
    EXPECT_THAT(*statuses, IsEmpty());
    again->Close(true);
    // Three seconds are longer than a check window. A timer left over from either dialog would
    // send a second call, which the count below would show.
    clock.AdvanceSeconds(3);
    SettleUntil([] { return false; }, 10);
    EXPECT_EQ(CallsOf(CheckMethod), 1u);
}

// A flow driven as the user does: its dialog opened, a new value typed and sent with done.
struct EditFlow {
    // One entry describes one dialog, so the tests below can run the same steps for the name, the
    // id and the comment. The name is also the key for FlowNamed.
    const char* name;
    SubLayerType kind;
    std::function<Engine::Task<void>(ProfilePostThumbPresenter&)> open;
    // Takes the base fixture because the one with the Send methods is declared further down. The
    // entries cast back to it, so a flow may only be sent from a test of that later fixture.
    std::function<void(ProfileEditFlowsTest&, Tamsine::AbstractSubLayer&)> send;
    std::function<Brivel::Input::NativeEditText*(Tamsine::AbstractSubLayer&)> field;
    const char* method;  // under /pb.ProfileService/
};

// Adds the three flows and what is needed to run them from a table: finding one by name, opening
// its dialog and forcing its answer. The dialogs are passed as plain layers and cast without a
// check, so a flow's kind, send and field must belong to the same dialog.
class ProfileEditFlowsTableTest : public ProfileEditFlowsTest {
public:
    void SendName(Tamsine::AbstractSubLayer& layer) {
        auto& dialog = static_cast<ProfileNameEditView&>(layer);
        Type(dialog.nameInput.Get(), "Mio Tsukino");
        PressDone(dialog);
    }
    void SendComment(Tamsine::AbstractSubLayer& layer) {
        auto& dialog = static_cast<ProfileCommentEditView&>(layer);
        Type(dialog.commentInput.Get(), "Hello there");
        PressDone(dialog);
    }
    // Through the check and the confirmation.
    void SendId(Tamsine::AbstractSubLayer& layer) {
        auto& dialog = static_cast<ProfileEditIdView&>(layer);
        // The id has to be checked before done is pressed. The name and the comment have no such
        // step.
        TypeCheckedId(&dialog, "mio.tsukino");
        PressDone(dialog);
        Settle();
        auto* confirm = Only<ProfileIdConfirmView>(SubLayerType::ProfileIdDialog);
        // If the confirmation is missing only this method ends. The caller then waits for an
        // answer that does not come and fails on the log's size.
        ASSERT_NE(confirm, nullptr);
        Press(confirm->confirmButton.Get());
    }
    static std::vector<EditFlow> Flows() {
        return {
            {"name", SubLayerType::ProfileNameEditView, [](auto& p) { return p.OpenNameEditView(); },
             [](auto& t, auto& l) { static_cast<ProfileEditFlowsTableTest&>(t).SendName(l); },
             [](auto& l) { return static_cast<ProfileNameEditView&>(l).nameInput.Get(); }, "UpdateName"},
            {"id", SubLayerType::ProfileIdEditView, [](auto& p) { return p.OpenIdEditView(); },
             [](auto& t, auto& l) { static_cast<ProfileEditFlowsTableTest&>(t).SendId(l); },
             [](auto& l) { return static_cast<ProfileEditIdView&>(l).idInput.Get(); }, "UpdatePlayerCode"},
            {"comment", SubLayerType::ProfileCommentEditView, [](auto& p) { return p.OpenCommentEditView(); },
             [](auto& t, auto& l) { static_cast<ProfileEditFlowsTableTest&>(t).SendComment(l); },
             [](auto& l) { return static_cast<ProfileCommentEditView&>(l).commentInput.Get(); }, "UpdateIntro"},
        };
    }
    const EditFlow& FlowNamed(const std::string& name) {
        // Built once and kept, so the references handed out stay valid.
        static const std::vector<EditFlow> flows = Flows();
        for (const auto& flow : flows)
            if (flow.name == name) return flow;
        // A name that is not in the table ends the test with an exception, so a mistyped row is
        // not skipped unnoticed.
        throw std::out_of_range(name);
    }
    Tamsine::AbstractSubLayer* OpenFlow(const EditFlow& flow) {
        Run(flow.open(*grids));
        Settle(30);
        const auto open = Open<Tamsine::AbstractSubLayer>(flow.kind);
        return open.size() == 1 ? open[0] : nullptr;
    }
    // The result is a plain number because the three replies have separate enums and a row may
    // hold a value that none of them declares.
    void ForceResult(const EditFlow& flow, int result) {
        const std::string method = flow.method;
        if (method == "UpdateName") {
            pb::UpdateNameResponse reply;
            reply.set_result_type(static_cast<pb::UpdateNameResponse::ResultType>(result));
            ForceReply(method, reply);
        } else if (method == "UpdatePlayerCode") {
            pb::UpdatePlayerCodeResponse reply;
            reply.set_result_type(static_cast<pb::UpdatePlayerCodeResponse::ResultType>(result));
            ForceReply(method, reply);
        } else {
            pb::UpdateIntroResponse reply;
            reply.set_result_type(static_cast<pb::UpdateIntroResponse::ResultType>(result));
            ForceReply(method, reply);
        }
    }
};

TEST_F(ProfileEditFlowsTableTest, EachServerAnswerShowsItsMessageAndClosesOrKeepsTheDialog) {
    // One server answer and what must follow from it. The name is what the result stream reports,
    // and an empty message means that no dialog may appear.
    struct Row {
        const char* flow;
        int result;
        const char* name;     // on the edit result stream
        const char* message;  // none when empty
        bool dialogOpen;
    };
    // IN_INTERVAL is the only answer here that closes its dialog. The value 42 is unknown to all
    // three enums: the stream reports it as its digits, no message is shown and the dialog stays.
    const std::vector<Row> rows = {
        {"name", pb::UpdateNameResponse::NONE, "NONE", "名前を変更できませんでした", true},
        {"name", pb::UpdateNameResponse::NG_WORD, "NG_WORD", "NGワードが含まれています", true},
        {"name", pb::UpdateNameResponse::INVALID_FORMAT, "INVALID_FORMAT", "名前の形式が不正です", true},
        {"name", pb::UpdateNameResponse::NOT_FOUND, "NOT_FOUND", "ユーザーが見つかりませんでした", true},
        {"name", 42, "42", "", true},
        {"id", pb::UpdatePlayerCodeResponse::NONE, "NONE", "IDを変更できませんでした", true},
        {"id", pb::UpdatePlayerCodeResponse::DUPLICATE, "DUPLICATE", "IDが重複しています", true},
        {"id", pb::UpdatePlayerCodeResponse::NG_WORD, "NG_WORD", "NGワードが含まれています", true},
        {"id", pb::UpdatePlayerCodeResponse::INVALID_FORMAT, "INVALID_FORMAT", "IDの形式が不正です", true},
        {"id", pb::UpdatePlayerCodeResponse::NOT_FOUND, "NOT_FOUND", "ユーザーが見つかりませんでした", true},
        {"id", pb::UpdatePlayerCodeResponse::IN_INTERVAL, "IN_INTERVAL", "IDの変更可能期間外です", false},
        {"id", 42, "42", "", true},
        {"comment", pb::UpdateIntroResponse::NONE, "NONE", "コメントを変更できませんでした", true},
        {"comment", pb::UpdateIntroResponse::NG_WORD, "NG_WORD", "NGワードが含まれています", true},
        {"comment", pb::UpdateIntroResponse::INVALID_FORMAT, "INVALID_FORMAT", "コメントの形式が不正です", true},
        {"comment", pb::UpdateIntroResponse::NOT_FOUND, "NOT_FOUND", "ユーザーが見つかりませんでした", true},
        {"comment", 42, "42", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.flow) + " " + row.name);
        const EditFlow& flow = FlowNamed(row.flow);
        Tamsine::AbstractSubLayer* dialog = OpenFlow(flow);
        ASSERT_NE(dialog, nullptr);
        // The answer is queued after the dialog opens and before sending. In the id flow the check
        // is a different method, so it does not use up the answer meant for the change.
        ForceResult(flow, row.result);
        const std::size_t answered = results->values.size();
        flow.send(*this, *dialog);
        AwaitResult(answered + 1);
        ASSERT_EQ(results->values.size(), answered + 1);
        EXPECT_EQ(results->values.back(), row.name);
        if (*row.message)
            EXPECT_THAT(DialogBodies(), ElementsAre(row.message));
        else
            EXPECT_THAT(DialogBodies(), IsEmpty());
        EXPECT_EQ(Open<Tamsine::AbstractSubLayer>(flow.kind).size(), row.dialogOpen ? 1u : 0u);
        // The message is closed before the next row, since each row expects to find only its own.
        if (*row.message) PressMessageOk();
        // A dialog that stayed open is closed as well; OpenFlow returns null when it finds two of
        // a kind.
        for (auto* left : Open<Tamsine::AbstractSubLayer>(flow.kind)) left->Close(true);
        Settle();
    }
    // Nothing of these reached the profile.
    EXPECT_EQ(ownProfile->Name().Value(), "Self");
}

TEST_F(ProfileEditFlowsTableTest, AChangeTheServerTakesClosesTheDialogAndTheProfileShowsIt) {
    // The order must match the expected values below, which are paired by index. The values are
    // read through functions so that they are fetched after the edit and not when the list is
    // made.
    const std::vector<std::pair<const char*, std::function<std::string()>>> flows = {
        {"name", [this] { return ownProfile->Name().Value(); }},
        {"id", [this] { return ownProfile->Id().Value(); }},
        {"comment", [this] { return ownProfile->Comment().Value(); }},
    };
    const std::vector<std::string> expected = {"Mio Tsukino", "mio.tsukino", "Hello there"};
    for (std::size_t i = 0; i < flows.size(); ++i) {
        SCOPED_TRACE(flows[i].first);
        const EditFlow& flow = FlowNamed(flows[i].first);
        Tamsine::AbstractSubLayer* dialog = OpenFlow(flow);
        ASSERT_NE(dialog, nullptr);
        const std::size_t answered = results->values.size();
        // No answer is forced here, so the local server handles the edit itself. The new value in
        // the profile comes from the whole round trip.
        flow.send(*this, *dialog);
        AwaitResult(answered + 1);
        EXPECT_EQ(results->values.back(), "SUCCESS");
        EXPECT_THAT(DialogBodies(), IsEmpty());
        EXPECT_TRUE(Open<Tamsine::AbstractSubLayer>(flow.kind).empty());
        EXPECT_EQ(flows[i].second(), expected[i]);
    }
}

TEST_F(ProfileEditFlowsTableTest, EachDialogsFieldHidesUnderAMessageUntilTheLastOneStartsClosing) {
    for (const char* name : {"name", "id", "comment"}) {
        SCOPED_TRACE(name);
        const EditFlow& flow = FlowNamed(name);
        Tamsine::AbstractSubLayer* dialog = OpenFlow(flow);
        ASSERT_NE(dialog, nullptr);
        Brivel::Input::NativeEditText* field = flow.field(*dialog);
        // The field must be visible at first, or its being hidden under the messages would mean
        // nothing.
        ASSERT_TRUE(FieldShown(field));
        // Both messages are opened without waiting, so two cover the field at once. The first OK
        // leaves one over it, and only the second brings the field back.
        layers->ShowSimpleDialog("first").Forget();
        layers->ShowSimpleDialog("second").Forget();
        Settle(20);
        EXPECT_FALSE(FieldShown(field));
        PressMessageOk();
        EXPECT_FALSE(FieldShown(field)) << "one message is still over it";
        PressMessageOk();
        EXPECT_TRUE(FieldShown(field));
        dialog->Close(true);
        Settle();
    }
}

TEST_F(ProfileEditFlowsTest, AScreenOpenedOverAnEditDialogHidesItsFieldUntilItCloses) {
    // Opened in one frame, the lower dialog's opening ends while the upper one already watches.
    for (const bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame ? "in one frame" : "one after the other");
        grids->OpenNameEditView().Forget();
        // In the second round this wait is left out, so the comment dialog opens while the name
        // dialog is still in its transition.
        if (!sameFrame) Settle(30);
        grids->OpenCommentEditView().Forget();
        Settle(30);
        auto* name = Only<ProfileNameEditView>(SubLayerType::ProfileNameEditView);
        auto* comment = Only<ProfileCommentEditView>(SubLayerType::ProfileCommentEditView);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(comment, nullptr);
        EXPECT_FALSE(FieldShown(name->nameInput.Get()));
        EXPECT_TRUE(FieldShown(comment->commentInput.Get()));
        // Closing the upper dialog must give the field back to the lower one, which has been open
        // all the time.
        comment->Close(false);
        Settle(30);
        EXPECT_TRUE(FieldShown(name->nameInput.Get()));
        name->Close(true);
        Settle();
    }
}

TEST_F(ProfileEditFlowsTest, AnNgWordNameOnTheServerShowsItsMessageOverTheHiddenField) {
    auto* dialog = Opened<ProfileNameEditView>(grids->OpenNameEditView(), SubLayerType::ProfileNameEditView);
    ASSERT_NE(dialog, nullptr);
    // The text only contains the banned word after other text, and that is enough for a refusal.
    // The answer comes from the word list given to the server in SetUp, not from a forced reply.
    Type(dialog->nameInput.Get(), std::string("a ") + BannedWord);
    PressDone(*dialog);
    AwaitResult(1);
    EXPECT_THAT(results->values, ElementsAre("NG_WORD"));
    EXPECT_THAT(DialogBodies(), ElementsAre("NGワードが含まれています"));
    EXPECT_FALSE(FieldShown(dialog->nameInput.Get()));
    PressMessageOk();
    EXPECT_TRUE(FieldShown(dialog->nameInput.Get()));
    // The typed text stays for another try.
    EXPECT_EQ(dialog->NameInputRp().Value(), std::string("a ") + BannedWord);
    EXPECT_EQ(ownProfile->Name().Value(), "Self");
}

// The parameter says whether the confirmation is left through the curtain (true) or by the back
// key (false). Both ways must have the same effect.
class ProfileIdConfirmBackTest : public ProfileEditFlowsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProfileIdConfirmBackTest, LeavingTheConfirmationShowsTheFieldAgainAndSendsNothing) {
    auto* dialog = Opened<ProfileEditIdView>(grids->OpenIdEditView(), SubLayerType::ProfileIdEditView);
    ASSERT_NE(dialog, nullptr);
    TypeCheckedId(dialog, "mio.tsukino");
    ASSERT_TRUE(DoneOpenOf(dialog));
    PressDone(*dialog);
    Settle();
    auto* confirm = Only<ProfileIdConfirmView>(SubLayerType::ProfileIdDialog);
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(FieldShown(dialog->idInput.Get()));

    const bool curtain = GetParam();
    // True means that the confirmation took the back action itself.
    EXPECT_TRUE(confirm->OnBackInternal(curtain));
    Settle(30);
    EXPECT_TRUE(Open<ProfileIdConfirmView>(SubLayerType::ProfileIdDialog).empty());
    EXPECT_TRUE(FieldShown(dialog->idInput.Get()));
    EXPECT_EQ(Only<ProfileEditIdView>(SubLayerType::ProfileIdEditView), dialog);
    // The check has already made a call of its own, so only calls of the change method are counted
    // here.
    EXPECT_EQ(CallsOf(ChangeIdMethod), 0u);
    EXPECT_THAT(results->values, IsEmpty());

    // The id can still be confirmed afterwards; the id dialog stays open until the answer.
    PressDone(*dialog);
    Settle();
    confirm = Only<ProfileIdConfirmView>(SubLayerType::ProfileIdDialog);
    ASSERT_NE(confirm, nullptr);
    LocalServer::RpcOutcome hold;
    // Holding the change makes the time between confirming and the answer visible. In it the id
    // dialog is still open and its field is shown again.
    hold.hold = true;
    server->rpcScript().Enqueue(ChangeIdMethod, hold);
    Press(confirm->confirmButton.Get());
    SettleUntil([&] { return server->rpcScript().HeldCount(ChangeIdMethod) == 1; });
    EXPECT_EQ(Only<ProfileEditIdView>(SubLayerType::ProfileIdEditView), dialog);
    EXPECT_TRUE(FieldShown(dialog->idInput.Get()));
    ASSERT_TRUE(server->rpcScript().Release(ChangeIdMethod));
    AwaitResult(1);
    EXPECT_TRUE(Open<ProfileEditIdView>(SubLayerType::ProfileIdEditView).empty());
    EXPECT_THAT(results->values, ElementsAre("SUCCESS"));
    // One call in total: the confirmation that was left sent nothing, and the second one sent the
    // change once.
    EXPECT_EQ(CallsOf(ChangeIdMethod), 1u);
}

// Gives the two runs readable names: false becomes BackKey and true becomes Curtain.
INSTANTIATE_TEST_SUITE_P(BackKeyAndCurtain, ProfileIdConfirmBackTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Curtain" : "BackKey"; });

TEST_F(ProfileEditFlowsTest, AnAvatarRenameIsRefusedWithItsMessageOrTakenAndClosed) {
    // What is typed, whether the call is made to fail, and what is expected afterwards. The last
    // field is the avatar's name in the local model.
    struct Step {
        const char* typed;
        bool failCall;
        const char* result;
        const char* message;
        bool dialogOpen;
        const char* modelName;
    };
    // The steps share one dialog and so depend on their order. The two refusals keep it open, and
    // the success has to come last because it closes it.
    const std::vector<Step> steps = {
        {"Mio forbiddenword", false, "NG_WORD", "NGワードが含まれています", true, "Mio"},
        {"Mio Two", true, "NONE", "名前を変更できませんでした", true, "Mio"},
        {"Mio Two", false, "SUCCESS", "", false, "Mio Two"},
    };
    Run(grids->OpenNameEditView(avatarEdit->UserAvatarModel().GetReadOnlyAvatar(AvatarId)));
    Settle();
    auto* dialog = Only<AvatarProfileNameEditView>(SubLayerType::AvatarProfileNameEditView);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->InputText(), "Mio");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.result);
        // A failed call gives no result from the server. It is expected to be reported as NONE
        // with the general message, and the same name goes through on the next try.
        if (step.failCall) {
            LocalServer::RpcOutcome failure;
            failure.code = grpc::StatusCode::UNAVAILABLE;
            server->rpcScript().Enqueue(RenameMethod, failure);
        }
        const std::size_t answered = results->values.size();
        Type(dialog->editText.Get(), step.typed);
        // Pressed directly, because this dialog's done button has no inner button as PressDone
        // expects.
        Press(dialog->doneButton.Get());
        AwaitResult(answered + 1);
        EXPECT_EQ(results->values.back(), step.result);
        if (*step.message) {
            EXPECT_THAT(DialogBodies(), ElementsAre(step.message));
            EXPECT_FALSE(FieldShown(dialog->editText.Get()));
            PressMessageOk();
            // After the message the field has to be back, as the next step types into the same
            // dialog.
            EXPECT_TRUE(FieldShown(dialog->editText.Get()));
        } else {
            EXPECT_THAT(DialogBodies(), IsEmpty());
        }
        EXPECT_EQ(Open<AvatarProfileNameEditView>(SubLayerType::AvatarProfileNameEditView).size(),
                  step.dialogOpen ? 1u : 0u);
        // The model keeps the old name through both refusals and takes the new one only with the
        // success.
        EXPECT_EQ(avatars.GetAvatar(AvatarId)->Name().Value(), step.modelName);
    }
}

}  // namespace
}  // namespace ProfilePresenterTesting
