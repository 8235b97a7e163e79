/*
 * Tests the way from a permission check to a loaded texture, against a gallery whose answers are
 * scripted and whose journal records the calls made to it. The permission state decides whether
 * the loader asks, shows the settings dialog, picks an image or stops. A picked path points at a
 * real file in a folder of the test's own, so the codecs run on actual bytes. The gallery is one
 * shared instance, so the answers are set before the loader is called and the fixture resets it on
 * both sides of a test.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "UiKitFixture.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/popup/GalleryImageLoader.h"
#include "engine/platform/Gallery.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "tests/support/LogCapture.h"

namespace GalleryImageLoaderTest {
namespace {

using Engine::Platform::Gallery;
using Engine::Platform::GalleryPermission;
using Engine::Platform::GalleryPermissionType;
using Status = Tamsine::GalleryImageLoader::Status;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::DialogLayer;
using ::testing::ElementsAre;

// A PNG of the given size, written under the test's own folder.
std::filesystem::path WritePng(const std::filesystem::path& file, int width, int height) {
    // Widening the first factor makes the whole product a size_t, so a large size does not
    // overflow int. Four bytes a pixel: 8 x 4 needs 128.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
    std::vector<std::uint8_t> png;
    std::string error;
    EXPECT_TRUE(Engine::ImageCodec::EncodePng(rgba, width, height, true, png, error)) << error;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before its path is returned.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    return file;
}

class GalleryTest : public UiKitTest::UiKitFixture {
protected:
    GalleryTest() {
        // The gallery is shared by the whole process, so answers and journal entries of an earlier
        // test would otherwise show up in this one.
        Gallery::Instance().Reset();
        // The process id, not the fixture's address: the sanitizer's heap hands out the same
        // addresses in test processes that run side by side.
        folder = std::filesystem::temp_directory_path() / ("gallery-loader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~GalleryTest() override {
        Gallery::Instance().Reset();
        std::error_code ignored;
        // The overload with an error code does not throw when the removal fails, which matters in
        // a destructor.
        std::filesystem::remove_all(folder, ignored);
    }
    // The layer manager may still list a dialog that has closed, so those are left out and the
    // sizes compared in the tests count open dialogs only.
    std::vector<DialogLayer*> Dialogs() {
        std::vector<DialogLayer*> open;
        for (DialogLayer* dialog : layers->GetAll<DialogLayer>(LayerType::Front, SubLayerType::Dialog))
            if (!dialog->Closed()) open.push_back(dialog);
        return open;
    }
    // Skips children that are on their way out, since they can still hang under the root. Buttons
    // applies the same filter in the same order, so an index found here names the same button
    // there.
    static std::vector<std::string> Labels(DialogLayer* dialog) {
        std::vector<std::string> labels;
        for (Engine::Transform* child : dialog->contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed())
                labels.push_back(child->GetComponentInChildren<Engine::Text>(true)->text());
        return labels;
    }
    static std::vector<Tamsine::UI::ExButton*> Buttons(DialogLayer* dialog) {
        std::vector<Tamsine::UI::ExButton*> buttons;
        for (Engine::Transform* child : dialog->contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed()) buttons.push_back(child->GetComponent<Tamsine::UI::ExButton>());
        return buttons;
    }

    // Member initialisers run after the base fixture's constructor, so layers is already set when
    // it is dereferenced here.
    Tamsine::GalleryImageLoader loader{*layers};
    std::filesystem::path folder;
};

// ---- permission

struct PermissionCase {
    const char* name;
    // What the permission check finds. The answer below counts only when this is ShouldAsk.
    GalleryPermission state;
    GalleryPermission answer;
    Status status;
    // The gallery calls expected, in order. It tells a status taken from the check alone from one
    // that needed a request.
    std::vector<std::string> journal;
};

class PermissionTest : public GalleryTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionTest, TheStateOrTheAnswerToTheRequestGivesTheStatus) {
    Gallery::Instance().SetPermission(GetParam().state);
    Gallery::Instance().SetRequestAnswer(GetParam().answer);
    EXPECT_EQ(loader.CheckPermission(GalleryPermissionType::Read), GetParam().status);
    EXPECT_EQ(Gallery::Instance().Journal(), GetParam().journal);
}

// In the first two rows the scripted answer contradicts the state, so a loader that asked
// needlessly would return the wrong status as well as a longer journal. An answer that is itself
// ShouldAsk gives Failed, not FailedByPermission; that difference decides whether the settings
// dialog appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionTest,
    ::testing::Values(
        PermissionCase{"Granted", GalleryPermission::Granted, GalleryPermission::Denied, Status::Success,
                       {"CheckPermission Read"}},
        PermissionCase{"Denied", GalleryPermission::Denied, GalleryPermission::Granted, Status::FailedByPermission,
                       {"CheckPermission Read"}},
        PermissionCase{"AskedAndGranted", GalleryPermission::ShouldAsk, GalleryPermission::Granted, Status::Success,
                       {"CheckPermission Read", "RequestPermission Read"}},
        PermissionCase{"AskedAndRefused", GalleryPermission::ShouldAsk, GalleryPermission::Denied,
                       Status::FailedByPermission, {"CheckPermission Read", "RequestPermission Read"}},
        PermissionCase{"AskedWithoutAnswer", GalleryPermission::ShouldAsk, GalleryPermission::ShouldAsk,
                       Status::Failed, {"CheckPermission Read", "RequestPermission Read"}}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) { return std::string(info.param.name); });

TEST_F(GalleryTest, AnUnansweredRequestGivesNothingWithoutDialogOrPicker) {
    Gallery::Instance().SetPermission(GalleryPermission::ShouldAsk);
    Gallery::Instance().SetRequestAnswer(GalleryPermission::ShouldAsk);
    // The outcome here is Failed and not a refusal, so the loader ends with null and no dialog.
    // The journal below has no PickImage entry, so the picker was not reached.
    EXPECT_EQ(Await(loader.GetTextureFromGallery()), nullptr);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_THAT(Gallery::Instance().Journal(), ElementsAre("CheckPermission Read", "RequestPermission Read"));
}

// ---- the settings dialog

TEST_F(GalleryTest, ARefusalShowsTheSettingsDialogWhoseFirstButtonOpensTheSettings) {
    Gallery::Instance().SetPermission(GalleryPermission::Denied);
    // The await ends with null while the dialog is still open: the loader does not wait for the
    // user's choice and does not go on to pick.
    EXPECT_EQ(Await(loader.GetTextureFromGallery()), nullptr);
    std::vector<DialogLayer*> dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    DialogLayer* dialog = Keep(dialogs[0]);
    EXPECT_EQ(dialog->message->text(), "ご利用端末の設定画面より\n権限の変更が必要です");
    EXPECT_THAT(Labels(dialog), ElementsAre("設定", "キャンセル"));
    UiKitTest::Click(Buttons(dialog)[0]);
    // CanOpenSettings is recorded when the dialog is built, because it decides which buttons there
    // are. OpenSettings comes from the click.
    EXPECT_THAT(Gallery::Instance().Journal(), ElementsAre("CheckPermission Read", "CanOpenSettings", "OpenSettings"));
}

TEST_F(GalleryTest, CancellingTheSettingsDialogOpensNothing) {
    Await(loader.OpenPopupForOpeningSettings());
    ASSERT_EQ(Dialogs().size(), 1u);
    DialogLayer* dialog = Keep(Dialogs()[0]);
    // Index 1 is the cancel button, after the settings button at index 0.
    UiKitTest::Click(Buttons(dialog)[1]);
    clock.AdvanceSeconds(0.2);  // past the dialog's fade out
    EXPECT_TRUE(dialog->Closed());
    EXPECT_THAT(Gallery::Instance().Journal(), ElementsAre("CanOpenSettings"));
}

TEST_F(GalleryTest, WithoutAWayToTheSettingsTheDialogHasOneOkButton) {
    // Must come before the popup is opened, as the loader asks for this while it sets up the
    // buttons.
    Gallery::Instance().SetCanOpenSettings(false);
    Engine::Task<void> popup = loader.OpenPopupForOpeningSettings();
    // Done once the dialog is set up; nobody has pressed anything.
    Await(std::move(popup));
    ASSERT_EQ(Dialogs().size(), 1u);
    DialogLayer* dialog = Keep(Dialogs()[0]);
    EXPECT_THAT(Labels(dialog), ElementsAre("OK"));
    // The only button is an acknowledgement. The journal stays at the one question, so the press
    // does not try to open the settings.
    UiKitTest::Click(Buttons(dialog)[0]);
    EXPECT_THAT(Gallery::Instance().Journal(), ElementsAre("CanOpenSettings"));
}

// ---- picking

TEST_F(GalleryTest, APickedPictureBecomesANonReadableTextureWithMipmaps) {
    Gallery::Instance().SetPermission(GalleryPermission::Granted);
    // Width and height differ so that swapping them would fail the checks below.
    Gallery::Instance().SetPickAnswer(WritePng(folder / "pick.png", 8, 4).string());
    std::shared_ptr<Engine::Texture2D> texture = Await(loader.GetTextureFromGallery());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->height(), 4);
    EXPECT_FALSE(texture->isReadable());
    EXPECT_GT(texture->mipmapCount(), 1);
    EXPECT_THAT(Gallery::Instance().Journal(), ElementsAre("CheckPermission Read", "PickImage image/*"));
}

TEST_F(GalleryTest, ACancelledPickGivesNothing) {
    Gallery::Instance().SetPermission(GalleryPermission::Granted);
    // An empty optional stands for a user who left the picker without choosing. That is not a
    // refusal, so no dialog follows.
    Gallery::Instance().SetPickAnswer(std::nullopt);
    EXPECT_EQ(Await(loader.GetTextureFromGallery()), nullptr);
    EXPECT_TRUE(Dialogs().empty());
}

struct PictureCase {
    const char* name;
    // Makes the picked file in the folder and returns its path.
    std::filesystem::path (*make)(const std::filesystem::path& folder);
};

class RefusedPictureTest : public GalleryTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(RefusedPictureTest, APictureTheCodecsRefuseGivesNothing) {
    Gallery::Instance().SetPermission(GalleryPermission::Granted);
    Gallery::Instance().SetPickAnswer(GetParam().make(folder).string());
    // Created before the load so that it catches the warning. The loader reports a bad picture in
    // the log and by a null result.
    Engine::Testing::LogCapture logs;
    EXPECT_EQ(Await(loader.GetTextureFromGallery()), nullptr);
    EXPECT_GE(logs.Count(Engine::LogType::Warning), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPictureTest,
    ::testing::Values(
        PictureCase{"Missing", [](const std::filesystem::path& folder) { return folder / "gone.png"; }},
        PictureCase{"NotAPicture",
                    [](const std::filesystem::path& folder) {
                        // The name says PNG but the content does not, so the file has to be
                        // refused by its bytes.
                        std::ofstream(folder / "notes.png") << "plain text";
                        return folder / "notes.png";
                    }},
        PictureCase{"Truncated",
                    [](const std::filesystem::path& folder) {
                        // Starts from a valid PNG and cuts it in half, so the signature is right
                        // and the data ends too early.
                        const auto file = WritePng(folder / "cut.png", 16, 16);
                        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
                        return file;
                    }},
        // Wider than the codecs' largest side.
        PictureCase{"OverThePixelCaps",
                    [](const std::filesystem::path& folder) {
                        // One pixel high, so that the side limit is passed with a buffer of only
                        // (MaxSide + 1) x 4 bytes.
                        return WritePng(folder / "wide.png", Engine::ImageCodec::MaxSide + 1, 1);
                    }},
        // Sparse, so it takes no disk: refused by its size before anything is read.
        PictureCase{"OverTheByteCap",
                    [](const std::filesystem::path& folder) {
                        // The first bytes are a valid 2 x 2 picture and the rest is padding, one
                        // byte over the limit in total. Only the size of the file gives a reason
                        // to refuse it.
                        const auto file = WritePng(folder / "huge.png", 2, 2);
                        std::filesystem::resize_file(file, Engine::ImageCodec::MaxEncodedBytes + 1);
                        return file;
                    }},
        PictureCase{"AFolder", [](const std::filesystem::path& folder) { return folder; }}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace GalleryImageLoaderTest
