/*
 * Builds the settings card that fits whichever alternative the card data holds. The data is a
 * variant, and a visitor picks the overload for its type, which fills a small builder with texts,
 * pills or a switch and returns the finished element. Presses and switches go to the callbacks in
 * the caller's actions. The tutorial is the exception: it wraps a scenario card and does not use
 * the builder. A new alternative in the variant needs an overload that accepts it, or the visit
 * does not compile.
 */
#include "UI/Screens/Settings/SettingsCards.h"

#include "Localization/L.h"
#include "UI/Cards/ScenarioCard.h"
#include "UI/Components/ToggleSwitch.h"
#include "UI/Utils/ButtonHover.h"
#include "UI/Utils/RichTextHelper.h"

namespace ViviruZI::UI {

namespace {

/// A card under construction.
class Card {
public:
    // With the kind `user` the root is named `user-card`. The subtitle is not escaped here, so a
    // caller that passes a person's text has to escape it first. An empty description adds no
    // label at all.
    Card(const std::string& kind, std::string subtitle, const std::string& description = {})
        : _root(Make().WithName(kind + "-card").WithClass("settings-card"))
    {
        Text("subtitle", std::move(subtitle));
        if (!description.empty())
            Text("desc", RichTextHelper::Paragraph(description));
    }

    // Lets an overload return the builder, or a whole chain of calls on it, where a `Ref<>` is
    // expected.
    operator Ref<>() const { return _root; }

    // Parts appear in the order of the calls. The part becomes the end of the class name, so
    // `desc-single` gives `settings-card__desc-single`. The text goes in as it is, without
    // escaping.
    Card& Text(const std::string& part, std::string text)
    {
        _root->Add<Label>(std::move(text)).WithClass("settings-card__" + part);
        return *this;
    }

    Card& Field(std::string label, const std::string& value)
    {
        // The value comes from data and is escaped, so characters that look like markup show as
        // they are. The label is passed on unescaped.
        return Text("field-label", std::move(label)).Text("field-value", Toolkit::EscapeRichText(value));
    }

    Card& Pill(const char* name, std::string text, Color color, const Action& action)
    {
        // The first pill creates the row, so a card without pills has no empty row, and later
        // pills join it, as on the user card.
        if (!_buttonRow)
            _buttonRow = _root->Add().WithClass("settings-card__btn-row");
        // The button's own text stays empty; the words go into a child label, which has its own
        // class and colour.
        const auto button = _buttonRow->Add<Button>("", action).WithName(name).WithClass("settings-card__pill-btn");
        // A light pill, such as the grey one, takes dark words.
        button->Add<Label>(std::move(text))
            .WithClass("settings-card__pill-label")
            ->Style()
            .SetColor(BrandColors::TextOn(color));
        ButtonHover::Fill(button, color);
        return *this;
    }

    Card& Switch(std::string offText, std::string onText, bool value, const Callback<bool>& onChanged)
    {
        _root->Add<ToggleSwitch>(std::move(offText), std::move(onText), value, onChanged);
        return *this;
    }

private:
    Ref<> _root;
    Ref<> _buttonRow;
};

// Lives for the length of one `std::visit`. It holds the actions by reference, which is enough
// because the overloads run before `BuildSettingsCard` returns to the owner of those actions.
struct CardBuilder {
    const SettingsActions& Actions;
    FormFactor Form;

    Ref<> operator()(const UserCardData& user) const
    {
        // The name and the address below are the user's own text, and neither the constructor nor
        // `Text` escapes, so it is done here.
        Card card("user", Toolkit::EscapeRichText(user.Name));
        card.Text("desc-single", Toolkit::EscapeRichText(user.Email));
        // On a headset the card offers no editing, just the button below.
        if (Form != FormFactor::VR)
            card.Pill("edit-button", L::Settings_Button_UserEdit(), BrandColors::Grey, Actions.OnEdit);
        // A group device changes the words alone; the button's name and its action are the same in
        // both cases.
        return card.Pill("sign-out-button",
                         user.IsGroupDevice ? L::Settings_Button_UserSwitch() : L::Settings_Button_UserSignOut(),
                         BrandColors::Warning, Actions.OnSignOut);
    }

    Ref<> operator()(const AnotherDeviceCardData&) const
    {
        return Card("another-device", L::Settings_Title_GetCode(), L::Settings_Message_GetCode())
            .Pill("get-code-button", L::Settings_Button_GetCode(), BrandColors::Ink, Actions.OnGetCode);
    }

