// The items scene: the item pop-up of the item detail service over the layer facade, against the
// local server in-process with a signed-in test session; the outfit view; and the facade's reward
// animation. The masters, the inventory, the wish list and what the server knows of each item
// come from the --fixture file. Server answers are taken in within the frame that waits for them,
// so a script's frames do not depend on how fast the machine answers.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/asset/GifLoader.h"
#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/filter/RarityExtension.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/master/IItemMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/network/proto/ThemeMasterRow.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/popup/CoordUsingListAvatarData.h"
#include "app/ui/popup/CoordView.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/popup/PresentSendDisplayInfo.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "app/user/UserWishModel.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Clock.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Decimal.h"
#include "engine/core/NumberStyles.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/input/ClipboardBackend.h"
#include "engine/input/GUIUtility.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/ui/PointerEventData.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/ITime.h"
#include "framework/ui/NativeText.h"
#include "localserver/ItemDetailStore.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "tools/CallStartRecorder.h"
#include "tools/CoordViewLines.h"
#include "tools/uikit-probe/ItemsFixture.h"
#include "tools/ProbeItemMaster.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::CoordView;
using Tamsine::UI::CoordViewBundle;
using Tamsine::UI::ItemDetailView;
using Tamsine::UI::RewardEarnAnimationLayer;

// Given to the server as its test token and presented by the client; the two uses must agree for
// the session to count as signed in.
constexpr const char* TokenOfItems = "uikit-probe-items-token";
// The user the fixture's wishes are stored under on the server. It has to be the one behind the
// test token, or the wishes would belong to somebody else.
constexpr const char* SelfOfItems = "test-user";
// Frames a pop-up, an outfit view or a reward layer may take to open.
constexpr int OpenFramesOfItems = 600;
// Frames after a press: past the buttons' 300 ms lock.
constexpr int PressFramesOfItems = 19;
// Unix milliseconds of the last moment of 9999.
constexpr std::int64_t MaxMillisOfItems = 253402300799999;
// How long one frame waits for the server's answers before it goes on without them.
constexpr double AnswerSecondsOfItems = 20;

// Gives the client the time of the wall clock and not of the harness's test clock, so stepping
// frames does not move it.
class WallTimeOfItems final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        // TicksPerSecond / 1000 is the number of ticks in a millisecond, so the quotient is the
        // milliseconds since the Unix epoch.
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

// Themes in the file's order, which is the master's.
class ThemeMasterOfItems final : public Tamsine::Master::IThemeMaster {
public:
    void Add(const std::string& id, const std::string& name) {
        pb::ThemeMaster::Data data;
        data.set_theme_id(id);
        data.set_name(name);
        rows_.push_back(Tamsine::Proto::ThemeMasterRow::Create(std::move(data)));
    }
    // Hands out a copy of the list with shared rows, so a later Add does not show in a list taken
    // before.
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> All() const override { return rows_; }

private:
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> rows_;
};

// Nothing leaves the machine: every address has no GIF, at once.
class NoGifLoaderOfItems final : public Tamsine::GifLoader, public Tamsine::IGifLoader {
public:
    // Answers with an empty Data and not with an error, within the call itself, so no frame is
    // spent on it.
    Engine::Rx::Observable<Data> LoadAsync(std::string) override { return Engine::Rx::Return(Data{}); }
    void Compress() override {}
    // One object is both the provider and the loader, so the scene keeps just one for
    // AnimatedImage::SetLoader.
    Tamsine::GifLoader& Gif() override { return *this; }
};

// The copy buffer, reporting each text put there.
class ClipboardOfItems final : public Engine::ClipboardBackend {
public:
    explicit ClipboardOfItems(std::function<void(const std::string&)> report) : report_(std::move(report)) {}
    std::string GetText() override { return text_; }
    // The text is stored before the report, so a report that reads the buffer back sees the new
    // text. An empty report function is allowed.
    void SetText(const std::string& text) override {
        text_ = text;
        if (report_) report_(text);
    }

private:
    std::function<void(const std::string&)> report_;
    std::string text_;
};

// `words` must hold the command's name, or the subtraction below wraps round. "open" without
// arguments, with bounds 1 and 3, gives "open takes 1 to 3 arguments"; equal bounds give a single
// number.
void ArityOfItems(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
    const std::size_t given = words.size() - 1;
    if (given < least || given > most) {
        const std::string count =
            least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most);
        throw ScriptError{words[0] + " takes " + count + " argument" + (most == 1 ? "" : "s")};
    }
}

bool BoolOfItems(const std::string& word) {
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScriptError{"not true or false: " + word};
}

std::int64_t Int64OfItems(const std::string& word, const char* what) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "12x". It takes no leading blank or plus sign, and a number too large for 64 bits sets the
    // error code.
    if (word.empty() || result.ec != std::errc() || result.ptr != end)
        throw ScriptError{"'" + word + "' is not a whole number (" + what + ")"};
    return value;
}

Engine::Decimal DecimalOfItems(const std::string& word, const char* what) {
    Engine::Decimal value;
    // The invariant culture keeps the machine's language settings from changing how "1.5" is read.
    if (word.empty() || !Engine::Decimal::TryParse(word, Engine::NumberStyles::Number,
                                                   Engine::CultureInfo::InvariantCulture(), value))
        throw ScriptError{"'" + word + "' is not a number (" + what + ")"};
    return value;
}

