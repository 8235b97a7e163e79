#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::ThumbnailEditor {

class ThumbnailEditor;

// The thumbnail tool's batch generator over the item contents of one theme.
class ThumbnailAutoGenerator final : public Engine::MonoBehaviour {
public:
    // The project folder of the item contents.
    std::string assetPath;
    Engine::ObjectRef<ThumbnailEditor> thumbnailEditor;
    // "サムネ自動生成" / "テーマID", for example "T00001".
    std::string themeId;
    // "確認時間(秒)": seconds each thumbnail stays for checking, 0 to 60.
    float checkTime = 2;

    bool IsGenerating() const { return isGenerating; }

private:
    bool isGenerating = false;
};

}  // namespace Tamsine::ThumbnailEditor
