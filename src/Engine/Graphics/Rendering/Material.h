#pragma once

#include "Engine/Graphics/Gl/RenderState.h"
#include "Engine/Graphics/Gl/Shader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace ViviruZI::Engine {

class Texture;

/// A shader with values for its uniforms. "_Color" and "_MainTex" start white; "_MainTex_ST" holds the main texture's
/// scale and offset. Every other uniform reads as zero, and a texture as black, until it is given a value: though the
/// variants are shared, nothing is left over from another material drawn before.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader, RenderState state = {});
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    /// Null when there is no such shader.
    static std::shared_ptr<Material> Create(const std::string& shaderName, RenderState state = {});

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader);

    const RenderState& State() const { return _state; }
    void SetState(RenderState state);
    void SetRenderQueue(int queue);

    void SetInt(const std::string& name, int value) { Set(name, value); }
    void SetFloat(const std::string& name, float value) { Set(name, value); }
    void SetVector(const std::string& name, Vec2 value) { Set(name, value); }
    void SetVector(const std::string& name, Vec3 value) { Set(name, value); }
    void SetVector(const std::string& name, Vec4 value) { Set(name, value); }
    void SetColor(const std::string& name, Color value) { Set(name, value); }
    void SetMatrix(const std::string& name, const Mat4& value) { Set(name, value); }
    /// A null texture samples as opaque black.
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { Set(name, std::move(texture)); }

    /// The getters give zero for a name that was never set.
    float GetFloat(const std::string& name) const;
    /// The renderer takes every value at once; the tests read a vector back here.
    Vec4 GetVector(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color color) { SetColor("_Color", color); }
    /// The tests read which picture a surface shows.
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    void SetMainTextureTransform(Vec2 scale, Vec2 offset) { SetVector("_MainTex_ST", Vec4(scale, offset)); }

    void SetKeyword(const std::string& keyword, bool enabled);

    /// Makes the program current with every uniform and texture in place; the render state is the caller's to apply.
    const ShaderProgram& Bind(const Texture* mainTextureOverride = nullptr) const;

private:
    using Value = std::variant<int, float, Vec2, Vec3, Vec4, Color, Mat4, std::shared_ptr<Texture>>;

    void Set(const std::string& name, Value value);
    template <typename T>
    T Get(const std::string& name, T fallback) const;

    std::uint64_t _serial;
    std::shared_ptr<Shader> _shader;
    RenderState _state;
    ShaderKeywords _keywords;
    std::map<std::string, Value> _values;
};

} // namespace ViviruZI::Engine
