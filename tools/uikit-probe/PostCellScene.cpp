// The post cell scene: the page dots, the caption hashtag lines, the whole post cell bound to a
// wire post converted as the post lists convert it (signed in as "m-self"), and the render cell
// with reactive sources. Pictures are stand-in textures; no server is reached.

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/post/Model.h"
#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostHashtagMultiLineGroup.h"
#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/post/cell/PostPager.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/animation/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/core/Time.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::UI::PostHashtagMultiLineGroup;
using Tamsine::UI::PostHashtagSingleLineGroup;
using Tamsine::UI::PostPager;
using Tamsine::UI::PostRelationGroupItem;
using Tamsine::UI::PostRenderItem;

// Both Mid() and the starting value of the mid property come from this, so the two ways of asking
// who is signed in agree.
constexpr const char* SelfMidOfPostCell = "m-self";
// Frames run at the end of the constructor, before the first command is taken.
constexpr int StartFramesOfPostCell = 10;

// The plain getters return constants, while the property getters hand out the reactive members
// below. Mid() does not read mid, so giving mid another value would make the two disagree.
class SignedInOfPostCell final : public Tamsine::User::IReadOnlyAccount {
public:
    std::string Mid() const override { return SelfMidOfPostCell; }
    std::string UserId() const override { return "probe"; }
    std::string UserName() const override { return "probe"; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> MidProperty() const override { return mid; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> LangProperty() const override { return lang; }
    Engine::Rx::ReactiveProperty<std::int32_t> PostPinCountProperty() const override { return pins; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> InitialTrialProperty() const override { return trial; }

    Engine::Rx::ReactiveProperty<std::string> mid{std::string(SelfMidOfPostCell)};
    Engine::Rx::ReactiveProperty<std::string> lang{std::string("ja")};
    Engine::Rx::ReactiveProperty<std::int32_t> pins{0};
    Engine::Rx::ReactiveProperty<bool> trial{false};
};

// A post list that only converts: it loads nothing.
class ConvertingListOfPostCell final : public Tamsine::Post::Model {
public:
    using Model::Model;

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken) override { co_return; }
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken) override { co_return; }
};

std::string Flag(bool value) { return value ? "true" : "false"; }

// The seed moves only the red channel, so pictures can be told apart: seed 0 gives 200, seed 1
// gives 217 and seed 4 gives 213, after the remainder wraps. Green runs from 180 to 219 down the
// rows and blue from 220 to 183 across them, so every channel stays within a byte.
std::shared_ptr<Engine::Texture2D> StandInPicture(int seed) {
    constexpr int Width = 75;
    constexpr int Height = 120;
    auto texture = Engine::Texture2D::Create(Width, Height);
    // One run of 75 x 120 pixels, row after row: x 2 in row 1 is at index 77.
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(Width * Height));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            pixels[static_cast<std::size_t>(y * Width + x)] =
                Engine::Color32(static_cast<std::uint8_t>(200 + (seed * 17) % 55), static_cast<std::uint8_t>(180 + y / 3),
                                static_cast<std::uint8_t>(220 - x / 2), 255);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Four groups of commands work on their own objects: the pager, the tag lines, the post cell and
// the render cell. The pager and the tag lines are destroyed and built anew by each command that
// makes them, while the post cell and the render cell are made once and then bound again. Most
// answers are read back from the widgets right after a change, so they show what the widgets did
// and not what was asked for.
class PostCellScene final : public Scene {
public:
    // The templates are registered first because the commands later load these three cells by
    // their template paths.
    explicit PostCellScene(Harness& harness) : harness_(harness) {
        PostRelationGroupItem::RegisterTemplate();
        PostPager::RegisterTemplate();
        PostRenderItem::RegisterTemplate();
        // The follow button takes its colours from the palette when it is drawn: without one its
        // label is white on white.
        formerPalette_ = Engine::ColorPaletteStore::ActivePalette();
        // The palette active until now is already stored, so the destructor can put it back. A
        // throw here leaves the text service not started and no frame hook set, which matters
        // because the destructor does not run for a half-built scene.
        if (!Engine::ColorPaletteStore::SetActivePalette("Default"))
            throw Engine::IOException("cannot load the Default palette");
        // Captions, tags and names are native texts: without the service they are neither measured
        // nor drawn. No layer stack runs it here, so the scene does, a tick a frame.
        Brivel::UI::NativeTextService::Init({Harness::ReferenceWidth, Harness::ReferenceHeight});
        // Set after Init and before the first frames are run, so the service is ticked from the
        // start.
        harness_.SetFrameHook([] { Brivel::UI::NativeTextService::Update(Engine::Time::frameCount()); });
        harness_.RunFrames(StartFramesOfPostCell);
    }
    // The hook goes first: it calls into the text service, and a frame run after that service's
    // Dispose would still tick it. list_ is null when no cell was ever made. The former palette is
    // put back last.
    ~PostCellScene() override {
        harness_.SetFrameHook({});
        if (list_) list_->Dispose();
        Brivel::UI::NativeTextService::Dispose();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette_);
    }

