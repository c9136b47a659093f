/*
 * Animates an element's style after the cascade has set its targets. Apply drops transitions whose
 * target has changed, has Start record new ones from the value last shown, drops those that have
 * run out, and writes the mixed values over the targets. Start tries each mix once before storing
 * it, so the later mixes can be read without a test.
 */
#include "Toolkit/Style/Transitions.h"

#include "Toolkit/Style/PropertyTable.h"

#include <algorithm>
#include <optional>

namespace ViviruZI::Toolkit {
namespace {

// Each `Mix` gives nothing for values that have no path between them.
template <class T>
std::optional<T> Mix(const T&, const T&, float)
{
    // Keywords, strings, backdrops and transition lists come here, as the overloads below win
    // wherever they fit the type.
    return std::nullopt;
}

std::optional<float> Mix(float from, float to, float t)
{
    return from + (to - from) * t;
}

std::optional<Vec2> Mix(Vec2 from, Vec2 to, float t)
{
    return from + (to - from) * t;
}

std::optional<Length> Mix(Length from, Length to, float t)
{
    if (from.Unit == Length::Units::Auto || to.Unit == Length::Units::Auto)
        return std::nullopt;
    // A zero takes on the other end's unit, so 0px to 50% passes 25% halfway, while 10px to 50%
    // has no path.
    if (from.Unit != to.Unit && from.Value != 0 && to.Value != 0)
        return std::nullopt;
    return Length(*Mix(from.Value, to.Value, t), to.Value != 0 ? to.Unit : from.Unit);
}

std::optional<LengthPair> Mix(const LengthPair& from, const LengthPair& to, float t)
{
    const auto x = Mix(from.X, to.X, t);
    const auto y = Mix(from.Y, to.Y, t);
    return x && y ? std::optional(LengthPair{*x, *y}) : std::nullopt;
}

/// A transparent end has no hue of its own, so nothing passes through grey on its way in or out.
std::optional<Color> Mix(const Color& from, const Color& to, float t)
{
    // From transparent black to opaque red, the start becomes red with alpha 0, so halfway is red
    // at half alpha.
    return Lerp(from.A == 0 ? to.WithAlpha(0) : from, to.A == 0 ? from.WithAlpha(0) : to, t);
}

std::optional<Rotation> Mix(const Rotation& from, const Rotation& to, float t)
{
    if (from.Axis != to.Axis && from.Degrees != 0 && to.Degrees != 0)
        return std::nullopt;
    return Rotation{*Mix(from.Degrees, to.Degrees, t), to.Degrees != 0 ? to.Axis : from.Axis};
}

std::optional<Shadow> Mix(const Shadow& from, const Shadow& to, float t)
{
    return Shadow{*Mix(from.Offset, to.Offset, t), *Mix(from.Blur, to.Blur, t), *Mix(from.Spread, to.Spread, t),
                  *Mix(from.Tint, to.Tint, t)};
}

std::optional<StyleValue> MixValues(const StyleValue& from, const StyleValue& to, float t)
{
    return std::visit(
        [&]<class T>(const T& start) -> std::optional<StyleValue> {
            const auto mixed = Mix(start, std::get<T>(to), t);
            return mixed ? std::optional<StyleValue>(*mixed) : std::nullopt;
        },
        from);
}

float Bezier(float control1, float control2, float t)
{
    const float rest = 1 - t;
    return 3 * rest * rest * t * control1 + 3 * rest * t * t * control2 + t * t * t;
}

} // namespace

float Easing::operator()(float progress) const
{
    // Progress is negative during a delay, which gives 0 here and holds the starting value.
    if (progress <= 0 || progress >= 1)
        return std::clamp(progress, 0.0f, 1.0f);
    // Twenty halvings find the t where the curve's x equals progress. This needs x to rise with t,
    // as it does while X1 and X2 lie in 0 to 1.
    float low = 0;
    float high = 1;
    while (high - low > 1e-6f) {
        const float middle = (low + high) / 2;
        (Bezier(X1, X2, middle) < progress ? low : high) = middle;
    }
    return Bezier(Y1, Y2, (low + high) / 2);
}

void Transitions::Apply(ComputedStyle& style, const ComputedStyle& shown, TimePoint now)
{
    // Must come before the values are written below, while `style` still holds the targets. A
    // property dropped here can start again at once from its halfway value in `shown`.
    std::erase_if(_running, [&](const Running& running) { return InfoOf(running.Of).Get(style) != running.To; });
    if (!style.Transitions.empty())
        for (const auto& property : AllProperties())
            if (!property.Equal(style, shown) && std::ranges::count(_running, property.Id, &Running::Of) == 0)
                Start(property, style, shown, now);

    std::erase_if(_running, [&](const Running& running) { return now >= running.Start + running.Length; });
    for (const auto& running : _running) {
        const auto progress = static_cast<float>(ToSeconds(now - running.Start) / ToSeconds(running.Length));
        InfoOf(running.Of).Set(style, *MixValues(running.From, running.To, running.Curve(progress)));
    }
}

void Transitions::Start(const PropertyInfo& property, const ComputedStyle& style, const ComputedStyle& shown,
                        TimePoint now)
{
    // Searched from the back, so the last rule that covers the property wins, even when its zero
    // duration means no transition.
    const auto rule = std::find_if(style.Transitions.rbegin(), style.Transitions.rend(),
                                   [&](const Transition& candidate) { return Covers(candidate.Of, property.Id); });
    if (rule == style.Transitions.rend() || rule->Duration.count() <= 0)
        return;
    Running running{property.Id,       property.Get(shown), property.Get(style),
                    now + rule->Delay, rule->Duration,      rule->Curve};
    if (MixValues(running.From, running.To, 0))
        _running.push_back(std::move(running));
}

} // namespace ViviruZI::Toolkit
