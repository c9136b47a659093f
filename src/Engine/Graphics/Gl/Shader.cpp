/*
 * Turns one shader text into a program for each set of keywords asked for. The constructor expands
 * the includes once; Program then builds a text for each stage, compiles both and keeps the result
 * for later calls.
 */
#include "Engine/Graphics/Gl/Shader.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::Engine {

namespace {

/// Replaces each `#include "file"` by that file, the first time it is named.
std::string ExpandIncludes(std::string_view source, std::set<std::string>& included)
{
    std::string expanded;
    for (const std::string& line : Split(source, '\n')) {
        const auto quoted = Split(line, '"');
        // A quoted name splits the line into three pieces with the name in the middle. The set is
        // shared by the whole recursion, so files that include each other come to an end.
        if (!line.starts_with("#include") || quoted.size() != 3)
            expanded += line + '\n';
        else if (included.insert(quoted[1]).second)
            expanded += ExpandIncludes(Files::ReadAll(AssetPath("shaders/" + quoted[1])), included);
    }
    return expanded;
}

std::string StageSource(std::string_view source, std::string_view stage, const ShaderKeywords& keywords)
{
    // GLSL ES wants the version on the first line. The defines come next, so that they precede
    // each `#ifdef` of the source.
    std::string head = "#version 300 es\n#define " + std::string(stage) + "\n";
    for (const std::string& keyword : keywords)
        head += "#define " + keyword + "\n";

    // Extensions must be named before anything else, wherever an included file asks for them.
    std::string body = "precision highp float;\nprecision highp int;\n";
    for (const std::string& line : Split(source, '\n'))
        (line.starts_with("#extension") ? head : body) += line + '\n';
    return head + body;
}

} // namespace

Shader::Shader(std::string name, std::string_view source) : _name(std::move(name))
{
    std::set<std::string> included;
    _source = ExpandIncludes(source, included);
}

std::shared_ptr<Shader> Shader::Find(const std::string& name)
{
    static std::map<std::string, std::shared_ptr<Shader>> loaded;
    auto& shader = loaded[name];
    // A missing file leaves a null entry, so the next call looks for it again.
    if (!shader)
        if (const auto source = Files::ReadIfExists(AssetPath("shaders/" + name + ".glsl")))
            shader = std::make_shared<Shader>(name, *source);
    return shader;
}

const ShaderProgram& Shader::Program(const ShaderKeywords& keywords)
{
    // A variant whose context is gone is compiled anew and replaces the old one under the same
    // key.
    if (const auto variant = _variants.find(keywords); variant != _variants.end() && variant->second.IsAlive())
        return variant->second;
    ShaderProgram program(_name, StageSource(_source, "VERTEX", keywords), StageSource(_source, "FRAGMENT", keywords));
    return _variants.insert_or_assign(keywords, std::move(program)).first->second;
}

} // namespace ViviruZI::Engine
