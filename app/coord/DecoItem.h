#pragma once

#include <optional>
#include <string>

#include "app/coord/DecoType.h"
#include "app/coord/TextSize.h"
#include "app/coord/TextStampType.h"
#include "engine/core/Color.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "framework/input/NativeEditText.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::Coord {

// One decoration of the picture being edited.
struct DecoItem {
    // A new identifier per decoration, from the seedable generator so scripted runs repeat;
    // never stored.
    std::string Id = Engine::Guid::NewSeededGuid().ToString();
    Coord::DecoType DecoType = Coord::DecoType::None;
    Tamsine::TextStampType TextStampType = Tamsine::TextStampType::White;
    // All zero: the style's own colour.
    Engine::Color TextColor;
    Engine::Color TextBgColor;
    Coord::TextSize TextSize = Coord::TextSize::S;
    Brivel::Input::NativeEditText::HAlign TextAlign{};
    std::optional<std::string> BalloonKey;
    // The GIF address of a sticker, the text of a text, hashtag or balloon.
    std::optional<std::string> Value;
    Engine::Vector3 Position;
    float Rotate = 0;
    float Scale = 0;
    bool IsFlip = false;
    // What shows it in the picture; made by the finish screen, destroyed by the model's clear.
    Engine::ObjectRef<Engine::GameObject> SceneObject;
    // No undo step is recorded for adding it.
    bool IgnoreHistory = false;
    // Taken over from the source post of a mash-up.
    bool IsInit = false;
    bool IsLocked = false;
};

}  // namespace Tamsine::Coord
