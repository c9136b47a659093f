/*
 * Registers the "gallery" tool, which lists the previews in a menu and opens them by name. Start
 * builds the stage and the context that is handed to each preview. Menu buttons, deep links and
 * the previews' own buttons then all go through the context's Open, which ends in the private Open
 * here. That one searches the sections for the name and runs the preview's Show function.
 */
#include "../Tool.h"
#include "Previews.h"

#include "Engine/Device/Device.h"
#include "Engine/Runtime/Runtime.h"

#include <map>
#include <optional>

namespace ViviruZI::DevTools {

using namespace UI;

namespace {

/// A menu of every panel and popup with sample data, in the layout of `--device`. A link opens the preview of that
/// name, so that one script can photograph them all.
class PanelGallery : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddOption("--open", "PREVIEW", _first, "The preview to start with; the menu by default");
        commandLine.AddOption("--language", "LOCALE", _locale, "The locale of the texts, such as DE; EN by default");
        commandLine.AddOption("--samples", "KIND", _flavour, "standard (the default), long, hebrew or empty");
        commandLine.Drop({"--settings", "--server", "--internal-root", "--microphone"});
    }

    // The order matters: the context keeps a reference to the stage, and the menu takes its button
    // actions from the context. The menu is shown before the first preview, so a popup given to
    // `--open` has something beneath it.
    void Start(const Script::LaunchOptions&) override
    {
        Engine::Runtime::Current().SetTargetFrameRate(60);
        _stage.emplace(_locale);
        // This wrapper drops the result of the private Open, so a link or button with an unknown
        // name does nothing. Only the name from `--open` is checked, further down.
        _context.emplace(PreviewContext{*_stage, ChosenSamples(), [this](const std::string& name) { Open(name); }});
        _links = Engine::Device::Current().OnDeepLinkActivated.Subscribe(_context->Open);

        ShowMenu();
        if (!Open(_first))
            throw Script::UsageError(fmt::format("--open takes one of:{}", Names()));
    }

private:
    struct Section {
        std::string Heading;
        std::vector<Preview> Previews;
    };

    SampleContent ChosenSamples() const
    {
        using enum SampleContent::Flavour;
        const std::map<std::string, SampleContent::Flavour> flavours{
            {"standard", Standard}, {"long", LongTitles}, {"hebrew", Hebrew}, {"empty", Empty}};
        // Checked first, because `at` would throw a less helpful exception for an unknown key.
        if (!flavours.contains(_flavour))
            throw Script::UsageError("--samples takes standard, long, hebrew or empty");
        return SampleContent(flavours.at(_flavour));
    }

    std::string Names() const
    {
        // Each name brings its own leading space, which is why the message in Start has none after
        // its colon.
        std::string names;
        for (const Section& section : _sections) {
            for (const Preview& preview : section.Previews)
                names += " " + preview.Name;
        }
        return names;
    }

    // Returns false when no preview has that name. The first match wins, so a name must be unique
    // across all sections, and "menu" is taken.
    bool Open(const std::string& name)
    {
        if (name == "menu")
            return ShowMenu(), true;

        for (const Section& section : _sections) {
            for (const Preview& preview : section.Previews) {
                if (preview.Name == name)
                    return preview.Show(*_context), true;
            }
        }
        return false;
    }

    // Empties the stage first, so the menu also replaces whatever screen or popup was open.
    void ShowMenu()
    {
        _stage->Clear();
        const auto menu = _stage->Container()->Add<ScrollView>().WithName("gallery-menu");
        menu.WithStyle("flex-grow: 1; background-color: #F2F2F2")
            ->Content()
            .WithStyle("align-items: center; padding: 16px");
        menu->Add<Label>("Panel Gallery").WithStyle("font-size: 24px; font-weight: 700; margin-bottom: 20px");

        for (const Section& section : _sections) {
            if (!section.Heading.empty())
                menu->Add<Label>(section.Heading).WithStyle("font-size: 14px; font-weight: 700; margin: 10px 0 8px 0");
            for (const Preview& preview : section.Previews) {
                menu->Add<Button>(preview.Caption, _context->Opens(preview.Name))
                    .WithStyle("width: 250px; height: 28px; margin-bottom: 8px; font-size: 12px; border-radius: 6px; "
                               "background-color: white");
            }
        }
    }

    std::string _first = "menu";
    std::string _locale = "EN";
    std::string _flavour = "standard";
    // The order here is both the order in the menu and the order of the search. An empty heading
    // gets no label.
    const std::vector<Section> _sections{
        {"", PanelPreviews()}, {"── Popups ──", PopupPreviews()}, {"── More ──", MorePanelPreviews()}};
    // These are filled in Start because the locale is known only after the options are read.
    // Members are destroyed in reverse order, so the subscription goes before the context, and the
    // context before the stage to which it refers.
    std::optional<GalleryStage> _stage;
    std::optional<PreviewContext> _context;
    Subscription _links;
};

const RegisterTool<PanelGallery> registration("gallery", "Shows every screen and popup with sample data");

} // namespace

} // namespace ViviruZI::DevTools