    // The word counts here include the command itself, so "page 2" is two words. An unknown
    // command gives nullopt, and bad arguments or a missing object throw ScriptError.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "pager") return NewPager(words);
        if (command == "select") {
            if (words.size() < 2 || words.size() > 3 || (words.size() == 3 && words[2] != "init"))
                throw ScriptError{"select takes I [init]"};
            RequirePager();
            // The optional third word only sets the flag. The page may be any int, negative or
            // past the last one, and reaches UpdateSelect as given, so a script can try the
            // pager's own limits.
            pager_->UpdateSelect(ParseInt(words[1], "page", INT32_MIN, INT32_MAX), words.size() == 3);
            return 1;
        }
        if (command == "dots") {
            Arity(words, 1, "dots takes no arguments");
            RequirePager();
            const auto& dots = pager_->PointClones();
            for (std::size_t i = 0; i < dots.size(); ++i) {
                // snprintf is given the buffer's size, so a long line would be cut and not run
                // past the end.
                char line[160];
                // A dot counts as selected when it has the select colour and the two colours
                // differ. With equal colours nothing could be told from the dot, and each one
                // reads unsel.
                std::snprintf(line, sizeof line, "dot %zu x %.2f scale %.3f %s", i,
                              static_cast<double>(dots[i]->rectTransform()->anchoredPosition().x),
                              static_cast<double>(dots[i]->transform()->localScale().x),
                              dots[i]->color() == pager_->selectColor && pager_->selectColor != pager_->unselectColor ? "sel" : "unsel");
                harness_.Answer(line);
            }
            harness_.Answer("pagerwidth " + Number(pager_->pointRoot->sizeDelta().x));
            // Only reads the pager, and unlike the commands that change something it returns 0.
            return 0;
        }
        if (command == "tags") return NewTagLines(words);
        if (command == "single") return NewSingleLine(words);
        if (command == "tagtap") return TagTap(words);
        if (command == "cell") return BindCell(words);
        if (command == "page") {
            Arity(words, 2, "page takes I");
            RequireCell();
            // The cell was given this same property by SetupHorizontal, so setting the value is
            // what turns the page, and the two texts are read afterwards. Pages count from 0; the
            // number is not compared with the post's picture count here.
            page_.SetValue(ParseInt(words[1], "page", 0, INT32_MAX));
            harness_.Answer("paging " + Text(cell_->pagingText->text()));
            harness_.Answer("names " + Text(cell_->avatarNameText->text()));
            return 1;
        }
        if (command == "likefx") {
            Arity(words, 3, "likefx takes PREV CUR");
            RequireCell();
            cell_->PlayLikeEffectIfIncrease(ParseInt64(words[1], "prev"), ParseInt64(words[2], "cur"));
            // The answer rests on whether the effect's object is active after the call: the count
            // text is printed if it is, and "likefx none" if not.
            const bool shown = cell_->likeEffectAnim->gameObject()->activeSelf();
            harness_.Answer(shown ? "likefx " + Text(cell_->likeEffectCountText->text()) : std::string("likefx none"));
            return 1;
        }
        if (command == "preview") {
            Arity(words, 1, "preview takes no arguments");
            // Makes the cell if need be, so preview works as a first command, where page and
            // likefx would throw.
            MakeCell();
            // The picture is in the source before the cell is bound to it, so the cell finds it at
            // once. Seed 9 gives a red of 243.
            previewThumb_.SetValue(std::make_shared<Tamsine::ThumbData>(StandInPicture(9)));
            cell_->UpdateInfoForPreview(std::nullopt, PostRenderItem::ThumbTex(previewThumb_), std::nullopt, std::nullopt,
                                        Tamsine::Post::PostInfo::PostType::Solo, nullptr, {"Mio"}, {}, false, false);
            harness_.Answer("current " + cell_->CurrentPostId);
            return 1;
        }
        if (command == "render") return NewRender(words);
        if (command == "set") return SetSource(words);
        return std::nullopt;
    }

    // Prints nothing until cell or preview has made the post cell.
    void Print() override {
        if (cell_) harness_.Answer("current " + Text(cell_->CurrentPostId));
    }

