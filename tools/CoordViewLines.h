/*
 * Turns the bundles of a CoordView into text from the state of their live parts, so that a probe
 * shows what is on display and in which order.
 */
#pragma once

// The items-used list's bundles as the probes print them, one line per bundle:
//   bundle TITLE-JSON title|- line|- avatar NAME-JSON|- items ID… gif URL… balloon ID…

#include <string>
#include <vector>

#include "app/ui/popup/CoordView.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"
#include "tools/JsonText.h"

namespace Tools {

inline std::vector<std::string> CoordViewBundleLines(const Tamsine::UI::CoordView& view) {
    using Tamsine::UI::CoordViewBundle;
    // A part that is missing and one that is hidden, by itself or through a parent, both print as
    // "-".
    const auto shown = [](const auto& part) { return part && part->activeInHierarchy(); };
    // A missing label gives an empty JSON string, so the title's place in the line is filled in
    // any case.
    const auto text = [](const auto& label) { return JsonString(label ? label->text() : std::string()); };
    std::vector<std::string> lines;
    for (CoordViewBundle* bundle : view.Bundles()) {
        std::string line = "bundle " + text(bundle->titleText);
        line += shown(bundle->titleBar) ? " title" : " -";
        line += shown(bundle->line) ? " line" : " -";
        line += shown(bundle->avatarInfoRoot) ? " avatar " + text(bundle->avatarNameText) : " -";
        line += " items";
        for (const CoordViewBundle::Entry& entry : bundle->Entries()) {
            // An item is its bare value; only gifs and balloons have a word in front.
            switch (entry.kind) {
                case CoordViewBundle::Entry::Kind::Item: line += " " + entry.value; break;
                case CoordViewBundle::Entry::Kind::Gif: line += " gif " + entry.value; break;
                case CoordViewBundle::Entry::Kind::Balloon: line += " balloon " + entry.value; break;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace Tools
