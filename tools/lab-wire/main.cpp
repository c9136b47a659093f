#include "Wire.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

/// The wire of the network lab: joins interfaces A and B of the namespace that it runs in, and impairs what crosses as
/// its standard input says (see `Wire`). Prints "ready" once both ends are open.
int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: nuvaro-lab-wire A B [SEED]\n";
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    try {
        ViviruZI::NetworkLab::Wire wire(argv[1], argv[2], argc == 4 ? std::stoul(argv[3]) : 1);
        std::cout << "ready" << std::endl;
        wire.Run();
    } catch (const std::exception& error) {
        std::cerr << "nuvaro-lab-wire: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