    Ref<> operator()(const SharedDeviceData& device) const
    {
        // The description is treated as rich text by the constructor, whereas the three values are
        // escaped in `Field`.
        return Card("shared-device", L::Settings_Title_SharedDevice(), device.Description)
            .Field(L::Settings_Label_SharedDeviceOrganization(), device.OrganizationName)
            .Field(L::Settings_Label_SharedDeviceName(), device.DeviceName)
            .Field(L::Settings_Label_SharedDeviceSignInMode(), device.SignInMode);
    }

    Ref<> operator()(const VideoQualityCardData& quality) const
    {
        return Card("video-quality", L::Settings_Title_Quality(), L::Settings_Message_Quality())
            .Switch(L::Settings_Label_QualityNormal(), L::Settings_Label_QualityHigh(), quality.IsHigh,
                    Actions.OnVideoQualityChanged);
    }

    Ref<> operator()(const LanguageCardData& language) const
    {
        // The current language becomes part of the sentence when the card is built, so showing
        // another one takes a new card.
        return Card("language", L::Settings_Title_Language(),
                    L::Settings_Message_Language(language.CurrentLanguageLabel))
            .Pill("language-button", L::Settings_Button_Language(), BrandColors::Ink, Actions.OnChangeLanguage);
    }

    Ref<> operator()(const PassthroughCardData& passthrough) const
    {
        return Card("passthrough", L::Settings_Title_Passthrough(), L::Settings_Message_Passthrough())
            .Switch(L::Settings_Label_PassthroughOff(), L::Settings_Label_PassthroughOn(), passthrough.IsOn,
                    Actions.OnPassthroughChanged);
    }

    Ref<> operator()(const GazeCardData& input) const
    {
        // The second text belongs to the on position, so this card counts the controller as on and
        // gaze as off.
        return Card("gaze", L::Settings_Title_InputMode(), L::Settings_Message_InputMode())
            .Switch(L::Settings_Label_InputModeGaze(), L::Settings_Label_InputModeController(), input.UsesController,
                    Actions.OnGazeChanged);
    }

    Ref<> operator()(const StorageCardData& storage) const
    {
        Card card("storage", L::Settings_Title_Storage(), storage.Description);
        // Both conditions are needed. With downloads but no permission to delete, the card still
        // shows its description, without a button.
        if (storage.HasDownloads && storage.CanDelete)
            card.Pill("delete-all-button", L::Settings_Button_StorageDelete(), BrandColors::Warning,
                      Actions.OnDeleteAllDownloads);
        return card;
    }

    Ref<> operator()(const UnavailableScenariosCardData& unavailable) const
    {
        Card card("unavailable", L::Settings_Title_UnavailableScenarios(), unavailable.Description);
        // The card is built either way; the permission decides about the button alone.
        if (unavailable.CanDelete)
            card.Pill("delete-unavailable-button", L::Settings_Button_UnavailableScenarios(), BrandColors::Warning,
                      Actions.OnDeleteUnavailable);
        return card;
    }

    Ref<> operator()(const VoiceModelsCardData&) const
    {
        return Card("voice-models", L::Settings_Title_VoiceControlModels(), L::Settings_Message_VoiceControlModels())
            .Pill("delete-voice-models-button", L::Settings_Button_VoiceControlModels(), BrandColors::Warning,
                  Actions.OnDeleteVoiceModels);
    }

    Ref<> operator()(const VersionCardData& version) const
    {
        // The description holds at least the label and the colon, so it is shown even when the
        // build code is empty.
        return Card("version", L::Settings_Label_Version() + " " + version.Version,
                    L::Settings_Label_BuildCode() + ": " + version.BuildCode);
    }

    Ref<> operator()(const ScenarioCardData& tutorial) const
    {
        const Ref<> frame = Make().WithName("tutorial-card").WithClass("settings-tutorial");
        // The form factor goes on to the scenario card; the frame around it adds just the name and
        // the class for settings.
        frame->Add<ScenarioCard>(Form, Actions.OnTutorialClicked)->Bind(tutorial);
        return frame;
    }
};

} // namespace

Ref<> BuildSettingsCard(const SettingsCardData& data, const SettingsActions& actions, FormFactor form)
{
    // The braces fill the visitor's members in the order of their declaration, the actions first
    // and then the form.
    return std::visit(CardBuilder{actions, form}, data);
}

} // namespace ViviruZI::UI
