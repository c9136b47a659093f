#pragma once

#include "Engine/Graphics/Gl/GlObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vectors.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ViviruZI::Engine {

/// One compiled and linked variant of a `Shader`. Setting a uniform that it lacks does nothing.
class ShaderProgram {
public:
    /// A uniform that the program reads; an array is named without its index.
    struct Uniform {
        std::string Name;
        int Location;
        unsigned Type;
        int Count;

        bool IsSampler() const;
    };

    /// Takes complete GLSL ES sources. Throws `std::runtime_error` with the compiler's message.
    ShaderProgram(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource);

    /// Makes this the current program, as the setters need.
    void Use() const;

    void Set(std::string_view uniform, int value) const;
    void Set(std::string_view uniform, float value) const;
    void Set(std::string_view uniform, Vec2 value) const;
    void Set(std::string_view uniform, Vec3 value) const;
    void Set(std::string_view uniform, Vec4 value) const;
    void Set(std::string_view uniform, Color value) const;
    void Set(std::string_view uniform, const Mat4& value) const;

    /// -1 when the program has no such uniform.
    int Location(std::string_view uniform) const;
    const std::vector<Uniform>& Uniforms() const { return _uniforms; }
    /// Gives a uniform that is no sampler the value it had when the program was linked: zero.
    void Clear(const Uniform& uniform) const;
    /// Notes who sets the uniforms now, and tells whether someone else did before.
    bool ChangeOwner(std::uint64_t owner) const { return std::exchange(_owner, owner) != owner; }
    unsigned Id() const { return _program.Id(); }
    bool IsAlive() const { return static_cast<bool>(_program); }

private:
    GlObject _program{GlKind::Program};
    std::vector<Uniform> _uniforms;
    mutable std::map<std::string, int, std::less<>> _locations;
    mutable std::uint64_t _owner = 0;
};

} // namespace ViviruZI::Engine
