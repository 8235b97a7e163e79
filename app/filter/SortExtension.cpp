/*
 * Two switches turn a sort direction into a one-character label, for age or for amount; None
 * breaks out to the empty return that unlisted numbers also reach.
 */
#include "app/filter/SortExtension.h"

namespace Tamsine::Filter {

std::string SortExtension::Name(FilterDefine::Sort sort) {
    switch (sort) {
    case FilterDefine::Sort::Asc: return "新";
    case FilterDefine::Sort::Desc: return "古";
    case FilterDefine::Sort::None: break;
    }
    return {};
}

std::string SortExtension::CountName(FilterDefine::Sort sort) {
    switch (sort) {
    case FilterDefine::Sort::Asc: return "多";
    case FilterDefine::Sort::Desc: return "少";
    case FilterDefine::Sort::None: break;
    }
    return {};
}

}  // namespace Tamsine::Filter
