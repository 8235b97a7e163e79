#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tamsine {

// The keywords whose answers are being fetched, each under the generation it began in. Forget
// starts a new generation: a fetch begun before it neither blocks the same keyword after it nor
// counts as current. Main thread.
class KeywordFetches {
public:
    // Holds its keyword as in flight until destroyed; outlives its owner safely.
    class Fetch {
    public:
        Fetch(std::shared_ptr<std::vector<std::pair<std::uint64_t, std::string>>> list,
              std::pair<std::uint64_t, std::string> entry)
            : list(std::move(list)), entry(std::move(entry)) {}
        Fetch(Fetch&& other) noexcept = default;
        Fetch& operator=(Fetch&&) = delete;
        Fetch(const Fetch&) = delete;
        ~Fetch() {
            if (!list) return;
            if (auto it = std::find(list->begin(), list->end(), entry); it != list->end()) list->erase(it);
        }
        std::uint64_t Generation() const { return entry.first; }

    private:
        std::shared_ptr<std::vector<std::pair<std::uint64_t, std::string>>> list;
        std::pair<std::uint64_t, std::string> entry;
    };

    // Nothing when the keyword is being fetched in this generation already: that fetch answers.
    std::optional<Fetch> Begin(const std::string& keyword) {
        std::pair<std::uint64_t, std::string> entry{generation, keyword};
        if (std::find(list->begin(), list->end(), entry) != list->end()) return std::nullopt;
        list->push_back(entry);
        return std::optional<Fetch>(std::in_place, list, std::move(entry));
    }
    // Whether a fetch still belongs to the generation under way.
    bool IsCurrent(const Fetch& fetch) const { return fetch.Generation() == generation; }
    void Forget() { ++generation; }

private:
    std::shared_ptr<std::vector<std::pair<std::uint64_t, std::string>>> list =
        std::make_shared<std::vector<std::pair<std::uint64_t, std::string>>>();
    std::uint64_t generation = 0;
};

}  // namespace Tamsine