// "+HH:MM" or "-HH:MM", within a day.
Engine::TimeZoneInfo ZoneOfItems(const std::string& text) {
    // Does not check the length itself. The size test must stay first in the condition below, as
    // it keeps `digit` and the direct accesses inside the text.
    const auto digit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || !digit(1) || !digit(2) || text[3] != ':' ||
        !digit(4) || !digit(5))
        throw UsageError{"items: --tz takes +HH:MM or -HH:MM: " + text};
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    if (hours > 14 || minutes > 59 || (hours == 14 && minutes > 0))
        throw UsageError{"items: --tz is out of range -14:00..+14:00: " + text};
    // The sign covers hours and minutes together: "-03:30" gives -(3 * 60 + 30) = -210 minutes.
    // Applying it to the hours alone would give -150.
    const int offset = (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    return Engine::TimeZoneInfo::CreateCustomTimeZone(text, Engine::TimeSpan::FromMinutes(offset));
}

// Fixture files are small; a bound keeps a device or a huge file from filling the memory.
constexpr std::size_t MaxFileOfItems = 16 << 20;

std::string ReadFileOfItems(const std::string& path) {
    std::error_code error;
    // With the error code argument a missing path gives false and not an exception, so it ends in
    // the same message as a directory or a device.
    if (!std::filesystem::is_regular_file(path, error)) throw UsageError{"cannot read " + path + ": not a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError{"cannot read " + path};
    // One byte more than allowed is asked for, so a file of exactly 16 MiB passes and a longer one
    // shows by filling the extra byte. Nothing beyond that byte is read.
    std::string text(MaxFileOfItems + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with eof and fail set, which is the normal
    // case. So bad alone is tested here, and gcount tells how much arrived.
    if (in.bad()) throw UsageError{"cannot read " + path};
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxFileOfItems) throw UsageError{path + " is larger than 16 MiB"};
    return text;
}

// A left click, as the event system delivers it.
void ClickOfItems(Engine::Component* target) {
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    // Buttons and toggles have click handlers of their own, hence the two casts. Null or a
    // component of another kind is passed over without an error.
    if (auto* button = dynamic_cast<Tamsine::UI::ExButton*>(target))
        button->OnPointerClick(data);
    else if (auto* toggle = dynamic_cast<Tamsine::UI::ExToggle*>(target))
        toggle->OnPointerClick(data);
}

// Null counts as hidden, so callers can pass a part that the view does not have. activeInHierarchy
// also makes a part hidden when a parent of it is switched off.
bool ShownOfItems(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
bool ShownOfItems(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }
// Lets ObjectRef fields go in directly; an empty reference becomes a null pointer and so counts as
// hidden.
template <class T>
bool ShownOfItems(const Engine::ObjectRef<T>& part) {
    return ShownOfItems(part.Get());
}

// Runs real services and views against a server in the same process and writes what happens as
// events. Command starts an action, the harness runs frames, and the frame hook OnFrame waits for
// the server, then reports calls, closes, reward results and toasts. Events go out through Note,
// which first catches up on the server's calls, so the log keeps cause before effect. The scene
// changes process-wide settings (time zone, clipboard, GIF loader), so two of them must not be
// alive at the same time.
class ItemsScene final : public Scene {
public:
    // Builds from the bottom up: server, client, masters, facade, models, then the service that
    // takes references to them. The old time zone is read in the initialiser list, before SetLocal
    // replaces it.
    ItemsScene(Harness& harness, ItemsFixture fixture, Engine::TimeZoneInfo zone)
        : harness_(harness), fixture_(std::move(fixture)), previousZone_(Engine::TimeZoneInfo::Local()) {
        Engine::TimeZoneInfo::SetLocal(zone);
        Engine::GUIUtility::SetClipboardBackend(
            std::make_shared<ClipboardOfItems>([this](const std::string& text) { Note("clipboard " + Text(text)); }));
        Tamsine::AnimatedImage::SetLoader(&gifs_);

        LocalServer::ServerOptions options;
        options.testToken = TokenOfItems;
        server_ = std::make_unique<LocalServer::Server>(options);
        // The callback holds its own share of the counter and does not touch the scene. The
        // counter is atomic because the server may call from a thread other than the one that
        // reads it in OnFrame.
        server_->rpcScript().SetCallLog([answered = answered_](const std::string&, grpc::StatusCode) { ++*answered; });
        server_->Start();
        Brivel::Net::GrpcChannelOptions channel;
        // The recorder watches the calls from the client's side; OnFrame sets its count of live
        // calls against the server's count of answers.
        channel.interceptors.push_back(recorder_.CreateFactory());
        client_ = std::make_shared<Brivel::Net::GrpcClient>("http://" + server_->grpcTarget(), std::move(channel),
                                                            std::make_shared<WallTimeOfItems>(), nullptr);
        // The last argument is a callback that yields false at once, so it gets no new token from
        // anywhere.
        client_->UpdateToken(TokenOfItems, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });

        for (const ItemsFixture::Theme& theme : fixture_.themes) themeMaster_.Add(theme.id, theme.name);
        // Items carry theme ids alone; the names come from the theme master filled just above.
        for (const ItemsFixture::Item& item : fixture_.items) {
            pb::ItemMaster::Data data;
            data.set_item_id(item.id);
            data.set_name(item.name);
            data.set_category(item.category);
            data.set_type(item.type);
            data.set_rarity(item.rarity);
            data.set_is_init_item(item.init);
            for (const std::string& theme : item.themes) data.add_theme_infos()->set_theme_id(theme);
            itemMaster_.Add(std::move(data));
        }
        for (const auto& [id, detail] : fixture_.details) {
            switch (detail.kind) {
            case ItemsFixture::Detail::Kind::Shop:
                server_->itemDetails().PutShop(id, detail.shop);
                break;
            case ItemsFixture::Detail::Kind::Extra:
                server_->itemDetails().PutExtra(id, detail.desc);
                break;
            case ItemsFixture::Detail::Kind::Empty:
                // An entry written {} is stored as an empty answer. That differs from an id
                // missing in details, which the server does not know at all.
                server_->itemDetails().PutEmpty(id);
                break;
            }
        }
        Tamsine::BalloonSpriteHolder balloons;
        for (const std::string& key : fixture_.balloons) balloons.balloonList.push_back({.Key = key});
        // Made const and shared, because the bundles of an outfit view are all handed this same
        // holder.
        balloons_ = std::make_shared<const Tamsine::BalloonSpriteHolder>(std::move(balloons));

        const Tamsine::UIConfiguration config = Tamsine::UIConfiguration::FromJson(
            R"({"referenceResolution": {"x": 750, "y": 1334}, "renderMode": "ScreenSpaceOverlay"})");
        // The facade's layers are root canvases of their own; the facade registers the templates.
        layerRoot_ = Engine::GameObject::CreateUI("CanvasRoot");
        layers_ = std::make_unique<Tamsine::LayerHandler>(layerRoot_->transform(), config, false);
        localDb_ = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u");
        auto getClient = [this] { return client_; };
        wish_ = std::make_unique<Tamsine::UserWishModel>(getClient);
        inventory_ = std::make_unique<Tamsine::UserInventoryModel>(
            getClient, [this](const std::string& id) { return itemMaster_.GetOrDefault(id); });
        // A count of -1 leaves the item out of the inventory, while 0 is put in as an entry with
        // nothing left. Testing for > 0 would blur the two.
        for (const ItemsFixture::Item& item : fixture_.items)
            if (item.count >= 0) inventory_->Upsert(item.id, item.count);
        // Wished in the local model and on the server, so the two agree at the start. The
        // modelwish command changes the model alone and can make them differ on purpose.
        for (const std::string& id : fixture_.wishes) {
            wish_->AddWishInfo(id, true);
            server_->social().Wish(SelfOfItems, id);
        }
        // The service gets the facade, the masters and the models by reference, so they have to be
        // built before it and outlive it.
        service_ = std::make_unique<Tamsine::ItemDetail::ItemDetailService>(
            getClient, *layers_, itemMaster_, themeMaster_, *wish_, *inventory_, localDb_->TutorialDataAccessor());
        // The handlers capture `this`; the destructor disposes of the subscriptions before it
        // takes the members apart.
        subscriptions_.Add(service_->GotoShopObservable().Subscribe([this](const std::string& id) { Note("gotoshop " + id); }));
        subscriptions_.Add(service_->ConfirmObservable().Subscribe([this](const std::string& id) { Note("confirm " + id); }));
        subscriptions_.Add(
            service_->OpenProfileObservable().Subscribe([this](const std::string& mid) { Note("profile " + mid); }));

        // Set last, because OnFrame uses the server, the recorder and the facade and must not run
        // before they exist.
        harness_.SetFrameHook([this] { OnFrame(); });
    }

    // Takes the scene down in reverse: reporting first, then the service, the facade, the models,
    // the client and the server. Users go before what they use, and the process-wide settings are
    // put back at the end.
    ~ItemsScene() override {
        // Teardown reports nothing: the script has ended.
        harness_.SetFrameHook({});
        subscriptions_.Dispose();
        rewardSubscriptions_.Dispose();
        Engine::TestClock& clock = harness_.Clock();
        service_->Dispose();
        // The frames let work that Dispose left for a later frame finish while the service object
        // is still there. The facade gets the same below.
        clock.AdvanceFrames(3);
        service_.reset();
        layers_->Dispose();
        clock.AdvanceFrames(3);
        layers_.reset();
        inventory_.reset();
        wish_.reset();
        auto ending = client_->ShutdownAsync();
        // Shutting the client down is asynchronous and needs pumping to get on. The wait is
        // bounded to 30 seconds so a hanging call cannot keep the probe alive, and it comes before
        // the server goes, so the client can still close in an orderly way.
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        client_.reset();
        server_->Shutdown();
        localDb_.reset();
        // gifs_ is a member and was handed over as a bare pointer, so the pointer must be
        // withdrawn before the members are destroyed.
        Tamsine::AnimatedImage::SetLoader(nullptr);
        Engine::GUIUtility::SetClipboardBackend(nullptr);
        Engine::TimeZoneInfo::SetLocal(previousZone_);
    }

    // Gives the number of frames to run after the command, or nothing for a name this scene does
    // not know. Commands that wait for an opening run their own frames first and then return 1.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "open") return Open(words);
        if (command == "press") return Press(words);
        if (command == "modelwish") {
            ArityOfItems(words, 2, 2);
            wish_->AddWishInfo(words[1], BoolOfItems(words[2]));
            return 1;
        }
        if (command == "wishfail") {
            ArityOfItems(words, 1, 1);
            // Changes nothing on screen, so no frame follows; it takes effect with the next wish
            // change for that id.
            server_->itemDetails().RefuseNextWishChange(words[1]);
            return 0;
        }
        if (command == "present") {
            ArityOfItems(words, 4, 4);
            // Asked for before the arguments are read, so without an open pop-up that is the error
            // reported. The item id comes from the view, which ties the present to the item on
            // show.
            ItemDetailView* view = OpenView("present");
            Tamsine::Present::PresentSendDisplayInfo info;
            info.ItemId = view->ItemId();
            info.Price = ParseInt(words[1], "price", 0, INT32_MAX);
            info.CanPresent = true;
            info.IsPresentRestricted = BoolOfItems(words[2]);
            info.IsAvatarInUse = BoolOfItems(words[3]);
            info.RequiredAccountAgeInDays = ParseInt(words[4], "age", 0, INT32_MAX);
            service_->SetupPresent(info);
            return 1;
        }
        if (command == "footer") {
            ArityOfItems(words, 3, 3);
            ItemDetailView* view = OpenView("footer");
            // ParseText reads the script's notation for texts, here and for the note below.
            const std::string text = ParseText(words[1], "TEXT");
            const std::int64_t expireAt = Int64OfItems(words[2], "EXPIREMS");
            // The footer shows it as a date.
            if (expireAt > MaxMillisOfItems) throw ScriptError{"EXPIREMS " + words[2] + " lies after the year 9999"};
            const std::string note = ParseText(words[3], "NOTE");
            view->SetupFooter(text, expireAt, note, true);
            return 1;
        }
        if (command == "coordview") return OpenCoordView(words);
        if (command == "reward") return Reward(words);
        return std::nullopt;
    }

    void OnBack() override { layers_->OnBack(); }

    void Print() override {
        // Calls that came in since the last event are written first, so they stand above the
        // printed state they may have caused.
        CatchUp();
        if (ItemDetailView* view = popUp_.Get(); view && !view->Closed()) PrintPopUp(*view);
        if (CoordView* view = coordView_.Get(); view && !view->Closed()) PrintCoordView(*view);
    }

private:
    // ---- the pop-up

    int Open(const std::vector<std::string>& words) {
        ArityOfItems(words, 1, 3);
        bool shop = false;
        bool tutorial = false;
        // The two flags may come in either order. Since the arity allows three arguments, "open ID
        // shop shop" gets this far and is refused as given twice.
        for (std::size_t i = 2; i < words.size(); ++i) {
            if (words[i] != "shop" && words[i] != "tutorial") throw ScriptError{"open takes ID [shop] [tutorial]: " + words[i]};
            // A reference to whichever flag the word names, so one test and one assignment serve
            // both.
            bool& flag = words[i] == "shop" ? shop : tutorial;
            if (flag) throw ScriptError{"open: " + words[i] + " is given twice"};
            flag = true;
        }
        Engine::Task<ItemDetailView*> opening = service_->OpenAsync(words[1], shop, tutorial);
        // Runs one frame at a time, and in each the hook takes in the server's answers. The loop
        // ends when the opening is done, the server went silent or 600 frames have passed;
        // ThrowIfStalled then sorts out the last two.
        for (int i = 0; i < OpenFramesOfItems && !opening.IsCompleted() && !stalled_; ++i) harness_.RunFrames(1);
        ThrowIfStalled(opening.IsCompleted(), "open");
        // A failure inside the pop-up's set-up ends the probe with it.
        if (opening.IsFaulted()) opening.Result();
        // A cancelled opening has no result to ask for, so it is treated like one that gave no
        // view.
        ItemDetailView* view = opening.IsCompletedSuccessfully() ? opening.Result() : nullptr;
        if (!view) {
            Note("none");
            return 1;
        }
        // The service may hand back the pop-up that is already followed. Following it again would
        // report its close twice.
        if (popUp_.Get() != view) Follow(view, "ItemDetail");
        popUp_ = view;
        Note("opened " + words[1]);
        return 1;
    }

    // The reference is empty once the view is destroyed, and Closed covers the time between
    // closing and that, so a command cannot act on a pop-up on its way out.
    ItemDetailView* OpenView(const std::string& command) const {
        ItemDetailView* view = popUp_.Get();
        if (!view || view->Closed()) throw ScriptError{command + " needs an open pop-up"};
        return view;
    }

    int Press(const std::vector<std::string>& words) {
        ArityOfItems(words, 1, 1);
        ItemDetailView* view = OpenView("press");
        const std::string& part = words[1];
        Tamsine::UI::ItemInfoContent* info = view->itemInfoContent.Get();
        // Collected anew for each press, so the entries are the parts the view has now. A missing
        // part is null and is refused below as hidden.
        const std::pair<const char*, Engine::Component*> parts[] = {
            {"back", view->backButton.Get()},
            {"copyname", info ? info->nameCopyButton.Get() : nullptr},
            {"copylabel", view->labelCopyButton.Get()},
            {"copyshop", view->shopTitleCopyButton.Get()},
            {"gotoshop", view->gotoShopButton.Get()},
            {"wish", view->wishToggle.Get()},
            {"next", view->nextButton.Get()},
            {"nextdisabled", view->nextDisabledButton.Get()},
            {"footer", view->footerButton.Get()},
        };
        // The name is looked up before visibility is checked, so a misspelt part gets the list of
        // names and not "it is hidden".
        const auto named = std::find_if(std::begin(parts), std::end(parts), [&](const auto& entry) { return part == entry.first; });
        if (named == std::end(parts))
            throw ScriptError{"press takes back, copyname, copylabel, copyshop, gotoshop, wish, next, nextdisabled or footer: " + part};
        Engine::Component* target = named->second;
        // No finger reaches a hidden part.
        if (!ShownOfItems(target)) throw ScriptError{"press " + part + ": it is hidden"};
        ClickOfItems(target);
        // Enough frames for the next press in the script to be taken again and not swallowed by
        // the lock.
        return PressFramesOfItems;
    }

    void PrintPopUp(ItemDetailView& view) {
        // Reads the label's text only if it is shown, which also keeps a missing label from being
        // touched.
        const auto text = [this](const char* name, const auto& label) {
            harness_.Answer(std::string(name) + " " + (ShownOfItems(label) ? Text(label->text()) : "hidden"));
        };
        const auto shown = [this](const char* name, bool isShown) {
            harness_.Answer(std::string(name) + " " + (isShown ? "shown" : "hidden"));
        };
        Tamsine::UI::ItemInfoContent* info = view.itemInfoContent.Get();
        // Without an info part an empty reference is passed, so the line still appears, as
        // "hidden". The number and order of the lines stay the same from one print to the next.
        text("name", info ? info->itemNameText : Engine::ObjectRef<Tamsine::UI::ExTmpText>());
        text("category", info ? info->categoryText : Engine::ObjectRef<Tamsine::UI::ExTmpText>());
        text("label", view.labelText);
        text("shop", view.shopTitleText);
        text("period", view.termText);
        text("owned", view.ownedCountText);
        // Each rarity has an object of its own, and the shown one tells the rarity. If several
        // were shown, the last in the list would win; NONE is skipped, so it prints as "none".
        std::string rarity = "none";
        if (info)
            for (const auto& entry : info->rarityObjects)
                if (entry.rarity != pb::ItemRarity::NONE && ShownOfItems(entry.object))
                    rarity = Tamsine::Filter::RarityExtension::ShortName(entry.rarity);
        harness_.Answer("rarity " + rarity);
        shown("gotoshop", ShownOfItems(view.gotoShopButton));
        shown("swatch", ShownOfItems(view.colorImage));
        shown("nextdisabled", ShownOfItems(view.nextDisabledRoot));
        Tamsine::UI::ExToggle* wish = view.wishToggle.Get();
        harness_.Answer(std::string("wish ") + (!ShownOfItems(wish) ? "hidden" : wish->isOn() ? "on" : "off"));
        Tamsine::UI::ExButton* next = view.nextButton.Get();
        // Three outcomes: hidden, shown and pressable, or shown but not interactable. nextdisabled
        // above is a separate part and is reported by itself.
        harness_.Answer(std::string("next ") + (!ShownOfItems(next) ? "hidden" : next->interactable() ? "shown" : "disabled"));
        text("price", view.priceText);
        Tamsine::UI::ExTmpText* expiry = view.expiryText.Get();
        // Whether the expiry is near is read from the text's colour: equal to the view's own
        // soonExpiryColor gives "soon", another colour gives "normal".
        if (!ShownOfItems(expiry))
            harness_.Answer("expiry hidden");
        else
            harness_.Answer("expiry " + Text(expiry->text()) + (expiry->color() == view.soonExpiryColor ? " soon" : " normal"));
    }

    // ---- the outfit view

    int OpenCoordView(const std::vector<std::string>& words) {
        ArityOfItems(words, 1, 1);
        OutfitFixture outfit;
        // The file is read before the open view is touched, so a bad file leaves that view as it
        // was. Both error types become ScriptError here, because the path comes from a line of the
        // script and not from the probe's options.
        try {
            outfit = ParseOutfitFixture(ReadFileOfItems(words[1]));
        } catch (const UsageError& error) {
            throw ScriptError{error.message};
        } catch (const ItemsFixtureError& error) {
            throw ScriptError{words[1] + ": " + error.message};
        }
        if (CoordView* open = coordView_.Get(); open && !open->Closed()) {
            open->Close(true);
            // Reports the close now and stops following the old view, so the frames run below do
            // not report it a second time.
            ReportCloses();
            // Until it has gone: the facade would hand the closed one back.
            for (int i = 0; i < OpenFramesOfItems && coordView_.Get(); ++i) harness_.RunFrames(1);
        }
        Engine::Task<CoordView*> opening = layers_->AddAsync<CoordView>(LayerType::Front, SubLayerType::CoordView);
        for (int i = 0; i < OpenFramesOfItems && !opening.IsCompleted(); ++i) harness_.RunFrames(1);
        if (opening.IsFaulted()) opening.Result();
        CoordView* view = opening.IsCompletedSuccessfully() ? opening.Result() : nullptr;
        // Here a missing view is an error and not "none": no item is looked up, so there is no
        // such thing as an unknown one.
        if (!view) throw ScriptError{"the outfit view did not open"};
        coordView_ = view;
        Follow(view, "CoordView");
        // The file's balloon keys are the ones the bundles know.
        const Engine::Template<CoordViewBundle> bundle = view->bundleTemplate;
        // Wraps the view's template: the original is captured as a copy and does the making, then
        // the new bundle gets the balloons. Capturing the view's field by reference would make the
        // wrapper call itself without end. It has to happen before Setup, which is given the data
        // the bundles show.
        view->bundleTemplate = Engine::Template<CoordViewBundle>([bundle, balloons = balloons_](Engine::Transform* parent) {
            CoordViewBundle* made = bundle.Instantiate(parent);
            if (made) made->balloonSprites = balloons;
            return made;
        });
        // Turns the fixture's avatars into the view's records, in the same order; the item ids
        // become the parameters for the thumbnail.
        const auto avatars = [](const std::vector<OutfitFixture::Avatar>& list) {
            std::vector<CoordView::AvatarData> made;
            for (const OutfitFixture::Avatar& avatar : list) {
                Tamsine::ThumbnailCreator::CreateParameter parameter;
                parameter.ItemIds = avatar.items;
                made.push_back(std::make_shared<Tamsine::CoordUsingList::CoordUsingListAvatarData>(avatar.id, avatar.name,
                                                                                                   std::move(parameter)));
            }
            return made;
        };
        const std::vector<CoordView::AvatarData> owner = avatars(outfit.owner);
        const std::vector<CoordView::AvatarData> origin = avatars(outfit.origin);
        // The records live as long as the view shows them.
        coordAvatars_ = owner;
        // Owner and origin records are kept together in one list, which replaces that of the view
        // before.
        coordAvatars_.insert(coordAvatars_.end(), origin.begin(), origin.end());
        // The lookup captures `this` and asks the scene's item master, so the scene must outlive
        // the view; the destructor disposes of the facade first.
        view->Setup(owner, origin, outfit.room, outfit.deco, outfit.banned, outfit.shop,
                    [this](const std::string& id) -> CoordView::MasterData { return itemMaster_.GetOrDefault(id); });
        return 1;
    }

    void PrintCoordView(CoordView& view) {
        for (const std::string& line : Tools::CoordViewBundleLines(view)) harness_.Answer(line);
        // A view without a note label prints no note line at all.
        if (Tamsine::UI::ExTmpText* note = view.NoteLabel()) harness_.Answer("note " + Text(note->text()));
    }

    // ---- rewards

    int Reward(const std::vector<std::string>& words) {
        // Four numbers are required and rewards after them are optional, so "reward 10 1 110 2" is
        // complete. 1000 is merely a generous upper bound.
        ArityOfItems(words, 4, 1000);
        const Engine::Decimal coin = DecimalOfItems(words[1], "COIN");
        const int ticket = ParseInt(words[2], "TICKET", INT32_MIN, INT32_MAX);
        const Engine::Decimal newCoin = DecimalOfItems(words[3], "NEWCOIN");
        const int newTicket = ParseInt(words[4], "NEWTICKET", INT32_MIN, INT32_MAX);
        RewardEarnAnimationLayer::Items items;
        for (std::size_t i = 5; i < words.size(); ++i) {
            const std::vector<std::string> parts = SplitAt(words[i], ':');
            // Exactly two parts with an id in front: "hat:2" passes, while "hat", ":2" and
            // "hat:2:1" are refused. A bad count is refused by ParseInt.
            if (parts.size() != 2 || parts[0].empty()) throw ScriptError{"reward takes ID:COUNT: " + words[i]};
            const int count = ParseInt(parts[1], "COUNT", INT32_MIN, INT32_MAX);
            items.push_back(std::make_shared<Tamsine::UserItemData>(itemMaster_.GetOrDefault(parts[0]), count, 0, 0, false));
        }
        Engine::Task<RewardEarnAnimationLayer*> opening =
            layers_->ShowRewardEarnAnimationIfNeeded(coin, ticket, std::move(items));
        for (int i = 0; i < OpenFramesOfItems && !opening.IsCompleted() && !stalled_; ++i) harness_.RunFrames(1);
        ThrowIfStalled(opening.IsCompleted(), "reward");
        if (opening.IsFaulted()) opening.Result();
        RewardEarnAnimationLayer* layer = opening.IsCompletedSuccessfully() ? opening.Result() : nullptr;
        // The facade may decide that there is nothing to show, and that is a result and not a
        // failure.
        if (!layer) {
            Note("none");
            return 1;
        }
        // The counted handler below keeps this reference and not the bare pointer, so it does
        // nothing if the layer is gone when it runs.
        Engine::ObjectRef<RewardEarnAnimationLayer> ref(layer);
        // The subscriptions come before StartAnimation, so what the layer reports while starting
        // is not missed.
        rewardSubscriptions_.Add(layer->RowsCreatedObservable().Subscribe(
            [this](int rows) { Note("reward rows " + std::to_string(rows)); }));
        rewardSubscriptions_.Add(layer->StateStartedObservable().Subscribe([this](const std::string& state) {
            // Show and Hide get their lower-case event names; a state with another name is passed
            // on as it is.
            Note(std::string("reward ") + (state == "Show" ? "show" : state == "Hide" ? "hide" : state));
        }));
        rewardSubscriptions_.Add(layer->CountedObservable().Subscribe([this, ref](const Engine::Rx::Unit&) {
            if (RewardEarnAnimationLayer* counted = ref.Get())
                Note("reward counted " + counted->PrimaryCoinCount().Value().ToString() + " " +
                     std::to_string(counted->TicketCount().Value()));
        }));
        Follow(layer, "RewardEarnAnimationLayer");
        // The animation is not awaited here. Its task waits in rewards_, and OnFrame reports the
        // result once it is there, so the script can go on and print or press in between.
        rewards_.push_back({ref, layer->StartAnimation(newCoin, newTicket)});
        return 1;
    }

    // A server that stopped answering, or an opening that never ended, is an error rather than
    // the "none" of an item nobody knows.
    void ThrowIfStalled(bool completed, const std::string& command) const {
        // Asked first, because a stalled server also leaves the opening unfinished and would
        // otherwise be reported as too many frames. stalled_ is not reset, so once it is set,
        // later open and reward commands fail as well.
        if (stalled_) throw ScriptError{command + ": the local server did not answer"};
        if (!completed)
            throw ScriptError{command + ": did not end within " + std::to_string(OpenFramesOfItems) + " frames"};
    }

    // ---- each frame

    // Takes the server's answers in, then reports what the frame did.
    void OnFrame() {
        Engine::TestClock& clock = harness_.Clock();
        // Two views of the same calls: none is live on the client, and the server has logged at
        // least as many answers as it received calls. Either alone could hold for a moment while
        // an answer is still under way between the two.
        const auto quiet = [this] { return recorder_.LiveCalls() == 0 && *answered_ >= server_->rpcScript().CallCount(); };
        // An answer can set off another call, so the wait is repeated up to three times. The
        // second pump's condition holds at once; it gives what the answers set going a turn before
        // quiet is asked again. With a silent server a frame takes up to 3 * 20 = 60 seconds.
        for (int round = 0; round < 3; ++round) {
            clock.PumpUntil(quiet, AnswerSecondsOfItems);
            clock.PumpUntil([] { return true; }, 0);
            if (quiet()) break;
        }
        // The command that ran the frames ends the script: a silent server is no result.
        if (!quiet()) stalled_ = true;
        // Calls first, then closes, then reward results and toasts: this fixed order keeps the log
        // the same from run to run.
        CatchUp();
        ReportCloses();
        for (auto it = rewards_.begin(); it != rewards_.end();) {
            // After the layer's close was reported, so that the result is the last word on it.
            const Tamsine::AbstractSubLayer* layer = it->layer.Get();
            const bool reported = !layer || std::none_of(followed_.begin(), followed_.end(),
                                                         [&](const Followed& f) { return f.screen.Get() == layer; });
            // The result stays queued until the task has ended and the layer is no longer in
            // followed_. ReportCloses, run just above, is what takes a closed layer out of that
            // list.
            if (!it->result.IsCompleted() || !reported) {
                ++it;
                continue;
            }
            // A cancelled or failed animation also counts as "false"; Result is asked only after
            // success, so a failure is not thrown out of the frame hook.
            Note(std::string("reward result ") + (it->result.IsCompletedSuccessfully() && it->result.Result() ? "true" : "false"));
            it = rewards_.erase(it);
        }
        Tamsine::UI::BottomToastLayer* toast = layers_->GetFirst<Tamsine::UI::BottomToastLayer>(LayerType::Front, SubLayerType::BottomToast);
        if (toast && !toast->Closed()) {
            const std::string message = toast->messageText ? toast->messageText->text() : "";
            // A toast stays up for many frames, so it is reported when the toast object or its
            // text differs from that of the frame before. One that changes its text in place is
            // reported again.
            if (toast != lastToast_.Get() || message != lastToastText_) Note("toast bottom " + Text(message));
            lastToast_ = toast;
            lastToastText_ = message;
        } else {
            // Forgotten once no toast is open, so a later one with the same words is a new event.
            lastToast_ = {};
            lastToastText_.clear();
        }
    }

    // Reports "closed KIND" once the screen has closed or gone.
    void Follow(Tamsine::AbstractSubLayer* screen, const char* kind) { followed_.push_back({screen, kind}); }

    // A screen that was destroyed without being seen as closed has an empty reference and is
    // reported too. Its entry is then removed, so each Follow leads to one "closed" event at most.
    void ReportCloses() {
        for (auto it = followed_.begin(); it != followed_.end();) {
            Tamsine::AbstractSubLayer* screen = it->screen.Get();
            if (screen && !screen->Closed()) {
                ++it;
                continue;
            }
            Note(std::string("closed ") + it->kind);
            it = followed_.erase(it);
        }
    }

    // An event, after the server calls received before it.
    void Note(const std::string& what) {
        // Events about the app go through here and not straight to the harness, or a call could be
        // logged after the effect it had.
        CatchUp();
        harness_.Event(what);
    }

    // "rpc METHOD ID" for each item call the server received since the last.
    void CatchUp() {
        // A copy of the list so far; calls that arrive during the loop are left for the next time.
        // callsSeen_ indexes into it and relies on the server adding at the end.
        const std::vector<LocalServer::ReceivedCall> calls = server_->rpcScript().Calls();
        for (; callsSeen_ < calls.size(); ++callsSeen_) {
            const LocalServer::ReceivedCall& call = calls[callsSeen_];
            std::string id;
            std::string method;
            if (call.method == "/pb.UserItemService/GetItemDetail") {
                method = "GetItemDetail";
                if (auto request = std::dynamic_pointer_cast<const pb::GetItemDetailRequest>(call.request)) id = request->item_id();
            } else if (call.method == "/pb.UserItemService/Wish" || call.method == "/pb.UserItemService/Unwish") {
                // Keeps what follows the last slash: "/pb.UserItemService/Unwish" gives "Unwish".
                // Both methods are read with the same request type.
                method = call.method.substr(call.method.rfind('/') + 1);
                if (auto request = std::dynamic_pointer_cast<const pb::WishRequest>(call.request)) id = request->item_id();
            } else {
                // Other methods write no event, but the loop still counts them as seen.
                continue;
            }
            // Goes to the harness directly: Note calls CatchUp, so using it here would recurse.
            harness_.Event("rpc " + method + " " + id);
        }
    }

    // An animation under way: the layer tells whether its close was reported, the task holds the
    // result.
    struct PendingReward {
        Engine::ObjectRef<RewardEarnAnimationLayer> layer;
        Engine::Task<bool> result;
    };
    // `kind` is kept as a bare pointer, so Follow must be given text that lives on, as the string
    // literals do that it gets here.
    struct Followed {
        Engine::ObjectRef<Tamsine::AbstractSubLayer> screen;
        const char* kind;
    };

    Harness& harness_;
    ItemsFixture fixture_;
    // The zone that was local before this scene, put back by the destructor.
    Engine::TimeZoneInfo previousZone_;
    // Declared ahead of localDb_, so the paths are set up before the database is made and stay
    // until after it is gone.
    Engine::ScopedPaths paths_;
    // AnimatedImage is given the address of this member until the destructor clears it.
    NoGifLoaderOfItems gifs_;
    std::shared_ptr<std::atomic<std::size_t>> answered_ = std::make_shared<std::atomic<std::size_t>>(0);
    // A frame whose calls the server never answered.
    bool stalled_ = false;
    // Must outlive client_, whose channel holds an interceptor made by it; being declared earlier
    // sees to that.
    Tools::CallStartRecorder recorder_;
    std::unique_ptr<LocalServer::Server> server_;
    std::shared_ptr<Brivel::Net::GrpcClient> client_;
    Tools::ProbeItemMaster itemMaster_;
    ThemeMasterOfItems themeMaster_;
    std::shared_ptr<const Tamsine::BalloonSpriteHolder> balloons_;
    Engine::ObjectRef<Engine::GameObject> layerRoot_;
    std::unique_ptr<Tamsine::LayerHandler> layers_;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> localDb_;
    std::unique_ptr<Tamsine::UserWishModel> wish_;
    std::unique_ptr<Tamsine::UserInventoryModel> inventory_;
    std::unique_ptr<Tamsine::ItemDetail::ItemDetailService> service_;
    Engine::CompositeDisposable subscriptions_;
    Engine::CompositeDisposable rewardSubscriptions_;
    // References that empty themselves when the view is destroyed, so the commands and Print can
    // test them at any time.
    Engine::ObjectRef<ItemDetailView> popUp_;
    Engine::ObjectRef<CoordView> coordView_;
    std::vector<Followed> followed_;
    std::vector<CoordView::AvatarData> coordAvatars_;
    std::vector<PendingReward> rewards_;
    Engine::ObjectRef<Tamsine::UI::BottomToastLayer> lastToast_;
    std::string lastToastText_;
    // Index of the first server call not yet looked at; it moves forward only, so a call is
    // reported once.
    std::size_t callsSeen_ = 0;
};

}  // namespace

