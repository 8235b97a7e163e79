/*
 * Turns a row kind's type information into a readable class name.
 */
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Brivel::AsyncScrollListView {

std::string RowKind::Name() const {
    if (!type_) return {};
    int status = 0;
    // The demangled buffer comes from malloc, hence std::free; when demangling fails, the raw type
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type_->name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type_->name());
}

}  // namespace Brivel::AsyncScrollListView
