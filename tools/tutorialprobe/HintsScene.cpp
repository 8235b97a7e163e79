// The hints scene of tutorialprobe: stand-in screens of the home feed, its footer and header, the
// notification screen, the sharing view, the shop's draw confirmation and detail, a chat and the
// item detail, on the app's layers, with the tutorial presenters wired to them as the home scene,
// the chat presenter and the item detail service wire them. Every overlay, pop and tracked event
// prints as it happens.

#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/define/UserEvent.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemdetail/ItemTutorialPresenter.h"
#include "app/itemshop/DetailData.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IItemMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/nativechat/Presenter.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/network/proto/ThemeMasterRow.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/ChatTutorialPresenter.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/PostViewTutorialPresenter.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/tutorial/ShopTutorialPresenter.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "app/ui/tutorial/TutorialToastObject.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Decimal.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/core/RectTransformExtension.h"
#include "proto/item_enum.pb.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "tools/tutorialprobe/Script.h"
#include "tools/tutorialprobe/Stage.h"

namespace TutorialProbe {

namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::Tutorial::BaseTutorialObject;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Tamsine::UI::Tutorial::TutorialPopObject;
using Unit = Engine::Rx::Unit;

// 2026-01-01 00:00 UTC, the test clock's start, on the server clock.
constexpr std::int64_t ServerStartMs = 1767225600000;
constexpr std::int64_t DayMs = 24 * 3600000;
// The item of the wish hint, wearable (its wish toggle shows) or not (hidden).
constexpr const char* WishItem = "hint-dress";
constexpr const char* NoWishItem = "hint-stamp";

// ---- what the stand-ins need of the masters and models

class HintsItemMaster final : public Tamsine::Master::IItemMaster {
public:
    void Add(const std::string& id, pb::ItemType type) {
        pb::ItemMaster::Data data;
        data.set_item_id(id);
        data.set_name(id);
        data.set_type(type);
        data.set_rarity(pb::ItemRarity::R);
        rows_[id] = Tamsine::Proto::ItemMasterRow::Create(std::move(data));
    }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [id, row] : rows_) keys.push_back(id);
        return keys;
    }
    ItemData GetOrDefault(std::string_view id) const override {
        const auto found = rows_.find(std::string(id));
        return found == rows_.end() ? nullptr : found->second;
    }
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemType>& types) const override {
        std::vector<ItemData> found;
        for (const auto& [id, row] : rows_)
            for (pb::ItemType type : types)
                if (row->Type() == type) found.push_back(row);
        return found;
    }
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemCategory>& categories) const override {
        std::vector<ItemData> found;
        for (const auto& [id, row] : rows_)
            for (pb::ItemCategory category : categories)
                if (row->Category() == category) found.push_back(row);
        return found;
    }
    bool TryGet(std::string_view id, ItemData& result) const override {
        result = GetOrDefault(id);
        return result != nullptr;
    }
    std::vector<std::shared_ptr<const Tamsine::Proto::ItemMasterRow>> All() const override {
        std::vector<std::shared_ptr<const Tamsine::Proto::ItemMasterRow>> all;
        for (const auto& [id, row] : rows_) all.push_back(row);
        return all;
    }

private:
    std::map<std::string, std::shared_ptr<const Tamsine::Proto::ItemMasterRow>, std::less<>> rows_;
};

class HintsThemeMaster final : public Tamsine::Master::IThemeMaster {
public:
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> All() const override { return {}; }
};

class HintsBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

class HintsLike final : public Tamsine::IToggleModel {
public:
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const override { return state; }
    void SetIsOn(bool isOn) override { state.SetValue(isOn); }
    void SetIsOnWithoutNotify(bool isOn) override { state.SetValue(isOn); }

private:
    Engine::Rx::ReactiveProperty<bool> state{false};
};

// A left click, as the event system delivers it.
void ClickOfHints(Engine::Component* target) {
    if (!target) throw Engine::InvalidOperationException("the stand-in has nothing to click there");
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    if (auto* toggle = dynamic_cast<Tamsine::UI::ExToggle*>(target)) toggle->OnPointerClick(data);
    else if (auto* button = dynamic_cast<Engine::Button*>(target)) button->OnPointerClick(data);
}

