/*
 * Sets up a network lab from command-line options, optionally with a relay inside it, and then
 * drives it by lines from standard input until that input ends or a signal arrives. The options
 * are read first and the host is asked whether it can run the lab, so nothing is built when either
 * fails. After "ready" the main loop gathers input into whole lines, hands each to Obey and
 * answers "ok" or an error. Leaving the loop by any path runs the destructors of the relay and the
 * lab.
 */
#include "Core/Support/NetworkLab.h"
#include "Core/Support/TurnRelay.h"

#include <csignal>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using ViviruZI::Testing::NetworkLab;
using ViviruZI::Testing::TurnRelay;

constexpr const char* Usage =
    "usage: nuvaro-network-lab [--route direct|masquerade|none] [--family both|4|6] [--relay plain|tls|untrusted]\n"
    "                          [--far-firewall on|off] [--seed N]\n"
    "Then, one a line: up|down|both CONDITIONS (loss=0.05 delay=100 jitter=80 order=keep|any drop=N:BYTES),\n"
    "blackout MS, cap up|down KBIT, counts. The end of input, or Ctrl-C, removes the lab.";

// The signal handlers share nothing else with the main loop. This is a type that a handler may
// write, and volatile makes the loop read it afresh on each turn.
volatile std::sig_atomic_t stopping = 0;

// Reads names and values in pairs, a later pair overriding an earlier one. An unknown name and an
// unknown value both give nullopt. The relay's kind goes out through `relay`, which stays empty
// when none is asked for. std::stoul throws on a seed that is no number, so the caller has to
// catch.
std::optional<NetworkLab::Options> ReadOptions(int argc, char** argv, std::string& relay)
{
    NetworkLab::Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--route" && value == "direct")
            options.Between = NetworkLab::Route::Direct;
        else if (name == "--route" && value == "masquerade")
            options.Between = NetworkLab::Route::Masquerade;
        else if (name == "--route" && value == "none")
            options.Between = NetworkLab::Route::None;
        else if (name == "--family" && (value == "both" || value == "4" || value == "6"))
            options.Families = value == "both" ? NetworkLab::Family::Both
                               : value == "4"  ? NetworkLab::Family::Ipv4
                                               : NetworkLab::Family::Ipv6;
        else if (name == "--relay" && (value == "plain" || value == "tls" || value == "untrusted"))
            relay = value;
        else if (name == "--far-firewall" && (value == "on" || value == "off"))
            options.FarFirewall = value == "on";
        else if (name == "--seed")
            options.Seed = static_cast<std::uint32_t>(std::stoul(value));
        else
            return std::nullopt;
    }
    // argc counts the program's name, so whole pairs make it odd. With `--seed 5 --route` it is 4:
    // the loop reads the seed, stops before the lone name, and this turns the line down.
    if (argc % 2 == 0)
        return std::nullopt;
    return options;
}

// Carries out one line. Failures leave as exceptions, which the main loop turns into an "error:"
// answer. A blank line does nothing and is still answered "ok".
void Obey(NetworkLab& lab, const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "up" || verb == "down" || verb == "both")
        lab.Impair(verb, rest);
    else if (verb == "blackout")
        lab.Blackout(std::stoi(rest));
    else if (verb == "cap") {
        std::istringstream cap(rest);
        std::string direction;
        int rate = 0;
        cap >> direction >> rate;
        lab.CapRate(direction, rate);
    } else if (verb == "counts")
        std::cout << lab.Counts().Dump() << "\n";
    else if (!verb.empty())
        throw std::invalid_argument("no command " + verb);
}

} // namespace

/// A network lab held up until its input ends, for trying a call on it by hand: run the player in the near namespace
/// and the far end in the far one, each with `ip netns exec`.
int main(int argc, char** argv)
{
    std::string relay;
    std::optional<NetworkLab::Options> options;
    // A number that cannot be read leaves `options` empty, so it ends in the same usage text and
    // exit code 2 as an unknown option.
    try {
        options = ReadOptions(argc, argv, relay);
    } catch (const std::exception&) {
    }
    if (!options) {
        std::cerr << Usage << "\n";
        return 2;
    }
    if (const auto why = relay.empty() ? NetworkLab::Unavailable() : TurnRelay::Unavailable()) {
        std::cerr << "nuvaro-network-lab: " << *why << "\n";
        return 1;
    }
    // The handlers just set the flag, as little else is allowed inside one. The loop then ends
    // normally and the destructors run, which killing the process would skip.
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    try {
        NetworkLab lab(*options);
        // Declared after `lab`, so it is destroyed first, while the lab that it was given still
        // exists.
        std::optional<TurnRelay> turn;
        // "tls" and "untrusted" open the same listeners and differ only in whether the certificate
        // is a trusted one.
        if (!relay.empty())
            turn.emplace(lab, TurnRelay::Options{.Listen = relay == "plain" ? TurnRelay::Listeners::Plain
                                                                            : TurnRelay::Listeners::TlsOnly,
                                                 .TrustedCertificate = relay != "untrusted"});
        std::cout << "near " << lab.Near() << " " << NetworkLab::NearAddress << " " << NetworkLab::NearAddress6 << "\n"
                  << "far " << lab.Far() << " " << NetworkLab::FarAddress << " " << NetworkLab::FarAddress6 << "\n"
                  << "router " << lab.Router() << " " << NetworkLab::RouterNearAddress << " "
                  << NetworkLab::RouterNearAddress6 << "\n";
        if (turn)
            std::cout << "relay user trainee, password relay-password, realm " << TurnRelay::Realm << ", port "
                      << (relay == "plain" ? TurnRelay::Port : TurnRelay::TlsPort) << "\n";
        // Printed once the lab and the relay are built. std::endl flushes it, so a program that
        // waits for it on a pipe is not left hanging.
        std::cout << "ready" << std::endl;
        std::string pending;
        while (!stopping) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            // A timeout gives 0 and an interrupted wait gives -1. Both go back to test `stopping`,
            // so a signal is noticed within about 200 ms even when no input comes.
            if (poll(&input, 1, 200) <= 0)
                continue;
            char buffer[1024];
            const auto count = read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(count));
            // One read may bring several lines or part of one. After "blackout 50\ncou" the first
            // line is obeyed and "cou" waits in `pending` for its remainder.
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                try {
                    Obey(lab, pending.substr(0, end));
                    std::cout << "ok" << std::endl;
                } catch (const std::exception& error) {
                    std::cout << "error: " << error.what() << std::endl;
                }
                // Runs after a failed command too, or the same line would be tried again for ever.
                pending.erase(0, end + 1);
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "nuvaro-network-lab: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
