/*
 * Reads the scene line by line, where the first word tells what the rest holds, and builds the
 * world from it. Fixed shapes go straight into `_shapes`, while the vehicle's wait in a list of
 * their own and are appended once reading ends. Only then are the faces numbered and the two trees
 * built, since the trees keep pointers into `_shapes`, which must not grow afterwards.
 */
#include "World.h"

#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ViviruZI::Rooms {
namespace {

std::istream& operator>>(std::istream& input, Vec3& vector)
{
    return input >> vector.x >> vector.y >> vector.z;
}

/// Reads one of `names`, which are in the order of the enumeration.
template <typename Enum>
Enum ReadChoice(std::istream& line, std::initializer_list<std::string_view> names)
{
    std::string name;
    line >> name;
    const auto* found = std::ranges::find(names, name);
    if (found == names.end())
        throw std::runtime_error("unknown word '" + name + "'");
    // The position becomes the value: "cylinder" is at 1, which is ShapeKind::Cylinder.
    return static_cast<Enum>(found - names.begin());
}

Material ReadMaterial(std::istream& line)
{
    Material material;
    std::filesystem::path picture;
    // A path may be quoted, so it can hold spaces, and a pair of quotes with nothing between them
    // means no picture.
    line >> material.Colour >> picture >> material.Repeat >> material.Glow >> material.Gloss >> material.Mottle >>
        material.LightSpacing;
    if (!picture.empty())
        material.Picture = std::make_shared<Texture>(picture);
    return material;
}

Shape ReadShape(std::istream& line, const std::deque<Material>& materials)
{
    const auto kind = ReadChoice<ShapeKind>(line, {"box", "cylinder", "ball"});
    std::size_t material = 0;
    Vec3 centre{};
    glm::mat3 axes(1);
    float taper = 1;
    line >> material >> centre >> axes[0] >> axes[1] >> axes[2] >> taper;
    // The number counts the material lines read so far from 0, so a material has to come before
    // its shapes, and `at` throws if it does not. References to materials stay valid because a
    // deque does not move its elements when it grows at the end.
    return {kind, centre, axes, taper, materials.at(material)};
}

View ReadView(std::istream& line)
{
    View view;
    view.Lens = ReadChoice<Projection>(line, {"flat", "sphere", "half-sphere"});
    std::size_t frameCount = 0;
    line >> view.Output >> view.Size.x >> view.Size.y >> view.Stereo >> view.Position >> view.Yaw >> view.Pitch >>
        view.FlatFieldOfView >> view.Exposure >> frameCount;
    view.VehicleOffsets.resize(frameCount);
    for (Vec3& offset : view.VehicleOffsets)
        line >> offset;
    if (view.Size.x <= 0 || view.Size.y <= 0)
        throw std::runtime_error("a view needs a size");
    return view;
}

} // namespace

World::World(std::istream& description)
{
    std::vector<Shape> vehicleShapes;
    for (std::string text; std::getline(description, text);) {
        try {
            std::istringstream line(text);
            // Makes a missing or malformed field throw at once, so the readers do not test each
            // one. A blank line fails too, for want of a first word.
            line.exceptions(std::ios::failbit);
            Read(line, vehicleShapes);
        } catch (const std::exception& error) {
            throw std::runtime_error("in the line '" + text.substr(0, 80) + "': " + error.what());
        }
    }

    // Has to be taken before the vehicle's shapes join, as IsPartOfVehicle tells the two groups
    // apart by this count.
    _fixedCount = _shapes.size();
    _shapes.insert(_shapes.end(), vehicleShapes.begin(), vehicleShapes.end());
    std::size_t faceCount = 0;
    for (Shape& shape : _shapes) {
        shape.FirstFace = faceCount;
        faceCount += shape.FaceCount();
    }
    Fixed = ShapeTree(Shapes().first(_fixedCount));
    Vehicle = ShapeTree(Shapes().subspan(_fixedCount));
}

void World::Read(std::istream& line, std::vector<Shape>& vehicleShapes)
{
    enum class Entry { Material, Fixed, Vehicle, Lamp, Sun, View };
    switch (ReadChoice<Entry>(line, {"material", "fixed", "vehicle", "lamp", "sun", "view"})) {
    case Entry::Material: _materials.push_back(ReadMaterial(line)); break;
    case Entry::Fixed: _shapes.push_back(ReadShape(line, _materials)); break;
    case Entry::Vehicle: vehicleShapes.push_back(ReadShape(line, _materials)); break;
    case Entry::View: Views.push_back(ReadView(line)); break;
    case Entry::Sun:
        line >> ToSun >> Sunlight;
        // The tracer takes the dot product with a normal as the cosine of the sun's angle, which
        // needs unit length.
        ToSun = glm::normalize(ToSun);
        break;
    case Entry::Lamp: {
        Lamp& lamp = Lamps.emplace_back();
        line >> lamp.Position >> lamp.Power >> lamp.Room.Min >> lamp.Room.Max;
        break;
    }
    }
}

} // namespace ViviruZI::Rooms
