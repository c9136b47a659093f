/*
 * Collects the servers and candidates of a call's ICE and renders them as one log line. Candidates
 * of both sides, whether given singly or found in a session description, pass through `Note`,
 * which shortens them and drops repeats. `Describe` then lists each side up to a limit, with its
 * count.
 */
#include "AiConversation/Call/IceTried.h"

#include "Core/Text/Strings.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace ViviruZI::AiConversation {
namespace {

/// Beyond this many of one side, the rest are counted, not listed: a device on many networks offers dozens.
constexpr std::size_t Listed = 12;

/// "udp host 10.0.0.2:50000" of "candidate:1 1 UDP 2015363327 10.0.0.2 50000 typ host …"; the line as it is when it
/// does not read so.
std::string Short(std::string_view candidate)
{
    if (candidate.starts_with("a="))
        candidate.remove_prefix(2);
    // Counted from 0, word 2 is the protocol, 4 the address, 5 the port and 7 the type. An IPv6
    // address gets brackets, so that its colons stay apart from the port's.
    const auto words = Split(Trim(candidate), ' ');
    if (words.size() < 8 || words[6] != "typ")
        return std::string(Trim(candidate));
    const auto& address = words[4];
    const bool v6 = address.find(':') != std::string::npos;
    return fmt::format("{} {} {}{}{}:{}", ToLower(words[2]), words[7], v6 ? "[" : "", address, v6 ? "]" : "", words[5]);
}

void Note(std::vector<std::string>& side, std::string_view candidate)
{
    if (Trim(candidate).empty())
        return;
    auto shortened = Short(candidate);
    // Compared in the short form, so candidates that differ only in foundation or priority count
    // once.
    if (std::ranges::find(side, shortened) == side.end())
        side.push_back(std::move(shortened));
}

std::string Listing(const std::vector<std::string>& side)
{
    if (side.size() <= Listed)
        return fmt::format("{}", fmt::join(side, ", "));
    // Of 15 entries this lists 12 and adds "and 3 more".
    return fmt::format("{} and {} more", fmt::join(side.begin(), side.begin() + Listed, ", "), side.size() - Listed);
}

} // namespace

void IceTried::Server(std::string_view url)
{
    const auto scheme = url.find(':');
    const auto at = url.find('@');
    if (scheme != url.npos && at != url.npos && at > scheme)
        _servers.push_back(fmt::format("{}:{}", url.substr(0, scheme), url.substr(at + 1)));
    else
        _servers.emplace_back(url);
}

void IceTried::Ours(std::string_view candidate)
{
    Note(_ours, candidate);
}

void IceTried::Theirs(std::string_view candidate)
{
    Note(_theirs, candidate);
}

void IceTried::TheirsIn(std::string_view sdp)
{
    // Lines of a session description end in CRLF, so the split leaves a carriage return for `Trim`
    // to take off.
    for (const auto& line : Split(sdp, '\n'))
        if (Trim(line).starts_with("a=candidate:"))
            Theirs(Trim(line));
}

std::string IceTried::Describe() const
{
    return fmt::format("servers {}; ours ({}): {}; the far end's ({}): {}",
                       _servers.empty() ? std::string("none") : fmt::format("{}", fmt::join(_servers, ", ")),
                       _ours.size(), _ours.empty() ? std::string("none") : Listing(_ours), _theirs.size(),
                       _theirs.empty() ? std::string("none") : Listing(_theirs));
}

} // namespace ViviruZI::AiConversation
