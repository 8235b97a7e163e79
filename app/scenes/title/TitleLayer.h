#pragma once

#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/ComponentGetter.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class VideoPlayer;
}

namespace Tamsine::UI {

// The title screen: the looping title video over the whole screen and the start button.
class TitleLayer : public AbstractSubLayer {
public:
    // The title video's file on the app's image host.
    static constexpr const char* VideoFile = "/title_movie/plumetta_title.mp4";
    // The setting naming the image host, as http(s)://HOST[:PORT].
    static constexpr const char* ImageHostSetting = "ImageHost";
    static constexpr float FadeSeconds = 0.3f;

    static void RegisterTemplate();
    // Adds the "VideoPlayer" element to a template's parts.
    static void AddVideoPlayer(ComponentGetter* getter);

    // The image host's address followed by VideoFile; empty while the host is not set.
    static std::string VideoPath();
    // The video image's width when its height h shows a video of W x H pixels uncut, and the
    // render texture's size for that rectangle, rounded to the nearest integer, halves to even.
    static float FittedWidth(float h, int videoWidth, int videoHeight);
    static Engine::Vector2Int TextureSize(float width, float height);

    // Each tap on "start".
    Engine::Rx::Observable<Engine::Rx::Unit> LoginObservable() const { return loginSubject; }

protected:
    Engine::Task<void> OnOpen() override;

private:
    void PlayVideo();
    // Fits the image to the prepared video, points both at one render texture, fades the image in
    // and plays; what it took is given back when the layer goes.
    void OnPrepareComplete(Engine::VideoPlayer* player);

    Engine::ObjectRef<ComponentGetter> getter;
    Engine::Rx::Subject<Engine::Rx::Unit> loginSubject;
};

}  // namespace Tamsine::UI
