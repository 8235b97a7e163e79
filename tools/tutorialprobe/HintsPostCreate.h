#pragma once

// The hints scene's post-creation screens: the home's new-post menu, and the outfit scene's
// new-post menu of a post of several pictures, choice view and item list, all real views, with
// the home's and the outfit scene's post-creation presenters wired to them as the home scene and
// the outfit editor's controller wire them.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {
class AbstractSubLayer;
namespace SaveData::TutorialData {
class TutorialDataAccessor;
}
namespace Tutorial {
class PostCreateTutorialModel;
class PostCreateTutorialPresenter;
}  // namespace Tutorial
namespace UI {
class CoordAI;
class CoordList;
class CoordLog;
class NewPostView;
}  // namespace UI
}  // namespace Tamsine

namespace TutorialProbe {

class Stage;

class HintsPostCreate {
public:
    // One frame of the stage with the lines it prints.
    using Frame = std::function<void()>;
    // The home scene's presenter, or null once the scene has none.
    using HomePresenter = std::function<Tamsine::Tutorial::PostCreateTutorialPresenter*()>;

    // The outfit scene's presenter is built here over its own model of the same record. The stage
    // and the record must outlive this object.
    HintsPostCreate(Stage& stage, Tamsine::SaveData::TutorialData::TutorialDataAccessor& record, HomePresenter home,
                    Frame frame);
    ~HintsPostCreate();
    HintsPostCreate(const HintsPostCreate&) = delete;
    HintsPostCreate& operator=(const HintsPostCreate&) = delete;

    // newpost, choice, editor, category, select, changeavatar, cover, uncover, setcount.
    static bool Handles(const std::string& command);
    void Run(const std::vector<std::string>& words);

    // The anchors of the open screens, by the names they print with.
    std::vector<std::pair<std::string, Engine::RectTransform*>> Anchors() const;

    Tamsine::Tutorial::PostCreateTutorialPresenter& OutfitPresenter() const { return *outfit_; }
    void Dispose();

private:
    void NewPost(const std::string& what);
    void Choice(const std::string& what, const std::vector<std::string>& words);
    void Editor(const std::vector<std::string>& words);
    Tamsine::UI::CoordList& OpenList() const;
    void Cover(bool cover);
    void SetCount(const std::string& word);

    // Runs frames until the task is done; its result, null included.
    template <class T>
    T* Wait(Engine::Task<T*> task, const std::string& what);
    // Waits, a frame at a time, until no other editor screen is open, then starts the item list's
    // hints as the editor does.
    static Engine::Task<void> StartWhenAlone(std::shared_ptr<bool> alive, HintsPostCreate* self,
                                             Engine::ObjectRef<Tamsine::UI::CoordList> list, bool isIntro,
                                             bool isSecond);
    bool EditorScreenOpen() const;

    Stage& stage_;
    Tamsine::SaveData::TutorialData::TutorialDataAccessor& record_;
    HomePresenter home_;
    Frame frame_;
    std::unique_ptr<Tamsine::Tutorial::PostCreateTutorialModel> outfitModel_;
    std::unique_ptr<Tamsine::Tutorial::PostCreateTutorialPresenter> outfit_;

    Engine::ObjectRef<Tamsine::UI::NewPostView> menu_;
    Engine::ObjectRef<Tamsine::UI::CoordAI> choice_;
    Engine::ObjectRef<Tamsine::UI::CoordList> list_;
    Engine::ObjectRef<Tamsine::UI::CoordLog> cover_;
    // The wiring around the screens, for the scene's life.
    Engine::CompositeDisposable wiring_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace TutorialProbe
