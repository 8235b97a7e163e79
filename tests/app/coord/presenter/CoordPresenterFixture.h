#pragma once

// The editor presenter over the generated catalogue, the real outfit model and the least views.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/AvatarInfo.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/config/UIConfiguration.h"
#include "app/coord/Define.h"
#include "app/coord/UiEvent.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/coord/presenter/CoordUsingListPresenter.h"
#include "app/coord/presenter/CoordUsingListReactions.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/filter/FilterDefine.h"
#include "app/filter/FilterModel.h"
#include "app/filter/FilterPresenter.h"
#include "app/master/ISettingMaster.h"
#include "app/post/PostCameraManager.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordAvatar.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordMenu.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/EnumInfo.h"
#include "engine/input/Screen.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/net/GrpcClientException.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "tests/app/avatar/RigContentFixture.h"
#include "tests/app/coord/model/ModelTestSite.h"
#include "tests/app/ui/UiKitFixture.h"

namespace CoordPresenterTesting {


using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::CoordPresenter;
using Tamsine::Coord::EditMode;
using Tamsine::Coord::UiEvent;
using Tamsine::Coord::UiEventPair;
using Tamsine::UI::NewPostType;

// A tap, after the app-wide lock of an earlier tap has passed.
inline void Tap(Engine::Button* button) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

constexpr const char* Dress1 = "C00001-A-001-dress01";
constexpr const char* Hair1 = "C00001-A-001-hair01";
constexpr const char* Skin = "C00001-A-001-skinc";
constexpr const char* Space1 = "R00001-S-001-space01";

// The editor over the generated catalogue: the user's avatars 41 and 42 (with `SetAvatars` one
// only), owned items to dress them and a room, the app's layer facade on a 750 x 1334 screen, the
// outfit screens' templates, and a scene that records what the editor asks of it.
class CoordPresenterTest : public RigContentTesting::RigContentFixture {
protected:
    void SetUp() override {
        RigContentFixture::SetUp();
        Engine::Screen::SetResolution(750, 1334);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Tamsine::Input::ScreenInput::Enable = true;
        nativeTextRegistration = nativeText->Register();
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        Tamsine::UI::CoordScreenTemplates::Register();
        Tamsine::UI::NewPostView::RegisterTemplate();
        Tamsine::UI::Avatar::AvatarScreenTemplates::Register();
        Tamsine::UI::StampView::StampView::RegisterTemplates();
        for (const auto& row : source.items()->All())
            site.master.Add(row->ItemId(), row->Category(), row->IsInitItem());
        site.Own({{Dress1, 1, 10}, {Hair1, 1, 5}, {Skin, 1, 1}, {Space1, 1, 5}});
        avatarRoot = Engine::GameObject::Create("avatars");
        roomRoot = Engine::GameObject::Create("room");
        // Where the outfit scene stands them, so the fixed camera frames the avatars.
        avatarRoot->transform()->SetLocalPosition(Tamsine::Coord::Define::DefaultAvatarPos);
        roomRoot->transform()->SetLocalPosition(Tamsine::Coord::Define::DefaultAvatarPos);
        // The screens colour their buttons from the app's palette.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        if (!previousPalette) {
            EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        }
    }
    void TearDown() override {
        presenter.reset();
        stampPresenter.reset();
        usingListReactions.reset();
        if (usingListPresenter) usingListPresenter->Dispose();
        usingListPresenter.reset();
        usingListModel.Dispose();
        chooser.reset();
        if (infoService) infoService->Dispose();
        infoService.reset();
        model.reset();
        if (layers) layers->Dispose();
        layers.reset();
        Engine::Object::DestroyImmediate(avatarRoot);
        Engine::Object::DestroyImmediate(roomRoot);
        Tamsine::Input::ScreenInput::Enable = true;
        nativeTextRegistration.Dispose();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        RigContentFixture::TearDown();
    }

