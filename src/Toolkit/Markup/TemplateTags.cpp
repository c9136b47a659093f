/*
 * Creates the element for one markup tag from its attributes. CreateFromTag looks up a maker by
 * tag name, lets it take the attributes of its own kind, then takes those shared by all elements.
 * Taking an attribute removes it from the set, so whatever remains at the end is unknown and gets
 * rejected. The order therefore matters: the check for leftovers has to come last.
 */
#include "Toolkit/Markup/TemplateTags.h"

#include "Core/Text/Numbers.h"
#include "Toolkit/Controls/Button.h"
#include "Toolkit/Controls/Dropdown.h"
#include "Toolkit/Controls/ProgressBar.h"
#include "Toolkit/Controls/ScrollView.h"
#include "Toolkit/Controls/Slider.h"
#include "Toolkit/Controls/TextField.h"
#include "Toolkit/Controls/Toggle.h"
#include "Toolkit/Style/CssText.h"
#include "Toolkit/Style/ValueParser.h"

#include <fmt/format.h>

namespace ViviruZI::Toolkit {
namespace {

/// Hands out each attribute once, so that those left over are the unknown ones.
class Attributes {
public:
    explicit Attributes(TagAttributes values) : _values(std::move(values)) {}

    // Removes the entry as it reads it, so a second call for the same name gives an empty string.
    // Absent and empty look the same here, which is why Number and Choice test for presence first.
    std::string Text(const std::string& name)
    {
        const auto entry = _values.extract(name);
        return entry ? entry.mapped() : "";
    }

    // An attribute that is present but empty goes to the parser and does not fall back to the
    // default.
    float Number(const std::string& name, float absent)
    {
        return _values.contains(name) ? Css::ParseNumber(Text(name)) : absent;
    }

    template <class T>
    T Choice(const std::string& name, const std::map<std::string, T>& choices, T absent)
    {
        if (!_values.contains(name))
            return absent;
        // Taken once and kept, because the entry is gone afterwards and the text is needed for the
        // lookup and for the error.
        const auto text = Text(name);
        if (!choices.contains(text))
            Css::Reject(text, fmt::format("a value of '{}'", name));
        return choices.at(text);
    }

    // Accepts exactly 'true' and 'false'.
    bool Flag(const std::string& name, bool absent)
    {
        return Choice<bool>(name, {{"true", true}, {"false", false}}, absent);
    }

    void RejectLeftovers(const std::string& tag) const
    {
        // The map is sorted, so the alphabetically first of several unknown attributes is named.
        if (!_values.empty())
            Css::Reject(_values.begin()->first, fmt::format("an attribute of '{}'", tag));
    }

private:
    TagAttributes _values;
};

// Shared by the tags whose type takes its text in the constructor; rich text is on unless the
// markup turns it off.
template <class T>
Ref<> CreateText(Attributes& attributes)
{
    const auto label = Make<T>(attributes.Text("text"));
    label->SetRichText(attributes.Flag("rich-text", true));
    return label;
}

Ref<> CreateScrollView(Attributes& attributes)
{
    const auto view = Make<ScrollView>(attributes.Choice(
        "axis", {{"vertical", ScrollAxis::Vertical}, {"horizontal", ScrollAxis::Horizontal}}, ScrollAxis::Vertical));
    view->SetScrollbarVisible(attributes.Flag("scrollbar", true));
    return view;
}

Ref<> CreateTextField(Attributes& attributes)
{
    using enum KeyboardKind;
    const auto field = Make<TextField>();
    // Clamped before the cast, as a negative number would wrap to a huge size: -5 becomes 0, the
    // same as when the attribute is absent.
    field->SetMaxLength(static_cast<std::size_t>(std::max(RoundToInt(attributes.Number("max-length", 0)), 0)));
    field->SetValueWithoutNotify(attributes.Text("value"));
    field->SetPlaceholder(attributes.Text("placeholder"));
    field->SetReadOnly(attributes.Flag("read-only", false));
    field->SetKeyboard(attributes.Choice(
        "keyboard", {{"default", Default}, {"number-pad", NumberPad}, {"email", EmailAddress}}, Default));
    return field;
}

Ref<> CreateSlider(Attributes& attributes)
{
    const auto slider = Make<Slider>(attributes.Number("low", 0), attributes.Number("high", 1));
    // The default is whatever value the slider took when it was made with these limits, so the
    // range has to be read first.
    slider->SetValueWithoutNotify(attributes.Number("value", slider->Value()));
    return slider;
}

Ref<> CreateDropdown(Attributes& attributes)
{
    const auto list = attributes.Text("choices");
    const auto choices = Css::Pieces(list, ",");
    return Make<Dropdown>(std::vector<std::string>(choices.begin(), choices.end()));
}

Ref<> CreateProgressBar(Attributes& attributes)
{
    const auto bar = Make<ProgressBar>();
    bar->SetValue(attributes.Number("value", 0));
    bar->SetTitle(attributes.Text("text"));
    return bar;
}

// A maker takes just what its kind adds. An attribute handled neither there nor in CreateFromTag
// is an error for that tag, such as 'low' on a Label.
const std::map<std::string_view, Ref<> (*)(Attributes&)> Tags{
    {"Layout", [](Attributes&) { return Make().Unpickable(); }},
    {"Element", [](Attributes&) { return Make(); }},
    {"Label", CreateText<Label>},
    {"Button", CreateText<Button>},
    {"ScrollView", CreateScrollView},
    {"TextField", CreateTextField},
    {"Toggle", [](Attributes& given) -> Ref<> { return Make<Toggle>(given.Text("text"), given.Flag("value", false)); }},
    {"Slider", CreateSlider},
    {"Dropdown", CreateDropdown},
    {"ProgressBar", CreateProgressBar},
};

} // namespace

Ref<> CreateFromTag(const std::string& tag, TagAttributes values)
{
    const auto known = Tags.find(tag);
    // The lookup below relies on Reject throwing, since there is no entry to call.
    if (known == Tags.end())
        Css::Reject(tag, "a kind of element");
    Attributes attributes(std::move(values));
    const auto element = known->second(attributes);
    element->SetName(attributes.Text("name"));
    element->AddClass(attributes.Text("class"));
    element->Style().Parse(attributes.Text("style"));
    // Picking and focus default to what the maker left, so a Layout stays unpickable and controls
    // keep their own setting unless the markup says otherwise.
    element->SetPickable(
        attributes.Choice<bool>("picking", {{"position", true}, {"ignore", false}}, element->IsPickable()));
    element->SetEnabled(attributes.Flag("enabled", true));
    element->SetFocusable(attributes.Flag("focusable", element->IsFocusable()));
    element->SetCancelControl(attributes.Flag("cancel", false));
    attributes.RejectLeftovers(tag);
    return element;
}

} // namespace ViviruZI::Toolkit
