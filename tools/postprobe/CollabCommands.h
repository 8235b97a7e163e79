#pragma once

// postprobe's option menu, dialogs and collab flow: the viewer presenter's menu of a post with
// its delete and pin dialogs, the mix and mash-up confirmation and information dialogs, the avatar
// chooser they start, and the outfit scene loads they end in, each shown screen printed as a line.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/postprobe/ViewerCommands.h"

namespace Tamsine {
class AvatarInfoService;
class ISceneHandler;
class LayerHandler;
namespace ClientUser {
class IReadOnlyClientUserAvatarModel;
}
namespace Coord {
class CoordAvatarSelectPresenter;
}
namespace SaveData {
class CoordPostSettingAccessor;
}
}  // namespace Tamsine

namespace PostProbe {

class CollabCommands {
public:
    using Settle = ViewerCommands::Settle;
    using BadLine = ViewerCommands::BadLine;

    static constexpr const char* UsageLines =
        "Menus and collabs (on the viewer's presenter; ui Option, ui Mix, ui Mashup, ui MixLimit and\n"
        "ui MashupLimit open them from the current post):\n"
        "  menu press NAME             the open option menu's button Delete, Report, AddPin or RemovePin\n"
        "  press I                     button I (from 0) of the topmost open dialog\n"
        "  confirm list|host|profile   a button of the open mix or mash-up confirmation\n"
        "  choose Avatar|Choice|History AVATARID   the confirmation's start of that kind, the avatar\n"
        "                              chooser answering AVATARID (0 closes it) -> chooser reset B when\n"
        "                              the chooser opens (B: it offers the reset option)\n"
        "  infobutton follow|fan|host|profile   a button of the open information dialog\n"
        "  draft yes|no                the answer to the resume-the-draft question (no at first)\n"
        "  collabs ID                  -> collabs ID mix N mashup N (the viewer's listed post)\n"
        "Menu and collab lines (each screen as it opens or changes; line breaks as \\n):\n"
        "  menu NAME,...  dialog TITLE | BODY | LABEL,...  toast TEXT  confirm EVENT host POSTID\n"
        "  info TITLE | TEXT | SUB | LABEL | follow B | fan B  track EVENT (the collab flow's)\n"
        "  scene TYPE KEY,... then per argument arg mixParam|mashupParam post ID type TYPE mode MODE\n"
        "  avatar ID fromdraft B mix OPTION mashup OPTION, or arg ReturnFromCoordParam ID\n";

    // The avatar model and the settings store must outlive the commands.
    CollabCommands(Tamsine::LayerHandler& layers, ViewerCommands& viewer,
                   const Tamsine::ClientUser::IReadOnlyClientUserAvatarModel& avatars,
                   Tamsine::SaveData::CoordPostSettingAccessor* settings, Settle settle, BadLine badLine);
    ~CollabCommands();
    CollabCommands(const CollabCommands&) = delete;
    CollabCommands& operator=(const CollabCommands&) = delete;

    // The parts the viewer's presenters are built with: the printing scene loads, the master,
    // the chooser and the draft question.
    ViewerCommands::Parts Parts(const Tamsine::IMasterHandler* master);

    // False when the line is none of these commands.
    bool Run(const std::vector<std::string>& words);
    // Prints the menus, dialogs and collab screens that opened or changed since the last call.
    void PrintScreens();
    // Closes the chooser before the layers go.
    void Dispose();

private:
    class Scenes;

    void PressMenu(const std::string& name);
    void PressDialog(const std::string& index);
    void RunConfirm(const std::string& button);
    void Choose(const std::string& type, const std::string& avatarId);
    void RunInfoButton(const std::string& button);
    void PrintCollabs(const std::string& postId);
    // Prints the line when the screen of that id shows another one than it last printed.
    void PrintChanged(std::int32_t id, const std::string& line);

    Tamsine::LayerHandler& layers;
    ViewerCommands& viewer;
    Settle settle;
    BadLine badLine;
    std::unique_ptr<Scenes> scenes;
    std::unique_ptr<Tamsine::AvatarInfoService> avatarInfo;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> chooser;
    bool resumeDraft = false;
    std::map<std::int32_t, std::string> printed;
};

}  // namespace PostProbe
