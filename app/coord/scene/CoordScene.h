#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/UiEvent.h"
#include "app/savedata/record/PostDraftData.h"
#include "app/scenes/AbstractScene.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"

namespace Brivel::Net {
class GrpcClientException;
}

namespace Engine {
class Transform;
}

namespace Tamsine {
class AvatarInfoService;
class ThumbTextureFactory;
namespace ClientUser {
class ClientUserAvatarModel;
}
namespace CoordUsingList {
class CoordUsingListModel;
class CoordUsingListPresenter;
}  // namespace CoordUsingList
namespace InitialTrial {
struct ShopDetailDisplayModel;
}
namespace Post {
class OnePostModel;
}
namespace Stamp {
class Model;
class Presenter;
}  // namespace Stamp
namespace Tutorial {
class PostCreateTutorialPresenter;
}
namespace UI {
class DialogLayer;
}
namespace UserSearch {
class CoordHashtagSearchPresenter;
}
}  // namespace Tamsine

namespace Tamsine::UI {
class CoordDraftSavedDialog;
}

namespace Tamsine::Coord {

namespace Draft {
class Presenter;
}
class CoordAvatarSelectPresenter;
class CoordModel;
class CoordPresenter;
class CoordSecondAvatarTutorialModel;
class CoordUsingListReactions;

// The outfit scene ("11_Coord"): it reads the argument list it was opened with, builds the outfit
// models and the editing presenters afresh on every load, starts the editor and owns every way
// out of editing: the return home with the post the opener showed, the edit-end and initial-trial
// dialogs, the lock of the second-avatar introduction and the back key. It draws nothing itself.
class CoordScene final : public AbstractScene {
public:
    static constexpr const char* SceneFileName = "11_Coord";

    // What the scene asks of the editor; the app's editor is the CoordPresenter.
    class IEditor {
    public:
        virtual ~IEditor() = default;
        virtual const Engine::Guid& Id() const = 0;
        virtual Engine::Task<bool> Open(EditMode editMode) = 0;
        virtual Engine::Task<void> OpenNewPostMenu(std::int32_t index) = 0;
        // An event as a screen raises it.
        virtual Engine::Task<void> OnUiEvent(UiEvent uiEvent, bool isInitialized) = 0;
        virtual void CloseMenuLayer() = 0;
        virtual void OnNetworkError(const Brivel::Net::GrpcClientException& exception) = 0;
        virtual Engine::Rx::Observable<UiEventPair> UiEventObs() const = 0;
        virtual void Dispose() = 0;
        // The editor presenter behind the editor; null for another editor.
        virtual Coord::CoordPresenter* Presenter() { return nullptr; }
    };
    // The scene's callbacks as the editor gets them.
    struct EditorCallbacks {
        std::function<void()> returnToHome;
        std::function<void()> leaveCoord;
        std::function<void(std::function<void()>)> checkEditEnd;
    };
    // Builds the editor of one load; null restores the app's (a CoordPresenter over the scene's
    // models and presenters).
    using EditorFactory = std::function<std::unique_ptr<IEditor>(CoordScene& scene, EditorCallbacks callbacks)>;
    static void SetEditorFactory(EditorFactory factory);
    // The app's editor of the scene's current load, for a factory that decorates it.
    static std::unique_ptr<IEditor> MakePresenterEditor(CoordScene& scene, EditorCallbacks callbacks);

    // (saved, overwritten, the saved draft)
    using SaveDraftResult = std::tuple<bool, bool, std::optional<SaveData::PostDraftData>>;

    // Registers the scene's template under its name: the scene object with the avatar and room
    // parents at the origin.
    static void Register();

    // The user asked to leave the editor.
    void LeaveCoord();
    // Asks before leaving when there may be work to lose.
    void CheckModified();
    // The edit-end dialog; one at a time: asking again while it is open changes nothing.
    Engine::Task<void> OpenEditEndConfirmationDialog(std::function<void()> returnAction, bool isReturningToHome);
    Engine::Task<void> ShowInitTrialBackDialog();
    // Tears the editor down before the scene is left: the editor, the new-item marks, the objects
    // under the avatar and room parents.
    void Refresh();
    void ReturnToHome();
    // Stores the working drafts as a saved draft, asking first when the drafts are at their limit;
    // a request while one runs saves nothing.
    Engine::Task<SaveDraftResult> SaveDraft();
    // The saved dialog over the editor; nothing while one is open. Completes once it is set up.
    Engine::Task<void> OpenDraftSavedDialog(SaveData::PostDraftData draftData, bool isOverridden);
    // Reopens the outfit scene on a saved draft the drafts presenter has made the working copy:
    // adjusting it (isCustom) or finishing it. Not awaited by the selection stream.
    Engine::Task<void> ApplyDraft(SaveData::PostDraftData draftData, bool isCustom);
    // The scene switch for an ordinary draft.
    void LoadOriginalPostCoordDraft(const SaveData::PostDraftData& draftData, bool isCustom);
    // A mix or mash-up draft with its source post read again; true when the switch was asked for.
    Engine::Task<bool> LoadCollabPostCoordDraft(SaveData::PostDraftData draftData, bool isCustom);
    // A rental draft with its shop read again; true when the switch was asked for.
    Engine::Task<bool> LoadRentalPostCoordDraft(SaveData::PostDraftData draftData, bool isCustom);

