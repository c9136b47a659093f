#include "Film.h"

#include <exception>
#include <iostream>

/// Ray-traces the rooms of the sample content. generate.js describes them on standard input.
int main()
{
    using namespace ViviruZI::Rooms;
    try {
        const World world(std::cin);
        const Lightmaps lightmaps(world);
        for (const View& view : world.Views)
            Film(world, lightmaps, view);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "nuvaro-render-rooms: " << error.what() << '\n';
        return 1;
    }
}
