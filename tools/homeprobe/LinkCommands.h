#pragma once

// homeprobe's commands on in-app links, activity taps and the linkage and review prompts, and the
// lines they make as they happen: the addresses handed to the browser, the review flow, the prompts
// opened, the openers started, the visits asked for and the packages preloaded.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"

namespace Tamsine {
class ApplicationOperator;
namespace Home {
class HomeScene;
}
}  // namespace Tamsine

namespace HomeProbe {

class LinkCommands {
public:
    static constexpr const char* UsageLines =
        "  link TEXT                   the scene handles the link TEXT, a JSON string (\"app:...\",\n"
        "                              \"https://...\" or anything else)\n"
        "  activity JSON               a tap on the activity row of the pb.Activity JSON (protobuf JSON)\n"
        "  news                        the forced news of the sign-in answer (held back until now) go\n"
        "                              through the scene's post-load step without a post result: each\n"
        "                              pop-up once the last one closed, then the prompts\n"
        "  prompt later|setting|review|noshow\n"
        "                              a tap on that button of the open linkage or review prompt\n"
        "  promptdata                  the stored prompt document -> promptdata linkage base B\n"
        "                              complete B first B review base B count N noshow B first B\n"
        "                              (base: whether its clock has started; all false and 0 while\n"
        "                              none is stored)\n";

    static constexpr const char* PrintedLines =
        "browser URL (each address handed to the browser), review requested (each start of the store's\n"
        "review flow), prompt linkage|review (each prompt opened), opener NAME ARGS (each opener\n"
        "started, an empty argument as -), visit KIND TAG (each visit asked for; no tag as -),\n"
        "preload NAME,... (each list of packages handed to the download; none as -)";

    // `until` runs frames until the condition holds (failing after its limit); `print` writes a
    // line after what came before it.
    LinkCommands(Tamsine::ApplicationOperator& app, std::function<void(const std::function<bool()>&)> until,
                 std::function<void(const std::string&)> print);
    ~LinkCommands();
    LinkCommands(const LinkCommands&) = delete;
    LinkCommands& operator=(const LinkCommands&) = delete;

    // False for a command that is not one of these; `line` is the whole script line.
    bool Run(const std::vector<std::string>& words, const std::string& line, Tamsine::Home::HomeScene& scene);

    // The opener and visit lines of a home scene object, as long as the returned subscription.
    Engine::Disposable WatchScene(Tamsine::Home::HomeScene& scene);
    // What changed since the last call: the browser, the review flow, the prompts.
    void Poll();

    // The JSON string that follows the command's name on `line`; UsageError when there is none.
    static std::string JsonStringArgument(const std::string& line, const std::string& command);

private:
    void Link(const std::vector<std::string>& words, const std::string& line, Tamsine::Home::HomeScene& scene);
    void Activity(const std::vector<std::string>& words, const std::string& line, Tamsine::Home::HomeScene& scene);
    void Prompt(const std::string& button);
    void PromptData();
    void PollPrompts();

    Tamsine::ApplicationOperator& app;
    std::function<void(const std::function<bool()>&)> until;
    std::function<void(const std::string&)> print;
    Engine::CompositeDisposable subscriptions;

    std::size_t browserSeen = 0;
    std::size_t reviewSeen = 0;
    std::set<std::int32_t> promptsSeen;
};

}  // namespace HomeProbe
