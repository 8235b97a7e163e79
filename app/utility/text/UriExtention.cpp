#include "app/utility/text/UriExtention.h"

namespace Tamsine {

UriExtention::QueryPair UriExtention::GetQuery(std::string_view uri, std::string_view key) {
    const std::size_t questionMark = uri.find('?');
    if (questionMark == std::string_view::npos) return {};
    std::string_view query = uri.substr(questionMark);
    query = query.substr(0, query.find('#'));
    while (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view piece = query.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos &&
            piece.substr(0, equals) == key)
            return {std::string(key), std::string(piece.substr(equals + 1))};
        start = end + 1;
    }
    return {};
}

}  // namespace Tamsine
