#pragma once

// A GIF source the test answers by hand, and a one-colour GIF to answer with.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Subjects.h"

namespace GifTesting {

// Each address gets a subject the test may answer later; those in `answers` answer at once.
class ScriptedGifLoader final : public Tamsine::GifLoader, public Tamsine::IGifLoader {
public:
    Engine::Rx::Observable<std::shared_ptr<Tamsine::GifData>> LoadAsync(std::string url) override {
        requests.push_back(url);
        auto& stream = streams[url];
        auto answer = answers.find(url);
        if (answer == answers.end()) return stream.AsObservable();
        return Engine::Rx::Return(answer->second);
    }
    void Compress() override {}
    Tamsine::GifLoader& Gif() override { return *this; }

    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<Tamsine::GifData>>> streams;
    std::map<std::string, std::shared_ptr<Tamsine::GifData>> answers;
    std::vector<std::string> requests;
};

inline std::shared_ptr<Tamsine::GifData> SolidGif(Engine::Color color, int side = 64) {
    auto gif = std::make_shared<Tamsine::GifData>();
    auto frame = Engine::Texture2D::Create(side, side);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(side * side), Engine::Color32(color));
    frame->SetPixels32(pixels);
    frame->Apply();
    gif->Frames.push_back(frame);
    gif->Delays.push_back(0.1f);
    return gif;
}

}  // namespace GifTesting
