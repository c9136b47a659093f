#pragma once

#include "Material.h"
#include "ShapeTree.h"
#include "View.h"

#include <deque>
#include <istream>
#include <span>
#include <vector>

namespace ViviruZI::Rooms {

/// A ceiling lamp. It lights only what lies within `Room`, which saves asking whether a wall is in the way.
struct Lamp {
    Vec3 Position;
    Vec3 Power;
    Bounds Room;
};

/// What there is to see and the views wanted of it, as `world/description.js` writes them.
class World {
public:
    /// Throws std::runtime_error, naming the line, for a description that it cannot read.
    explicit World(std::istream& description);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] std::span<const Shape> Shapes() const { return _shapes; }
    [[nodiscard]] bool IsPartOfVehicle(const Shape& shape) const { return &shape >= _shapes.data() + _fixedCount; }

    std::vector<Lamp> Lamps;
    std::vector<View> Views;
    Vec3 ToSun{0, 1, 0};
    Vec3 Sunlight{0};
    ShapeTree Fixed;
    /// The one thing that moves. It keeps the light of the place where it was modelled.
    ShapeTree Vehicle;

private:
    void Read(std::istream& line, std::vector<Shape>& vehicleShapes);

    std::deque<Material> _materials;
    /// The fixed shapes, then the vehicle's.
    std::vector<Shape> _shapes;
    std::size_t _fixedCount = 0;
};

} // namespace ViviruZI::Rooms
