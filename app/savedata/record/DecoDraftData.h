/*
 * Turns an editor decoration into a storable record by copying its fields one by one, and lists
 * those fields for the database. Text and balloon values sit beside the placement in one flat
 * record, whatever the decoration's type. A new stored field has to be added in three places: the
 * member, the converting constructor and Fields().
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "app/coord/DecoItem.h"
#include "app/coord/DecoType.h"
#include "app/coord/TextSize.h"
#include "app/coord/TextStampType.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::SaveData {

// One decoration of a picture as a draft keeps it.
struct DecoDraftData {
    Tamsine::Coord::DecoType DecoType = Tamsine::Coord::DecoType::None;
    Tamsine::TextStampType TextStampType = Tamsine::TextStampType::White;
    Engine::Color TextColor;
    Engine::Color TextBgColor;
    Tamsine::Coord::TextSize TextSize = Tamsine::Coord::TextSize::S;
    // Empty braces give the enumeration's zero value, so the member is never left uninitialised.
    Brivel::Input::NativeEditText::HAlign TextAlign{};
    std::optional<std::string> BalloonKey;
    std::optional<std::string> Value;
    Engine::Vector3 Position;
    float Rotate = 0;
    // Starts at 0, unlike AvatarScale, which starts at 1, so a default-built record has no size
    // until Scale is set.
    float Scale = 0;
    bool IsFlip = false;
    bool IsInit = false;

    // Has to be declared, since the constructor below would otherwise suppress it.
    DecoDraftData() = default;
    // The editor decoration's thirteen stored fields; its id and flags of the editor stay behind.
    explicit DecoDraftData(const Tamsine::Coord::DecoItem& item)
        : DecoType(item.DecoType),
          TextStampType(item.TextStampType),
          TextColor(item.TextColor),
          TextBgColor(item.TextBgColor),
          TextSize(item.TextSize),
          TextAlign(item.TextAlign),
          BalloonKey(item.BalloonKey),
          Value(item.Value),
          Position(item.Position),
          Rotate(item.Rotate),
          Scale(item.Scale),
          IsFlip(item.IsFlip),
          IsInit(item.IsInit) {}

    static constexpr auto Fields() {
        using T = DecoDraftData;
        return std::make_tuple(Field("DecoType", &T::DecoType), Field("TextStampType", &T::TextStampType),
                               Field("TextColor", &T::TextColor), Field("TextBgColor", &T::TextBgColor),
                               Field("TextSize", &T::TextSize), Field("TextAlign", &T::TextAlign),
                               Field("BalloonKey", &T::BalloonKey), Field("Value", &T::Value),
                               Field("Position", &T::Position), Field("Rotate", &T::Rotate), Field("Scale", &T::Scale),
                               Field("IsFlip", &T::IsFlip), Field("IsInit", &T::IsInit));
    }

    // Compares floats exactly, so even a tiny difference in Rotate or Scale makes two records
    // unequal.
    friend bool operator==(const DecoDraftData&, const DecoDraftData&) = default;
};

}  // namespace Tamsine::SaveData
