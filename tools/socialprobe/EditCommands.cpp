// socialprobe's edit commands: the profile model's edits of the signed-in user's own profile, each
// awaited and answered with the server's result by name.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/profile/ProfilePostModel.h"
#include "engine/render/Texture2D.h"
#include "tools/PictureFiles.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;

namespace {

// `edit changelink N` and `edit deletelink N` count links from 1, as the link sheet does; the
// model answers NONE for one it does not hold.
int LinkIndexOf(const std::string& word) { return UikitProbe::ParseInt(word, "link", INT_MIN + 1, INT_MAX) - 1; }

}  // namespace

// An edit answers once the server did: one whose call the script holds could never be released.
template <class Result>
Result SocialScene::AwaitEdit(const std::string& what, Engine::Task<Result> task) {
    AwaitFrames(what, [&] { return task.IsCompleted() || server->rpcScript().HeldCount() > 0; });
    if (!task.IsCompleted()) Malformed(what + " waits for a held call, which only a later line could release");
    return task.Result();
}

std::optional<int> SocialScene::EditCommand(const std::vector<std::string>& words) {
    if (words[0] != "edit") return std::nullopt;
    if (words.size() < 2) Malformed("edit takes name, comment, checkid, changeid, addlink, changelink, deletelink or thumb");
    const std::string& what = words[1];
    Tamsine::Profile::ProfilePostModel& model = *profileModel;
    const auto text = [&](std::size_t at, const char* name) { return UikitProbe::ParseText(words[at], name); };
    std::string result;
    if (what == "name") {
        Arity(words, 2, 2);
        result = pb::UpdateNameResponse::ResultType_Name(AwaitEdit("edit name", model.ChangeName(text(2, "name"))));
    } else if (what == "comment") {
        Arity(words, 2, 2);
        result = pb::UpdateIntroResponse::ResultType_Name(AwaitEdit("edit comment", model.ChangeComment(text(2, "comment"))));
    } else if (what == "checkid") {
        Arity(words, 2, 2);
        result = pb::CheckPlayerCodeResponse::ResultType_Name(AwaitEdit("edit checkid", model.CheckId(text(2, "id"))));
    } else if (what == "changeid") {
        Arity(words, 2, 2);
        result = pb::UpdatePlayerCodeResponse::ResultType_Name(AwaitEdit("edit changeid", model.ChangeId(text(2, "id"))));
    } else if (what == "addlink") {
        Arity(words, 3, 3);
        result = pb::UpdateLinksResponse::ResultType_Name(
            AwaitEdit("edit addlink", model.AddLink(text(2, "title"), text(3, "address"))));
    } else if (what == "changelink") {
        Arity(words, 4, 4);
        const int index = LinkIndexOf(words[2]);
        result = pb::UpdateLinksResponse::ResultType_Name(
            AwaitEdit("edit changelink", model.ChangeLink(index, text(3, "title"), text(4, "address"))));
    } else if (what == "deletelink") {
        Arity(words, 2, 2);
        result = pb::UpdateLinksResponse::ResultType_Name(AwaitEdit("edit deletelink", model.DeleteLink(LinkIndexOf(words[2]))));
    } else if (what == "thumb") {
        Arity(words, 2, 2);
        std::shared_ptr<Engine::Texture2D> picture;
        try {
            picture = PictureFiles::ReadPicture(words[2]);
        } catch (const PictureFiles::FileError& error) {
            Malformed("edit thumb: " + error.message);
        }
        result = pb::UpdateThumbResponse::ResultType_Name(AwaitEdit("edit thumb", model.ChangeThumb(std::move(picture))));
    } else {
        Malformed("edit takes name, comment, checkid, changeid, addlink, changelink, deletelink or thumb: " + what);
    }
    harness.Answer("result " + result);
    return 1;
}

}  // namespace SocialProbe
