// The images scene: an icon image, a raw image and an avatar thumbnail over scripted loaders.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::IconSize;
using Tamsine::IconType;
using Tamsine::UI::AvatarThumb;
using Tamsine::UI::ExImage;
using Tamsine::UI::ExRawImage;

// Frames between a request and its answer. A script that prints within them finds the widget still
// waiting, which makes the loading state something it can look at.
constexpr int AnswerFramesOfImageScenes = 3;
constexpr const char* UrlPrefixOfImageScenes = "http://img/";

// Fills a square texture with one colour. The side is widened to size_t before the multiplication,
// so a side of 64 gives 4096 pixels counted in that type, as many as the 64 x 64 texture holds.
std::shared_ptr<Engine::Texture2D> PlainTextureOfImageScenes(int size, Engine::Color color, const std::string& name) {
    auto texture = Engine::Texture2D::Create(size, size);
    texture->SetPixels(std::vector<Engine::Color>(static_cast<std::size_t>(size) * size, color));
    texture->Apply();
    texture->SetName(name);
    return texture;
}

// The sprite covers its whole texture and has its pivot in the middle. Texture and sprite carry
// the same name, which for a loaded picture is the colour id.
std::shared_ptr<Engine::Sprite> PlainSpriteOfImageScenes(int size, Engine::Color color, const std::string& name) {
    auto texture = PlainTextureOfImageScenes(size, color, name);
    const float side = static_cast<float>(size);
    auto sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, side, side), {0.5f, 0.5f});
    sprite->SetName(name);
    return sprite;
}

// The colour an id names; nothing for any other id.
std::optional<Engine::Color> ColourOfImageScenes(const std::string& id) {
    // Built once, on the first call. The match is exact, so "Red" or an empty id finds nothing.
    static const std::map<std::string, Engine::Color> colours = {
        {"red", {1, 0, 0, 1}}, {"green", {0, 1, 0, 1}}, {"blue", {0, 0, 1, 1}}, {"white", {1, 1, 1, 1}}};
    const auto found = colours.find(id);
    if (found == colours.end()) return std::nullopt;
    return found->second;
}

// Answers `subject` with `value` a few frames from now.
template <class T>
Engine::Task<void> AnswerLaterOfImageScenes(Engine::Rx::AsyncSubject<T> subject, T value) {
    // The subject and the value are parameters taken by value because the caller's locals are gone
    // by the time this wait ends; references would dangle here.
    Engine::Task<void> wait = Engine::Tasks::DelayFrame(AnswerFramesOfImageScenes);
    co_await wait;
    // An AsyncSubject passes on its last value when it completes, so OnNext without OnCompleted
    // would leave the subscriber waiting. A null picture is sent the same way.
    subject.OnNext(value);
    subject.OnCompleted();
}

// An unknown id gives null and not an error: the loader still answers after the delay, with no
// picture.
std::shared_ptr<Engine::Sprite> SpriteOfImageScenes(const std::string& id) {
    const auto colour = ColourOfImageScenes(id);
    return colour ? PlainSpriteOfImageScenes(64, *colour, id) : nullptr;
}

std::shared_ptr<Engine::Texture2D> TextureOfImageScenes(const std::string& url) {
    const std::string prefix = UrlPrefixOfImageScenes;
    if (url.rfind(prefix, 0) != 0) return nullptr;
    const std::string id = url.substr(prefix.size());
    const auto colour = ColourOfImageScenes(id);
    return colour ? PlainTextureOfImageScenes(64, *colour, id) : nullptr;
}

// Counts the words after the command's own name, so `words` must hold at least that name. With
// bounds 1 and 2, "icon red" and "icon red 10" pass and a bare "icon" throws.
void ArityOfImageScenes(const std::vector<std::string>& words, std::size_t min, std::size_t max) {
    const std::size_t given = words.size() - 1;
    if (given < min || given > max) throw ScriptError{words[0] + ": wrong number of arguments"};
}

