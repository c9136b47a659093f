/*
 * Finds interface elements by name, class or exact text, and lets a script wait until one has come
 * to rest or is gone. Each look walks the element trees of the documents anew, so elements made
 * meanwhile are found too. The two waits repeat that look until it gives the wanted answer, and
 * end in a `ScriptError` once `Patience` has run out.
 */
#include "Script/Target.h"

#include "Core/Text/Strings.h"
#include "Script/Frames.h"
#include "Script/ScriptError.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Controls/TextField.h"
#include "Toolkit/Panels/Document.h"

#include <algorithm>

namespace ViviruZI::Script {

using namespace Toolkit;

namespace {

constexpr std::string_view TextPrefix = "text=";

/// Tells when a target has stopped moving and fading. Much is animated from code, which no panel knows about.
class RestDetector {
public:
    // Compares with the look that began the rest, not with the previous one, so a slow drift adds
    // up until it passes the tolerance and starts the count anew.
    bool Observe(const std::optional<Sighting>& sighting)
    {
        if (!sighting) {
            _element = nullptr;
            return false;
        }
        const float tolerance = sighting->IsInWorld() ? 0.002f : 0.5f;
        const bool isStill = sighting->Element == _element && _element->GetPanel()->IsAtRest(_element) &&
                             glm::distance(sighting->Center(), _center) <= tolerance &&
                             std::abs(sighting->Opacity - _opacity) < 0.002f;
        // The look that sets the baseline leaves the count at 0, so the second still look after it
        // is the earliest to pass, and only once 60 ms have gone by.
        if (isStill)
            return ++_stillFrames >= 2 && Clock::Now() - _stillSince >= 60ms;
        _element = sighting->Element;
        _center = sighting->Center();
        _opacity = sighting->Opacity;
        _stillSince = Clock::Now();
        _stillFrames = 0;
        return false;
    }

    /// Since the target was last seen to move.
    TimePoint StillSince() const { return _stillSince; }

private:
    Ref<> _element;
    Vec3 _center{0};
    float _opacity = 0;
    TimePoint _stillSince;
    int _stillFrames = 0;
};

} // namespace

Target::Target(std::string text) : _text(std::move(text))
{
    // The comparison's bool becomes a length of 1 or 0: ".menu" gives 1, while "menu" gives 0 and
    // is refused. A bare "text=" gives 5, its whole size, and is refused too.
    const std::size_t prefix = _text.starts_with(TextPrefix) ? TextPrefix.size() : _text.find_first_of("#.") == 0;
    if (prefix == 0 || _text.size() == prefix)
        throw ScriptError("a target is #name, .class or text=Exact words");
}

bool Target::Matches(const Ref<>& element) const
{
    const std::string_view text = _text;
    if (text.starts_with(TextPrefix))
        return Trim(ShownText(element)) == text.substr(TextPrefix.size());
    return text.starts_with('#') ? element->Name() == text.substr(1) : element->HasClass(text.substr(1));
}

void Target::Collect(const Ref<>& element, std::vector<Sighting>& found) const
{
    if (element->Resolved().Display == Display::None)
        return;
    if (Matches(element))
        if (const auto sighting = Sighting::Of(element))
            found.push_back(*sighting);
    for (const Ref<>& child : element->Children())
        Collect(child, found);
}

std::optional<Sighting> Target::Find() const
{
    std::vector<Sighting> all;
    std::optional<Sighting> topmost;
    for (const Document* document : Document::All()) {
        Collect(document->Root(), all);
        if (!topmost && !all.empty())
            topmost = all.back();
    }
    // With A and B in the first document and C in the next, `topmost` is B, but A, B and C are
    // tried in that order for a reachable point. B is the answer when none has one.
    if (all.size() > 1)
        for (const Sighting& sighting : all)
            if (sighting.ReachablePoint())
                return sighting;
    return topmost;
}

std::string ShownText(const Ref<>& element)
{
    if (const auto label = element.As<Label>())
        return label->PlainText();
    const auto field = element.As<TextField>();
    return field ? field->Value() : "";
}

Task<Sighting> WaitUntilAtRest(Target target)
{
    RestDetector rest;
    // Keeps the last look, from which the error tells a target that moves from one that is
    // missing.
    std::optional<Sighting> sighting;
    if (co_await HoldsWithin(Target::Patience, [&] { return rest.Observe(sighting = target.Find()); })) {
        sighting->StillSince = rest.StillSince();
        co_return *sighting;
    }
    throw ScriptError("{} {} after {} s", target.Text(), sighting ? "is still moving" : "is not shown",
                      ToSeconds(Target::Patience));
}

Task<> WaitUntilGone(Target target)
{
    if (!co_await HoldsWithin(Target::Patience, [&] { return !target.Find(); }))
        throw ScriptError("{} is still shown after {} s", target.Text(), ToSeconds(Target::Patience));
}

} // namespace ViviruZI::Script
