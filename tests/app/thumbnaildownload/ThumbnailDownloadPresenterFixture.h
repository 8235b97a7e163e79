/*
 * Builds the whole bulk-save screen for a test and gives the taps and readings that drive it.
 * SetUp makes the canvas, then the layers, the model and the factory, and the presenter last
 * because it is given the other three; TearDown starts again from the presenter. A test seeds
 * posts, calls Open, then acts through Tap, Download and Press, which click the screen's own
 * buttons and advance the clock themselves. Outcomes are read from the views on show, the model's
 * rows, the album folder and the list of render requests.
 */
#pragma once

// The bulk-save presenter over its model against the loopback server, with the layer facade on the
// 750 x 1334 reference screen, a thumbnail factory whose pictures are flat textures made at once
// (a hook sees each request), and the album stand-in in a temporary data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/config/UIConfiguration.h"
#include "app/post/PostThumbInfo.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListItem.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "engine/core/Guid.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/Screen.h"
#include "engine/platform/Gallery.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/NativeText.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/app/TestAccount.h"

namespace ThumbnailDownloadTesting {

using Tamsine::ThumbnailDownload::ThumbnailDownloadModel;
using Tamsine::ThumbnailDownload::ThumbnailDownloadPresenter;
using Tamsine::UI::ThumbnailDownloadListView;
using Texts = std::vector<std::string>;

// The signed-in owner of the posts.
class SelfAccount final : public AppTesting::TestAccount {
public:
    // Uses the same name and player code that OwnPost writes into each picture's profile, so
    // account and posts describe one person.
    explicit SelfAccount(std::string mid) : TestAccount(std::move(mid), "hinata01", "ひなた") {}
};

// A solo post of `owner` with `pictures` pictures "<id>-<n>", marked as a rental post when asked.
inline pb::PostInfo OwnPost(const std::string& id, const std::string& owner, int pictures = 1, bool rental = false) {
    pb::PostInfo post;
    post.set_post_id(id);
    for (int i = 0; i < pictures; ++i) {
        auto* image = post.add_image_list();
        // Picture numbers start at 0: post "a" with two pictures holds "a-0" and "a-1", which the
        // render requests later carry as "a_a-0" and "a_a-1".
        image->set_image_id(id + "-" + std::to_string(i));
        auto* solo = image->mutable_solo_v2();
        solo->mutable_profile()->set_mid(owner);
        solo->mutable_profile()->set_name("ひなた");
        solo->mutable_profile()->set_player_code("hinata01");
        solo->set_is_use_rental_item(rental);
    }
    // The count is a field of its own beside the image list, so it has to be set to the same
    // number; selection totals and dialog texts are counted in pictures.
    post.set_post_image_count(pictures);
    return post;
}

class ThumbnailDownloadPresenterFixture : public UserServerFixtures::UserServerFixture {
protected:
    static constexpr int PostWidth = 750;
    static constexpr int PostHeight = 1084;
    // Slightly longer than the button's own mash limit, so that two clicks in a row from a test
    // both count as separate presses.
    static constexpr double MashLockSeconds = Tamsine::UI::ExButton::MashLimitTime + 0.05;
    using Renderer = std::function<std::shared_ptr<Engine::Texture2D>(const Tamsine::ThumbTextureFactory::QueueData&)>;