// ---- what prints

// One overlay as the script sees it: numbered from 1 in the order they open.
struct WatchedOverlay {
    int number = 0;
    Engine::ObjectRef<TutorialOverlayPopup> screen;
    bool closed = false;
    bool hidden = false;
    // Per pop object: the text printed last.
    std::map<const Engine::Object*, std::string> printed;
    std::vector<Engine::ObjectRef<Engine::RectTransform>> keep;
};

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string TextOfPop(Engine::Component& object) {
    if (auto* pop = dynamic_cast<TutorialPopObject*>(&object); pop && pop->Text()) return pop->Text()->text();
    if (auto* toast = object.GetComponent<Tamsine::UI::Tutorial::TutorialToastObject>(); toast && toast->text.Get())
        return toast->text->text();
    if (auto* text = object.GetComponentInChildren<Engine::Text>(true)) return text->text();
    return "";
}

class HintsScene final : public Scene {
public:
    explicit HintsScene(const std::string& user)
        : stage_(750, 1334), user_(user), db_(user), bundle_(db_.TutorialDataAccessor()) {
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        Tamsine::TimeUtility::UpdateServerTime(ServerStartMs);
        // The trackers are started as the app starts them; the probe sees what they are handed.
        analytics_ = std::make_shared<Tamsine::PushAnalyticsCore>("", false, false);
        Tamsine::UserEventTracker::Initialize(Tamsine::ClientBuildKey::Develop, analytics_);
        analytics_->Initialize();
        Tamsine::UserEventTracker::SetEventObserver([this](Tamsine::UserEvent event, std::string_view) {
            Say("track " + Engine::Enums::ToString(event));
        });
        Tamsine::UI::CurrencyHeader::RegisterTemplate();
        Tamsine::UI::ShopSpinConfirmView::RegisterTemplate();
        Tamsine::UI::GachaDetailView::RegisterTemplate();
        Tamsine::UI::Chat::NativeChatView::RegisterTemplate();

        items_.Add(WishItem, pb::AVATAR);
        items_.Add(NoWishItem, pb::DECO);
        items_.Add("gacha-a", pb::AVATAR);
        wishes_ = std::make_unique<Tamsine::UserWishModel>();
        inventory_ = std::make_unique<Tamsine::UserInventoryModel>(
            Tamsine::UserInventoryModel::ClientGetter{}, [this](const std::string& id) { return items_.GetOrDefault(id); });

        Tamsine::LayerHandler& layers = stage_.Layers();
        shop_ = std::make_unique<Tamsine::Tutorial::ShopTutorialPresenter>(Engine::Guid::NewGuid(), bundle_.ShopModel(),
                                                                           layers);
        chat_ = std::make_unique<Tamsine::Tutorial::ChatTutorialPresenter>(Engine::Guid::NewGuid(), layers);
        itemDetail_ = std::make_unique<Tamsine::ItemDetail::ItemDetailService>(
            [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, layers, items_, themes_, *wishes_, *inventory_,
            db_.TutorialDataAccessor());
        WireShop();
        WireChat();
    }

    ~HintsScene() override {
        quiet_ = true;
        Tamsine::UserEventTracker::SetEventObserver({});
        wiring_.Dispose();
        if (shop_) shop_->Dispose();
        if (chat_) chat_->Dispose();
        if (itemDetail_) itemDetail_->Dispose();
        stage_.Frame();
        itemDetail_.reset();
        chat_.reset();
        shop_.reset();
        stage_.Shutdown();
        bundle_.Dispose();
        Tamsine::UserEventTracker::ResetForTesting();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    void Run(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "frames") {
            ExpectWords(words, 2, "N");
            Frames(ParseInteger(words[1], "frames", 0, 1'000'000));
        } else if (command == "advance") {
            ExpectWords(words, 2, "S");
            const float seconds = ParseCoordinate(words[1], "advance");
            if (seconds < 0 || seconds > 100000) throw ScriptError{"advance takes seconds from 0 to 100000"};
            Frames(static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 60.0)));
        } else if (command == "record") {
            ExpectWords(words, 1, "nothing more");
            PrintStoredRecord(user_);
        } else if (command == "dispose") {
            ExpectWords(words, 1, "nothing more");
            Dispose();
        } else if (command == "shop") {
            ExpectWords(words, 2, "confirm|confirmclose|detail|detailclose|gaugetap");
            Shop(words[1]);
        } else if (command == "chat") {
            ExpectWords(words, 2, "open|voice|close");
            Chat(words[1]);
        } else if (command == "item") {
            Item(words);
        } else {
            throw ScriptError{"not a command of the hints scene: " + command};
        }
        Scan();
    }

