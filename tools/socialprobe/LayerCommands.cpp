// socialprobe's layer commands: a user list layer the script owns, set up, filled and printed.

#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/userlist/UserListView.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "app/application/ApplicationOperator.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"
#include "tools/socialprobe/OwnLayer.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
using Tamsine::UI::UserListView;

namespace {

struct OptionName {
    const char* name;
    std::int32_t value;
};

// The layer's flags and their combinations, by name.
constexpr OptionName OptionNames[] = {
    {"Tab", 1},          {"SearchBar", 2},     {"SortBar", 4},  {"BackButton", 8},  {"NormalInput", 16},
    {"HeaderInput", 32}, {"FooterLess", 64},   {"HeaderSearch", 41}, {"TabSort", 13}, {"Minimum", 8},
};

std::int32_t OptionFlags(const std::string& word) {
    std::int32_t flags = 0;
    for (const std::string& name : UikitProbe::SplitAt(word, '|')) {
        bool known = false;
        for (const auto& option : OptionNames)
            if (name == option.name) {
                flags |= option.value;
                known = true;
            }
        if (!known) Malformed("no layer option named '" + name + "' (Tab, SearchBar, SortBar, BackButton, ...)");
    }
    return flags;
}

std::string Shown(const Engine::GameObject* go) { return go && go->activeInHierarchy() ? "shown" : "hidden"; }

template <class Text>
std::string TextOrHidden(const Engine::ObjectRef<Text>& text) {
    if (!text || !text->gameObject()->activeInHierarchy()) return "hidden";
    return UikitProbe::Text(text->text());
}

}  // namespace

UserListView& SocialScene::OwnLayerOrFail(const std::string& command) const {
    if (!ownLayer || !ownLayer->view) Malformed(command + ": no layer is open (layer open)");
    return *ownLayer->view;
}

UserListView* SocialScene::ShownLayer() const {
    if (ownLayer && ownLayer->view) return ownLayer->view.Get();
    return FollowLayer();
}

std::optional<int> SocialScene::LayerCommand(const std::vector<std::string>& words) {
    if (words[0] != "layer") return std::nullopt;
    if (words.size() < 2) Malformed("layer takes open, option, rows, select, type, desc or close");
    const std::string& what = words[1];
    if (what == "open") {
        Arity(words, 1, 1);
        auto opening = app->Layer()->AddAsync<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView);
        UserListView* view = Await("layer open", std::move(opening));
        if (!view) throw Engine::InvalidOperationException("the user list layer did not open");
        ownLayer = std::make_unique<OwnLayer>();
        ownLayer->view = view;
        WatchLayer(*view);
        return 1;
    }
    UserListView& view = OwnLayerOrFail("layer " + what);
    if (what == "option") {
        Arity(words, 5, 5);
        view.SetupOption(OptionFlags(words[2]), UikitProbe::ParseText(words[3], "title"),
                         UikitProbe::ParseText(words[4], "count text"), UikitProbe::ParseText(words[5], "placeholder"));
        return 1;
    }
    if (what == "close") {
        Arity(words, 1, 1);
        view.Close(false);
        ownLayer.reset();
        return 1;
    }
    Malformed("layer takes open, option, rows, select, type, desc or close: " + what);
}

void SocialScene::WatchLayer(UserListView& view) {
    view.MoreLoadObs().Subscribe([this](Engine::Rx::Unit) { harness.Event("moreload"); }).AddTo(ownLayer->subscriptions);
}

void SocialScene::PrintLayer(const UserListView& view) const {
    std::string line = "layer";
    line += " back=" + Shown(view.backButton ? view.backButton->gameObject() : nullptr);
    line += " title=" + TextOrHidden(view.titleText);
    line += " sub=" + TextOrHidden(view.countText);
    line += " none=" + Shown(view.noneObject.Get());
    line += " text=" + UikitProbe::Text(view.noneText ? view.noneText->text() : std::string());
    harness.Answer(line);
}

void SocialScene::Print() {
    UserListView* view = ShownLayer();
    if (!view) {
        harness.Answer("layer none");
        return;
    }
    PrintLayer(*view);
}

}  // namespace SocialProbe
