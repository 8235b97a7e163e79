#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Tamsine::Master {

// One master table as a repository holds it: its name and the checksum of what it holds.
class IRepository {
public:
    virtual ~IRepository() = default;

    // The table name as received.
    virtual const std::string& Key() const = 0;
    // Nothing until the first fill; the empty text after Clear.
    virtual const std::optional<std::string>& Checksum() const = 0;
    // How many rows it holds.
    virtual std::size_t Count() const = 0;
};

}  // namespace Tamsine::Master
