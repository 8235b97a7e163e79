#pragma once

// The phone's embedded web view, as a stand-in: there is no browser engine here. It records what
// its owner asks for (the address, the title, the options, the margins, scripts, cache clearing)
// so tests can read it, shows the title and the address as text in its rectangle, and reports a
// load finished (progress 100, the page-loaded callback) on the frame after the load. As a native
// view it loads whether or not its object is active. Scripts are recorded and never run. Main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Text;
}

namespace Engine::Platform {

class PageView : public MonoBehaviour {
public:
    struct Options {
        bool transparent = false;
        bool zoom = true;
        std::string userAgent;  // empty: the default
        float cornerRadius = 0;
        bool forceDarkMode = false;
        // On iOS.
        std::int32_t contentMode = 0;
        bool allowLinkPreview = true;
        bool allowBackForwardNavigationGestures = true;
    };

    struct Margins {
        float left = 0, top = 0, right = 0, bottom = 0;
        friend bool operator==(const Margins&, const Margins&) = default;
    };

    // Sets the options and the callback run once each load has finished (with the address).
    void Init(Options options, std::function<void(const std::string& url)> onPageFinished);
    void Load(std::string url);
    // 0 while a load runs, 100 once it finished; 0 before any load.
    float Progress() const { return progress; }
    void SetTitle(std::string title);
    void SetVisibility(bool visible);
    void UpdateFrame(Margins margins);
    void CleanCache(bool includeDiskFiles);
    void EvaluateJavaScript(std::string script);
    // As a slow network: while held, a load stays at progress 0; it finishes the frame after release.
    void HoldLoading(bool hold);

    // What was asked for.
    bool Initialised() const { return initialised; }
    const Options& InitOptions() const { return options; }
    const std::string& Url() const { return url; }
    // Every address asked for, in order (a page asked twice shows twice).
    const std::vector<std::string>& Loads() const { return loads; }
    const std::string& Title() const { return title; }
    bool Visible() const { return visible; }
    const Margins& FrameMargins() const { return margins; }
    const std::vector<std::string>& Scripts() const { return scripts; }
    // One entry per clearing: whether disk files were included.
    const std::vector<bool>& CacheCleanings() const { return cacheCleanings; }
    // The text shown in the rectangle: title and address on two lines.
    std::string ShownText() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    void FinishLoad();

    Options options;
    bool initialised = false;
    std::function<void(const std::string&)> onPageFinished;
    std::string url;
    std::vector<std::string> loads;
    std::string title;
    bool visible = false;
    Margins margins;
    std::vector<std::string> scripts;
    std::vector<bool> cacheCleanings;
    float progress = 0;
    int loadFrame = 0;
    bool held = false;
    PlayerLoopRegistration loadTick;
    ObjectRef<Text> label;
};

}  // namespace Engine::Platform
