/*
 * Compiles and links the two stages of a shader, then lists the active uniforms that have a
 * location, so that callers can walk them. The setters find locations by name through a cache and
 * write to whichever program is current, so Use must come first. OpenGL ignores a write to
 * location -1, which is why a setter accepts a name that the program lacks.
 */
#include "Engine/Graphics/Gl/ShaderProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace ViviruZI::Engine {

namespace {

using InfoLog = std::array<char, 4096>;

void AttachStage(GLuint program, GLenum kind, const std::string& source, std::string_view name)
{
    const GLuint stage = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    GLint compiled = GL_FALSE;
    InfoLog log{};
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    glGetShaderInfoLog(stage, log.size(), nullptr, log.data());
    glAttachShader(program, stage);
    // OpenGL keeps an attached shader until the program lets go of it, so it can be deleted now,
    // ahead of the throw that would skip a later call.
    glDeleteShader(stage);
    if (!compiled)
        throw std::runtime_error(fmt::format("The {} stage of shader '{}' does not compile: {}",
                                             kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log.data()));
}

} // namespace

ShaderProgram::ShaderProgram(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource)
{
    // If a stage or the link throws, the member _program is already constructed and deletes its
    // name as the constructor unwinds.
    AttachStage(Id(), GL_VERTEX_SHADER, vertexSource, name);
    AttachStage(Id(), GL_FRAGMENT_SHADER, fragmentSource, name);
    glLinkProgram(Id());
    GLint linked = GL_FALSE;
    glGetProgramiv(Id(), GL_LINK_STATUS, &linked);
    if (!linked) {
        InfoLog log{};
        glGetProgramInfoLog(Id(), log.size(), nullptr, log.data());
        throw std::runtime_error(fmt::format("Shader '{}' does not link: {}", name, log.data()));
    }
    GLint count = 0;
    glGetProgramiv(Id(), GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 256> text{};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(Id(), static_cast<GLuint>(index), text.size(), &length, &size, &type, text.data());
        std::string uniform(text.data(), static_cast<size_t>(length));
        // OpenGL reports an array as "weights[0]". Cutting three characters leaves "weights",
        // while `size` holds the number of elements.
        if (uniform.ends_with("[0]"))
            uniform.resize(uniform.size() - 3);
        // Members of uniform blocks are active too but have no location, so they are left out.
        if (const int location = Location(uniform); location >= 0)
            _uniforms.push_back({std::move(uniform), location, type, size});
    }
}

bool ShaderProgram::Uniform::IsSampler() const
{
    switch (Type) {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_EXTERNAL_OES: return true;
    default: return false;
    }
}

void ShaderProgram::Clear(const Uniform& uniform) const
{
    // Room for 64 elements of the widest type, a matrix of 16 floats; the integer table likewise
    // holds 64 vectors of 4. The count is capped at 64 to keep OpenGL's reads inside them.
    static const std::vector<float> zeros(16 * 64);
    static const std::vector<int> whole(4 * 64);
    const auto count = static_cast<GLsizei>(std::min(uniform.Count, 64));
    switch (uniform.Type) {
    case GL_FLOAT: return glUniform1fv(uniform.Location, count, zeros.data());
    case GL_FLOAT_VEC2: return glUniform2fv(uniform.Location, count, zeros.data());
    case GL_FLOAT_VEC3: return glUniform3fv(uniform.Location, count, zeros.data());
    case GL_FLOAT_VEC4: return glUniform4fv(uniform.Location, count, zeros.data());
    case GL_FLOAT_MAT3: return glUniformMatrix3fv(uniform.Location, count, GL_FALSE, zeros.data());
    case GL_FLOAT_MAT4: return glUniformMatrix4fv(uniform.Location, count, GL_FALSE, zeros.data());
    // Booleans take the integer calls, since OpenGL turns 0 into false.
    case GL_INT:
    case GL_BOOL: return glUniform1iv(uniform.Location, count, whole.data());
    case GL_INT_VEC2:
    case GL_BOOL_VEC2: return glUniform2iv(uniform.Location, count, whole.data());
    case GL_INT_VEC3:
    case GL_BOOL_VEC3: return glUniform3iv(uniform.Location, count, whole.data());
    case GL_INT_VEC4:
    case GL_BOOL_VEC4: return glUniform4iv(uniform.Location, count, whole.data());
    default: return;
    }
}

void ShaderProgram::Use() const
{
    glUseProgram(Id());
}

void ShaderProgram::Set(std::string_view uniform, int value) const
{
    // Samplers are set here as well: their value is the number of a texture unit.
    glUniform1i(Location(uniform), value);
}

void ShaderProgram::Set(std::string_view uniform, float value) const
{
    glUniform1f(Location(uniform), value);
}

void ShaderProgram::Set(std::string_view uniform, Vec2 value) const
{
    // OpenGL reads both components from the address of the first, so they must lie side by side in
    // memory.
    glUniform2fv(Location(uniform), 1, &value.x);
}

void ShaderProgram::Set(std::string_view uniform, Vec3 value) const
{
    glUniform3fv(Location(uniform), 1, &value.x);
}

void ShaderProgram::Set(std::string_view uniform, Vec4 value) const
{
    glUniform4fv(Location(uniform), 1, &value.x);
}

void ShaderProgram::Set(std::string_view uniform, Color value) const
{
    glUniform4f(Location(uniform), value.R, value.G, value.B, value.A);
}

void ShaderProgram::Set(std::string_view uniform, const Mat4& value) const
{
    // GL_FALSE means that the 16 floats are stored column by column, beginning at value[0].
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &value[0].x);
}

int ShaderProgram::Location(std::string_view uniform) const
{
    // The map compares a string_view with its keys directly, so a known name needs no temporary
    // string. A result of -1 is kept too, which spares asking the driver again for an absent
    // uniform.
    if (const auto known = _locations.find(uniform); known != _locations.end())
        return known->second;
    const std::string name(uniform);
    return _locations[name] = glGetUniformLocation(Id(), name.c_str());
}

} // namespace ViviruZI::Engine
