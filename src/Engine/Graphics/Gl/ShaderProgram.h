#pragma once

#include "Engine/Graphics/Gl/GlObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vectors.h"

#include <map>
#include <string>
#include <string_view>

namespace ViviruZI::Engine {

/// One compiled and linked variant of a `Shader`. Setting a uniform that it lacks does nothing.
class ShaderProgram {
public:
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
    unsigned Id() const { return _program.Id(); }
    bool IsAlive() const { return static_cast<bool>(_program); }

private:
    GlObject _program{GlKind::Program};
    mutable std::map<std::string, int, std::less<>> _locations;
};

} // namespace ViviruZI::Engine
