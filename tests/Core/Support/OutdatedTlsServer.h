#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::Testing {

/// OpenSSL's own test server on loopback, speaking one TLS version older than 1.2 and nothing else, with the local
/// authority's certificate for 127.0.0.1: a peer that only the version can make a client refuse.
class OutdatedTlsServer {
public:
    /// `version` is "tls1" or "tls1_1".
    explicit OutdatedTlsServer(std::string_view version);
    OutdatedTlsServer(const OutdatedTlsServer&) = delete;
    OutdatedTlsServer& operator=(const OutdatedTlsServer&) = delete;
    ~OutdatedTlsServer();

    int Port() const { return _port; }

    /// The version that a client of OpenSSL's, allowed every version, agrees on with it: proof that the server does
    /// speak it, such as "TLSv1.1".
    std::string AgreedVersion() const;

    /// What clients have written to it after their handshakes, as far as it arrived.
    std::string Received();

private:
    int _id = -1;
    int _input = -1;
    int _output = -1;
    int _port = 0;
    std::string _printed;
};

} // namespace ViviruZI::Testing
