#pragma once

#include "Engine/Graphics/Gl/ShaderProgram.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ViviruZI::Engine {

/// The names that are `#define`d in one variant of a shader.
using ShaderKeywords = std::set<std::string>;

/// GLSL ES 3.00 source that is compiled once for each set of keywords in use.
///
/// One text holds both stages, in `#ifdef VERTEX` and `#ifdef FRAGMENT`; the version and the precision are supplied.
/// `#include "Standard.glsl"` (any file of assets/shaders) brings the mesh vertex stage, so most shaders only write
/// their fragment stage.
class Shader {
public:
    Shader(std::string name, std::string_view source);

    /// The shader in assets/shaders/<name>.glsl, such as "Unlit" or "ViviruZI/VRFade"; null when there is none.
    static std::shared_ptr<Shader> Find(const std::string& name);

    const std::string& Name() const { return _name; }

    /// Compiles the variant on first use. Throws `std::runtime_error` with the compiler's message.
    const ShaderProgram& Program(const ShaderKeywords& keywords = {});

private:
    std::string _name;
    std::string _source;
    std::map<ShaderKeywords, ShaderProgram> _variants;
};

} // namespace ViviruZI::Engine