// Turns script commands into requests on three widgets. The constructor installs the loaders and
// builds the widgets, Command starts a request, and Print tells what state the widgets are in by
// then. The loaders are static settings of the widget classes, so two such scenes alive at once
// would share them, and the first to end would clear them for the other.
class ImagesScene final : public Scene {
public:
    explicit ImagesScene(Harness& harness) : harness_(harness) {
        // The loaders go in before the widgets are made, so a widget of this scene finds them from
        // its first moment.
        ExImage::SetLoadMethod(PlainSpriteOfImageScenes(32, Engine::Color::white(), "none"),
                               PlainSpriteOfImageScenes(32, {1, 0, 1, 1}, "loading"),
                               [](IconType, IconSize, const std::string& id, const std::string&) {
                                   Engine::Rx::AsyncSubject<std::shared_ptr<Engine::Sprite>> answer;
                                   // Started and left to run by itself. The coroutine holds its
                                   // own copy of `answer`, and the returned observable is made
                                   // from the local one; the value arrives because both speak of
                                   // the same subject.
                                   AnswerLaterOfImageScenes(answer, SpriteOfImageScenes(id)).Forget();
                                   return Engine::Rx::Observable<std::shared_ptr<Engine::Sprite>>(answer);
                               });
        // The loader ignores the cancellation token, so the answer also comes for a request that
        // was given up meanwhile.
        ExRawImage::SetLoadMethod(
            PlainSpriteOfImageScenes(32, {1, 0, 1, 1}, "loading"),
            [](const std::string& url, Engine::CancellationToken) {
                Engine::Rx::AsyncSubject<std::shared_ptr<Engine::Texture2D>> answer;
                AnswerLaterOfImageScenes(answer, TextureOfImageScenes(url)).Forget();
                return Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>>(answer);
            },
            [](float) {});

        image_ = Make<ExImage>("I", 100, 100);
        raw_ = Make<ExRawImage>("R", 400, 100);
        ExRawImage* thumbImage = Make<ExRawImage>("AT", 100, 400);
        // The thumb sits on the same game object as the raw image it is given to draw into.
        thumb_ = thumbImage->gameObject()->AddComponent<AvatarThumb>();
        thumb_->SetThumbImage(thumbImage);
        thumb_->SetDefaultThumb(PlainTextureOfImageScenes(64, {1, 1, 0, 1}, "default"));
    }
    // Clears the static loaders, so widgets made after this scene do not go on using its scripted
    // pictures.
    ~ImagesScene() override {
        ExImage::SetLoadMethod(nullptr, nullptr, ExImage::LoadDelegate());
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
    }

    // Gives the number of frames to run after the command, or nothing when the name is not a
    // command of this scene. Wrong arguments throw a ScriptError instead.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& name = words[0];
        if (name == "icon") {
            ArityOfImageScenes(words, 1, 2);
            // The category may be any int, also one without a name in the enum, so a script can
            // try values the enum does not list.
            const int category = words.size() > 2 ? ParseInt(words[2], "category", INT32_MIN, INT32_MAX) : 10;
            if (ExImage* image = image_.Get())
                image->SetIconAsync(static_cast<pb::ItemCategory>(category), IconSize::S, words[1], false).Forget();
            return 1;
        }
        if (name == "url") {
            ArityOfImageScenes(words, 1, 1);
            // A lone "-" stands for the empty URL, which a script could not otherwise write as a
            // word.
            if (ExRawImage* raw = raw_.Get()) raw->SetUrlAsync(words[1] == "-" ? std::string() : words[1], false);
            return 1;
        }
        if (name == "thumb") {
            ArityOfImageScenes(words, 1, 1);
            if (AvatarThumb* thumb = thumb_.Get()) thumb->SetThumbnail(words[1] == "-" ? std::string() : words[1]);
            return 1;
        }
        return std::nullopt;
    }

    void Print() override {
        if (ExImage* image = image_.Get()) {
            // "absent" means there is no loading child. With a child, its sprite is compared with
            // the installed loading picture, and a different sprite is reported as "none".
            std::string child = "absent";
            if (ExImage* loading = image->LoadingChild())
                child = loading->sprite() == ExImage::LoadIcon() ? "loading" : "none";
            harness_.Answer(std::string("I visible ") + (image->enabled() ? "true" : "false") + " child " + child);
        }
        if (ExRawImage* raw = raw_.Get())
            harness_.Answer(std::string("R loading ") + (raw->IsLoadingTexture() ? "true" : "false"));
    }

private:
    // Places the object before adding the component, so the component starts out with its final
    // 200 x 200 rectangle.
    template <class T>
    T* Make(const std::string& name, float x, float y) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, harness_.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(go->transform()), x, y, 200, 200);
        return go->AddComponent<T>();
    }

    Harness& harness_;
    // References that are asked with Get() before each use, since a widget may be gone by then; a
    // command for a missing widget does nothing.
    Engine::ObjectRef<ExImage> image_;
    Engine::ObjectRef<ExRawImage> raw_;
    Engine::ObjectRef<AvatarThumb> thumb_;
};

}  // namespace

const char* const ImagesHelp =
    "    an ExImage I (100 100 200 200), an ExRawImage R (400 100 200 200) and an AvatarThumb AT\n"
    "    (100 400 200 200, default texture yellow); the loaders answer 3 frames after a request: an id,\n"
    "    or a URL http://img/ID, naming red, green, blue or white gives a 64 x 64 picture of that\n"
    "    colour, anything else nothing; loading picture magenta 32 x 32, none picture white 32 x 32\n"
    "    icon ID [CATEGORY] (default 10, size S) | url URL (-: empty) | thumb URL (-: empty)\n"
    "    print: I visible BOOL child loading|none|absent, R loading BOOL\n";

// The scene takes no options, so the first one given is refused by name before anything is built.
std::unique_ptr<Scene> MakeImagesScene(Harness& harness, const std::vector<std::string>& options) {
    if (!options.empty()) throw UsageError{"images: unknown option: " + options[0]};
    return std::make_unique<ImagesScene>(harness);
}

}  // namespace UikitProbe
