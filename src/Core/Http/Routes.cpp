#include "Core/Http/Routes.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ViviruZI::inline Core {
namespace {

constexpr unsigned RouteUp = 0x0001;
constexpr unsigned RouteRejects = 0x0200;

std::vector<std::string> WordsOf(const std::string& line)
{
    std::istringstream words(line);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

bool IsZero(std::string_view hex)
{
    return !hex.empty() && hex.find_first_not_of('0') == hex.npos;
}

bool LeadsOut(std::string_view device, std::string_view flagsHex)
{
    unsigned flags = 0;
    const auto [end, error] = std::from_chars(flagsHex.data(), flagsHex.data() + flagsHex.size(), flags, 16);
    const bool isFlags = error == std::errc() && end == flagsHex.data() + flagsHex.size();
    return isFlags && (flags & RouteUp) && !(flags & RouteRejects) && device != "lo";
}

/// Calls `isDefault` with each line's words that has at least `columns` of them.
template <class IsDefault>
bool AnyLine(std::string_view table, std::size_t columns, IsDefault isDefault)
{
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        const auto words = WordsOf(line);
        if (words.size() >= columns && isDefault(words))
            return true;
    }
    return false;
}

std::string ReadTable(const char* path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the heading line's words are no numbers.
    const bool ipv4 = AnyLine(ipv4Routes, 8, [](const std::vector<std::string>& route) {
        return IsZero(route[1]) && IsZero(route[7]) && LeadsOut(route[0], route[3]);
    });
    // Destination, its prefix length, source, its prefix length, next hop, metric, references, use, flags, device.
    return ipv4 || AnyLine(ipv6Routes, 10, [](const std::vector<std::string>& route) {
               return IsZero(route[0]) && IsZero(route[1]) && LeadsOut(route[9], route[8]);
           });
}

bool HasDefaultRoute()
{
    return HasDefaultRoute(ReadTable("/proc/net/route"), ReadTable("/proc/net/ipv6_route"));
}

} // namespace ViviruZI::inline Core