// The events and print lines listed here are the strings that Note and harness_.Answer are given
// above. Scripts are written from this text, so a change to one belongs in the other too.
const char* const ItemsHelp =
    "    the item pop-up of the item detail service over the layer facade, against the local server\n"
    "    in-process (signed in as its test user); the masters, inventory, wish list and the server's item\n"
    "    details from FILE: {\"items\": [{\"id\", \"name\", \"category\", \"type\", \"rarity\", \"themes\": [ids],\n"
    "    \"init\", \"count\"}], \"themes\": [{\"id\", \"name\"}], \"details\": {ID: {\"shop\": {wire fields}} |\n"
    "    {\"extra\": {\"desc\"}} | {}}, \"balloons\": [keys], \"wishes\": [ids]} (wishes optional, wished on the\n"
    "    server too; an item missing from items is unknown to the master, an id missing from details\n"
    "    unknown to the server, a count of -1 not owned). Dates in the --tz zone (UTC by default); GIF\n"
    "    addresses have no GIF. Enum values by their wire names (DRESS, AVATAR, SR...).\n"
    "    open ID [shop] [tutorial] | press back|copyname|copylabel|copyshop|gotoshop|wish|next|\n"
    "    nextdisabled|footer (a click on that part of the open pop-up; a hidden one cannot be pressed) |\n"
    "    modelwish ID BOOL | wishfail ID | present PRICE RESTRICTED INUSE AGE | footer TEXT EXPIREMS NOTE |\n"
    "    coordview FILE (an outfit view in place of the open one, set up with FILE's {\"owner\": [{\"id\",\n"
    "    \"name\", \"items\"}], \"origin\": [...], \"room\": [ids], \"deco\": [ids], \"banned\", \"shop\"}) |\n"
    "    reward COIN TICKET NEWCOIN NEWTICKET ID:COUNT... (the facade's reward layer, then its animation)\n"
    "    events: opened ID, none, rpc GetItemDetail|Wish|Unwish ID, clipboard TEXT, toast bottom TEXT,\n"
    "    gotoshop ID, confirm ID, profile MID, closed ItemDetail|CoordView|RewardEarnAnimationLayer,\n"
    "    reward rows N, reward show, reward hide, reward counted COIN TICKET, reward result BOOL\n"
    "    print: for the open pop-up name, category, label, shop, period, owned TEXT|hidden, rarity\n"
    "    NAME|none, gotoshop|swatch|nextdisabled shown|hidden, wish on|off|hidden,\n"
    "    next shown|disabled|hidden, price TEXT|hidden, expiry TEXT soon|normal|hidden; for an open outfit\n"
    "    view bundle TITLE title|- line|- avatar NAME|- items ENTRY... per bundle (ENTRY an item id,\n"
    "    gif URL or balloon KEY), then note TEXT\n";

