/*
 * Drives the chat presenter through whole openings and closings against fake servers, and checks
 * what the user would see and what the room sends. Most tests open a chat on the shared stream,
 * push a response or press a control, pump frames, and then read the bar, the layers, the dialogs
 * and the reference count. That count stands at one before an opening and at two while a chat
 * holds the stream, so it shows whether each close gave back what its opening took. Tests that
 * loop over cases reuse one presenter and therefore close the chat, and clear the logs they
 * compare, between passes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/stamp/Model.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/stamp/StampView.h"
#include "engine/core/Time.h"
#include "engine/core/Settings.h"
#include "engine/input/AppLifecycle.h"
#include "engine/platform/Permission.h"
#include "app/ui/chat/view/NativeChatHeader.h"
#include "app/ui/control/ExButton.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/nativechat/NativeChatPresenterFixture.h"
#include "tests/app/ui/UiKitFixture.h"

namespace NativeChatPresenterTesting {
namespace {

using Permission = pb::ChatMessagePermissionType_Enum;
using SocialTesting::StreamLog;

// Builds a response as the stream would deliver it; setting the error type through the mutable
// accessor also selects send_error as the response's action.
pb::ChatStreamResponse SendError(pb::ChatStreamResponse_SendError_ErrorType type) {
    pb::ChatStreamResponse response;
    response.mutable_send_error()->set_error_type(type);
    return response;
}

// The typing notice names Partner as its sender, since the room under test is the one with that
// mid.
pb::ChatStreamResponse Typing() {
    pb::ChatStreamResponse response;
    response.mutable_typing()->set_typing(true);
    response.mutable_typing()->set_from_mid(Partner);
    return response;
}

class NativeChatPresenterTest : public NativeChatPresenterFixture {
protected:
    // Gives false, not a crash, when the view, its front layer or the description is absent, so it
    // can be asked in every permission state.
    bool RequestNoticeShown() {
        auto* front = View() ? View()->FrontLayer() : nullptr;
        return front && front->RequestDescription() && front->RequestDescription()->activeSelf();
    }
};

TEST_F(NativeChatPresenterTest, ASharedStreamGainsOneReferenceForTheChatAndKeepsItsStreamAfterTheClose) {
    // The one reference counted here is held outside the presenter. Every later count reads as
    // this one plus what the presenter holds.
    EXPECT_EQ(chat->references, 1);
    OpenShared();
    EXPECT_EQ(chat->references, 2);
    EXPECT_EQ(presenter->ChatClient(), chat);
    ASSERT_NE(presenter->HeaderView(), nullptr);
    EXPECT_EQ(streamServer.Calls(), 0) << "a shared stream needs no stream of the presenter's own";

    presenter->CloseView();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(chat->references, 1);
    EXPECT_EQ(presenter->ChatClient(), nullptr);
    EXPECT_EQ(onCloses, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(model->IsInitialized()) << "the room is reset at the close";
    // The header is still allowed to exist right after the close; it is only expected to be gone
    // once its closing has had time to run.
    Seconds(1);
    EXPECT_EQ(presenter->HeaderView(), nullptr) << "the header goes with the chat";
    // CloseView must be safe to repeat: without a guard the count would fall to 0 here and the
    // shared stream would end under its other holder.
    presenter->CloseView();
    EXPECT_EQ(chat->references, 1) << "a second close gives back nothing more";
    EXPECT_EQ(onCloses, 1);
}

TEST_F(NativeChatPresenterTest, AChatOpenedWithoutAStreamMakesItsOwnAndShutsItDownAtTheClose) {
    // A null stream is what asks the presenter to make its own client, in contrast to the shared
    // one passed elsewhere.
    presenter->Open(Partner, "", {}, nullptr);
    ASSERT_TRUE(RunUntil([&] { return presenter->View() && model->IsInitialized() && streamServer.OpenCount() == 1; }, 20));
    ASSERT_NE(presenter->ChatClient(), nullptr);
    EXPECT_NE(presenter->ChatClient(), chat);
    EXPECT_EQ(server.CallsOf("JoinRoom").size(), 1u);

    presenter->CloseView();
    EXPECT_EQ(presenter->ChatClient(), nullptr);
    // The wait is needed because the stream ends some time after CloseView returns, although
    // ChatClient() is null at once.
    EXPECT_TRUE(RunUntil([&] { return streamServer.OpenCount() == 0; }, 20)) << "the last reference ends the stream";
}

TEST_F(NativeChatPresenterTest, AnEmptyMidOpensTheViewAndHeaderButNoRoomAndNoBar) {
    // A shared stream is passed, so the missing mid is the only reason for the room not to start.
    presenter->Open("", "", {}, chat);
    ASSERT_TRUE(RunUntil([&] { return presenter->View() && presenter->HeaderView(); }, 20));
    // Nothing marks the absence of a load, so the test gives one two seconds to appear before
    // checking that no call was made.
    Seconds(2);
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_FALSE(model->IsInitialized());
    EXPECT_TRUE(server.Calls().empty()) << "nothing is loaded";
    EXPECT_EQ(BarState(), "none");
    // Focus coming back makes no bar either.
    Engine::AppLifecycle::SetFocus(false);
    EXPECT_EQ(BarState(), "none");
}

// Replacing an open chat runs the first one's close action inside the second Open call, before any
// frame passes. The same room id is used for both, so an equal id must not be taken as already
// open.
TEST_F(NativeChatPresenterTest, ASecondOpeningClosesTheFirstAtOnceAndGivesBackItsReference) {
    int firstCloses = 0;
    presenter->Open(Partner, "r1", [&] { ++firstCloses; }, chat);
    ASSERT_TRUE(RunUntil([&] { return presenter->View() && model->IsInitialized(); }, 20));
    NativeChatView* first = View();
    // The reference does not keep the view alive; it reads as null once the view is destroyed,
    // which makes it fit to test for that after the raw pointer has gone stale.
    Engine::ObjectRef<NativeChatView> firstRef(first);

    presenter->Open(Partner, "r1", [this] { ++onCloses; }, chat);
    EXPECT_EQ(firstCloses, 1);
    EXPECT_EQ(chat->references, 2) << "the first opening's reference went, the second holds one";
    ASSERT_TRUE(RunUntil([&] { return presenter->View() && model->IsInitialized(); }, 20));
    Frames(3);
    EXPECT_FALSE(firstRef.Get()) << "the first view was closed at once";
    // Counting the layers catches a view or header left behind by the first opening, which the
    // presenter itself would no longer point to.
    EXPECT_EQ(layers->GetAll<NativeChatView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::NativeChatView).size(), 1u);
    EXPECT_EQ(layers->GetAll<Tamsine::UI::Chat::NativeChatHeader>(Tamsine::LayerType::Middle,
                                                                  Tamsine::SubLayerType::NativeChatHeader)
                  .size(),
              1u);
}

// No frame runs between the two Open calls, so the first opening is still waiting for its screens
// when it is replaced. When those screens arrive they must be dropped, not shown beside the second
// chat's.
TEST_F(NativeChatPresenterTest, AnOpeningReplacedWhileItsScreensLoadLeavesNothingOpenAndHoldsNoReference) {
    int firstCloses = 0;
    presenter->Open(Partner, "r1", [&] { ++firstCloses; }, chat);
    presenter->Open(Partner, "r2", {}, chat);
    // The first opening took the count from 1 to 2, the second gave that reference back and took
    // its own, so it is 2 and not 3.
    EXPECT_EQ(chat->references, 2);
    ASSERT_TRUE(RunUntil([&] { return presenter->View() && model->IsInitialized(); }, 20));
    Frames(3);
    // The close action belongs to a chat that was shown. Here it stays silent, unlike the
    // replacement of an open chat, where it runs once.
    EXPECT_EQ(firstCloses, 0) << "the first chat never opened";
    EXPECT_EQ(layers->GetAll<NativeChatView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::NativeChatView).size(), 1u);
    EXPECT_EQ(model->RoomId(), "r2");
    EXPECT_EQ(server.CallsOf("JoinRoom").size(), 1u) << "only the second room starts";
}

// Dispose is a close and an end in one: it runs the close action, returns the reference and
// completes the five observables, so subscribers learn that no more values will come.
TEST_F(NativeChatPresenterTest, DisposeClosesEverythingGivesBackTheReferenceAndEndsEveryStream) {
    StreamLog<std::string> profiles(presenter->OpenProfileObs());
    StreamLog<Presenter::ReportRequest> reports(presenter->OpenReportObs());
    StreamLog<std::string> approvals(presenter->RequestApproveObs());
    StreamLog<std::string> deletions(presenter->RequestDeleteObs());
    StreamLog<Presenter::VoiceSendResult> voices(presenter->VoiceSendObs());
    OpenShared();
    presenter->Dispose();
    EXPECT_EQ(onCloses, 1);
    EXPECT_EQ(chat->references, 1);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_TRUE(profiles.completed && reports.completed && approvals.completed && deletions.completed &&
                voices.completed);
    // An Open after Dispose is ignored. Had it taken a reference, the count below would be 2 with
    // nobody left to give it back.
    presenter->Open(Partner, "r1", {}, chat);
    Frames(5);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(chat->references, 1);
}

// The close action destroys the presenter while its own CloseView is still running. CloseView
// therefore may not touch a member after calling the action, and the reference has to be given
// back all the same.
TEST_F(NativeChatPresenterTest, ThePresenterMayGoInsideTheCloseAction) {
    presenter->Open(Partner, "r1", [this] { presenter.reset(); }, chat);
    ASSERT_TRUE(RunUntil([&] { return presenter->View() && model->IsInitialized(); }, 20));
    presenter->CloseView();
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(chat->references, 1);
    // These frames let any work queued by the close run now that the presenter is gone, so a
    // callback still holding it would show up here.
    Frames(3);
}

// The screens load asynchronously and can arrive after the presenter has ended. They must then be
// closed on arrival, or a chat view with no owner would stay on the layer.
TEST_F(NativeChatPresenterTest, DisposingWhileTheScreensLoadClosesThemWhenTheyCome) {
    presenter->Open(Partner, "r1", {}, chat);
    presenter->Dispose();
    Seconds(2);
    EXPECT_EQ(layers->GetAll<NativeChatView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::NativeChatView).size(), 0u);
    EXPECT_EQ(chat->references, 1);
}

TEST_F(NativeChatPresenterTest, ARoomThatDoesNotStartShowsTheErrorAndClosesTheChat) {
    server.Fail("JoinRoom", 3);
    presenter->Open(Partner, "r1", [this] { ++onCloses; }, chat);
    // The chat closes itself when the join fails; the test never calls CloseView, so a close count
    // of one can come only from the failure.
    ASSERT_TRUE(RunUntil([&] { return onCloses == 1; }, 20));
    Frames(5);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(chat->references, 1);
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"エラー|情報取得に失敗しました"}));
}

// Both header buttons close the chat, but only the profile button emits the partner's mid. The log
// is kept over the two openings, so its size staying at 1 shows that the back button added
// nothing.
TEST_F(NativeChatPresenterTest, TheHeaderAsksForThePartnersProfileAndBothScreensClose) {
    StreamLog<std::string> profiles(presenter->OpenProfileObs());
    OpenShared();
    UiKitTest::Click(presenter->HeaderView()->OpenProfileButton());
    EXPECT_EQ(profiles.values, (std::vector<std::string>{Partner}));
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(chat->references, 1);
    Seconds(1);
    EXPECT_EQ(presenter->HeaderView(), nullptr);

    OpenShared();
    UiKitTest::Click(presenter->HeaderView()->BackButton());
    EXPECT_FALSE(presenter->IsOpen());
    Seconds(1);
    EXPECT_EQ(presenter->HeaderView(), nullptr);
    EXPECT_EQ(profiles.values.size(), 1u);
    EXPECT_EQ(onCloses, 2);
}

TEST_F(NativeChatPresenterTest, ThePermissionDecidesTheBarTheNoticeAndTheApproval) {
    struct Case {
        Permission permission;
        const char* bar;
        bool notice;
        bool frontLayer;
        bool approved;
    };
    // REQUIRE_REQUEST is the odd row: the user may still write, so the bar shows together with the
    // notice. Both pending states hide the bar and count as a front layer even with no dialog of
    // another kind open.
    const Case cases[] = {
        {pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST, "shown", true, false, false},
        {pb::ChatMessagePermissionType_Enum_REQUEST_PENDING, "hidden", true, true, false},
        {pb::ChatMessagePermissionType_Enum_APPROVE_PENDING, "hidden", false, true, false},
        {pb::ChatMessagePermissionType_Enum_APPROVED, "shown", false, false, true},
    };
    StreamLog<std::string> approvals(presenter->RequestApproveObs());
    for (const Case& c : cases) {
        SCOPED_TRACE(pb::ChatMessagePermissionType_Enum_Name(c.permission));
        // The same subscription serves all four rows, so a value left from one pass would be
        // counted in the next.
        approvals.values.clear();
        server.permission = c.permission;
        OpenShared();
        EXPECT_EQ(BarState(), c.bar);
        EXPECT_EQ(RequestNoticeShown(), c.notice);
        EXPECT_EQ(presenter->HasFrontLayer(), c.frontLayer);
        // Opening a room that is already approved emits the approval at once, with no button
        // pressed; the other three permissions emit nothing.
        EXPECT_EQ(approvals.values, c.approved ? std::vector<std::string>{Partner} : std::vector<std::string>{});
        EXPECT_EQ(RequestDialog() != nullptr, c.permission == pb::ChatMessagePermissionType_Enum_APPROVE_PENDING);
        presenter->CloseView();
        Seconds(1);
    }
}

// The bar depends on two things at once: whether something covers the chat and whether the
// permission allows writing. For APPROVED the front layer goes false, true, false as the dialog
// comes and goes; for REQUEST_PENDING it is true throughout.
TEST_F(NativeChatPresenterTest, ADialogHidesTheBarWhileItIsOpenButAPendingRequestKeepsItHiddenAfterwards) {
    for (Permission permission : {pb::ChatMessagePermissionType_Enum_APPROVED, pb::ChatMessagePermissionType_Enum_REQUEST_PENDING}) {
        SCOPED_TRACE(pb::ChatMessagePermissionType_Enum_Name(permission));
        server.permission = permission;
        OpenShared();
        const bool writable = permission == pb::ChatMessagePermissionType_Enum_APPROVED;
        auto showing = layers->ShowSimpleDialog("covering");
        ASSERT_TRUE(RunUntil([&] { return showing.IsCompleted(); }));
        auto* dialog = showing.Result();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(BarState(), "hidden");
        EXPECT_TRUE(presenter->HasFrontLayer());
        dialog->Close(false);
        Seconds(1);
        EXPECT_EQ(BarState(), writable ? "shown" : "hidden");
        EXPECT_EQ(presenter->HasFrontLayer(), !writable);
        // A scope held and let go, as the picker and the recorder do.
        {
            // The scope covers the chat only for as long as it is held. Disposing it removes its
            // own cover and no other, so a pending request still counts afterwards.
            Engine::Disposable scope = presenter->FrontLayerScope();
            EXPECT_TRUE(presenter->HasFrontLayer());
            scope.Dispose();
        }
        EXPECT_EQ(presenter->HasFrontLayer(), !writable);
        presenter->CloseView();
        Seconds(1);
    }
}

// The bar is destroyed, not hidden, when focus is lost, so its text has to be saved outside it and
// put into the new one.
TEST_F(NativeChatPresenterTest, LosingFocusDestroysTheBarAndRegainingItMakesItAgainWithItsText) {
    OpenShared();
    ASSERT_EQ(BarState(), "shown");
    Bar()->SetText("half a sentence");
    Engine::AppLifecycle::SetFocus(false);
    EXPECT_EQ(BarState(), "none");
    Engine::AppLifecycle::SetFocus(true);
    Frames(2);
    ASSERT_EQ(BarState(), "shown");
    EXPECT_EQ(Bar()->Text(), "half a sentence");

    // Covered when the focus comes back: the new bar hides.
    Engine::Disposable scope = presenter->FrontLayerScope();
    // The new bar is made while the scope is still held, so it must read the present cover when it
    // is created; the change to covered happened before it existed.
    Engine::AppLifecycle::SetFocus(false);
    Engine::AppLifecycle::SetFocus(true);
    Frames(2);
    EXPECT_EQ(BarState(), "hidden");
    scope.Dispose();
}

TEST_F(NativeChatPresenterTest, ShowNativeInputActsOnlyOnABarThatExists) {
    // Called before any chat is open, when there is no bar. The call must neither fail nor make
    // one.
    presenter->ShowNativeInput(true);
    OpenShared();
    presenter->ShowNativeInput(false);
    EXPECT_EQ(BarState(), "hidden");
    presenter->ShowNativeInput(true);
    EXPECT_EQ(BarState(), "shown");
}

// The voice password comes with the room, so the button's state is decided afresh at each opening:
// a non-empty one gives Voice, an empty one VoiceDisabled.
TEST_F(NativeChatPresenterTest, ARoomWithoutAVoicePasswordHasItsVoiceButtonDisabled) {
    using Status = Brivel::Input::DefaultChatInputFieldComponent::RightButtonStatus;
    for (const std::string pass : {"voice-pass", ""}) {
        SCOPED_TRACE(pass);
        server.voiceEncrypt = pass;
        OpenShared();
        ASSERT_NE(BarParts(), nullptr);
        EXPECT_EQ(BarParts()->Status(), pass.empty() ? Status::VoiceDisabled : Status::Voice);
        if (pass.empty()) {
            // The recorder is asked for directly, past the disabled button. The presenter must
            // refuse by itself, and quietly, with neither a sheet nor a dialog.
            presenter->OpenVoiceRecorder();
            Seconds(1);
            EXPECT_FALSE(layers->Exists(Tamsine::SubLayerType::VoiceRecordView));
            EXPECT_TRUE(Dialogs().empty());
        }
        presenter->CloseView();
        Seconds(1);
    }
}

TEST_F(NativeChatPresenterTest, TheRecorderOpensOnlyWithAMicrophoneAndCoversTheBarWhileItIsOpen) {
    using Tamsine::UI::Chat::Voice::VoiceRecordView;
    struct Case {
        const char* permission;
        const char* devices;
        bool opens;
    };
    // The recorder needs both the permission and a device. The second and third rows each take one
    // of them away and must end in the same dialog.
    const Case cases[] = {{"granted", "Desk Mic", true}, {"denied", "Desk Mic", false}, {"granted", "", false}};
    StreamLog<Presenter::VoiceSendResult> voiceSends(presenter->VoiceSendObs());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.permission) + " [" + c.devices + "]");
        // The permission state is shared by the whole process, so each row starts by clearing what
        // the row before it left.
        Engine::Platform::Permission::Instance().Reset();
        std::filesystem::create_directories(paths.persistentDataPath());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Reload reads it.
        std::ofstream(paths.persistentDataPath() / "settings.json")
            << nlohmann::json{{"MicPermission", c.permission}, {"MicDevices", c.devices}}.dump();
        Engine::Settings::Reload();
        OpenShared();
        // The second call comes before a frame has run, while the first is still opening, when no
        // sheet exists yet to show that one is on its way.
        presenter->OpenVoiceRecorder();
        presenter->OpenVoiceRecorder();
        Seconds(1);
        auto recorders = layers->GetAll<VoiceRecordView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::VoiceRecordView);
        EXPECT_EQ(recorders.size(), c.opens ? 1u : 0u) << "a second press while the first opens adds nothing";
        if (!c.opens) {
            EXPECT_EQ(Dialogs(), (std::vector<std::string>{
                                     "|マイクへのアクセスができません\n\n端末設定からアクセスを許可すると\n利用できるようになります"}));
            EXPECT_EQ(BarState(), "hidden") << "the dialog covers the bar";
        } else {
            EXPECT_TRUE(Dialogs().empty());
            EXPECT_EQ(BarState(), "hidden");
            EXPECT_TRUE(presenter->HasFrontLayer());
            // A clip from the sheet goes to the send; this presenter has no uploader.
            recorders[0]->RecordedAudioClip().SetValue(Engine::AudioClip::Create("clip", 1, 8000, std::vector<float>(800, 0.5f)));
            // Sending closes the sheet as well. Without an uploader the send stops with the reason
            // "upload", which proves that the clip got as far as the sending step.
            recorders[0]->SendClip();
            ASSERT_TRUE(RunUntil([&] { return !voiceSends.values.empty(); }));
            EXPECT_EQ(voiceSends.values.back().reason, "upload");
            Seconds(1);
            EXPECT_EQ(BarState(), "shown") << "the bar comes back when the sheet closes";
            EXPECT_FALSE(presenter->HasFrontLayer());
        }
        // A dialog left open would cover the next row's bar and be listed among its dialogs.
        for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog))
            dialog->Close(true);
        presenter->CloseView();
        Seconds(1);
    }
    // The file and the loaded settings outlive this test, so both are put back to keep the
    // microphone rows out of later tests.
    std::filesystem::remove(paths.persistentDataPath() / "settings.json");
    Engine::Settings::Reload();
}

TEST_F(NativeChatPresenterTest, ThePickerCoversTheBarItsPicksGoToTheRoomAndAPendingRequestKeepsTheBarHidden) {
    // A picker that opens: a stamp model without services, whose tabs simply load nothing.
    Tamsine::UI::StampView::StampView::RegisterTemplates();
    Tamsine::Stamp::Model stampModel{nullptr, nullptr, nullptr};
    // The presenter is built with a pointer to the stamp presenter, so it has to go before stamps
    // is replaced and be made again afterwards.
    closedSub.Dispose();
    presenter.reset();
    stamps = std::make_unique<Tamsine::Stamp::Presenter>(Engine::Guid::NewGuid(), &stampModel, layers.get(), nullptr);
    presenter = MakePresenter();
    struct Case {
        Permission permission;
        const char* barAfter;
    };
    // REQUIRE_REQUEST gets its bar back like APPROVED, because the user may write there; only the
    // pending request keeps it hidden once the picker is gone.
    const Case cases[] = {
        {pb::ChatMessagePermissionType_Enum_APPROVED, "shown"},
        {pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST, "shown"},
        {pb::ChatMessagePermissionType_Enum_REQUEST_PENDING, "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pb::ChatMessagePermissionType_Enum_Name(c.permission));
        server.permission = c.permission;
        OpenShared();
        // Whatever the opening itself or an earlier row sent is dropped, so the count below covers
        // the pick alone.
        chat->sent.clear();
        presenter->OpenStamp();
        // A second press before the picker has opened must not stack another one; the size check
        // below expects a single view.
        presenter->OpenStamp();
        ASSERT_TRUE(RunUntil([&] { return stamps->IsOpen(); }));
        Seconds(1);
        EXPECT_EQ(layers->GetAll<Tamsine::UI::StampView::StampView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::StampView).size(), 1u);
        EXPECT_EQ(BarState(), "hidden");
        EXPECT_TRUE(presenter->HasFrontLayer());
        // A pick does two things: it closes the picker and hands the address to the room, which
        // sends it as a MSG_GIPHY message with the address as its content.
        stamps->SelectGif("https://gif.test/media/a.gif");
        Seconds(1);
        EXPECT_FALSE(stamps->IsOpen());
        EXPECT_EQ(BarState(), c.barAfter);
        if (c.permission == pb::ChatMessagePermissionType_Enum_APPROVED) {
            ASSERT_EQ(chat->sent.size(), 1u);
            EXPECT_EQ(chat->sent[0].new_message().type(), pb::ChatMessageType_Enum_MSG_GIPHY);
            EXPECT_EQ(chat->sent[0].new_message().content(), "https://gif.test/media/a.gif");
        }
        presenter->CloseView();
        Seconds(1);
    }
    // stampModel is a local of this test and is destroyed when the body ends, while stamps belongs
    // to the fixture and would outlive it. The presenter goes first because it uses stamps.
    presenter.reset();
    stamps.reset();
}

TEST_F(NativeChatPresenterTest, TheVoiceTipShowsOncePerThreeSecondsAndClosesWithTheChat) {
    server.voiceEncrypt = "";
    OpenShared();
    auto tap = [&] { Bar()->onVoiceDisabledAction().Invoke(); };
    // Counts the popups on the layer, so a second tip laid over the first would give 2 where a
    // mere check for existence would still pass.
    auto tips = [&] {
        return layers->GetAll<Tamsine::AbstractSubLayer>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::TutorialOverlayPopup)
            .size();
    };
    tap();
    Frames(3);
    EXPECT_EQ(tips(), 1u);
    // This tap and the one a second later fall inside the three seconds of the first, so neither
    // may add a tip.
    tap();
    Seconds(1);
    tap();
    Frames(3);
    EXPECT_EQ(tips(), 1u);
    Seconds(3);
    EXPECT_EQ(tips(), 0u) << "the tip closes after three seconds";
    tap();
    Frames(3);
    EXPECT_EQ(tips(), 1u) << "a tap three seconds later shows it again";
    // The last tip is only a few frames old here, so its own three seconds cannot be what removes
    // it.
    presenter->CloseView();
    Seconds(1);
    EXPECT_EQ(tips(), 0u);
}

// The tip's countdown follows scaled game time, so a pause must stop it. Destroying the presenter,
// in contrast to closing the chat, removes the tip without waiting for a transition.
TEST_F(NativeChatPresenterTest, TheVoiceTipRunsOnTheFrameClockAndGoesAtOnceWithThePresenter) {
    server.voiceEncrypt = "";
    OpenShared();
    auto tips = [&] {
        return layers->GetAll<Tamsine::AbstractSubLayer>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::TutorialOverlayPopup)
            .size();
    };
    Bar()->onVoiceDisabledAction().Invoke();
    Frames(3);
    ASSERT_EQ(tips(), 1u);
    // Frames that take no game time (a paused game) leave it up.
    Engine::Time::SetTimeScale(0);
    // Five seconds are more than the tip's three, so a countdown on real time would have closed it
    // by now.
    Seconds(5);
    EXPECT_EQ(tips(), 1u);
    // The time scale is global, so it is restored before the rest of the test and for the tests
    // after it.
    Engine::Time::SetTimeScale(1);
    presenter.reset();
    Frames(1);
    EXPECT_EQ(tips(), 0u) << "no closing transition";
}

TEST_F(NativeChatPresenterTest, SendErrorsShowTheirDialogAndAFailedSendClosesTheChat) {
    struct Case {
        pb::ChatStreamResponse_SendError_ErrorType type;
        const char* text;
        bool staysOpen;
    };
    // The last row is a type that matches neither of the two above it. It must be passed over: a
    // null text stands for no dialog at all, and the chat stays open.
    const Case cases[] = {
        {pb::ChatStreamResponse_SendError_ErrorType_NGWORD, "|NGワードが含まれています", true},
        {pb::ChatStreamResponse_SendError_ErrorType_FAILED, "|メッセージの送信に失敗しました", false},
        {static_cast<pb::ChatStreamResponse_SendError_ErrorType>(7), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        OpenShared();
        chat->Push(SendError(c.type));
        Seconds(1);
        EXPECT_EQ(presenter->IsOpen(), c.staysOpen);
        EXPECT_EQ(Dialogs(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog))
            dialog->Close(true);
        // For FAILED the chat has already closed itself and this does nothing; the other two rows
        // need it before the next opening.
        presenter->CloseView();
        Seconds(1);
    }
}

TEST_F(NativeChatPresenterTest, TheBarsTextAndEditsGoToTheRoom) {
    OpenShared();
    // Three calls give two requests: the text goes out as a new message, the empty edit sends
    // nothing, and the edit to "h" sends one typing notice.
    Bar()->onSendAction().Invoke("hello there");
    Bar()->onTextEditedAction().Invoke("");
    Bar()->onTextEditedAction().Invoke("h");
    Frames(2);
    int texts = 0, typings = 0;
    for (const auto& request : chat->sent) {
        if (request.action_case() == pb::ChatStreamRequest::kNewMessage) {
            ++texts;
            EXPECT_EQ(request.new_message().content(), "hello there");
        }
        typings += request.action_case() == pb::ChatStreamRequest::kTyping;
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(typings, 1) << "an edit that empties the field sends nothing";
}

// The second notice comes about three seconds after the first, while the row is still there. It
// must renew that row, so the count stays at one.
TEST_F(NativeChatPresenterTest, ThePartnerTypingAgainKeepsOneTypingRowAndRestartsItsCountdown) {
    OpenShared();
    chat->Push(Typing());
    Frames(2);
    Seconds(3);
    chat->Push(Typing());
    Frames(2);
    int typingRows = 0;
    for (const std::string& word : Rows()) typingRows += word == "typing";
    EXPECT_EQ(typingRows, 1);
    EXPECT_TRUE(model->HasTypingRow());
}

TEST_F(NativeChatPresenterTest, TheRequestDialogApprovesOrDeletesAndTellsItsFailures) {
    struct Case {
        bool approve;
        int answer;
        const char* failure;
    };
    // Each button is tried with a granting and a refusing answer. NONE is a reply that arrives but
    // reports no success, so it must be handled as a failure although the call itself went
    // through.
    const Case cases[] = {
        {true, pb::UpdateMessagePermissionResponse_Result_SUCCESS, nullptr},
        {true, pb::UpdateMessagePermissionResponse_Result_NONE, "|リクエストの承認に失敗しました"},
        {false, pb::UpdateMessagePermissionResponse_Result_SUCCESS, nullptr},
        {false, pb::UpdateMessagePermissionResponse_Result_NONE, "|リクエストの削除に失敗しました"},
    };
    StreamLog<std::string> approvals(presenter->RequestApproveObs());
    StreamLog<std::string> deletions(presenter->RequestDeleteObs());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.approve ? "approve " : "delete ") + std::to_string(c.answer));
        approvals.values.clear();
        deletions.values.clear();
        server.permission = pb::ChatMessagePermissionType_Enum_APPROVE_PENDING;
        server.permissionAnswer = c.answer;
        OpenShared();
        ASSERT_TRUE(RunUntil([&] { return RequestDialog() != nullptr; }, 10));
        Seconds(1);
        auto* dialog = RequestDialog();
        const char* method = c.approve ? "ApproveMessagePermission" : "RejectMessagePermission";
        // Each method is used by two rows, so the calls are compared with the number before the
        // press and not with a fixed one.
        const std::size_t before = server.CallsOf(method).size();
        EXPECT_EQ(dialog->TitleText()->text(), "Partner Nameさんからのリクエスト");
        EXPECT_EQ(BarState(), "hidden");
        // The log strings differ but the path is the same for both buttons: press, one call to the
        // server, then either the failure dialog or the outcome of that button.
        UiKitTest::Click(c.approve ? dialog->ApproveButton() : dialog->DeleteButton());
        // A second press while the first answer is on its way asks nothing more.
        UiKitTest::Click(c.approve ? dialog->ApproveButton() : dialog->DeleteButton());
        ASSERT_TRUE(RunUntil([&] { return server.CallsOf(method).size() > before; }, 10));
        // The answer travels back on the network's threads: wait for what it leads to.
        ASSERT_TRUE(RunUntil([&] {
            if (c.failure) return !Dialogs().empty();
            // Success shows differently for each button: an approval removes only the request
            // dialog and leaves the chat open, while a deletion closes the whole chat.
            return c.approve ? RequestDialog() == nullptr : !presenter->IsOpen();
        }, 10));
        Seconds(1);
        // Checked a second after the outcome, so a call caused by the second press would have
        // arrived by now and made it before + 2.
        EXPECT_EQ(server.CallsOf(method).size(), before + 1);
        if (c.failure) {
            EXPECT_EQ(Dialogs(), (std::vector<std::string>{c.failure}));
            // After a failure the user can press again, so neither the request dialog nor the chat
            // may go.
            EXPECT_NE(RequestDialog(), nullptr) << "the request dialog stays";
            EXPECT_TRUE(presenter->IsOpen());
        } else if (c.approve) {
            EXPECT_EQ(RequestDialog(), nullptr);
            EXPECT_EQ(BarState(), "shown");
            EXPECT_FALSE(presenter->HasFrontLayer());
            EXPECT_EQ(approvals.values, (std::vector<std::string>{Partner}));
        } else {
            EXPECT_FALSE(presenter->IsOpen());
            EXPECT_EQ(deletions.values, (std::vector<std::string>{Partner}));
        }
        for (auto* shown : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog))
            shown->Close(true);
        // In the failure rows the request dialog is still open at this point, and closing the chat
        // has to take it away and free the front layer. After a deletion the chat is already
        // closed.
        presenter->CloseView();
        Seconds(1);
        EXPECT_EQ(RequestDialog(), nullptr) << "the request dialog goes with the chat";
        EXPECT_FALSE(presenter->HasFrontLayer());
    }
}

}  // namespace
}  // namespace NativeChatPresenterTesting
