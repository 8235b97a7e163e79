#pragma once

// postprobe's post viewer: one PostPresenter over one of the probe's feeds, driven by swipes and
// taps on the real viewer screen, with what it does printed line by line.

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"

#include "app/post/presenter/PostPresenter.h"

namespace Tamsine {
class IMasterHandler;
class IReadOnlyFollowModel;
class ISceneHandler;
class LayerHandler;
class ThumbTextureFactory;
namespace Coord {
class CoordAvatarSelectPresenter;
}
namespace UI {
class ExButton;
}
namespace Post {
class Model;
}  // namespace Post
}  // namespace Tamsine

namespace PostProbe {

// The text with its line breaks written as \n, for one printed line.
std::string OneLine(const std::string& text);
const char* TextOfBool(bool value);
// A left click on the button, as a finger's tap.
void Click(Tamsine::UI::ExButton* button);

// Prints the thumbnail requests that reach the factory and the rig's textures as they land.
template <class Base>
class PrintingPresenter final : public Base {
public:
    using Base::Base;

protected:
    void RequestThumbTexture(const typename Base::PostInfoPtr& post,
                             const std::shared_ptr<Tamsine::Post::PostThumbInfo>& picture, std::int32_t vIndex,
                             std::int32_t hIndex) override {
        std::cout << "thumbreq " << vIndex << ' ' << hIndex << '\n';
        Base::RequestThumbTexture(post, picture, vIndex, hIndex);
    }
    void OnLiveTextureSet(std::int32_t vIndex, std::int32_t hIndex) override {
        std::cout << "render " << vIndex << ' ' << hIndex << '\n';
    }
};

class ViewerCommands {
public:
    // What a presenter is built with besides its feed; every pointer may be null.
    struct Parts {
        Tamsine::ISceneHandler* scenes = nullptr;
        const Tamsine::IMasterHandler* master = nullptr;
        Tamsine::Coord::CoordAvatarSelectPresenter* chooser = nullptr;
        Tamsine::Post::PostPresenter::CheckContinueDraft checkContinueDraft;
    };
    using FeedOf = std::function<Tamsine::Post::Model*(const std::string&)>;
    using Settle = std::function<void()>;
    // Throws the probe's usage error for a bad line.
    using BadLine = std::function<void(const std::string&)>;

    static constexpr const char* UsageLines =
        "Viewer (a post viewer presenter over one feed; the feed is loaded with its own commands first):\n"
        "  viewer open FEED [through]  FEED home, fav, tag, collab, new, trend or one; through: the back key\n"
        "                              passes the viewer | viewer close (the header's back) | viewer clear\n"
        "  swipe down|up               one post | hswipe left|right  one picture\n"
        "  overscroll top|bottom       a pull past the first or last post beyond the threshold\n"
        "  pull top FRACTION           a pull past the first post by that part of a page, released\n"
        "  caption unfold|fold | lock on|off | touch on|off (a finger on the current picture)\n"
        "  pinch begin|spread|close|end | ui EVENT (a post event of the current cell by name)\n"
        "  follow (the current owner's follow button) | sheet I (button I of the open bottom sheet)\n"
        "  reloadtop [force] | live -> live V H | live none\n"
        "Viewer lines: index V H, render V H, thumbreq V H, emit STREAM PAYLOAD, vibrate, message TEXT,\n"
        "sheet TEXT; a toast prints message TEXT, then toast TEXT.\n";

    ViewerCommands(Tamsine::LayerHandler& layers, const Tamsine::IReadOnlyFollowModel& follows, FeedOf feedOf,
                   Settle settle, BadLine badLine);
    ~ViewerCommands();
    ViewerCommands(const ViewerCommands&) = delete;
    ViewerCommands& operator=(const ViewerCommands&) = delete;

    // False when the line is no viewer command.
    bool Run(const std::vector<std::string>& words);
    void SetParts(Parts given) { parts = std::move(given); }
    const Parts& PresenterParts() const { return parts; }
    Tamsine::ThumbTextureFactory& Factory() const { return *factory; }
    // Makes the presenter the viewer's, over the feed of that name, in place of the one before.
    void Adopt(std::unique_ptr<Tamsine::Post::PostPresenter> made, const std::string& feed);
    // The viewer's presenter, open or not; null before the first opening.
    Tamsine::Post::PostPresenter* Presenter() const { return presenter.get(); }
    // The post the last ui command went to.
    const Tamsine::Post::PostPresenter::PostInfoPtr& LastUiPost() const { return lastUiPost; }
    void SetLastUiPost(Tamsine::Post::PostPresenter::PostInfoPtr post) { lastUiPost = std::move(post); }
    // Called at the end of every PrintScreens, for the screens other commands report.
    void SetScreenPrinter(std::function<void()> printer) { screenPrinter = std::move(printer); }
    // Prints what appeared since the last call: toasts, sheets and vibrations.
    void PrintScreens();
    // Ends the presenter before the lists it shows.
    void Dispose();

private:
    using ViewerPresenter = PrintingPresenter<Tamsine::Post::PostPresenter>;

    void Open(const std::vector<std::string>& words);
    void Watch();
    void Swipe(float travel, bool horizontal);
    void Pinch(const std::string& kind);
    void RunUi(const std::string& name);
    void RunSheet(const std::string& index);
    void PrintLive() const;
    Tamsine::Post::PostPresenter& Current() const;

    Tamsine::LayerHandler& layers;
    const Tamsine::IReadOnlyFollowModel& follows;
    FeedOf feedOf;
    Settle settle;
    BadLine badLine;
    std::unique_ptr<Tamsine::ThumbTextureFactory> factory;
    std::unique_ptr<Tamsine::Post::PostPresenter> presenter;
    Parts parts;
    Tamsine::Post::PostPresenter::PostInfoPtr lastUiPost;
    std::function<void()> screenPrinter;
    std::string feedName;
    Engine::CompositeDisposable streams;
    std::pair<std::int32_t, std::int32_t> lastIndex{0, 0};
    std::set<std::int32_t> reportedScreens;
    std::size_t reportedVibrations = 0;
};

}  // namespace PostProbe
