#include "Engine/Graphics/Gl/ShaderProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <array>
#include <stdexcept>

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
    glDeleteShader(stage);
    if (!compiled)
        throw std::runtime_error(fmt::format("The {} stage of shader '{}' does not compile: {}",
                                             kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log.data()));
}

} // namespace

ShaderProgram::ShaderProgram(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource)
{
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
}

void ShaderProgram::Use() const
{
    glUseProgram(Id());
}

void ShaderProgram::Set(std::string_view uniform, int value) const
{
    glUniform1i(Location(uniform), value);
}

void ShaderProgram::Set(std::string_view uniform, float value) const
{
    glUniform1f(Location(uniform), value);
}

void ShaderProgram::Set(std::string_view uniform, Vec2 value) const
{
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
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &value[0].x);
}

int ShaderProgram::Location(std::string_view uniform) const
{
    if (const auto known = _locations.find(uniform); known != _locations.end())
        return known->second;
    const std::string name(uniform);
    return _locations[name] = glGetUniformLocation(Id(), name.c_str());
}

} // namespace ViviruZI::Engine
