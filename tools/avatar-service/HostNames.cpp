/*
 * Rewrites host candidates so that a random name stands where the address was, and passes other
 * text through unchanged. The names are kept per object, so a description and the candidates sent
 * after it agree only if they go through the same one.
 */
#include "HostNames.h"

#include "Core/Text/Strings.h"

#include <fmt/format.h>

#include <random>

namespace ViviruZI::AvatarService {
namespace {

/// Where a candidate's address lies in its words: foundation, component, transport, priority, address, port, "typ",
/// type (RFC 8839).
constexpr std::size_t AddressWord = 4;
constexpr std::size_t TypeWord = 7;

} // namespace

std::string HostNames::Hide(std::string_view text)
{
    std::string hidden;
    for (std::size_t at = 0; at < text.size();) {
        auto end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        // The line keeps its line break, so the pieces join up to the same layout.
        const auto line = text.substr(at, end - at);
        at = end;
        const bool candidate = line.starts_with("candidate:") || line.starts_with("a=candidate:");
        auto words = Split(line, ' ');
        // Compared by prefix because the last word may carry the line ending, as in "host\r\n".
        if (!candidate || words.size() <= TypeWord || words[TypeWord].rfind("host", 0) != 0) {
            hidden += line;
            continue;
        }
        words[AddressWord] = NameOf(words[AddressWord]);
        hidden += fmt::format("{}", fmt::join(words, " "));
    }
    return hidden;
}

std::string HostNames::NameOf(std::string_view address)
{
    for (const auto& [known, name] : _names)
        if (known == address)
            return name;
    static thread_local std::mt19937_64 chance{std::random_device{}()};
    // Keeps the low 4 bits per digit and pads with zeros; digits must stay below 16, since a shift
    // by 64 is undefined.
    const auto word = [&](int digits) {
        return fmt::format("{:0{}x}", chance() & ((std::uint64_t{1} << (4 * digits)) - 1), digits);
    };
    auto name = fmt::format("{}-{}-4{}-a{}-{}.local", word(8), word(4), word(3), word(3), word(12));
    _names.emplace_back(address, name);
    return name;
}

} // namespace ViviruZI::AvatarService
