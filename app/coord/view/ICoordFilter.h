#pragma once

#include <cstdint>
#include <string>

#include "app/coord/model/filter/CoordFilterContentModel.h"
#include "engine/core/EnumInfo.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::UI {

// The picture filter and blur panel. A colour filter is known by its item id (empty for none), a
// blur kind by the name of its blur type ("None", "BackBlur", "FrontBlur").
class ICoordFilter {
public:
    // The panel's tabs. Held here so that the outfit model can name them without the panel; the
    // panel class inherits them as its own.
    enum class TabType : std::int32_t { Filter = 0, Blur = 1 };
    ENGINE_ENUM_IN_CLASS(TabType, Filter, Blur)

    virtual ~ICoordFilter() = default;
    virtual void Setup(const Coord::Filter::CoordFilterContentModel& filterModel,
                       const Coord::Filter::CoordFilterContentModel& blurModel) = 0;
    // Marks the present choice without reporting it.
    virtual void SetDefaultSelectedFilter(const std::string& filterId, const std::string& blurId) = 0;
    virtual void ChangeTab(TabType tab) = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<TabType> CurrentTabTypeRp() = 0;
    virtual Engine::Rx::Observable<std::string> SelectFilterObs() = 0;
    virtual Engine::Rx::Observable<std::string> SelectBlurObs() = 0;
};

}  // namespace Tamsine::UI
