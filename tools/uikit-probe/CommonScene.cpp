// The common scene: the app's common parts side by side under the layer facade: an item tile with
// the probe's rarity table, a user row, the follow button and relation label, the balance bound to
// two observable values, a labelled tab row with its highlight bar, the web pop-up and a tree of
// named parts.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/ComponentGetter.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/Decimal.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Rect.h"
#include "engine/platform/PageView.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "item_enum.pb.h"
#include "proto/social_enum.pb.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

// The probe's tab values.
enum class ProbeTab { A, B, C, D, E, F };
// Repeats the members for Engine::Enums, which Tab() uses to parse names and the tab lines use to
// print them. A new value has to be added to both lists.
ENGINE_ENUM(ProbeTab, A, B, C, D, E, F)

namespace {

using Tamsine::Item;
using Tamsine::ItemShow;

// Where the tabs sit in their row: tab i's left edge at x = TabLeftOfCommon + TabStepOfCommon * i,
// TabWidthOfCommon wide, so that the six tabs A..F lie centred inside the 750-wide screen.
constexpr float TabLeftOfCommon = 20;
// With a width of 110 this leaves gaps of 10: tab C (i = 2) covers 260 to 370 and D starts at 380.
// The last tab, F, covers 620 to 730, which leaves 20 on the right as on the left.
constexpr float TabStepOfCommon = 120;
constexpr float TabWidthOfCommon = 110;
// Also the height of the row that holds the tabs; half of it centres each tab vertically in that
// row.
constexpr float TabHeightOfCommon = 80;

// Both limits are inclusive and leave out the command word. "tile 12 1" has two arguments against
// limits of 3 and 4, and is answered with "tile takes 3 to 4 arguments".
void ArityOfCommon(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
    const std::size_t given = words.size() - 1;
    if (given < least || given > most)
        throw ScriptError{words[0] + " takes " +
                          (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most)) +
                          " arguments"};
}

// Takes just these two spellings; "True" or "1" is an error and not a guess.
bool BoolOfCommon(const std::string& word) {
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScriptError{"not true or false: " + word};
}

const char* NameOfBool(bool value) { return value ? "true" : "false"; }

// A missing part counts as not shown, and so does an active part below an inactive parent.
bool ShownOfCommon(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }

// A left click on the selectable, as the event system delivers it.
template <class T>
void ClickOfCommon(T* target) {
    // The event goes straight to the component with no hit test, so it arrives even if something
    // else lies over the target. The target must not be null.
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    target->OnPointerClick(data);
}

