#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

class CoordUIEvent;
class ExButton;
class ExTmpText;

// What the outfit editor's screens share: the codes of their CoordUIEvent buttons collected into
// one stream when the screen opens, the back key sending a code, and a log of the operations the
// presenters called on the screen (one line each, "Name(arg, arg)"), which the screens' own work
// reads back and tests check.
class CoordViewBase : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    // The code the back key sends; None closes the screen as usual.
    Coord::UiEvent backEvent = Coord::UiEvent::None;
    // Keep the buttons' own click listeners, and wire buttons under inactive objects too.
    bool keepButtonListeners = false;
    bool collectInactiveButtons = false;

    CoordViewBase();
    ~CoordViewBase() override;

    const std::vector<std::string>& Calls() const { return calls; }
    // How many logged calls have this operation's name.
    std::int32_t CallCount(std::string_view name) const;
    // The last logged call of this name, or empty.
    std::string LastCall(std::string_view name) const;
    void ClearCalls() { calls.clear(); }

    // A press as a finger makes it, once the app's button lock has passed; null does nothing.
    static void PressAsFinger(ExButton* button);

    // The button under the screen that carries `uiEvent`, or null.
    CoordUIEvent* FindEventButton(Coord::UiEvent uiEvent) const;

protected:
    template <class... A>
    void Record(std::string_view name, const A&... args) {
        std::ostringstream line;
        line << name << '(';
        bool first = true;
        ((line << (first ? "" : ", ") << ToText(args), first = false), ...);
        line << ')';
        calls.push_back(line.str());
    }

    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

    Engine::Rx::Subject<Coord::UiEvent> uiEventSubject;

private:
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            return Engine::Enums::ToString(value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            std::ostringstream text;
            text << value;
            return text.str();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            return "…";
        }
    }

    std::vector<std::string> calls;
    Engine::Disposable buttonWiring;
};

}  // namespace Tamsine::UI
