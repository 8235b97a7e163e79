#pragma once

namespace Brivel::Develop {

// While one is open, rows added to any debug menu survive Clear and RemoveKey; only ForceClear
// and ForceRemoveKey remove them. Closing a scope (disposing or destroying it) ends the forcing.
class ForceAddScope {
public:
    ForceAddScope();
    ~ForceAddScope();
    ForceAddScope(const ForceAddScope&) = delete;
    ForceAddScope& operator=(const ForceAddScope&) = delete;

    void Dispose();

    static bool forceAdd();

private:
    bool open = true;
};

}  // namespace Brivel::Develop