// The cast is unchecked, so the object must have been made with a RectTransform, as CreateUI does.
// The plain objects of BuildGetters must not be passed in.
Engine::RectTransform* RectOfCommon(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// The selector copies a tab's anchored x and width into its bar: tabs and bar hang from the left
// edges of parents that start at the same screen x, pivoted alike, so an equal x is an equal place.
void HangFromLeftOfCommon(Engine::RectTransform* rect) {
    // With these anchors and this pivot, the anchored x is the distance from the parent's left
    // edge to the rect's left edge, and y runs from the parent's top to the rect's middle.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 0.5f});
}

// Left edge and width in screen pixels (the overlay canvas's world space).
std::string ScreenSpanOfCommon(Engine::RectTransform* rect) {
    // The width is local and has to be scaled to match the corner, which is already in world
    // space: 110 at a scale of 0.5 prints as 55.
    return Number(rect->GetWorldCorners()[0].x) + " " + Number(rect->rect().width() * rect->lossyScale().x);
}

// Commands either set the observable values the parts are bound to or call the parts directly, and
// Print reads the parts themselves, so a binding that passed nothing on shows in the output.
// Callbacks handed to parts can outlast the scene, so they carry a copy of alive_ and test it
// before touching any member.
class CommonScene final : public Scene {
public:
    explicit CommonScene(Harness& harness) : harness_(harness) {
        // Templates are registered before any Build method runs, because those methods load them
        // by path.
        Tamsine::UI::PartsTemplates::Register();
        Tamsine::UI::UserInfoItem::RegisterTemplate();
        Tamsine::UI::FollowButton::RegisterTemplate();
        Tamsine::UI::PopUpWebView::RegisterTemplate();

        // Every icon is a plain 4 x 4 picture, at hand at once.
        icon_ = Engine::Sprite::Create(Engine::Texture2D::Create(4, 4), Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
        // The load method is static and so shared by all ExImage objects; the destructor takes it
        // out again. The callback holds its own reference to the sprite and does not depend on the
        // scene's icon_.
        Tamsine::UI::ExImage::SetLoadMethod(
            nullptr, nullptr,
            [icon = icon_](Tamsine::IconType, Tamsine::IconSize, const std::string&, const std::string&) {
                return Engine::Rx::Return(icon);
            });

        const Tamsine::UIConfiguration config = Tamsine::UIConfiguration::FromJson(
            R"({"referenceResolution": {"x": 750, "y": 1334}, "renderMode": "ScreenSpaceOverlay"})");
        // The facade's layers are root canvases of their own.
        layerRoot_ = Engine::GameObject::CreateUI("CanvasRoot");
        // Used by the web command and by OnBack; the parts built below sit on the harness canvas
        // instead.
        layers_ = std::make_unique<Tamsine::LayerHandler>(layerRoot_->transform(), config, false);

        // Has to follow the creation of icon_, which BuildTile copies into the rarity table.
        BuildTile();
        BuildUserRow();
        BuildFollowParts();
        BuildCurrency();
        BuildTabs();
        BuildGetters();
    }

    ~CommonScene() override {
        // Teardown reports nothing: the script has ended.
        *alive_ = false;
        // Disposed of here, while the other members still exist, and not left to member
        // destruction.
        layers_->Dispose();
        layers_.reset();
        // An empty delegate replaces the callback, so images loaded after this scene no longer get
        // its picture.
        Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr, Tamsine::UI::ExImage::LoadDelegate());
    }

    // A command that is not known gives nullopt. The get command only reads and returns 0; the
    // others return 1.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "tile") return TileSetup(words);
        if (command == "options") {
            ArityOfCommon(words, 1, 1);
            tile_->SetOptions(Flags(words[1]));
            return 1;
        }
        if (command == "count") {
            ArityOfCommon(words, 2, 2);
            tile_->SetCount(ParseInt(words[1], "count", INT_MIN, INT_MAX), BoolOfCommon(words[2]));
            return 1;
        }
        if (command == "labels") {
            ArityOfCommon(words, 2, 2);
            tile_->SetLabels(ParseText(words[1], "label"), ParseText(words[2], "label"));
            return 1;
        }
        if (command == "functions") return Functions(words);
        if (command == "wish") {
            ArityOfCommon(words, 1, 1);
            // Changes the observable only. The tile follows it if the functions command has bound
            // it, while wishtoggle below calls the tile directly.
            wish_.SetValue(BoolOfCommon(words[1]));
            return 1;
        }
        if (command == "wishtoggle") {
            ArityOfCommon(words, 1, 1);
            tile_->SetWishToggle(BoolOfCommon(words[1]));
            return 1;
        }
        if (command == "press") return Press(words);
        if (command == "coin") {
            ArityOfCommon(words, 2, 2);
            // Parsed as an int and then widened, so the balance is limited to the int range here
            // although the property holds a Decimal. The currency item was given both properties
            // in BuildCurrency, so setting them is enough.
            coins_.SetValue(Engine::Decimal(ParseInt(words[1], "balance", INT_MIN, INT_MAX)));
            tickets_.SetValue(ParseInt(words[2], "tickets", INT_MIN, INT_MAX));
            return 1;
        }
        if (command == "follow") {
            ArityOfCommon(words, 2, 2);
            followButton_->Set(Flag(words[1]), Flag(words[2]));
            return 1;
        }
        if (command == "relation") {
            ArityOfCommon(words, 1, 1);
            pb::FollowRelation::Enum relation{};
            // Takes the enum value's name as written in the proto definition, not its number;
            // tile, by contrast, takes numbers.
            if (!pb::FollowRelation::Enum_Parse(words[1], &relation)) throw ScriptError{"no relation named " + words[1]};
            relation_->Set(relation);
            return 1;
        }
        if (command == "relation3") {
            ArityOfCommon(words, 3, 3);
            relation_->Set(BoolOfCommon(words[1]), BoolOfCommon(words[2]), BoolOfCommon(words[3]));
            return 1;
        }
        if (command == "tabs") return TabsSetup(words);
        if (command == "select") {
            ArityOfCommon(words, 1, 1);
            // Moves the selection through the bound property, as code would; presstab takes the
            // other way in, through a click on the tab's button.
            selectedTab_.SetValue(Tab(words[1]));
            return 1;
        }
        if (command == "presstab") {
            ArityOfCommon(words, 1, 1);
            const ProbeTab value = Tab(words[1]);
            // tabValues_ and TabItems() run in parallel. After "tabs A C E" the values are C and
            // E, since the first word is the selection, so "presstab E" finds index 1 and clicks
            // the second item.
            const auto at = std::find(tabValues_.begin(), tabValues_.end(), value);
            const auto& items = tabs_->TabItems();
            const std::size_t index = static_cast<std::size_t>(at - tabValues_.begin());
            // The order of the tests matters: items[index] is read only once the value has been
            // found and the index is known to lie within the items.
            if (at == tabValues_.end() || index >= items.size() || !items[index])
                throw ScriptError{"no tab " + words[1] + " is set up"};
            ClickOfCommon(items[index]->button.Get());
            return 1;
        }
        if (command == "web") return Web(words);
        if (command == "get") {
            ArityOfCommon(words, 1, 1);
            // A path that leads to nothing gives null and is answered with "got none", not with an
            // error.
            Engine::GameObject* found = getter_->Get<Engine::GameObject>(words[1]);
            harness_.Answer(std::string("got ") + (found ? found->name() : "none"));
            return 0;
        }
        return std::nullopt;
    }

    void Print() override {
        std::string parts;
        // Asks the tile about each named flag in turn. None is passed over, since it stands for no
        // part, and is printed only when no flag is set.
        for (const auto& member : Engine::Enums::Members<ItemShow>())
            if (member.value != ItemShow::None && tile_->HasOption(member.value)) parts += " " + std::string(member.name);
        harness_.Answer("tile parts" + (parts.empty() ? std::string(" None") : parts));
        harness_.Answer("tile count " + Text(tile_->count->text()));
        harness_.Answer(std::string("tile labels ") + (ShownOfCommon(tile_->labelRoot.Get()) ? "root" : "none") + " " +
                        (ShownOfCommon(tile_->labelSpace.Get()) ? "spacer" : "none"));
        harness_.Answer(std::string("tile wish ") + (tile_->wishToggle->isOn() ? "on" : "off"));
        // The frame is tested first, so it is the one reported if both images are shown.
        const char* rarity = ShownOfCommon(tile_->rarityImage->gameObject())     ? "frame"
                             : ShownOfCommon(tile_->rarityExImage->gameObject()) ? "outline"
                                                                                 : "none";
        harness_.Answer(std::string("tile rarity ") + rarity);
        harness_.Answer("coin " + Text(currency_->primaryCoinText->text()) + " " + Text(currency_->ticketText->text()));
        harness_.Answer("follow " + Text(followButton_->buttonText->text()));
        // Looks at the relation object's own active flag, so "hidden" means that this object was
        // switched off, whatever its parents do.
        harness_.Answer("relation " +
                        (relation_->gameObject()->activeSelf() ? Text(relation_->statusLabel->text()) : std::string("hidden")));
        PrintTabs();
        PrintWeb();
    }

    // The web pop-up is opened through the layer facade, so the facade is what has to handle going
    // back.
    void OnBack() override { layers_->OnBack(); }

private:
    // ---- the item tile

    void BuildTile() {
        rarity_ = std::make_shared<Tamsine::RaritySpriteHolder>();
        // SR has a picture in white, R no picture but a colour, and other rarities no entry, so
        // the tile can be tried with all three cases.
        rarity_->raritySpriteDatas = {{pb::ItemRarity_Enum_SR, icon_, Engine::Color::white()},
                                      {pb::ItemRarity_Enum_R, nullptr, {1, 0, 0, 1}}};
        tile_ = Engine::Template<Item>::Load(Tamsine::UI::PartsTemplates::PathOf("Item")).Instantiate(harness_.Canvas());
        tile_->gameObject()->SetName("Tile");
        // Set before any tile command can run, so that the first Setup already finds the table.
        tile_->raritySprites = rarity_;
        Harness::Place(RectOfCommon(tile_->gameObject()), 50, 50, 120, 120);
    }

    std::optional<int> TileSetup(const std::vector<std::string>& words) {
        ArityOfCommon(words, 3, 4);
        // Five words mean that the optional fourth argument is there, as in "tile 12 1 2
        // noselect".
        if (words.size() == 5 && words[4] != "noselect") throw ScriptError{"tile takes noselect or nothing: " + words[4]};
        const int category = ParseInt(words[2], "category", INT_MIN, INT_MAX);
        // Checked before the cast below, so that only numbers the proto enum defines become enum
        // values. All words are checked before Setup, so a bad one leaves the tile unchanged.
        if (!pb::ItemCategory_IsValid(category)) throw ScriptError{"no item category " + words[2]};
        const int rarity = ParseInt(words[3], "rarity", INT_MIN, INT_MAX);
        if (!pb::ItemRarity_Enum_IsValid(rarity)) throw ScriptError{"no rarity " + words[3]};
        Item::SelectHandler onSelect;
        // With noselect the handler stays empty, and Setup is given an empty function.
        if (words.size() == 4)
            onSelect = [this, alive = alive_](const std::string& id) {
                if (*alive) harness_.Event("Tile select " + id);
            };
        tile_->Setup(words[1], static_cast<pb::ItemCategory>(category), static_cast<pb::ItemRarity_Enum>(rarity),
                     std::move(onSelect), Tamsine::Size::X120, Tamsine::IconSize::S);
        return 1;
    }

    // Joins names separated by | into one set of flags. An unknown name throws before the tile is
    // touched, so a list is applied whole or not at all.
    static ItemShow Flags(const std::string& word) {
        ItemShow flags = ItemShow::None;
        for (const std::string& name : SplitAt(word, '|')) {
            const std::optional<ItemShow> flag = Engine::Enums::Parse<ItemShow>(name);
            if (!flag) throw ScriptError{"no tile part named " + name};
            flags = flags | *flag;
        }
        return flags;
    }

    // Handles, for example, "functions true onwish": wish_ becomes true, the tile is bound to it
    // and gets a wish handler but no delete handler.
    std::optional<int> Functions(const std::vector<std::string>& words) {
        ArityOfCommon(words, 1, 3);
        bool bound = true;
        // With none the tile is given a null property, and wish_ keeps its value.
        if (words[1] == "none")
            bound = false;
        else
            wish_.SetValue(BoolOfCommon(words[1]));
        Item::WishHandler onWish;
        Item::DeleteHandler onDelete;
        for (std::size_t i = 2; i < words.size(); ++i) {
            // The test for an empty handler makes a repeated word fall through to the error:
            // "functions true onwish onwish" is refused.
            if (words[i] == "onwish" && !onWish) {
                onWish = [this, alive = alive_](const std::string& id, bool on) {
                    if (*alive) harness_.Event("Tile wish " + id + " " + NameOfBool(on));
                };
            } else if (words[i] == "ondelete" && !onDelete) {
                onDelete = [this, alive = alive_](const std::string& id) {
                    if (*alive) harness_.Event("Tile delete " + id);
                };
            } else {
                throw ScriptError{"functions takes onwish and ondelete once each: " + words[i]};
            }
        }
        // The tile gets the address of the scene's own property, so later wish commands act on the
        // very object it was bound to. Its starting value was set above, before the binding.
        tile_->SetFunctions(bound ? &wish_ : nullptr, std::move(onWish), std::move(onDelete));
        return 1;
    }

    // Clicks the tile's real controls, so the events that follow come from the tile's own handling
    // and not from this method.
    std::optional<int> Press(const std::vector<std::string>& words) {
        ArityOfCommon(words, 1, 1);
        const std::string& part = words[1];
        if (part == "main") {
            // The main button is tested because a tile may lack one; the script then gets an error
            // in place of a null click.
            if (!tile_->btnMain) throw ScriptError{"the tile has no main button"};
            ClickOfCommon(tile_->btnMain.Get());
        } else if (part == "delete") {
            ClickOfCommon(tile_->delete_.Get());
        } else if (part == "wish") {
            ClickOfCommon(tile_->wishToggle.Get());
        } else {
            throw ScriptError{"press takes main, delete or wish: " + part};
        }
        return 1;
    }

    // ---- the user row, the follow button and the relation label

    void BuildUserRow() {
        auto* row = Engine::Template<Tamsine::UI::UserInfoItem>::Load(Tamsine::UI::UserInfoItem::TemplatePath)
                        .Instantiate(harness_.Canvas());
        Harness::Place(RectOfCommon(row->gameObject()), 50, 200, 500, 100);
        // Fixed content: the row is there to be looked at, so no pointer to it is kept, and
        // neither the commands nor Print refer to it.
        row->Set("Probe", "P-0001", Tamsine::UI::UserInfoItem::Thumb{}, pb::LoginStatus::OLINE, false, false);
    }

    void BuildFollowParts() {
        followButton_ = Engine::Template<Tamsine::UI::FollowButton>::Load(Tamsine::UI::FollowButton::TemplatePath)
                            .Instantiate(harness_.Canvas());
        Harness::Place(RectOfCommon(followButton_->gameObject()), 560, 220, 160, 60);
        // Starts with neither flag known, the same state as "follow none none".
        followButton_->Set(std::nullopt, std::nullopt);

        Engine::GameObject* go = Engine::GameObject::CreateUI("Relation", harness_.Canvas());
        Harness::Place(RectOfCommon(go), 50, 310, 300, 40);
        relation_ = go->AddComponent<Tamsine::UI::FollowRelationItem>();
        // The label sits on the relation's own object, so switching that object off hides the text
        // too. It is assigned before the first Set, so that the relation has a label by then.
        relation_->statusLabel = go->AddComponent<Tamsine::UI::ExTmpText>();
        relation_->Set(pb::FollowRelation::NO_RELATION);
    }

    // Turns a word into an optional flag: none means no value at all, which differs from false.
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> Flag(const std::string& word) {
        if (word == "none") return std::nullopt;
        // The writable property is local and is not kept, so the script cannot change the flag
        // later; a new state takes another follow command.
        Engine::Rx::ReactiveProperty<bool> flag(BoolOfCommon(word));
        return Engine::Rx::ReadOnlyReactiveProperty<bool>(flag);
    }

    // ---- the balance

    void BuildCurrency() {
        Engine::GameObject* go = Tamsine::UI::CurrencyItem::BuildParts(harness_.Canvas());
        Harness::Place(RectOfCommon(go), 50, 370, 420, 64);
        currency_ = go->GetComponent<Tamsine::UI::CurrencyItem>();
        // Chooses the two balances that Print reads back, the primary coin and the ticket.
        currency_->SetOption(Tamsine::UI::CurrencyItem::Option::PrimaryCoin | Tamsine::UI::CurrencyItem::Option::Ticket);
        // Binds the item to the properties and not to their present values, so the coin command
        // needs no further call. The item starts out with 100 and 5.
        currency_->Setup(coins_, tickets_);
    }

    // ---- the tabs

    void BuildTabs() {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Tabs", harness_.Canvas());
        Harness::Place(RectOfCommon(go), 0, 460, 750, 100);
        tabs_ = go->AddComponent<Tamsine::UI::LabelTabSelector>();
        Engine::GameObject* row = Engine::GameObject::CreateUI("root", go->transform());
        // Starts at x 0 of the Tabs object, like the bar's own parent, which keeps the x values of
        // tabs and bar comparable. The remaining 20 units of height below the row are left for the
        // bar.
        Harness::Place(RectOfCommon(row), 0, 0, 750, TabHeightOfCommon);
        tabs_->root = row->transform();
        tabs_->tabTemplate = Engine::Template<Tamsine::UI::TabItem>::Load(Tamsine::UI::PartsTemplates::PathOf("LabelTabItem"));
        Engine::GameObject* bar = Engine::GameObject::CreateUI("bar", go->transform());
        bar->AddComponent<Engine::Image>()->SetColor({1, 0.4f, 0.6f, 1});
        Engine::RectTransform* barRect = RectOfCommon(bar);
        HangFromLeftOfCommon(barRect);
        // The width of 10 lasts only until a selected tab's width is copied in; the height of 6 is
        // the bar's own.
        barRect->SetSizeDelta({10, 6});
        // The pivot is at mid-height, so a bar 6 high at -93 covers 90 to 96 below the top: under
        // the 80-high tabs and still inside the 100-high parent.
        barRect->SetAnchoredPosition({0, -93});
        tabs_->selector = barRect;
    }

    static ProbeTab Tab(const std::string& word) {
        const std::optional<ProbeTab> value = Engine::Enums::Parse<ProbeTab>(word);
        if (!value) throw ScriptError{"no tab value named " + word};
        return *value;
    }

    // The first word is the selection and the rest are the tabs: "tabs B A B C" makes A, B and C
    // with B selected. Each word serves both as value and as label.
    std::optional<int> TabsSetup(const std::vector<std::string>& words) {
        ArityOfCommon(words, 1, 64);
        const ProbeTab selected = Tab(words[1]);
        std::vector<std::pair<ProbeTab, std::string>> values;
        for (std::size_t i = 2; i < words.size(); ++i) values.emplace_back(Tab(words[i]), words[i]);
        // Reached only when every word has parsed, and done before Setup, so that the tabs are
        // bound to a property that already holds the selection.
        selectedTab_.SetValue(selected);
        try {
            tabs_->Setup<ProbeTab>(
                selectedTab_,
                [this, alive = alive_](ProbeTab value) {
                    if (*alive) harness_.Event("Tabs tap " + Engine::Enums::ToString(value));
                },
                values);
        } catch (const Engine::ArgumentException& error) {
            // Values the selector refuses are a mistake in the script, so its exception is turned
            // into a script error with the reason kept.
            throw ScriptError{std::string("tabs: ") + error.what()};
        }
        // Rebuilt in the order given to Setup, since presstab and PrintTabs match values to items
        // by position.
        tabValues_.clear();
        for (const auto& entry : values) tabValues_.push_back(entry.first);
        // The tabs in one row, as a layout would place them.
        const auto& items = tabs_->TabItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A missing item is skipped, but i still counts it, so the tabs after it keep their
            // places.
            if (!items[i]) continue;
            Engine::RectTransform* rect = items[i]->LayoutRect();
            HangFromLeftOfCommon(rect);
            rect->SetSizeDelta({TabWidthOfCommon, TabHeightOfCommon});
            // Tab i = 2 gets x = 20 + 120 * 2 = 260. With the pivot at mid-height, y = -40 makes
            // the 80-high tab fill the row from top to bottom.
            rect->SetAnchoredPosition({TabLeftOfCommon + TabStepOfCommon * static_cast<float>(i), -TabHeightOfCommon / 2});
        }
        return 1;
    }

    void PrintTabs() {
        const auto& items = tabs_->TabItems();
        std::string line = "tabs";
        // Bounded by both lists, so before the first tabs command this prints the bare word "tabs"
        // and no tab lines follow the bar.
        for (std::size_t i = 0; i < items.size() && i < tabValues_.size(); ++i)
            if (items[i])
                line += " " + Engine::Enums::ToString(tabValues_[i]) + ":" + (items[i]->toggle->isOn() ? "on" : "off");
        harness_.Answer(line);
        harness_.Answer("bar " + ScreenSpanOfCommon(tabs_->selector.Get()));
        for (std::size_t i = 0; i < items.size() && i < tabValues_.size(); ++i)
            if (items[i])
                harness_.Answer("tab " + Engine::Enums::ToString(tabValues_[i]) + " " + ScreenSpanOfCommon(items[i]->LayoutRect()));
    }

    // ---- the web pop-up

    std::optional<int> Web(const std::vector<std::string>& words) {
        ArityOfCommon(words, 2, 2);
        // A title in quotes goes through ParseText; a bare word is taken as it stands.
        const std::string title = words[1].starts_with('"') ? ParseText(words[1], "title") : words[1];
        const std::string url = words[2];
        // The command does not wait for the pop-up: it returns once the opening has been asked
        // for, and the callback below does the rest.
        Engine::Task<Tamsine::UI::PopUpWebView*> open =
            layers_->AddAsync<Tamsine::UI::PopUpWebView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::PopUpWebView);
        // The callback is attached to the task, so holding the task's state strongly in it would
        // make the state keep itself alive. A weak pointer avoids that cycle.
        std::weak_ptr<Engine::Detail::TaskState<Tamsine::UI::PopUpWebView*>> weak = open.State();
        open.OnCompleted([this, alive = alive_, weak, title, url] {
            // Tested before anything else, because the pop-up may finish opening after the scene,
            // and with it this, is gone.
            if (!*alive) return;
            auto state = weak.lock();
            if (!state) return;
            Engine::Task<Tamsine::UI::PopUpWebView*> done(state);
            // Success is tested before Result() is read. A task that succeeds with a null pop-up
            // is reported as a failure as well.
            if (!done.IsCompletedSuccessfully() || !done.Result()) {
                harness_.Event("web failed");
                return;
            }
            // Kept so that PrintWeb can find it; until then the web line shows no page and no
            // title.
            web_ = done.Result();
            web_->Setup(title, url);
        });
        return 1;
    }

    void PrintWeb() {
        // Each step allows for a missing link: with no pop-up or no page the line reads visible
        // false and url none, with an empty title.
        Tamsine::UI::PopUpWebView* web = web_.Get();
        Engine::Platform::PageView* page = web ? web->webView.Get() : nullptr;
        const bool visible = page && page->Visible();
        const std::string url = page && !page->Url().empty() ? page->Url() : "none";
        const std::string title = web && web->titleText ? web->titleText->text() : "";
        harness_.Answer(std::string("web visible ") + NameOfBool(visible) + " url " + url + " title " + Text(title));
    }

    // ---- the named parts

    static Engine::GameObject* Part(const char* name, Engine::Transform* parent) {
        // Plain objects without a RectTransform are enough, since these parts are only looked up
        // by name and never laid out.
        return Engine::GameObject::Create(name, parent);
    }

    // Builds three nested getters. Each lists its own components and names the child objects that
    // carry the next getter, so d can be reached only through kid and then deep.
    void BuildGetters() {
        Engine::GameObject* root = Engine::GameObject::Create("root");
        getterRoot_ = root;
        getter_ = root->AddComponent<Tamsine::UI::ComponentGetter>();
        Engine::GameObject* kid = Part("kid", root->transform());
        auto* kidGetter = kid->AddComponent<Tamsine::UI::ComponentGetter>();
        Engine::GameObject* deep = Part("deep", kid->transform());
        auto* deepGetter = deep->AddComponent<Tamsine::UI::ComponentGetter>();
        getter_->components = {{"a", Part("a", root->transform())}, {"b", Part("b", root->transform())}};
        getter_->children = {{"kid", kid}};
        kidGetter->components = {{"c", Part("c", kid->transform())}};
        kidGetter->children = {{"deep", deep}};
        deepGetter->components = {{"d", Part("d", deep->transform())}};
    }

    Harness& harness_;
    // Shared with the callbacks and not just owned here, so that they can still read it after the
    // scene has been destroyed.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<Engine::Sprite> icon_;
    Engine::ObjectRef<Engine::GameObject> layerRoot_;
    std::unique_ptr<Tamsine::LayerHandler> layers_;

    std::shared_ptr<Tamsine::RaritySpriteHolder> rarity_;
    Engine::ObjectRef<Item> tile_;
    Engine::Rx::ReactiveProperty<bool> wish_{false};

    Engine::ObjectRef<Tamsine::UI::FollowButton> followButton_;
    Engine::ObjectRef<Tamsine::UI::FollowRelationItem> relation_;

    Engine::Rx::ReactiveProperty<Engine::Decimal> coins_{Engine::Decimal(100)};
    Engine::Rx::ReactiveProperty<std::int32_t> tickets_{5};
    Engine::ObjectRef<Tamsine::UI::CurrencyItem> currency_;

    Engine::Rx::ReactiveProperty<ProbeTab> selectedTab_{ProbeTab::A};
    // The value of each tab, in the same order as the selector's items; empty until the first
    // successful tabs command.
    std::vector<ProbeTab> tabValues_;
    Engine::ObjectRef<Tamsine::UI::LabelTabSelector> tabs_;

    Engine::ObjectRef<Tamsine::UI::PopUpWebView> web_;

    Engine::ObjectRef<Engine::GameObject> getterRoot_;
    Engine::ObjectRef<Tamsine::UI::ComponentGetter> getter_;
};

}  // namespace