    void SetUp() override {
        UserServerFixture::SetUp();
        Engine::Platform::Gallery::Instance().Reset();
        Engine::Screen::SetResolution(750, 1334);
        // Sleep timeout, gallery and button state are process-wide. They are put into a known
        // state here and again in TearDown, so that one test's run cannot colour the next.
        Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
        Tamsine::CanvasExtension::SetStaticValues({750, 1334});
        Tamsine::UI::ExButton::SetAnyProcess(false);
        LocalServer::PostLimits limits;
        limits.imagePage = 20;
        server->posts().SetLimits(limits);
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        // The session is read through the fixture at each call instead of being fixed when the
        // model is built.
        model = std::make_unique<ThumbnailDownloadModel>([this] { return session; }, &account, nullptr);
        factory = std::make_unique<Tamsine::ThumbTextureFactory>(
            "self", true, 1,
            [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData& entry)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                // Noted before the hook runs, so a request counts even when the hook returns no
                // picture. A picture served from the factory's cache does not come through here
                // and leaves no entry.
                rendered.push_back(entry.id);
                // An empty `render` tests false and gives the flat picture; a hook that is set
                // decides alone, and may return null to stand for a missing picture.
                co_return render ? render(entry) : FlatPicture(PostWidth, PostHeight);
            });
        presenter = std::make_unique<ThumbnailDownloadPresenter>(Engine::Guid::NewGuid(), *layers, *model, *factory);
    }
    void TearDown() override {
        // The presenter works on the layers, the model and the factory, so it goes first. The
        // frames that follow let work it had under way finish while those three still exist.
        presenter.reset();
        clock.AdvanceFrames(2);
        model.reset();
        factory.reset();
        if (layers) layers->Dispose();
        layers.reset();
        clock.AdvanceFrames(2);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Tamsine::UI::ExButton::SetPlaySeMethod([](const std::string&, float) {});
        Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {});
        Engine::Platform::Gallery::Instance().Reset();
        Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
        UserServerFixture::TearDown();
    }

    // One colour throughout, which lets the composing test tell picture pixels from label and
    // strip pixels. The width is widened to size_t before multiplying, so the pixel count is not
    // computed in int.
    static std::shared_ptr<Engine::Texture2D> FlatPicture(int width, int height) {
        auto picture = Engine::Texture2D::Create(width, height);
        std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * height, Engine::Color32(214, 226, 240, 255));
        picture->SetPixels32(pixels);
        picture->Apply();
        return picture;
    }

    void Seed(const pb::PostInfo& post) { server->posts().AddPost(post); }

    // Runs frames, letting the server's answers in between, until `done` holds (at most `frames`).
    bool RunUntil(const std::function<bool()>& done, int frames = 300) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame, and one met during the final pump still counts.
        for (int i = 0; i < frames && !done(); ++i) {
            clock.Advance();
            clock.PumpUntil(done, 0.005);
        }
        return done();
    }
    // Opens the grid and waits for its first page.
    ThumbnailDownloadListView* Open() {
        // Waits first for the opening and then for the model to stop loading. A timeout is
        // recorded as a failure but does not stop the test, so callers still check the returned
        // view for null.
        auto opening = presenter->OpenAsync();
        EXPECT_TRUE(RunUntil([&] { return opening.IsCompleted(); }));
        EXPECT_TRUE(RunUntil([&] { return !model->IsLoading(); }));
        // The grid makes its cells from its fourth frame on.
        clock.AdvanceFrames(8);
        return View();
    }
    // Closed views can still hang under the canvas for a while, so they are skipped; null means
    // that no grid is open.
    ThumbnailDownloadListView* View() const {
        for (auto* view : canvasRoot->GetComponentsInChildren<ThumbnailDownloadListView>())
            if (!view->Closed()) return view;
        return nullptr;
    }
    Tamsine::UI::PostSharingProgressView* Progress() const {
        for (auto* view : canvasRoot->GetComponentsInChildren<Tamsine::UI::PostSharingProgressView>())
            if (!view->Closed()) return view;
        return nullptr;
    }

    // The assertion leaves only this helper: after a null button the calling test carries on with
    // its next line.
    void Click(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        button->OnPointerClick(data);
        // Steps past the mash limit at 60 frames a second, so any caller's next click is accepted.
        clock.AdvanceSeconds(MashLockSeconds, 1.0 / 60);
    }
    // Taps the grid cell showing the post.
    void Tap(const std::string& postId) {
        // Only a post with an active cell can be tapped. The search returns after the first match,
        // because a second click on the same post would undo the selection.
        for (auto* cell : canvasRoot->GetComponentsInChildren<Tamsine::UI::ThumbnailDownloadListItem>()) {
            if (cell->CurrentPostId() == postId && cell->gameObject()->activeInHierarchy()) {
                Click(cell->selectButton.Get());
                clock.AdvanceFrames(2);
                return;
            }
        }
        std::string shown;
        // The failure text includes inactive cells too: "+" marks one on show, "-" a hidden one,
        // followed by the number of rows in the model.
        for (auto* cell : canvasRoot->GetComponentsInChildren<Tamsine::UI::ThumbnailDownloadListItem>(true))
            shown += cell->CurrentPostId() + (cell->gameObject()->activeInHierarchy() ? "+ " : "- ");
        ADD_FAILURE() << "no cell shows " << postId << "; cells: " << shown << "rows "
                      << model->ViewModels().Value()->size();
    }
    void Download() {
        ASSERT_NE(View(), nullptr);
        Click(View()->downloadButton.Get());
        clock.AdvanceFrames(3);
    }

    Tamsine::UI::DialogLayer* OpenDialog() const {
        for (auto* dialog : canvasRoot->GetComponentsInChildren<Tamsine::UI::DialogLayer>())
            if (!dialog->Closed()) return dialog;
        return nullptr;
    }
    // Empty when no dialog is open, so comparing with an expected body fails plainly instead of
    // reading through null.
    std::string DialogBody() const {
        auto* dialog = OpenDialog();
        return dialog && dialog->message ? dialog->message->text() : std::string();
    }
    // Buttons come in hierarchy order. In the two-button dialogs tested here, index 0 confirms and
    // index 1 cancels.
    std::vector<Tamsine::UI::ExButton*> DialogButtons() const {
        auto* dialog = OpenDialog();
        if (!dialog || !dialog->contentRoot) return {};
        return dialog->contentRoot->gameObject()->GetComponentsInChildren<Tamsine::UI::ExButton>();
    }
    // Presses button `index` of the open dialog and lets it fade.
    void Press(std::size_t index) {
        const auto buttons = DialogButtons();
        // Stops before the lookup when the dialog has fewer buttons than asked for, or when none
        // is open and the list is empty.
        ASSERT_LT(index, buttons.size()) << "the dialog has " << buttons.size() << " buttons";
        Click(buttons[index]);
        clock.AdvanceFrames(30);
    }
    Texts TopToasts() const {
        Texts texts;
        for (auto* toast : canvasRoot->GetComponentsInChildren<Tamsine::UI::TopToastLayer>())
            if (toast->messageText && !toast->Closed()) texts.push_back(toast->messageText->text());
        return texts;
    }
    // Waits for the run to end: its toast shows.
    Texts RunToToast() {
        // Allows 600 frames, twice the usual wait, since a whole save run has to pass. It returns
        // every open toast, so comparing with a single text also proves there is just one.
        EXPECT_TRUE(RunUntil([&] { return !TopToasts().empty(); }, 600)) << "no toast";
        return TopToasts();
    }

    std::vector<std::string> AlbumFiles() const {
        std::vector<std::string> names;
        const auto folder = Engine::Platform::Gallery::AlbumFolder() / Engine::SystemInfo::productName();
        std::error_code error;
        // The error_code forms do not throw: when nothing has been saved and the folder does not
        // exist, the loop is skipped and the list is empty.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        // Directory order is unspecified, so the names are sorted to give a stable list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Null when the post is not among the loaded rows, for instance because its page has not
    // arrived.
    ThumbnailDownloadModel::ViewModelPtr Row(const std::string& id) const {
        for (const auto& vm : *model->ViewModels().Value())
            if (vm->PostId() == id) return vm;
        return nullptr;
    }
    // False both for an unselected row and for a post with no row at all.
    bool Selected(const std::string& id) const {
        const auto vm = Row(id);
        return vm && vm->IsSelected().Value();
    }
    std::string CountText() const {
        auto* view = View();
        return view && view->countText ? view->countText->text() : std::string();
    }

    SelfAccount account{self};
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<ThumbnailDownloadModel> model;
    std::unique_ptr<Tamsine::ThumbTextureFactory> factory;
    std::unique_ptr<ThumbnailDownloadPresenter> presenter;
    // Each render request's id ("<post>_<picture>"), in order; `render` replaces the flat picture.
    std::vector<std::string> rendered;
    // Replaced by tests to act in the middle of a run, since it is called while a picture is being
    // made.
    Renderer render;
};

}  // namespace ThumbnailDownloadTesting