private:
    static void Arity(const std::vector<std::string>& words, std::size_t count, const char* usage) {
        if (words.size() != count) throw ScriptError{usage};
    }
    // stoll stops at the first character it cannot use, so the length read is compared with the
    // word's: "12x" reads 2 of 3 characters and is refused. A word that is no number, or one too
    // large, makes stoll throw; that is caught and ends in the same ScriptError.
    static std::int64_t ParseInt64(const std::string& word, const char* what) {
        try {
            std::size_t used = 0;
            const long long value = std::stoll(word, &used);
            if (used == word.size()) return value;
        } catch (const std::exception&) {
        }
        throw ScriptError{std::string("bad ") + what + ": " + word};
    }
    void RequirePager() const {
        if (!pager_) throw ScriptError{"no pager yet: pager MAX SMALL,... SIZE SPACING PAD PAGES"};
    }
    // A cell made by preview satisfies this too, since MakeCell sets cell_ for both commands.
    void RequireCell() const {
        if (!cell_) throw ScriptError{"no cell yet: cell JSON"};
    }
    static std::vector<std::string> ParseNames(const std::string& word) {
        // The last argument turns exceptions off, so broken JSON comes back as a discarded value.
        // That is no array, and it gets the same message as a wrong type. An empty array is
        // accepted and gives no names.
        nlohmann::json names = nlohmann::json::parse(word, nullptr, false);
        if (!names.is_array()) throw ScriptError{"tag names take a JSON array of strings: " + word};
        std::vector<std::string> parsed;
        for (const auto& name : names) {
            if (!name.is_string()) throw ScriptError{"tag names take a JSON array of strings: " + word};
            parsed.push_back(name.get<std::string>());
        }
        return parsed;
    }

    // Everything is parsed and checked before the old pager is destroyed, so a rejected command
    // leaves the present one standing.
    int NewPager(const std::vector<std::string>& words) {
        Arity(words, 7, "pager takes MAX SMALL,... SIZE SPACING PAD PAGES");
        const int max = ParseInt(words[1], "maximum dot count", 0, 64);
        std::vector<float> small;
        // A dash means no small sizes, as an empty word could hardly be written in a script.
        if (words[2] != "-")
            for (const std::string& size : SplitAt(words[2], ',')) small.push_back(ParseNumber(size, "small size"));
        // Each small size is counted twice against the maximum: three sizes need at least 6 dots,
        // and with a maximum of 5 the command throws.
        if (static_cast<int>(small.size()) * 2 > max) throw ScriptError{"more small sizes than the dots hold"};
        const float size = ParseNumber(words[3], "dot size");
        const float spacing = ParseNumber(words[4], "spacing");
        const int padding = ParseInt(words[5], "padding", 0, 10000);
        // Zero and negative page counts are let through on purpose to Setup, which has to deal
        // with them.
        const int pages = ParseInt(words[6], "pages", INT32_MIN, INT32_MAX);
        if (size < 0 || size > 10000 || spacing < 0 || spacing > 10000) throw ScriptError{"dot size or spacing out of range"};
        if (pager_) Engine::Object::DestroyImmediate(pager_->gameObject());
        pager_ = Engine::Template<PostPager>::Load(PostPager::TemplatePath).Instantiate(harness_.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(pager_->transform()), 0, 1200, 750, 40);
        // These fields are filled in between Instantiate and Setup, since Setup builds the dots
        // from them.
        pager_->maxPointCount = max;
        pager_->smallPointSizes = small;
        pager_->contentSize = {size, size};
        pager_->spacing = spacing;
        pager_->padding = Engine::RectOffset(padding, 0, 0, 0);
        // The two colours must differ, because dots tells the selected dot by its colour alone.
        pager_->selectColor = Engine::Color(1, 0.45f, 0.6f, 1);
        pager_->unselectColor = Engine::Color(0.8f, 0.8f, 0.8f, 1);
        // size is captured by value because the template keeps the lambda and may run it after
        // this method has returned. The dot is anchored at its parent's left edge with a centred
        // pivot, so the x that dots prints is the distance from that edge to the dot's middle.
        pager_->pointTemplate = Engine::Template<Tamsine::UI::ExImage>([size](Engine::Transform* parent) {
            auto* go = Engine::GameObject::CreateUI("Point", parent);
            auto* rect = static_cast<Engine::RectTransform*>(go->transform());
            rect->SetAnchorMin({0, 0.5f});
            rect->SetAnchorMax({0, 0.5f});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetSizeDelta({size, size});
            go->AddComponent<Tamsine::UI::ExImage>()->SetShape(Brivel::Figma::FigmaImage::ShapeType::Ellipse);
            return go;
        });
        pager_->Setup(pages);
        return 1;
    }

    // tags and single share one spot on the canvas and one subscription, so each clears the
    // other's result as well as its own. The pointers are set to null because TagTap and the next
    // clearing test them; left as they were, they would point at destroyed objects.
    void ClearTags() {
        if (tagGroup_) Engine::Object::DestroyImmediate(tagGroup_->gameObject());
        if (singleLine_) Engine::Object::DestroyImmediate(singleLine_->gameObject());
        tagGroup_ = nullptr;
        singleLine_ = nullptr;
        tagSubscription_.Dispose();
    }
    static float ParseWidth(const std::string& word) {
        const float width = ParseNumber(word, "width");
        // Written as the negation of the valid range so that NaN, which fails both comparisons, is
        // refused too. A width of 0 is allowed.
        if (!(width >= 0 && width <= 100000)) throw ScriptError{"width out of range: " + word};
        return width;
    }
    // k is the number to print, counted from 1. The pieces are joined with commas, and a line
    // without pieces prints as empty brackets.
    void PrintLine(int k, const PostHashtagSingleLineGroup& line) {
        std::string pieces;
        for (const auto& text : line.HashtagTexts()) pieces += (pieces.empty() ? "" : ",") + Text(text->text());
        harness_.Answer("tagline " + std::to_string(k) + " [" + pieces + "]");
    }

    // Width and names are parsed before ClearTags, so a faulty command keeps the lines that are
    // there.
    int NewTagLines(const std::vector<std::string>& words) {
        Arity(words, 3, "tags takes WIDTH JSON");
        const float width = ParseWidth(words[1]);
        const auto names = ParseNames(words[2]);
        ClearTags();
        Engine::GameObject* go = PostHashtagMultiLineGroup::BuildTemplate(harness_.Canvas(), width);
        Harness::Place(static_cast<Engine::RectTransform*>(go->transform()), 20, 100, width, 0);
        tagGroup_ = go->GetComponent<PostHashtagMultiLineGroup>();
        // The callback answers when a tap happens, so the "tag" line shows up in the output of a
        // later tagtap and not of this command.
        tagSubscription_ = tagGroup_->OnTapHashtagObservable().Subscribe([this](const std::string& name) { harness_.Answer("tag " + Text(name)); });
        tagGroup_->SetHashtags(names);
        const auto& lines = tagGroup_->SingleLineGroups();
        harness_.Answer("taglines " + std::to_string(lines.size()));
        // Lines are numbered from 1 in the output, matching what tagtap takes: index 0 is printed
        // as tagline 1.
        for (std::size_t k = 0; k < lines.size(); ++k) PrintLine(static_cast<int>(k) + 1, *lines[k]);
        return 1;
    }

    // Fills one line starting at character C0 of tag T0. The pair that SetHashtags returns is
    // printed in the same order, so a script can pass it to another single command to carry on
    // from there.
    int NewSingleLine(const std::vector<std::string>& words) {
        Arity(words, 5, "single takes WIDTH T0 C0 JSON");
        const float width = ParseWidth(words[1]);
        const int t0 = ParseInt(words[2], "tag index", 0, INT32_MAX);
        const int c0 = ParseInt(words[3], "character index", 0, INT32_MAX);
        const auto names = ParseNames(words[4]);
        ClearTags();
        Engine::GameObject* go = PostHashtagSingleLineGroup::BuildTemplate(harness_.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(go->transform()), 20, 100, width, 40);
        singleLine_ = go->GetComponent<PostHashtagSingleLineGroup>();
        // Must be set before SetHashtags, which fits the pieces to it. The multi-line group gets
        // its width through BuildTemplate instead.
        singleLine_->maxWidth = width;
        tagSubscription_ = singleLine_->OnTapHashtagObservable().Subscribe([this](const std::string& name) { harness_.Answer("tag " + Text(name)); });
        const auto next = singleLine_->SetHashtags(names, t0, c0);
        harness_.Answer("single " + std::to_string(next.first) + " " + std::to_string(next.second));
        PrintLine(1, *singleLine_);
        return 1;
    }

    int TagTap(const std::vector<std::string>& words) {
        Arity(words, 3, "tagtap takes K P");
        const int k = ParseInt(words[1], "line", 1, INT32_MAX);
        const int p = ParseInt(words[2], "piece", 1, INT32_MAX);
        PostHashtagSingleLineGroup* line = nullptr;
        // ClearTags leaves at most one of the two standing, so the order of the tests does not
        // hide a line. A single line answers only to K 1.
        if (tagGroup_ && static_cast<std::size_t>(k) <= tagGroup_->SingleLineGroups().size())
            line = tagGroup_->SingleLineGroups()[static_cast<std::size_t>(k) - 1].Get();
        else if (singleLine_ && k == 1)
            line = singleLine_;
        // K and P were parsed with a minimum of 1, so subtracting 1 cannot wrap around, and this
        // test covers the upper end of P.
        if (!line || static_cast<std::size_t>(p) > line->HashtagTexts().size()) throw ScriptError{"no such tag piece"};
        auto* button = line->HashtagTexts()[static_cast<std::size_t>(p) - 1]->gameObject()->GetComponent<Tamsine::UI::ExButton>();
        // A static flag, shared by all buttons of this type and not held by the tapped one. It is
        // cleared first so that a process left marked earlier does not bear on this tap.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        // The click goes straight to the button with no search for what lies under a pointer, so a
        // piece can be tapped wherever it is on the screen.
        button->OnPointerClick(data);
        return 1;
    }

    // Runs its body once. The cell and list_ are made together, so after this call BindCell can
    // rely on both.
    void MakeCell() {
        if (cell_) return;
        cell_ = Engine::Template<PostRelationGroupItem>::Load(PostRelationGroupItem::TemplatePath).Instantiate(harness_.Canvas());
        auto* rect = static_cast<Engine::RectTransform*>(cell_->transform());
        Harness::Place(rect, 0, 0, Harness::ReferenceWidth, Harness::ReferenceHeight);
        cell_->Setup(std::nullopt);
        // The client factories here and in follows_ and fans_ return null pointers. The list is
        // used only for ConvertPostInfo, with the probe account as the signed-in user.
        list_ = std::make_unique<ConvertingListOfPostCell>(&follows_, &fans_, nullptr, &account_,
                                                           [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                                           events_, nullptr, nullptr, nullptr, [](const std::string&) {});
    }

    // The JSON is parsed into the wire message, list_ converts that into a PostInfo, pictures are
    // put into it, and then the cell is bound and its visible parts are printed.
    int BindCell(const std::vector<std::string>& words) {
        Arity(words, 2, "cell takes JSON (one pb.PostInfo)");
        pb::PostInfo wire;
        // ParseText unpacks the script's string and protobuf then reads the JSON inside it. A
        // field name that the message does not have is an error by default, so a misspelt name is
        // reported and not ignored.
        if (!google::protobuf::util::JsonStringToMessage(ParseText(words[1], "post"), &wire).ok())
            throw ScriptError{"cell takes one pb.PostInfo as a JSON string"};
        MakeCell();
        post_ = list_->ConvertPostInfo(wire);
        if (!post_) throw ScriptError{"the post cannot be converted"};
        // Pictures are put in before UpdateInfo, so the cell has them when it is bound. Null
        // entries are passed over without using up a seed: the first two real pictures get seeds 1
        // and 2, with reds of 217 and 234.
        int seed = 0;
        for (const auto& picture : post_->thumbInfos.Value())
            if (picture) picture->thumbTex.SetValue(std::make_shared<Tamsine::ThumbData>(StandInPicture(++seed)));
        cell_->UpdateInfo(post_);
        // Back to the first page before the cell is tied to it, otherwise a page chosen for the
        // previous post would carry over to one that may have fewer pictures.
        page_.SetValue(0);
        cell_->SetupHorizontal(page_, post_->thumbCount);
        const auto type = post_->postType;
        // The type alone is not enough: mix or mashup is printed only if both the collaboration
        // part and the owner part are switched on. Other types print none even when both are.
        const bool shown = cell_->collaborationInfoRoot->activeSelf() && cell_->userInfoRoot->activeSelf();
        const char* collab = !shown ? "none"
                             : type == Tamsine::Post::PostInfo::PostType::Mix ? "mix"
                             : type == Tamsine::Post::PostInfo::PostType::Mashup ? "mashup"
                                                                                 : "none";
        // follow asks for activeInHierarchy, so it is false when a parent is hidden; the other
        // flags read the object's own switch. caption is true if either the folded or the
        // scrolling form is on.
        harness_.Answer("cell owner " + Flag(cell_->userInfoRoot->activeSelf()) + " follow " +
                        Flag(cell_->followOwnerButton->gameObject()->activeInHierarchy()) + " collab " + collab + " dots " +
                        Flag(cell_->pager->gameObject()->activeSelf()) + " rental " + Flag(cell_->rentalPostIcon->activeSelf()) +
                        " caption " + Flag(cell_->foldCaptionRoot->activeSelf() || cell_->scrollCaptionRoot->activeSelf()) +
                        " shop " + Flag(cell_->shopInfoRoot->activeSelf()));
        harness_.Answer("paging " + Text(cell_->pagingText->text()));
        return 1;
    }

    // Tells two kinds of nothing apart: none passes no source to the cell at all, while empty
    // passes a source whose value is null and can be filled later by set. For none, the property
    // is still reset to null, so no old texture stays in it.
    std::optional<PostRenderItem::AvatarTex> AvatarSourceOf(const std::string& word) {
        if (word != "none" && word != "empty" && word != "set") throw ScriptError{"a source is none, empty or set"};
        avatarTex_.SetValue(word == "set" ? Engine::RenderTexture::Create(75, 120) : nullptr);
        if (word == "none") return std::nullopt;
        return PostRenderItem::AvatarTex(avatarTex_);
    }

    int NewRender(const std::vector<std::string>& words) {
        Arity(words, 3, "render takes AVATAR THUMB (none, empty or set)");
        const auto avatar = AvatarSourceOf(words[1]);
        if (words[2] != "none" && words[2] != "empty" && words[2] != "set") throw ScriptError{"a source is none, empty or set"};
        thumbTex_.SetValue(words[2] == "set" ? NewThumb() : nullptr);
        std::optional<PostRenderItem::ThumbTex> thumb;
        if (words[2] != "none") thumb = PostRenderItem::ThumbTex(thumbTex_);
        // The cell is made by the first render and used again after that; a later render only
        // calls Setup anew with other sources, which also tries out binding a cell twice.
        if (!render_) {
            render_ = Engine::Template<PostRenderItem>::Load(PostRenderItem::TemplatePath).Instantiate(harness_.Canvas());
            Harness::Place(static_cast<Engine::RectTransform*>(render_->transform()), 225, 300, 300, 480);
        }
        // The sources already hold their values at this point, so the state printed next is that
        // of the first binding.
        render_->Setup(avatar, thumb, std::nullopt);
        PrintRender();
        return 1;
    }

    // Each thumb stays in thumbs_ after it is replaced, so PrintRender can still ask for its use
    // count. The seed is the number made so far: the first has a red of 200, the second 217.
    std::shared_ptr<Tamsine::ThumbData> NewThumb() {
        thumbs_.push_back(std::make_shared<Tamsine::ThumbData>(StandInPicture(static_cast<int>(thumbs_.size()))));
        return thumbs_.back();
    }

    // Changes only the value of a source and does not call Setup, so the cell has to notice by
    // itself through the property it was given.
    int SetSource(const std::vector<std::string>& words) {
        Arity(words, 3, "set takes avatar|thumb none|tex");
        if (!render_) throw ScriptError{"no render cell yet: render AVATAR THUMB"};
        // none here puts null into the source, which is what render calls empty; it does not take
        // the source away from the cell.
        if (words[2] != "none" && words[2] != "tex") throw ScriptError{"set takes none or tex"};
        if (words[1] == "avatar")
            avatarTex_.SetValue(words[2] == "tex" ? Engine::RenderTexture::Create(75, 120) : nullptr);
        else if (words[1] == "thumb")
            thumbTex_.SetValue(words[2] == "tex" ? NewThumb() : nullptr);
        else
            throw ScriptError{"set takes avatar or thumb"};
        PrintRender();
        return 1;
    }

    // scopes adds up the use counts kept by the ThumbData objects themselves, over every thumb
    // made for render and set. If a replaced thumb is down to 0 and the present one is at 1, the
    // sum is 1; a thumb that is not let go shows as a higher number.
    void PrintRender() {
        int scopes = 0;
        for (const auto& thumb : thumbs_) scopes += thumb->useCount();
        Engine::Texture* shown = render_->avatarImg->texture();
        // The avatar is recognised by being the very texture that avatarTex_ holds now. Any other
        // texture is reported as thumb.
        const char* what = !shown ? "none"
                           : avatarTex_.Value() && shown == avatarTex_.Value().get() ? "avatar"
                                                                                     : "thumb";
        harness_.Answer("render loading " + Flag(render_->loadingObj->activeSelf()) + " shows " + what + " scopes " +
                        std::to_string(scopes));
    }

    Harness& harness_;
    std::shared_ptr<Engine::ColorPalette> formerPalette_;
    // These pointers refer to objects under the harness's canvas. Null means not made yet, and the
    // commands test for that.
    PostPager* pager_ = nullptr;
    PostHashtagMultiLineGroup* tagGroup_ = nullptr;
    PostHashtagSingleLineGroup* singleLine_ = nullptr;
    Engine::Disposable tagSubscription_;
    PostRelationGroupItem* cell_ = nullptr;
    PostRenderItem* render_ = nullptr;
    // account_, follows_, fans_ and events_ are handed to list_ and stand before it. Members are
    // destroyed in reverse order, so list_ goes while they still exist.
    SignedInOfPostCell account_;
    Tamsine::UserFollowModel follows_{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, nullptr};
    Tamsine::UserFanModel fans_{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }};
    Engine::Rx::Subject<Tamsine::Post::Model::PostEvent> events_;
    std::unique_ptr<ConvertingListOfPostCell> list_;
    std::shared_ptr<Tamsine::Post::PostInfo> post_;
    // Shared with the cell: page and BindCell write it, and the cell is tied to it by
    // SetupHorizontal.
    Engine::Rx::ReactiveProperty<std::int32_t> page_{0};
    // Kept apart from thumbTex_, so preview does not change what the render cell shows.
    Engine::Rx::ReactiveProperty<std::shared_ptr<Tamsine::ThumbData>> previewThumb_{std::shared_ptr<Tamsine::ThumbData>()};
    Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::RenderTexture>> avatarTex_{std::shared_ptr<Engine::RenderTexture>()};
    Engine::Rx::ReactiveProperty<std::shared_ptr<Tamsine::ThumbData>> thumbTex_{std::shared_ptr<Tamsine::ThumbData>()};
    // Grows with each thumb made and is not emptied while the scene lives, since scopes is counted
    // over all of them.
    std::vector<std::shared_ptr<Tamsine::ThumbData>> thumbs_;
};

}  // namespace