    // ---- The scene's state, as the editor and tests read it ----
    CoordModel* Model() const { return model.get(); }
    const std::optional<std::string>& ReturnPostId() const { return returnPostId; }
    bool IsMultiMode() const { return isMultiMode; }
    bool IsInitialTrial() const { return initShopData != nullptr; }
    bool IsSecondAvatarTutorial() const { return secondAvatarTutorialModel != nullptr; }
    Engine::Transform* AvatarRoot() const;
    Engine::Transform* RoomRoot() const;
    Stamp::Model* StampModel() const { return stampModel.get(); }
    Post::OnePostModel* PostModel() const { return postModel.get(); }
    // The open edit-end dialog, or null.
    UI::DialogLayer* EditEndDialog() const;
    // The open saved dialog, or null.
    UI::CoordDraftSavedDialog* DraftSavedDialog() const;

    // ---- Lazily built per load (the scene's SceneId is their id) ----
    IEditor& CoordPresenter();
    Draft::Presenter& DraftPresenter();
    CoordAvatarSelectPresenter& AvatarSelectPresenter();
    Stamp::Presenter& StampList();
    Tutorial::PostCreateTutorialPresenter& Tutorial();
    CoordUsingList::CoordUsingListPresenter& CoordUsingListPresenter();
    // What the scene does with the taps of its items-used list, whichever screen opens it.
    Coord::CoordUsingListReactions& UsingListReactions();
    UserSearch::CoordHashtagSearchPresenter& CoordHashtagSearchPresenter();
    Tamsine::AvatarInfoService& AvatarInfoService();
    Tamsine::ThumbTextureFactory& ThumbTextureFactory();

    Engine::ObjectRef<Engine::Transform> avatarRoot;
    Engine::ObjectRef<Engine::Transform> roomRoot;

    // One lazily built object and the load it was built for.
    template <class T>
    struct Cached;

protected:
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override;
    Engine::Task<void> Unload() override;
    void OnBack() override;
    void OnDestroy() override;

private:

    std::unique_ptr<IEditor> BuildPresenterEditor(EditorCallbacks callbacks);
    void BuildModels(const std::string& rentalShopId, std::vector<std::pair<std::string, bool>> rentalShopItem,
                     Engine::DateTime rentalEndTime);
    void SubscribeEditorEvents();
    // The drafts screen's back and its picked draft.
    void SubscribeDraftEvents();
    // The drafts screen over the editor, whose side menu makes way.
    void OpenDraftList();
    // A save asked for by the editor, answered with the saved dialog.
    Engine::Task<void> SaveDraftAndShowSaved();
    void OpenNewPostMenuLater();
    void OnEditEndButton(std::int32_t index, const std::function<void()>& returnAction);
    void LoadHome(Brivel::SceneManagement::SceneArgs args);
    // Tears the editor down and loads the outfit scene again on the one pair; once per load.
    void ReloadWith(std::string key, Define::CoordSceneParam param);
    // A failed reopening's dialog ("OK" only), closed with the scene; `onButton` hears its answer.
    Engine::Task<void> OpenReopenFailedDialog(std::string title, std::string body,
                                              std::function<void(std::int32_t)> onButton);
    void ReleaseAll();

    std::unique_ptr<CoordModel> model;
    std::unique_ptr<Stamp::Model> stampModel;
    std::unique_ptr<Post::OnePostModel> postModel;
    std::unique_ptr<CoordUsingList::CoordUsingListModel> coordUsingListModel;
    std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData;
    std::shared_ptr<const CoordSecondAvatarTutorialModel> secondAvatarTutorialModel;
    // The avatars the models read when no user is signed in.
    std::unique_ptr<ClientUser::ClientUserAvatarModel> noAvatars;
    std::optional<std::string> returnPostId;
    bool isMultiMode = false;
    Engine::ObjectRef<UI::DialogLayer> editEndDialog;
    Engine::ObjectRef<UI::CoordDraftSavedDialog> draftSavedDialog;
    bool draftSavedOpening = false;
    // A reopened draft has asked for the scene to load again.
    bool reloadRequested = false;
    std::shared_ptr<bool> draftSaving = std::make_shared<bool>(false);
    bool editEndOpening = false;

    std::unique_ptr<Cached<IEditor>> coordPresenterCache;
    std::unique_ptr<Cached<Draft::Presenter>> draftCache;
    std::unique_ptr<Cached<CoordAvatarSelectPresenter>> avatarSelectPresenterCache;
    std::unique_ptr<Cached<Stamp::Presenter>> stampCache;
    std::unique_ptr<Cached<Tutorial::PostCreateTutorialPresenter>> tutorialCache;
    std::unique_ptr<Cached<CoordUsingList::CoordUsingListPresenter>> coordUsingListPresenterCache;
    std::unique_ptr<Cached<Coord::CoordUsingListReactions>> usingListReactionsCache;
    std::unique_ptr<Cached<UserSearch::CoordHashtagSearchPresenter>> coordHashtagSearchPresenterCache;
    std::unique_ptr<Cached<Tamsine::AvatarInfoService>> avatarInfoServiceCache;
    std::unique_ptr<Cached<Tamsine::ThumbTextureFactory>> thumbTextureFactoryCache;
    // Read by awaits that may resume after the scene is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