private:
    // ---- frames and lines

    void Frames(std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i) {
            stage_.Frame();
            Scan();
        }
    }

    // Lets an opening finish; the frames it takes print as any other.
    template <class T>
    T* Await(Engine::Task<T*> opening, const std::string& what) {
        for (int i = 0; i < Stage::OpeningFrames && !opening.IsCompleted(); ++i) {
            stage_.Frame();
            Scan();
        }
        if (!opening.IsCompleted()) throw Engine::InvalidOperationException(what + " did not open");
        if (opening.IsFaulted()) opening.Result();
        T* view = opening.Result();
        if (!view) throw Engine::InvalidOperationException(what + " did not open");
        return view;
    }

    void Say(const std::string& line) {
        if (quiet_) return;
        std::cout << "t=" << Fixed2(Engine::Time::timeAsDouble()) << ' ' << line << '\n';
    }

    std::string LayerOf(TutorialOverlayPopup& overlay) {
        for (LayerType layer : {LayerType::Back, LayerType::Middle, LayerType::Front}) {
            Engine::RectTransform* canvas = stage_.Layers().GetCanvasTransform(layer);
            if (canvas && overlay.transform()->IsChildOf(canvas)) return Engine::Enums::ToString(layer);
        }
        return "-";
    }

    static Engine::Camera* CameraOf(Engine::Transform* object) {
        Engine::Canvas* canvas = object->GetComponentInParent<Engine::Canvas>();
        Engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        return root && root->renderMode() != Engine::RenderMode::ScreenSpaceOverlay ? root->worldCamera() : nullptr;
    }

    static Engine::Vector2 ScreenPointOf(Engine::Transform* object) {
        return Engine::RectTransformUtility::WorldToScreenPoint(CameraOf(object), object->position());
    }

    // The stand-in anchor a pop sits on: the one it follows, else the one whose pivot it was put on.
    std::string AnchorName(BaseTutorialObject& pop) {
        std::vector<std::pair<std::string, Engine::RectTransform*>> anchors = Anchors();
        if (Engine::RectTransform* followed = pop.FollowedAnchor()) {
            for (const auto& [name, rect] : anchors)
                if (rect == followed) return name;
            return "?";
        }
        const Engine::Vector2 at = ScreenPointOf(pop.transform());
        for (const auto& [name, rect] : anchors) {
            if (!rect) continue;
            const Engine::Vector2 pivot = ScreenPointOf(rect);
            if (std::abs(pivot.x - at.x) < 1.5f && std::abs(pivot.y - at.y) < 1.5f) return name;
        }
        return "-";
    }

    // Every anchor a hint may point at, by the name it prints with.
    std::vector<std::pair<std::string, Engine::RectTransform*>> Anchors() {
        std::vector<std::pair<std::string, Engine::RectTransform*>> anchors;
        if (auto* header = currencyHeader_.Get()) anchors.emplace_back("currency", header->CurrencyRect());
        if (auto* detail = gachaDetail_.Get()) anchors.emplace_back("gauge", detail->BonusGaugeTutorialPopRect());
        if (auto* chat = chatView_.Get()) anchors.emplace_back("voice", chat->VoiceMessageTutorialRect());
        if (auto* item = itemDetail_ ? itemDetail_->Layer() : nullptr) anchors.emplace_back("wish", item->WishToggleRect());
        return anchors;
    }

    void Scan() {
        for (TutorialOverlayPopup* overlay : stage_.CanvasRoot()->GetComponentsInChildren<TutorialOverlayPopup>(true)) {
            // A new overlay may take the address of one destroyed before.
            const auto found = known_.find(overlay);
            if (found == known_.end() || found->second->screen.Get() != overlay) Watch(*overlay);
        }
        for (auto& watched : watched_) {
            TutorialOverlayPopup* overlay = watched->screen.Get();
            if (!overlay || watched->closed) continue;
            const bool hidden = !overlay->gameObject()->activeSelf();
            if (hidden != watched->hidden) {
                watched->hidden = hidden;
                Say((hidden ? "hide " : "show ") + std::to_string(watched->number));
            }
            ScanPops(*watched, *overlay);
        }
    }

    void Watch(TutorialOverlayPopup& overlay) {
        auto watched = std::make_shared<WatchedOverlay>();
        watched->number = static_cast<int>(watched_.size()) + 1;
        watched->screen = &overlay;
        known_[&overlay] = watched;
        watched_.push_back(watched);
        Say("open " + std::to_string(watched->number) + ' ' + LayerOf(overlay));
        const auto closing = [this, watched] {
            if (watched->closed) return;
            watched->closed = true;
            Say("close " + std::to_string(watched->number));
        };
        overlay.ClosingObservable()
            .Where([](bool starting) { return starting; })
            .Subscribe([closing](bool) { closing(); })
            .AddTo(overlaySubscriptions_);
        overlay.OnDestroyAsObservable().Subscribe([closing](Unit) { closing(); }).AddTo(overlaySubscriptions_);
    }

    void ScanPops(WatchedOverlay& watched, TutorialOverlayPopup& overlay) {
        const auto report = [&](Engine::Component* object, const std::string& field, bool tail) {
            if (!object) return;
            // A fixed object counts once it was set up (shown); a tail pop from its copy on.
            if (!tail && !object->gameObject()->activeSelf()) return;
            const std::string text = TextOfPop(*object);
            const auto found = watched.printed.find(object);
            if (found != watched.printed.end() && found->second == text) return;
            watched.printed[object] = text;
            auto* named = object->GetComponent<BaseTutorialObject>();
            const std::string name = named && !named->TemplateName().empty() ? named->TemplateName() : field;
            const std::string anchor = named ? AnchorName(*named) : "-";
            Say("pop " + std::to_string(watched.number) + ' ' + name + ' ' + anchor + ' ' + Escaped(text));
        };
        report(overlay.centerPop.Get(), "centerPop", false);
        report(overlay.topPop.Get(), "topPop", false);
        report(overlay.shopPopObject.Get(), "shopPopObject", false);
        report(overlay.toastPop.Get(), "toastPop", false);
        if (Engine::GameObject* panel = overlay.coordDescriptionPop.Get(); panel && panel->activeSelf() &&
                                                                           !watched.printed.contains(panel)) {
            watched.printed[panel] = "";
            Say("pop " + std::to_string(watched.number) + " coordDescriptionPop - ");
        }
        for (TutorialPopObject* pop : overlay.GetComponentsInChildren<TutorialPopObject>(true)) {
            if (pop == overlay.centerPop.Get() || pop == overlay.topPop.Get()) continue;
            report(pop, "tailPop", true);
        }
    }

    // ---- the shop: the confirmation with its header, and the detail with its gauge

    void WireShop() {
        // Only the first draw confirmation of the home scene's life gets the shop tutorial.
        wiring_.Add(openSpinConfirm_.Take(1).Subscribe(
            [this](const std::pair<Tamsine::UI::ShopSpinConfirmView*, Tamsine::UI::CurrencyHeader*>& opened) {
                if (shop_) shop_->SetupShopTutorial(opened.first, opened.second).Forget();
            }));
        wiring_.Add(openShopDetail_.Subscribe([this](Tamsine::UI::GachaDetailView* view) {
            if (shop_) shop_->SetupSpinBonusTutorial(view);
        }));
    }

    void Shop(const std::string& what) {
        Tamsine::LayerHandler& layers = stage_.Layers();
        if (what == "confirm") {
            if (spinConfirm_ && !spinConfirm_->Closed()) throw ScriptError{"a draw confirmation is open"};
            auto* header = Await(layers.AddOverlappingAsync<Tamsine::UI::CurrencyHeader>(LayerType::Middle,
                                                                                        SubLayerType::CurrencyHeader),
                                 "the currency header");
            header->Setup(diamonds_, tickets_,
                          Tamsine::UI::CurrencyItem::Option::PrimaryCoin | Tamsine::UI::CurrencyItem::Option::Ticket);
            currencyHeader_ = header;
            auto* confirm = Await(layers.AddFirstAsync<Tamsine::UI::ShopSpinConfirmView>(LayerType::Middle,
                                                                                        SubLayerType::ShopSpinConfirmView),
                                  "the draw confirmation");
            spinConfirm_ = confirm;
            openSpinConfirm_.OnNext({confirm, header});
        } else if (what == "confirmclose") {
            auto* confirm = spinConfirm_.Get();
            if (!confirm || confirm->Closed()) throw ScriptError{"no draw confirmation is open"};
            confirm->Close(false);
            if (auto* header = currencyHeader_.Get()) header->Close(false);
        } else if (what == "detail") {
            if (gachaDetail_ && !gachaDetail_->Closed()) throw ScriptError{"a shop detail is open"};
            pb::ShopDetail shop;
            shop.set_shop_id("hint-shop");
            shop.set_shop_type(pb::GACHA);
            shop.set_shop_name("ヒントのガチャ");
            shop.set_start_time(ServerStartMs - DayMs);
            shop.set_end_time(ServerStartMs + 400 * DayMs);
            pb::ShopSpinGauge* gauge = shop.mutable_spin_gauge();
            gauge->set_is_enable(true);
            gauge->set_current_count(35);
            gauge->set_max_count(100);
            detailData_ = std::make_shared<Tamsine::ItemShop::DetailData>("hint-post", shop, *inventory_, *wishes_, items_,
                                                                          bannedGifs_, std::make_shared<HintsLike>(), 0, 0);
            auto* view = Await(layers.AddAsync<Tamsine::UI::GachaDetailView>(LayerType::Middle, SubLayerType::GachaDetailView),
                               "the shop detail");
            view->Setup(detailData_, {}, ownedCount_, [](const std::string&, bool) {}, wishFailed_);
            gachaDetail_ = view;
            openShopDetail_.OnNext(view);
        } else if (what == "detailclose" || what == "gaugetap") {
            auto* view = gachaDetail_.Get();
            if (!view || view->Closed()) throw ScriptError{"no shop detail is open"};
            if (what == "detailclose") view->Close(false);
            else ClickOfHints(view->bonusGaugeButton.Get());
        } else {
            throw ScriptError{"shop takes confirm, confirmclose, detail, detailclose or gaugetap, not " + what};
        }
    }

    // ---- the chat: the voice button of a partner who may not receive voice messages

    void WireChat() {
        // As the chat presenter: one voice hint at most every 3 s of taps.
        wiring_.Add(voiceDisabled_.ThrottleFirst(Tamsine::NativeChat::Presenter::VoiceTipIntervalSeconds, Engine::Clock::Game)
                        .Subscribe([this](Unit) {
                            if (auto* view = chatView_.Get(); view && chat_)
                                chat_->ShowVoiceMessageTutorial(view, Tamsine::NativeChat::Presenter::VoiceTipSeconds)
                                    .Forget();
                        }));
    }

    void Chat(const std::string& what) {
        if (what == "open") {
            if (chatView_ && !chatView_->Closed()) throw ScriptError{"a chat is open"};
            chatView_ = Await(stage_.Layers().AddFirstAsync<Tamsine::UI::Chat::NativeChatView>(LayerType::Middle,
                                                                                            SubLayerType::NativeChatView),
                              "the chat");
        } else if (what == "voice" || what == "close") {
            auto* view = chatView_.Get();
            if (!view || view->Closed()) throw ScriptError{"no chat is open"};
            if (what == "voice") voiceDisabled_.OnNext({});
            else view->Close(false);
        } else {
            throw ScriptError{"chat takes open, voice or close, not " + what};
        }
    }

    // ---- the item detail with its wish toggle

    void Item(const std::vector<std::string>& words) {
        ExpectAtLeast(words, 2, "open [hiddenwish]|wish|close");
        const std::string& what = words[1];
        if (what == "open") {
            if (words.size() > 3 || (words.size() == 3 && words[2] != "hiddenwish"))
                throw ScriptError{"item open takes nothing or hiddenwish"};
            const bool hidden = words.size() == 3;
            Tamsine::ItemDetail::ItemDetailService::ItemDetailData data;
            data.masterData = items_.GetOrDefault(hidden ? NoWishItem : WishItem);
            // The home asks for the wish tutorial.
            Await(itemDetail_->OpenAsync(std::move(data), false, true), "the item detail");
            return;
        }
        ExpectWords(words, 2, what + " alone");
        Tamsine::UI::ItemDetailView* view = itemDetail_->Layer();
        if (!view || view->Closed()) throw ScriptError{"no item detail is open"};
        if (what == "wish") {
            ClickOfHints(view->wishToggle.Get());
        } else if (what == "close") {
            view->Close(false);
        } else {
            throw ScriptError{"item takes open [hiddenwish], wish or close, not " + what};
        }
    }

    // ---- disposal

    void Dispose() {
        if (shop_) shop_->Dispose();
        if (chat_) chat_->Dispose();
        if (itemDetail_) itemDetail_->TutorialPresenter().Dispose();
    }

    Stage stage_;
    std::shared_ptr<Tamsine::PushAnalyticsCore> analytics_;
    std::string user_;
    Tamsine::SaveData::LocalDbAccessor db_;
    Tamsine::Tutorial::Model bundle_;
    HintsItemMaster items_;
    HintsThemeMaster themes_;
    HintsBannedGifs bannedGifs_;
    std::unique_ptr<Tamsine::UserWishModel> wishes_;
    std::unique_ptr<Tamsine::UserInventoryModel> inventory_;

    std::unique_ptr<Tamsine::Tutorial::ShopTutorialPresenter> shop_;
    std::unique_ptr<Tamsine::Tutorial::ChatTutorialPresenter> chat_;
    std::unique_ptr<Tamsine::ItemDetail::ItemDetailService> itemDetail_;

    Engine::Rx::Subject<std::pair<Tamsine::UI::ShopSpinConfirmView*, Tamsine::UI::CurrencyHeader*>> openSpinConfirm_;
    Engine::Rx::Subject<Tamsine::UI::GachaDetailView*> openShopDetail_;
    Engine::ObjectRef<Tamsine::UI::ShopSpinConfirmView> spinConfirm_;
    Engine::ObjectRef<Tamsine::UI::CurrencyHeader> currencyHeader_;
    Engine::ObjectRef<Tamsine::UI::GachaDetailView> gachaDetail_;
    std::shared_ptr<Tamsine::ItemShop::DetailData> detailData_;
    Engine::Rx::ReactiveProperty<Engine::Decimal> diamonds_{Engine::Decimal(1200)};
    Engine::Rx::ReactiveProperty<std::int32_t> tickets_{3};
    Engine::Rx::Subject<std::int32_t> ownedCount_;
    Engine::Rx::Subject<std::string> wishFailed_;

    Engine::Rx::Subject<Unit> voiceDisabled_;
    Engine::ObjectRef<Tamsine::UI::Chat::NativeChatView> chatView_;

    std::map<const TutorialOverlayPopup*, std::shared_ptr<WatchedOverlay>> known_;
    std::vector<std::shared_ptr<WatchedOverlay>> watched_;
    Engine::CompositeDisposable overlaySubscriptions_;
    Engine::CompositeDisposable wiring_;
    bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Scene> MakeHintsScene(const std::string& user, const std::vector<std::string>& options) {
    if (!options.empty()) throw ScriptError{"the hints scene takes no options: " + options[0]};
    return std::make_unique<HintsScene>(user);
}

}  // namespace TutorialProbe