// Reads and checks everything before the scene is made, so a bad option or file is refused before
// a server starts or a process-wide setting changes.
std::unique_ptr<Scene> MakeItemsScene(Harness& harness, const std::vector<std::string>& options) {
    std::optional<std::string> file;
    Engine::TimeZoneInfo zone = Engine::TimeZoneInfo::Utc();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& option = options[i];
        // The name is checked before its value, so a misspelt last option is called unknown and
        // not short of a value.
        if (option != "--fixture" && option != "--tz") throw UsageError{"items: unknown option: " + option};
        if (i + 1 >= options.size()) throw UsageError{"items: " + option + " needs a value"};
        // Taking the value moves `i` on, so the loop does not read it as an option. An option
        // given twice keeps its last value.
        if (option == "--fixture")
            file = options[++i];
        else
            zone = ZoneOfItems(options[++i]);
    }
    if (!file) throw UsageError{"items: --fixture FILE is required"};
    ItemsFixture fixture;
    try {
        fixture = ParseItemsFixture(ReadFileOfItems(*file));
    } catch (const ItemsFixtureError& error) {
        // At this point the path came from the options, so the fault is a UsageError; the same
        // kind of fault in a coordview file is a ScriptError.
        throw UsageError{*file + ": " + error.message};
    }
    return std::make_unique<ItemsScene>(harness, std::move(fixture), zone);
}

}  // namespace UikitProbe
