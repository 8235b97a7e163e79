#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/coord/DecoItem.h"
#include "proto/useritem.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine {
class Dragger;
}

namespace Tamsine::Coord {

// The decorations of the page being edited, in the order they were last touched (the last one
// on top of the list's end). Every change but Clear hands the whole list to the save callback
// before it returns. Main thread.
class DecoModel {
public:
    using SaveDecoDraftDataCallback = std::function<void(const std::vector<DecoItem>&)>;

    explicit DecoModel(SaveDecoDraftDataCallback saveDecoDraftData);

    // From the end: every decoration, or (isInitCheck) every one not taken over from a mash-up
    // source; each removed one's scene object is destroyed. Does not save.
    void Clear(bool isInitCheck);
    // DecoType::None counts every kind.
    std::int32_t GetCount(DecoType decoType) const;
    std::int32_t GetCountWithoutInit(DecoType decoType) const;
    void Add(std::vector<DecoItem> decoList);
    void SaveDecoDraftData();
    // The decoration takes the object's local position, z angle and x scale; an unknown id or a
    // missing object changes and saves nothing.
    void Update(const std::string& id, const Engine::GameObject* object);
    // Null when the id is not in the list; valid until the list next changes.
    DecoItem* Get(const std::string& id);
    // Moves the dragger's decoration to the end with the dragger's object (two saves).
    void Tap(const Dragger& dragger);
    std::optional<DecoItem> Remove(const std::string& id);
    void Replace(const std::string& id, TextStampType textType, const Engine::Color& textColor,
                 const Engine::Color& textBgColor, const std::optional<std::string>& value, Coord::TextSize textSize,
                 Brivel::Input::NativeEditText::HAlign textAlign, bool isFlip);
    // Swaps two decorations counted from the end past the taken-over ones; out of range: nothing.
    void Reorder(std::int32_t before, std::int32_t current);
    // The decorations of those kinds; an empty span gives all.
    std::vector<DecoItem> GetAll(std::span<const DecoType> decoType) const;
    // The decorations with a live scene object, back to front, as post items.
    std::vector<ClientEquippedItem> GetUserDecoItemAll() const;
    std::vector<pb::EquippedItem> GetDecoAll() const;
    // Each GIF address once per GIF id, in list order.
    std::vector<std::string> GetDistinctGiphyAllUrls() const;

    const std::vector<DecoItem>& DecoItems() const { return decoItems; }

private:
    std::vector<DecoItem>::iterator Find(const std::string& id);

    std::vector<DecoItem> decoItems;
    SaveDecoDraftDataCallback saveDecoDraftData;
};

}  // namespace Tamsine::Coord
