#pragma once

#include <string>

namespace Tamsine::Master {

// A repository of the server's master tables: it takes the tables whose name begins with its key.
class IMaster {
public:
    virtual ~IMaster() = default;

    virtual const std::string& RepositoryKey() const = 0;
    // Empties every table it holds.
    virtual void Clear() = 0;
};

}  // namespace Tamsine::Master
