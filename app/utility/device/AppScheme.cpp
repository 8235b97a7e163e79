/*
 * Parses an in-app link into a path and a map of decoded parameters. The constructor checks the
 * prefix, cuts out the path and passes the whole link to ParseQueryString, which splits on "&" and
 * "=" before Decode runs, so an escaped separator such as %26 stays inside its value. The path
 * itself is kept undecoded.
 */
#include "app/utility/device/AppScheme.h"

#include <vector>

namespace Tamsine {

namespace {

int AppSchemeHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The pieces are views into text, so they must not outlive it. Empty pieces are kept: "a=" split
// at "=" gives "a" and "", and an empty text gives one empty piece.
std::vector<std::string_view> AppSchemeSplit(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// Length of the well-formed UTF-8 sequence at the start of the bytes, 0 when there is none.
std::size_t AppSchemeUtf8Length(const std::vector<unsigned char>& bytes, std::size_t at) {
    const unsigned char lead = bytes[at];
    std::size_t length = 0;
    // The smallest code point that needs this many bytes; anything lower is an overlong encoding
    // and is refused below.
    unsigned min = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000;
    else return 0;
    if (at + length > bytes.size()) return 0;
    // Masks off the length marker: for a lead of 0xE3 and length 3 the mask is 0x0F, leaving 3.
    unsigned code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[at + i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (bytes[at + i] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

AppScheme::AppScheme(std::string_view link) {
    if (!link.starts_with(AppSchemeName)) return;
    const std::size_t colon = link.find(':');
    // Without a "?" find gives npos, and the cap at the link's size lets the path run to the end:
    // "app:shop" gives "shop".
    const std::size_t question = std::min(link.find('?'), link.size());
    path_ = std::string(link.substr(colon + 1, question - colon - 1));
    parameters_ = ParseQueryString(link);
    isParseSuccess_ = true;
}

std::string AppScheme::GetParameter(std::string_view name) const {
    const auto found = parameters_.find(std::string(name));
    return found == parameters_.end() ? std::string() : found->second;
}

std::map<std::string, std::string> AppScheme::ParseQueryString(std::string_view text) {
    std::map<std::string, std::string> parameters;
    const std::size_t question = text.find('?');
    if (question == std::string_view::npos) return parameters;
    for (std::string_view piece : AppSchemeSplit(text.substr(question + 1), '&')) {
        const auto parts = AppSchemeSplit(piece, '=');
        if (parts.size() == 2) parameters[Decode(parts[0])] = Decode(parts[1]);
    }
    return parameters;
}

std::string AppScheme::Decode(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        // A run of escapes, decoded together so multi-byte characters come out whole.
        std::vector<unsigned char> bytes;
        const std::size_t runStart = i;
        while (i + 2 < text.size() && text[i] == '%' && AppSchemeHex(text[i + 1]) >= 0 &&
               AppSchemeHex(text[i + 2]) >= 0) {
            bytes.push_back(static_cast<unsigned char>(AppSchemeHex(text[i + 1]) * 16 + AppSchemeHex(text[i + 2])));
            i += 3;
        }
        // A "%" without two hex digits after it is copied as it is; i must still advance or the
        // loop would not end.
        if (bytes.empty()) {
            out += text[i++];
            continue;
        }
        // Each byte came from three characters, so byte number at began at runStart + at * 3. For
        // "%41%FF" the first byte gives "A"; the second fails and is copied back from offset 3 as
        // "%FF".
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t length = AppSchemeUtf8Length(bytes, at);
            if (length == 0) {
                // Not UTF-8: the escape stays as written.
                out.append(text.substr(runStart + at * 3, 3));
                ++at;
            } else {
                out.append(reinterpret_cast<const char*>(bytes.data() + at), length);
                at += length;
            }
        }
    }
    return out;
}

}  // namespace Tamsine
