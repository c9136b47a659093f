/*
 * Keeps uniform values by name and, in `Bind`, loads them into the shader variant that the
 * keywords select. Setters report a change for redrawing, through `SetVisibleState` or
 * `RequestRedraw`. Programs are shared, so each material carries a serial number, by which `Bind`
 * learns whether the program last held another material's values.
 */
#include "Engine/Graphics/Rendering/Material.h"

#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Scene/Redraw.h"

#include <atomic>
#include <optional>
#include <stdexcept>

namespace ViviruZI::Engine {

namespace {

/// Tells materials apart for the programs they share, even where one takes the place of another in memory.
std::uint64_t NextSerial()
{
    // Atomic, so that materials made on different threads still get different numbers. The first
    // is 1.
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

} // namespace

Material::Material(std::shared_ptr<Shader> shader, RenderState state) : _serial(NextSerial()), _state(state)
{
    SetShader(std::move(shader));
    SetMainColor(Colors::White);
    SetMainTexture(Texture::White());
    SetMainTextureTransform(Vec2(1), Vec2(0));
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName, RenderState state)
{
    auto shader = Shader::Find(shaderName);
    // Without this test the constructor would throw for an unknown name.
    return shader ? std::make_shared<Material>(std::move(shader), state) : nullptr;
}

void Material::SetShader(std::shared_ptr<Shader> shader)
{
    if (!shader)
        throw std::invalid_argument("A material needs a shader");
    SetVisibleState(_shader, shader);
}

void Material::SetState(RenderState state)
{
    SetVisibleState(_state, state);
}

void Material::SetRenderQueue(int queue)
{
    SetVisibleState(_state.Queue, queue);
}

void Material::Set(const std::string& name, Value value)
{
    // `try_emplace` leaves an existing entry as it was, so the old value is still there to hand to
    // `SetVisibleState`. A new name asks for a redraw even if its value is zero.
    const auto [entry, isNew] = _values.try_emplace(name, value);
    if (isNew)
        RequestRedraw();
    else
        SetVisibleState(entry->second, value);
}

template <typename T>
T Material::Get(const std::string& name, T fallback) const
{
    const auto entry = _values.find(name);
    // A value held as another type counts as missing: after `SetInt` with 3, `GetFloat` gives 0.
    const T* value = entry == _values.end() ? nullptr : std::get_if<T>(&entry->second);
    return value ? *value : fallback;
}

float Material::GetFloat(const std::string& name) const
{
    return Get(name, 0.0f);
}

Vec4 Material::GetVector(const std::string& name) const
{
    return Get(name, Vec4(0));
}

Color Material::GetColor(const std::string& name) const
{
    return Get(name, Colors::Clear);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const
{
    return Get<std::shared_ptr<Texture>>(name, nullptr);
}

void Material::SetKeyword(const std::string& keyword, bool enabled)
{
    // Both branches are true only if the set really changed, so setting a keyword twice asks for
    // one redraw.
    if (enabled ? _keywords.insert(keyword).second : _keywords.erase(keyword) > 0)
        RequestRedraw();
}

const ShaderProgram& Material::Bind(const Texture* mainTextureOverride) const
{
    // Before any unit is in use: making this texture binds it.
    const auto black = Texture::Black();
    const ShaderProgram& program = _shader->Program(_keywords);
    program.Use();
    int unit = 0;
    for (const auto& [name, value] : _values) {
        // Names that this variant does not use are skipped before they can take a texture unit.
        if (program.Location(name) < 0)
            continue;
        std::visit(
            [&]<typename T>(const T& held) {
                if constexpr (std::is_same_v<T, std::shared_ptr<Texture>>) {
                    // The override is seen only because "_MainTex" is in `_values`, where the
                    // constructor puts it.
                    const Texture* texture =
                        mainTextureOverride && name == "_MainTex" ? mainTextureOverride : held.get();
                    (texture ? texture : black.get())->Bind(unit);
                    // A sampler is given the number of its unit, not the texture.
                    program.Set(name, unit++);
                } else {
                    program.Set(name, held);
                }
            },
            value);
    }
    // The program keeps what the last material gave it; what this one leaves unset goes back to zero, and its
    // textures to black. Texture units are not the program's, so those are bound each time.
    const bool isNewOwner = program.ChangeOwner(_serial);
    // All unset samplers share one unit, bound when the first is met: after two set textures on
    // units 0 and 1, they all read unit 2.
    std::optional<int> blackUnit;
    for (const auto& uniform : program.Uniforms()) {
        const bool isSampler = uniform.IsSampler();
        if (!(isSampler || isNewOwner) || _values.contains(uniform.Name))
            continue;
        if (isSampler) {
            if (!blackUnit)
                black->Bind(*(blackUnit = unit++));
            program.Set(uniform.Name, *blackUnit);
        } else {
            program.Clear(uniform);
        }
    }
    return program;
}

} // namespace ViviruZI::Engine
