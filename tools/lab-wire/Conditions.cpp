/*
 * Reads the text form of the wire's conditions and decides which frames the drop rule takes. Read
 * works on a copy and puts it in place only when every word was understood. Drops looks into a
 * frame just far enough to find an RTP header, and leaves it to the caller to count DropCount
 * down.
 */
#include "Conditions.h"

#include <charconv>
#include <sstream>

namespace ViviruZI::NetworkLab {
namespace {

bool Number(std::string_view text, double& value)
{
    // The number must fill the whole text: "12x" and an empty text are both refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

/// "COUNT:MINBYTES" or "COUNT:MINBYTES:PAYLOADTYPE".
bool ReadDrop(std::string_view value, Conditions& read)
{
    double count = 0;
    double bytes = 0;
    // Stays -1 when no third part is given, which Drops takes as any frame that is long enough.
    // "1:1000:97" gives one frame of at least 1000 bytes with payload type 97.
    double type = -1;
    const auto first = value.find(':');
    if (first == std::string_view::npos || !Number(value.substr(0, first), count) || count < 0)
        return false;
    const auto rest = value.substr(first + 1);
    const auto second = rest.find(':');
    if (!Number(rest.substr(0, second), bytes) ||
        (second != std::string_view::npos && (!Number(rest.substr(second + 1), type) || type < 0 || type > 127)))
        return false;
    read.DropCount = static_cast<int>(count);
    read.DropMinBytes = static_cast<int>(bytes);
    read.DropPayloadType = static_cast<int>(type);
    return true;
}

/// Where the UDP payload of an Ethernet frame starts, or 0 when it holds no UDP.
std::size_t UdpPayload(const std::vector<char>& frame)
{
    // Bytes past the end read as 0, so a short frame matches no protocol instead of being read out
    // of bounds.
    const auto byte = [&](std::size_t at) { return at < frame.size() ? static_cast<unsigned char>(frame[at]) : 0u; };
    constexpr std::size_t Ethernet = 14;
    const unsigned type = byte(12) << 8 | byte(13);
    // The low half of the first IPv4 byte is the header's length in 32-bit words. With 5 the
    // payload starts at 14 + 20 + 8 = 42.
    if (type == 0x0800 && byte(Ethernet + 9) == 17)
        return Ethernet + (byte(Ethernet) & 0x0f) * 4 + 8;
    // The IPv6 header has a fixed 40 bytes, so the payload starts at 62. UDP behind an extension
    // header is not found.
    if (type == 0x86dd && byte(Ethernet + 6) == 17)
        return Ethernet + 40 + 8;
    return 0;
}

} // namespace

bool Conditions::Drops(const std::vector<char>& frame) const
{
    if (DropCount <= 0 || frame.size() < static_cast<std::size_t>(DropMinBytes))
        return false;
    if (DropPayloadType < 0)
        return true;
    const auto payload = UdpPayload(frame);
    // RTP's fixed header is 12 bytes; a payload shorter than that cannot hold one.
    if (payload == 0 || payload + 12 > frame.size())
        return false;
    const auto first = static_cast<unsigned char>(frame[payload]);
    const auto second = static_cast<unsigned char>(frame[payload + 1]);
    // The top two bits are RTP's version, 2. The marker bit shares a byte with the type and is
    // masked off: 0xe1 gives 97.
    return (first & 0xc0) == 0x80 && (second & 0x7f) == DropPayloadType;
}

std::optional<std::string> Conditions::Read(const std::string& words)
{
    Conditions read = *this;
    std::istringstream stream(words);
    for (std::string word; stream >> word;) {
        const auto equals = word.find('=');
        if (equals == std::string::npos)
            return word;
        const auto name = word.substr(0, equals);
        const std::string_view value = std::string_view(word).substr(equals + 1);
        double number = 0;
        // A known name with a bad value, such as "loss=2", matches none of these branches and ends
        // at the last one, which returns the word. A drop that was read well passes both of the
        // final tests.
        if (name == "loss" && Number(value, number) && number >= 0 && number <= 1)
            read.Loss = number;
        else if (name == "delay" && Number(value, number) && number >= 0)
            read.DelayMs = number;
        else if (name == "jitter" && Number(value, number) && number >= 0)
            read.JitterMs = number;
        else if (name == "order" && (value == "keep" || value == "any"))
            read.KeepOrder = value == "keep";
        else if (name == "drop" && !ReadDrop(value, read))
            return word;
        else if (name != "drop")
            return word;
    }
    *this = read;
    return std::nullopt;
}

} // namespace ViviruZI::NetworkLab
