#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::AiConversation {

/// What a call's ICE had to work with: the servers that the service handed out, our candidates and the far end's, as
/// they went and came. A call that never comes up is logged with it, so that whoever runs the network can see which
/// addresses and protocols were tried and which of them it has to let through.
class IceTried {
public:
    /// `url` as the service gave it, less any user name and password in it.
    void Server(std::string_view url);
    void Ours(std::string_view candidate);
    void Theirs(std::string_view candidate);
    /// The candidates in a session description, such as an answer that carries the far end's.
    void TheirsIn(std::string_view sdp);

    /// One line, such as "servers turn:relay.example:3478; ours (2): udp host 10.0.0.2:50000, udp relay
    /// 203.0.113.9:61000; the far end's (1): udp host 198.51.100.4:40000".
    std::string Describe() const;

private:
    std::vector<std::string> _servers;
    std::vector<std::string> _ours;
    std::vector<std::string> _theirs;
};

} // namespace ViviruZI::AiConversation
