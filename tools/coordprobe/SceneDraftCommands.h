#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tamsine {
class ApplicationOperator;
}
namespace Tamsine::Coord {
class CoordScene;
}
namespace Tamsine::UI {
class CoordDraftListView;
}

namespace Tools::CoordSceneDrafts {

// The usage lines of the commands below.
extern const char* const Usage;

// The scene probe's commands of saved drafts: drafts written straight into the saved-draft store
// before the scene loads, the saved dialog's buttons, the drafts screen raised as the side menu
// raises it, a row picked or several deleted on it, what it shows, and a saved draft's stored
// picture. It also reports the saved dialog's message as the dialog opens.
class Commands {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;
    // Raises an editor code as a tap on a button carrying it does.
    using Raise = std::function<void(std::int32_t code)>;

    Commands(Print print, Frame frame, Raise raise);

    // While the scene has not loaded: takes a `draft fill` line (false for any other line).
    bool TakeFill(const std::vector<std::string>& words);
    // Just before the scene loads: the drafts of the fills taken, into the signed-in user's store.
    void WriteFills(Tamsine::ApplicationOperator& app);

    // False when the line is none of these commands; a fill once the scene has loaded is a BadLine.
    bool Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    // After each frame: a saved dialog that has its message now.
    void Poll(Tamsine::ApplicationOperator& app);

private:
    struct Fill {
        std::int32_t count = 0;
        std::string shopId;
        std::int64_t endMilliseconds = 0;
    };

    void Saved(const std::string& button, Tamsine::ApplicationOperator& app);
    void Open(Tamsine::ApplicationOperator& app);
    void Pick(const std::string& row, const std::string& button, Tamsine::ApplicationOperator& app);
    void Delete(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    void Thumb(const std::string& id, const std::string& file, Tamsine::ApplicationOperator& app);
    void PrintSaved(Tamsine::ApplicationOperator& app);
    Tamsine::UI::CoordDraftListView& View(Tamsine::ApplicationOperator& app, const std::string& command);
    // Frames until what a press on the drafts screen started has ended: the scene loaded again,
    // a dialog for the script to answer, or nothing more going on.
    void AwaitOutcome(Tamsine::ApplicationOperator& app, const std::string& command);

    Print print;
    Frame frame;
    Raise raise;
    std::vector<Fill> fills;
    std::int32_t reportedSavedDialog = 0;
};

}  // namespace Tools::CoordSceneDrafts