// Gives the output formats as well as the commands, so a change to an Answer line above needs the
// same change here.
const char* const PostCellHelp =
    "    pager MAX SMALL,...|- SIZE SPACING PAD PAGES | select I [init] | dots\n"
    "      dots prints \"dot I x X scale S sel|unsel\" per dot, left to right, then \"pagerwidth W\"\n"
    "    tags WIDTH JSON | single WIDTH T0 C0 JSON | tagtap K P (line K, piece P, from 1)\n"
    "      prints \"taglines N\" and \"tagline K [PIECE,...]\", \"single T C\", \"tag NAME\"\n"
    "    cell JSON (one pb.PostInfo, signed in as m-self) | page I | likefx PREV CUR | preview\n"
    "      prints \"cell owner B follow B collab none|mix|mashup dots B rental B caption B shop B\",\n"
    "      \"paging TEXT\", \"names TEXT\", \"likefx TEXT|none\", \"current ID\"\n"
    "    render AVATAR THUMB (each none, empty or set) | set avatar|thumb none|tex\n"
    "      prints \"render loading B shows avatar|thumb|none scopes N\"\n"
    "    shot FILE.png writes FILE.png and prints \"shot FILE\"\n";

// The scene takes no options, and the first one given is named in the error. Building the scene
// already loads the palette and runs the starting frames, so a failure to load comes out of this
// call.
std::unique_ptr<Scene> MakePostCellScene(Harness& harness, const std::vector<std::string>& options) {
    if (!options.empty()) throw UsageError{"postcell: unknown option: " + options[0]};
    return std::make_unique<PostCellScene>(harness);
}

}  // namespace UikitProbe
