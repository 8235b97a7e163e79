/*
 * A switch turns a sort key into its label; without a default case, an unlisted number falls
 * through to the empty return.
 */
#include "app/filter/SortTypeExtension.h"

namespace Tamsine::Filter {

std::string SortTypeExtension::Name(FilterDefine::SortType type) {
    switch (type) {
    case FilterDefine::SortType::AcquisitionTime: return "入手順";
    case FilterDefine::SortType::Release: return "リリース順";
    case FilterDefine::SortType::Possessions: return "所持数順";
    case FilterDefine::SortType::LastUseTime: return "使用順";
    }
    return {};
}

}  // namespace Tamsine::Filter
