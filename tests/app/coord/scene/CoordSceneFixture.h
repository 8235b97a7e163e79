#pragma once

// The real application operator with the outfit scene registered under its name and a scripted
// editor in place of the CoordPresenter: the editor writes down what the scene asks of it and
// hands the scene's callbacks to the test, which raises the editor's events itself.

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/Model.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/ui/layer/TopToastLayer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClientException.h"
#include "tests/app/application/OperatorFixture.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/support/LogCapture.h"
#include "tests/support/screen/ScreenText.h"
#include "engine/window/CanvasDrawSource.h"
#include "engine/render/Screenshot.h"
#include "engine/render/CameraRenderer.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/input/Screen.h"

namespace CoordSceneTests {

using Tamsine::Coord::CoordScene;
using Tamsine::Coord::UiEvent;
using Tamsine::Coord::UiEventPair;

// What the scripted editors of a test were asked, in order, with the frame it happened in.
struct EditorScript {
    std::vector<std::string> calls;
    CoordScene::EditorCallbacks callbacks;
    Engine::Rx::Subject<UiEventPair> events;
    std::vector<Engine::Guid> ids;
    int disposed = 0;
};

class ScriptedEditor final : public CoordScene::IEditor {
public:
    ScriptedEditor(std::shared_ptr<EditorScript> script, Engine::Guid id) : script(std::move(script)), id(id) {}
    ~ScriptedEditor() override { Dispose(); }
    const Engine::Guid& Id() const override { return id; }
    Engine::Task<bool> Open(Tamsine::Coord::EditMode editMode) override {
        Note("open " + std::to_string(static_cast<int>(editMode)));
        return Engine::Tasks::FromResult(true);
    }
    Engine::Task<void> OpenNewPostMenu(std::int32_t index) override {
        Note("newpost " + std::to_string(index));
        return Engine::Tasks::CompletedTask();
    }
    Engine::Task<void> OnUiEvent(UiEvent uiEvent, bool isInitialized) override {
        Note("event " + std::to_string(static_cast<int>(uiEvent)));
        script->events.OnNext({uiEvent, isInitialized});
        return Engine::Tasks::CompletedTask();
    }
    void CloseMenuLayer() override { Note("closemenu"); }
    void OnNetworkError(const Brivel::Net::GrpcClientException&) override { Note("networkerror"); }
    Engine::Rx::Observable<UiEventPair> UiEventObs() const override { return script->events; }
    void Dispose() override {
        if (disposed) return;
        disposed = true;
        ++script->disposed;
        Note("dispose");
    }

private:
    void Note(const std::string& call) { script->calls.push_back(call); }
    std::shared_ptr<EditorScript> script;
    Engine::Guid id;
    bool disposed = false;
};

class CoordSceneFixture : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        CoordScene::Register();
        CoordScene::SetEditorFactory([script = script](CoordScene&, CoordScene::EditorCallbacks callbacks) {
            script->callbacks = std::move(callbacks);
            script->ids.push_back(Engine::Guid::NewGuid());
            return std::make_unique<ScriptedEditor>(script, script->ids.back());
        });
        Build();
        // As in the app, the outfit scene opens from home, which has taken the splash down.
        GoTo(Tamsine::SceneType::Home);
        TakeDownSplash();
    }
    void TearDown() override {
        OperatorFixture::TearDown();
        CoordScene::SetEditorFactory({});
    }

    // Loads the outfit scene with `args` and runs frames until its transition has ended.
    CoordScene& Open(Brivel::SceneManagement::SceneArgs args) {
        op->SceneEntity().LoadScene(Tamsine::SceneType::Coord, std::move(args));
        RunUntilSettled(Tamsine::SceneType::Coord);
        CoordScene* scene = Scene();
        if (!scene) throw std::runtime_error("the outfit scene did not load");
        return *scene;
    }
    void RunUntilSettled(Tamsine::SceneType type) {
        for (int i = 0; i < 600 && (op->SceneEntity().CurrentType() != type || op->SceneEntity().TransitionRunning());
             ++i)
            Frames();
    }
    CoordScene* Scene() {
        const Engine::Scene loaded = Engine::SceneManager::GetSceneByName(CoordScene::SceneFileName);
        if (!loaded.IsValid()) return nullptr;
        for (Engine::GameObject* root : loaded.GetRootGameObjects())
            if (auto* scene = root->GetComponent<CoordScene>()) return scene;
        return nullptr;
    }
    Tamsine::Coord::Model& Outfit() { return Scene()->Model()->Coord(); }
    Tamsine::SaveData::LocalDbAccessor& Db() { return *op->LocalDbAccessor(); }
    int WorkingDrafts() { return Db().PostTempDraftAccessor().Count(); }
    void AddWorkingDraft(std::int32_t index = 0) {
        Tamsine::SaveData::PostTempDraftData draft;
        draft.PostIndex = index;
        draft.CurrentType = Tamsine::UI::NewPostType::Avatar;
        Db().PostTempDraftAccessor().Save(draft);
    }
    // Saved drafts, each from a working draft of its own.
    void AddSavedDrafts(int count) {
        for (int i = 0; i < count; ++i) {
            Frames();  // each saved at a later time
            Tamsine::SaveData::PostTempDraftData draft;
            draft.CurrentType = Tamsine::UI::NewPostType::Avatar;
            Db().PostDraftAccessor().UpdatePostDrafts({draft}, std::nullopt);
        }
    }
    // Runs frames until a dialog is open; its description or "" when none came.
    std::string WaitDialog(int frames = 60) {
        for (int i = 0; i < frames && !TopDialog(); ++i) Frames();
        Frames(30);  // faded in: it takes buttons and the back key
        auto* dialog = TopDialog();
        return dialog ? Tamsine::DialogTrace::Describe(*dialog) : std::string();
    }
    void Press(int index) {
        auto* dialog = TopDialog();
        ASSERT_NE(dialog, nullptr);
        if (index < 0)
            dialog->Dispose();
        else
            ASSERT_TRUE(Tamsine::DialogTrace::Press(*dialog, index));
        Frames(30);
    }
    Tamsine::UI::TopToastLayer* Toast() {
        return op->Layer()->GetFirst<Tamsine::UI::TopToastLayer>(Tamsine::LayerType::Front,
                                                                  Tamsine::SubLayerType::TopToast);
    }
    // The home scene's line for the arguments it was loaded with; "" before it loaded with any.
    std::string HomeArguments() const {
        for (const auto& entry : log.Entries())
            if (entry.message.starts_with("HomeScene: ")) return entry.message.substr(11);
        return {};
    }

    std::shared_ptr<EditorScript> script = std::make_shared<EditorScript>();
    Engine::Testing::LogCapture log;
};

using OperatorTests::SceneScreens;

}  // namespace CoordSceneTests
