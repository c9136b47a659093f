#pragma once

#include <cstddef>
#include <string_view>

namespace ViviruZI::Testing {

/// Where the byte at `offset` of sealed content lies among the sealed bytes, so that a test can change or cut it
/// there. Content sealed whole is a marker line, a nonce and the cipher text; content sealed in pieces is a marker
/// line, an id and a count, then each piece's length, nonce, cipher text and tag. Past the end, the offset where the
/// next piece's cipher text would begin.
inline size_t SealedOffset(std::string_view sealed, size_t offset)
{
    constexpr size_t Marker = 16, Id = 16, Nonce = 12, Tag = 16, Number = 4;
    if (sealed.starts_with("NUVARO-SEALED-1\n"))
        return Marker + Nonce + offset;
    size_t at = Marker + Id + Number;
    while (at + Number <= sealed.size()) {
        size_t length = 0;
        for (size_t byte = 0; byte < Number; ++byte)
            length = (length << 8) | static_cast<unsigned char>(sealed[at + byte]);
        if (offset < length)
            return at + Number + Nonce + offset;
        offset -= length;
        at += Number + Nonce + length + Tag;
    }
    return at + Number + Nonce + offset;
}

} // namespace ViviruZI::Testing