    // Builds the model for the start and the presenter over it.
    void Build(NewPostType startType, EditMode startEditMode = EditMode::AvatarOrRoom) {
        model = makeModel ? makeModel() : site.Build(siteMode);
        model->SetDefaultMenu(startType, startEditMode, 0);
        infoService = std::make_unique<Tamsine::AvatarInfoService>(
            "coord-presenter-test", site.avatars,
            [](Tamsine::ThumbnailCreator&, const Tamsine::ThumbnailCreator::CreateParameter&,
               Tamsine::ThumbnailCreator::ThumbnailType, Engine::CancellationToken)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> { co_return Engine::Texture2D::Create(8, 8); });
        chooser = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(
            Engine::Guid{}, *layers, infoService.get(), &site.db->CoordPostSettingAccessor());
        CoordPresenter::Args args;
        args.model = model.get();
        args.avatarRoot = avatarRoot->transform();
        args.roomRoot = roomRoot->transform();
        args.layerHandler = layers.get();
        args.avatarSelectPresenter = chooser.get();
        args.tutorialPresenter = tutorialInUse ? tutorialInUse : &tutorial;
        args.isSecondAvatarTutorial = secondAvatarTrial;
        args.itemSortAccessor = keptSortStore.value_or(&site.db->CoordItemSortAccessor());
        args.itemMaster = source.items();
        args.settingMaster = settingMaster;
        args.assetHandler = assetHandler;
        args.usingListModel = &usingListModel;
        usingListPresenter = std::make_unique<Tamsine::CoordUsingList::CoordUsingListPresenter>(
            Engine::Guid::NewGuid(), layers.get(), source.items(), usingListModel);
        stampModel = std::make_unique<Tamsine::Stamp::Model>(site.db.get(), nullptr, nullptr, nullptr);
        Tamsine::Coord::CoordUsingListReactions::Services reactionServices;
        reactionServices.openItemDetail = [this](const std::string& itemId, bool canGotoShop) {
            return OpenItemDetail(itemId, canGotoShop);
        };
        reactionServices.stampModel = stampModel.get();
        reactionServices.layerHandler = layers.get();
        usingListReactions = std::make_unique<Tamsine::Coord::CoordUsingListReactions>(*usingListPresenter,
                                                                                        std::move(reactionServices));
        args.usingListReactions = usingListReactions.get();
        stampPresenter = std::make_unique<Tamsine::Stamp::Presenter>(Engine::Guid::NewGuid(), stampModel.get(),
                                                                     layers.get(), nullptr);
        args.stampPresenter = stampPresenter.get();
        args.stampModel = stampModel.get();
        args.returnToHome = [this] {
            ++homeCalls;
            draftsAtHome = model->HasTempDraft();
        };
        args.leaveCoord = [this] { ++leaveCalls; };
        args.checkEditEnd = [this](CoordPresenter::Action action) {
            ++editEndChecks;
            pendingEditEnd = std::move(action);
            dialog = Await(layers->AddDialog(LayerType::Front));
            if (dialog) dialog->AddTitle("コーデ作成を終了します").AddPositiveButton("編集を続ける");
        };
        presenter = std::make_unique<CoordPresenter>(std::move(args));
        subscription = presenter->UiEventObs().Subscribe([this](const UiEventPair& pair) { heard.push_back(pair); });
    }
    // Stores page 0's working draft with avatars 41 and 42 in the dress, 42 shown only with
    // `bothShown`, and these placements.
    void SaveTwoAvatarDraft(bool bothShown = true, std::vector<Tamsine::SaveData::AvatarMoverUnit> movers = {}) {
        Tamsine::SaveData::PostTempDraftData draft;
        draft.PostIndex = 0;
        draft.AvatarMoverUnitList = std::move(movers);
        for (std::int64_t id : {41, 42}) {
            Tamsine::SaveData::CoordItemDraftData entry;
            entry.AvatarId = id;
            entry.IsShow = bothShown || id == 41;
            entry.AvatarItemIdList = {Dress1};
            draft.CoordItemDraftDataList.push_back(entry);
        }
        site.db->PostTempDraftAccessor().Save(draft);
    }
    bool Open(NewPostType startType, EditMode startEditMode = EditMode::AvatarOrRoom) {
        Build(startType, startEditMode);
        return Await(presenter->Open(startEditMode));
    }
    template <class T>
    T Await(Engine::Task<T> task) {
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
        else if (task.IsCompleted()) task.Result();
    }
    void Frames(double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) clock.Advance();
    }
    void Route(UiEvent uiEvent, bool isInitialized = false) { Await(presenter->OnUiEvent(uiEvent, isInitialized)); }
    // A tap on the button carrying the code, on the given screen.
    void Press(Tamsine::UI::CoordViewBase* view, UiEvent uiEvent) {
        ASSERT_NE(view, nullptr);
        Tamsine::UI::CoordUIEvent* event = view->FindEventButton(uiEvent);
        ASSERT_NE(event, nullptr) << Engine::Enums::ToString(uiEvent);
        Tap(event->Button());
        Frames(0.3);
    }
    // The item detail a tap asks for; a test that wants it late or open overrides it.
    virtual Engine::Task<Tamsine::UI::ItemDetailView*> OpenItemDetail(const std::string& itemId, bool canGotoShop) {
        itemDetailRequests.emplace_back(itemId, canGotoShop);
        co_return nullptr;
    }
    std::vector<UiEvent> HeardCodes() const {
        std::vector<UiEvent> codes;
        for (const UiEventPair& pair : heard) codes.push_back(pair.uiEvent);
        return codes;
    }
    std::int32_t Dialogs() const {
        return static_cast<std::int32_t>(layers->GetAll<Tamsine::UI::DialogLayer>(LayerType::Front, SubLayerType::Dialog).size());
    }
    Tamsine::UI::DialogLayer* TopDialog() { return layers->GetFirst<Tamsine::UI::DialogLayer>(LayerType::Front, SubLayerType::Dialog); }
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (auto* toast : layers->GetAll<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast))
            texts.push_back(toast->messageText ? toast->messageText->text() : "");
        return texts;
    }
    // Presses button `index` of the top dialog, in the order the buttons were added.
    void PressDialogButton(int index) {
        Tamsine::UI::DialogLayer* top = TopDialog();
        ASSERT_NE(top, nullptr);
        auto buttons = top->contentRoot->gameObject()->GetComponentsInChildren<Tamsine::UI::ExButton>();
        ASSERT_LT(index, static_cast<int>(buttons.size()));
        Tap(buttons[index]);
        Frames(0.5);
    }
    Tamsine::UI::Avatar::AvatarSelectListView* Chooser() {
        return layers->GetFirst<Tamsine::UI::Avatar::AvatarSelectListView>(LayerType::Front,
                                                                           SubLayerType::AvatarSelectView);
    }
    void Choose(int index) {
        auto* view = Chooser();
        ASSERT_NE(view, nullptr);
        auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(view->LayoutGroup()->ActiveItem(index));
        ASSERT_NE(cell, nullptr);
        Tap(cell->button.Get());
        Frames(0.5);
    }

    ModelTesting::ModelSite site;
    // The rental shop the editor is opened for (none by default).
    ModelTesting::ModelSite::Mode siteMode;
    // Builds the outfit model in place of the site's (a model with a server, say); unset: the site's.
    std::function<std::unique_ptr<Tamsine::Coord::Model>()> makeModel;
    // The server's settings (page limit); none unless a test sets it.
    Tamsine::Master::ISettingMaster* settingMaster = nullptr;
    // The content facade the editor loads picture filters through; none unless a test sets it.
    Tamsine::AssetHandler* assetHandler = nullptr;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration;
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    Engine::GameObject* avatarRoot = nullptr;
    Engine::GameObject* roomRoot = nullptr;
    std::shared_ptr<Engine::ColorPalette> previousPalette;
    std::unique_ptr<Tamsine::Coord::Model> model;
    std::unique_ptr<Tamsine::AvatarInfoService> infoService;
    Tamsine::CoordUsingList::CoordUsingListModel usingListModel;
    std::unique_ptr<Tamsine::CoordUsingList::CoordUsingListPresenter> usingListPresenter;
    std::unique_ptr<Tamsine::Stamp::Model> stampModel;
    // Opens the real sticker picker; a test confirms GIFs in it with SelectGif.
    std::unique_ptr<Tamsine::Stamp::Presenter> stampPresenter;
    std::unique_ptr<Tamsine::Coord::CoordUsingListReactions> usingListReactions;
    // The item details the list's taps asked for, as (item id, canGotoShop).
    std::vector<std::pair<std::string, bool>> itemDetailRequests;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> chooser;
    Tamsine::Tutorial::PostCreateTutorialPresenter tutorial;
    // The tutorial the editor is handed in place of the silent one above; it must outlive the
    // editor. Unset: `tutorial`.
    Tamsine::Tutorial::PostCreateTutorialPresenter* tutorialInUse = nullptr;
    // Whether the editor is opened for the second-avatar trial.
    bool secondAvatarTrial = false;
    // Where the editor keeps its sort (null: nowhere); the site's database when unset.
    std::optional<Tamsine::SaveData::ItemSortAccessor*> keptSortStore;
    std::unique_ptr<CoordPresenter> presenter;
    Engine::Disposable subscription;
    std::vector<UiEventPair> heard;
    int homeCalls = 0;
    int leaveCalls = 0;
    int editEndChecks = 0;
    bool draftsAtHome = true;
    CoordPresenter::Action pendingEditEnd;
    Tamsine::UI::DialogLayer* dialog = nullptr;
};

}  // namespace CoordPresenterTesting