const char* const CommonHelp =
    "    the app's common parts under the layer facade: the item tile Tile (X120 at (50, 50); rarity\n"
    "    SR a picture, R the colour (1, 0, 0, 1) only, N no entry; every icon a plain picture), a user\n"
    "    row, a follow button, a relation label, the balance (PrimaryCoin | Ticket) bound to two\n"
    "    values starting at 100 and 5, the tab row Tabs (values A..F labelled with their names at\n"
    "    y 460, tab i at x = 20 + 120 i, 110 wide) with a highlight bar below it, the web pop-up, and\n"
    "    the named parts root (a, b, child kid: c, child deep: d). Numbers are wire numbers; FLAG a\n"
    "    tile part name.\n"
    "    tile ID CATEGORY RARITY [noselect] | options FLAG|... | count N BOOL | labels TEXT TEXT\n"
    "    functions WISH|none [onwish] [ondelete] | wish BOOL | wishtoggle BOOL | press main|delete|wish\n"
    "    coin C T | follow F R (true, false or none) | relation NAME | relation3 F R FAN\n"
    "    tabs SELECTED V... | select V | presstab V | web TITLE URL | get PATH (prints got NAME|none)\n"
    "    events: Tile select ID, Tile wish ID BOOL, Tile delete ID, Tabs tap V, web failed\n"
    "    print: tile parts FLAG...|None, tile count TEXT, tile labels root|none spacer|none,\n"
    "    tile wish on|off, tile rarity frame|outline|none, coin TEXT TEXT, follow TEXT,\n"
    "    relation TEXT|hidden, tabs V:on|off..., bar X W, tab V X W per tab (left edge and width in\n"
    "    screen pixels),\n"
    "    web visible BOOL url URL|none title TEXT\n";

// The scene has no options, so the first one given is reported as unknown.
std::unique_ptr<Scene> MakeCommonScene(Harness& harness, const std::vector<std::string>& options) {
    if (!options.empty()) throw UsageError{"common: unknown option: " + options[0]};
    return std::make_unique<CommonScene>(harness);
}

}  // namespace UikitProbe
