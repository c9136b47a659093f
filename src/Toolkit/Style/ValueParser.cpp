/*
 * Turns the text of single style values into typed ones. Small readers that give null on a
 * mismatch, such as WithUnit and TryParseAngle, let a parser try one form after another, and
 * Reject throws once none is left. Lists and calls are first split by the helpers of CssText, then
 * each part goes through the same readers. The functions share no state but constant lookup
 * tables, so they can be called in any order.
 */
#include "Toolkit/Style/ValueParser.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Toolkit/MarkupError.h"
#include "Toolkit/Style/CssText.h"
#include "Toolkit/Style/PropertyTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace ViviruZI::Toolkit::Css {
namespace {

// An empty unit asks for a bare number, since every text ends with it.
std::optional<float> WithUnit(std::string_view text, std::string_view unit)
{
    if (!text.ends_with(unit))
        return std::nullopt;
    const auto number = ParseDouble(text.substr(0, text.size() - unit.size()));
    // Written as a negated comparison so that NaN, which compares false, is refused along with
    // numbers of 1e9 and more.
    if (!number || !(std::abs(*number) < 1e9))
        return std::nullopt;
    return static_cast<float>(*number);
}

// "12px" and "12" both give 12.
std::optional<float> TryParsePixels(std::string_view text)
{
    return WithUnit(text, text.ends_with("px") ? "px" : "");
}

// "0.25turn" gives 90. Only "0" may leave out its unit.
std::optional<float> TryParseAngle(std::string_view text)
{
    if (const auto turns = WithUnit(text, "turn"))
        return *turns * 360;
    return WithUnit(text, text == "0" ? "" : "deg");
}

// "0.2s" gives 200 milliseconds. A bare "0" passes, but any other number without a unit gives
// null, so ParseTransitions goes on to its other readings.
std::optional<std::chrono::milliseconds> TryParseTime(std::string_view text)
{
    if (const auto milliseconds = WithUnit(text, text == "0" ? "" : "ms"))
        return std::chrono::milliseconds(RoundToInt(*milliseconds));
    if (const auto seconds = WithUnit(text, "s"))
        return std::chrono::milliseconds(RoundToInt(*seconds * 1000));
    return std::nullopt;
}

std::optional<Easing> TryParseEasing(std::string_view text)
{
    static const std::map<std::string_view, Easing> Named{{"linear", Easing::Linear},
                                                          {"ease", Easing::Ease},
                                                          {"ease-in", Easing::EaseIn},
                                                          {"ease-out", Easing::EaseOut},
                                                          {"ease-in-out", Easing::EaseInOut},
                                                          {"ease-out-cubic", Easing::EaseOutCubic},
                                                          {"ease-out-back", Easing::EaseOutBack}};
    if (const auto named = Named.find(text); named != Named.end())
        return named->second;
    // Unknown words give null so that the caller can try something else, but a cubic-bezier() with
    // the wrong arguments throws.
    if (!IsCall(text, "cubic-bezier"))
        return std::nullopt;
    const auto points = Arguments(text);
    if (points.size() != 4)
        Reject(text, "a curve of four numbers");
    return Easing{ParseNumber(points[0]), ParseNumber(points[1]), ParseNumber(points[2]), ParseNumber(points[3])};
}

std::optional<Color> TryParseColorCall(std::string_view text)
{
    const auto arguments = Arguments(text);
    // Two arguments are a colour and its new alpha, as in rgba(#fff, 0.5).
    if (arguments.size() == 2) {
        const auto base = TryParseColor(arguments[0]);
        const auto alpha = WithUnit(arguments[1], "");
        return base && alpha ? std::optional(base->WithAlpha(*alpha)) : std::nullopt;
    }
    if (arguments.size() != 3 && arguments.size() != 4)
        return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto number = WithUnit(arguments[i], "");
        if (!number)
            return std::nullopt;
        // Colour channels run from 0 to 255 and alpha from 0 to 1, so rgb(255, 0, 0) becomes 1, 0,
        // 0 with the preset alpha 1. Values beyond the range are clamped.
        channels[i] = std::clamp(i < 3 ? *number / 255 : *number, 0.0f, 1.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Gradient ParseGradient(std::string_view text)
{
    static const std::map<std::string_view, float> Sides{
        {"to top", 0},        {"to right", 90},         {"to bottom", 180},      {"to left", 270},
        {"to top right", 45}, {"to bottom right", 135}, {"to bottom left", 225}, {"to top left", 315}};
    Gradient gradient;
    auto arguments = Arguments(text);
    if (!arguments.empty()) {
        const auto side = Sides.find(arguments.front());
        // A first argument that is neither a side nor an angle stays in the list and is read as a
        // colour, and the gradient keeps its default direction.
        if (const auto angle = side != Sides.end() ? side->second : TryParseAngle(arguments.front())) {
            gradient.Degrees = *angle;
            arguments.erase(arguments.begin());
        }
    }
    if (arguments.size() < 2)
        Reject(text, "a gradient of two colours or more");

    float previous = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto words = Words(arguments[i]);
        // Three colours fall at 0, 0.5 and 1. The check for two arguments above keeps the divisor
        // from being zero. The place follows from the index alone, whatever positions the
        // neighbours give.
        const float evenly = static_cast<float>(i) / static_cast<float>(arguments.size() - 1);
        const auto position = words.size() > 1 ? WithUnit(words[1], words[1] == "0" ? "" : "%") : evenly * 100;
        if (!position || words.size() > 2)
            Reject(arguments[i], "a colour and a percentage");
        // Stops never run backwards: after one at 60%, one at 40% is moved to 60%. The upper limit
        // of 1 also keeps `previous` a valid lower bound for the next clamp.
        previous = std::clamp(*position / 100, previous, 1.0f);
        gradient.Stops.push_back({previous, ParseColor(words[0])});
    }
    return gradient;
}

// Guarantees at least one word, so callers may read words[0], front() and back() without a check.
std::vector<std::string_view> OneOrTwoWords(std::string_view text)
{
    auto words = Words(text);
    if (words.empty() || words.size() > 2)
        Reject(text, "one or two values");
    return words;
}

} // namespace

// Does not return, which is why the parsers can end on it without a value.
void Reject(std::string_view text, std::string_view expected)
{
    throw MarkupError(fmt::format("'{}' is not {}", text, expected));
}

float ParseNumber(std::string_view text)
{
    if (const auto number = WithUnit(text, ""))
        return *number;
    Reject(text, "a number");
}

float ParsePixels(std::string_view text)
{
    if (const auto pixels = text == "normal" ? 0.0f : TryParsePixels(text))
        return *pixels;
    Reject(text, "a length in pixels");
}

// "16/9" gives about 1.78, and "auto" gives 0. With a divisor of zero or less nothing is divided,
// and the whole text goes to ParseNumber with its slash.
float ParseRatio(std::string_view text)
{
    const auto terms = Pieces(text, "/");
    if (terms.size() == 2 && ParseNumber(terms[1]) > 0)
        return ParseNumber(terms[0]) / ParseNumber(terms[1]);
    return text == "auto" ? 0 : ParseNumber(text);
}

float ParseCount(std::string_view text)
{
    return text == "none" ? 0 : ParseNumber(text);
}

float ParseFontWeight(std::string_view text)
{
    if (text == "normal" || text == "bold")
        return text == "bold" ? BoldWeight : NormalWeight;
    return ParseNumber(text);
}

// "auto" and "none" both become Auto, so a property that tells them apart cannot use this parser.
// A bare number counts as pixels.
Length ParseLength(std::string_view text)
{
    if (text == "auto" || text == "none")
        return Auto;
    if (const auto percent = WithUnit(text, "%"))
        return Percent(*percent);
    if (const auto pixels = TryParsePixels(text))
        return *pixels;
    Reject(text, "a length");
}

Length ParseLineHeight(std::string_view text)
{
    // Bare numbers are factors here, so "1.5" becomes 150%. This must be tried before ParseLength,
    // which would read 1.5 pixels.
    if (const auto factor = WithUnit(text, ""))
        return Percent(*factor * 100);
    return text == "normal" ? Auto : ParseLength(text);
}

LengthPair ParseTranslation(std::string_view text)
{
    if (text == "none")
        return {};
    const auto words = OneOrTwoWords(text);
    return {ParseLength(words[0]), words.size() > 1 ? ParseLength(words[1]) : Length()};
}

LengthPair ParsePlace(std::string_view text)
{
    auto words = OneOrTwoWords(text);
    // A lone "top" becomes "top center", which the swap below turns into 50% across and 0% down.
    words.resize(2, "center");
    // The result holds the horizontal place first, so words given the other way round, such as
    // "top left", change places. Lengths are not moved.
    if (words[0] == "top" || words[0] == "bottom" || words[1] == "left" || words[1] == "right")
        std::swap(words[0], words[1]);
    const auto coordinate = [](std::string_view word) {
        if (word == "left" || word == "top")
            return Percent(0);
        if (word == "right" || word == "bottom")
            return Percent(100);
        return word == "center" ? Percent(50) : ParseLength(word);
    };
    return {coordinate(words[0]), coordinate(words[1])};
}

Vec2 ParseScale(std::string_view text)
{
    if (text == "none")
        return {1, 1};
    const auto words = OneOrTwoWords(text);
    // With one word, front and back are the same, so the scale holds for both axes.
    return {ParseNumber(words.front()), ParseNumber(words.back())};
}

Rotation ParseRotation(std::string_view text)
{
    static const std::map<std::string_view, Vec3> Axes{{"x", {1, 0, 0}}, {"y", {0, 1, 0}}, {"z", {0, 0, 1}}};
    if (text == "none")
        return {};
    const auto words = OneOrTwoWords(text);
    // A single word is an angle about z. With two, the axis comes first, as in "x 45deg".
    const auto axis = Axes.find(words.size() > 1 ? words.front() : "z");
    const auto degrees = TryParseAngle(words.back());
    if (!degrees || axis == Axes.end())
        Reject(text, "a rotation");
    return {*degrees, axis->second};
}

Shadow ParseShadow(std::string_view text)
{
    if (text == "none")
        return {};
    Color tint = Engine::Colors::Black;
    std::vector<float> lengths;
    // Lengths count in their order, while the colour may stand anywhere. If several colours are
    // given the last one stays, and with none the shadow is black.
    for (const auto word : Words(text)) {
        if (const auto pixels = TryParsePixels(word))
            lengths.push_back(*pixels);
        else
            tint = ParseColor(word);
    }
    if (lengths.size() < 2 || lengths.size() > 4)
        Reject(text, "one outer shadow");
    // Fills a missing blur and spread with zero: "0 4px 12px" gives the offset (0, 4), blur 12 and
    // spread 0.
    lengths.resize(4);
    return {{lengths[0], lengths[1]}, lengths[2], lengths[3], tint};
}

Backdrop ParseBackdrop(std::string_view text)
{
    if (text == "none")
        return {};
    if (IsCall(text, "linear-gradient"))
        return {.Ramp = std::make_shared<Gradient>(ParseGradient(text))};
    if (!IsCall(text, "url") || Arguments(text).size() != 1)
        Reject(text, "a picture or a gradient");
    const auto asset = Unquote(Arguments(text).front());
    // Checked while parsing, so a wrong name is reported with the style text and not when the
    // picture is drawn.
    if (!Files::Exists(AssetPath(asset)))
        Reject(asset, "among the assets");
    return {.Asset = std::string(asset)};
}

std::string ParseFontFamily(std::string_view text)
{
    std::vector<std::string> families;
    for (const auto family : Pieces(text, ","))
        families.emplace_back(Unquote(family));
    return Join(families, ",");
}

std::vector<Transition> ParseTransitions(std::string_view text)
{
    std::vector<Transition> transitions;
    if (text == "none")
        return transitions;
    for (const auto entry : Pieces(text, ",")) {
        auto& transition = transitions.emplace_back();
        bool hasDuration = false;
        for (const auto word : Words(entry)) {
            // The first time is the duration and the next one the delay, so "opacity 200ms ease
            // 50ms" runs for 200 after waiting 50. Words may otherwise come in any order, and what
            // is left out keeps the default of Transition.
            if (const auto time = TryParseTime(word))
                (std::exchange(hasDuration, true) ? transition.Delay : transition.Duration) = *time;
            else if (const auto curve = TryParseEasing(word))
                transition.Curve = *curve;
            else if (const auto property = FindProperty(word))
                transition.Of = *property;
            else
                Reject(word, "a property, a time or an easing");
        }
    }
    return transitions;
}

std::optional<Color> TryParseColor(std::string_view text)
{
    // Names map to hex text so that names and hex codes share one way through FromHex. The lookup
    // is exact, so "Red" is not found here.
    static const std::map<std::string_view, std::string_view> Named{
        {"transparent", "#0000"}, {"black", "#000"},     {"white", "#fff"},    {"gray", "#808080"},
        {"grey", "#808080"},      {"silver", "#c0c0c0"}, {"red", "#f00"},      {"green", "#008000"},
        {"lime", "#0f0"},         {"blue", "#00f"},      {"yellow", "#ff0"},   {"cyan", "#0ff"},
        {"magenta", "#f0f"},      {"orange", "#ffa500"}, {"purple", "#800080"}};
    if (IsCall(text, "rgb") || IsCall(text, "rgba"))
        return TryParseColorCall(text);
    const auto named = Named.find(text);
    return Color::FromHex(named != Named.end() ? named->second : text);
}

Color ParseColor(std::string_view text)
{
    if (const auto color = TryParseColor(text))
        return *color;
    Reject(text, "a colour");
}

} // namespace ViviruZI::Toolkit::Css
