#pragma once

// What the chat's cells reach beyond themselves, answered by the test: GIFs from a scripted loader
// on the GIF hosts' addresses, thumbnails from streams the test completes by hand, and the local
// zone of a device.

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/widget/ExRawImage.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Settings.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "tests/support/LocalZone.h"
#include "tests/support/ScriptedGifLoader.h"

namespace ChatCellsTesting {

inline std::string GifUrl(const std::string& id) { return "https://media.gifs.example/media/" + id + "/giphy.gif"; }

using ::LocalZone;

// Installed for its lifetime; the engine's clock must outlive it.
class CellSources {
public:
    CellSources() {
        setenv("PLUMETTA_GIFBASEURL", "https://api.gifs.example", 1);
        setenv("PLUMETTA_GIFHOSTS", "media.gifs.example", 1);
        Engine::Settings::Reload();
        Tamsine::AnimatedImage::SetLoader(&gifs);
        auto loading = Engine::Texture2D::Create(4, 4);
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) {
                thumbLoads.push_back(url);
                return thumbs[url].AsObservable();
            },
            [](float) {});
    }
    ~CellSources() {
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
        Tamsine::AnimatedImage::SetLoader(nullptr);
        unsetenv("PLUMETTA_GIFBASEURL");
        unsetenv("PLUMETTA_GIFHOSTS");
        Engine::Settings::Reload();
    }
    CellSources(const CellSources&) = delete;
    CellSources& operator=(const CellSources&) = delete;

    GifTesting::ScriptedGifLoader gifs;
    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>> thumbs;
    std::vector<std::string> thumbLoads;
};

}  // namespace ChatCellsTesting
