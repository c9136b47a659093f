/*
 * Builds the made-up data that the previews put on cards, panels and popups. The flavour given at
 * construction reaches the results through three helpers: Title and Description keep or replace a
 * text, and Count turns a list length into zero for Empty. The larger builders lean on the smaller
 * ones: TestScenarios alters the list from Scenarios, and Course embeds that same list. The object
 * holds nothing but its flavour, so the methods can be called in any order, and the static ones do
 * not depend on the flavour at all.
 */
#include "SampleContent.h"

#include "Engine/Graphics/Gl/Texture.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

using namespace UI;
using Engine::Texture;

namespace {

constexpr const char* LongCourseTitle = "A very long course title on more than two lines, really";

constexpr const char* CourseDescription =
    "This is a comprehensive training course designed to help employees develop essential customer service skills. "
    "In a series of interactive scenarios you meet customers in everyday and in difficult situations, and choose how "
    "to respond. You learn to listen actively, to calm a heated conversation and to find a solution that works for "
    "both sides. Each scenario takes about ten minutes and can be played as often as you like, so feel free to try "
    "another approach and see where it leads. When you have finished, your performance data will be available in "
    "Nuvaro Dizade for review by your manager.";

// Longer than CourseDescription; it fills the scenario details, where the text has to run over
// many lines.
constexpr const char* LoremIpsum =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore "
    "magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
    "consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur. "
    "Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id est laborum. "
    "Sed ut perspiciatis unde omnis iste natus error sit voluptatem accusantium doloremque laudantium, totam rem "
    "aperiam, eaque ipsa quae ab illo inventore veritatis et quasi architecto beatae vitae dicta sunt explicabo. Nemo "
    "enim ipsam voluptatem quia voluptas sit aspernatur aut odit aut fugit, sed quia consequuntur magni dolores eos "
    "qui ratione voluptatem sequi nesciunt. Neque porro quisquam est, qui dolorem ipsum quia dolor sit amet, "
    "consectetur, adipisci velit, sed quia non numquam eius modi tempora incidunt ut labore et dolore magnam aliquam "
    "quaerat voluptatem. Ut enim ad minima veniam, quis nostrum exercitationem ullam corporis suscipit.";

} // namespace

Picture SampleContent::Logo()
{
    return Texture::FromAsset("images/brand/logo-with-text.png");
}

Picture SampleContent::SmallLogo()
{
    return Texture::FromAsset("images/brand/logo.png");
}

Picture SampleContent::Cover()
{
    // Asked again on each call, so a cover fetched earlier does not follow a later change of form
    // factor. Phone gives images/brand/cover-portrait.png, every other form factor
    // cover-landscape.png.
    const bool isPortrait = CurrentFormFactor() == FormFactor::Phone;
    return Texture::FromAsset(fmt::format("images/brand/cover-{}.png", isPortrait ? "portrait" : "landscape"));
}

Picture SampleContent::Thumbnail()
{
    return Texture::FromAsset("images/gallery/warehouse.png");
}

Picture SampleContent::ClientLogo()
{
    return Texture::FromAsset("images/gallery/client-logo.png");
}

// Standard and Empty hand back what came in, so an empty preview still has its titles. Names of
// people, clients and devices pass through here too and get the same replacement as a course
// title.
std::string SampleContent::Title(std::string standard) const
{
    // The long German compound has no space to break at, so a narrow label meets a very wide word
    // as well as many lines.
    if (_flavour == Flavour::LongTitles)
        return "Recognising, reporting and preventing hazards on the loading dock during night shifts, with a "
               "refresher on Gefahrgutbeförderungsverordnungen for supervisors";
    return _flavour == Flavour::Hebrew ? "בטיחות במחסן: סיור ראשון (חלק 2)" : std::move(standard);
}

// LongTitles keeps the standard description, and Empty blanks it, the reverse of what Title does
// for these two.
std::string SampleContent::Description(std::string standard) const
{
    if (_flavour == Flavour::Hebrew)
        return "בתרחיש זה תלמדו לזהות סכנות במחסן, לבחור את ציוד המגן המתאים ולדווח על תקלות בזמן. משך התרחיש כ־10 "
               "דקות.";
    return _flavour == Flavour::Empty ? "" : std::move(standard);
}

std::vector<ScenarioCardData> SampleContent::Scenarios() const
{
    // Card 0 takes the first title, card 1 the second, and std::min(i, 2) gives the third to every
    // card after them. Under LongTitles and Hebrew, Title replaces all three, so the cards then
    // read alike.
    constexpr const char* Titles[] = {"Scenario title", "This is a scenario title on two lines",
                                      "This is a very long scenario title that needs three lines in the scenario card"};
    std::vector<ScenarioCardData> scenarios;
    for (int i = 0; i < Count(50); ++i) {
        scenarios.push_back({.Id = fmt::format("scenario-{}", i),
                             .Title = Title(Titles[std::min(i, 2)]),
                             .Thumbnail = Thumbnail(),
                             .ClientLogo = ClientLogo(),
                             .Rating = 4,
                             .DownloadState = CardDownloadState::Downloaded});
    }
    return scenarios;
}

std::vector<ScenarioCardData> SampleContent::TestScenarios() const
{
    std::vector<ScenarioCardData> scenarios = Scenarios();
    // Cuts fifty cards to five. Count is needed here as well, since a plain resize(5) would give
    // Empty five blank cards.
    scenarios.resize(Count(5));
    for (int i = 0; i < std::ssize(scenarios); ++i) {
        scenarios[i].IsTesting = true;
        scenarios[i].IsRoleplay = i % 2 == 0;
        scenarios[i].Rating = i;
        // Gives each of the five cards its own state: i from 0 to 4 yields the values 1, 2, 3, 4
        // and 0. The cast goes by number, so reordering CardDownloadState changes which card shows
        // what.
        scenarios[i].DownloadState = static_cast<CardDownloadState>((i + 1) % 5);
        scenarios[i].DownloadProgress = 0.65f;
    }
    // The second card goes without pictures. A list that is not empty has five entries at this
    // point, so index 1 exists.
    if (!scenarios.empty())
        scenarios[1].Thumbnail = scenarios[1].ClientLogo = nullptr;
    return scenarios;
}

std::vector<CourseCardData> SampleContent::Courses() const
{
    std::vector<CourseCardData> courses;
    for (int i = 0; i < Count(30); ++i) {
        courses.push_back({.Id = fmt::format("course-{}", i),
                           .Title = Title(i == 0 ? LongCourseTitle : "Course title"),
                           .Thumbnail = Thumbnail(),
                           .ClientLogo = ClientLogo(),
                           .ScenarioCount = 2,
                           .ShowDownloadIndicator = true});
    }
    return courses;
}

CourseDetailsData SampleContent::Course() const
{
    return {.Id = "course-1",
            .Title = Title(LongCourseTitle),
            .ClientName = Title("ViviruZI"),
            .ClientLogo = ClientLogo(),
            .AboutSubtitle = "About this course",
            .AboutDescription = Description(CourseDescription),
            .Scenarios = Scenarios()};
}

ScenarioDetailsData SampleContent::Scenario() const
{
    // Leaves the other fields at their defaults. Blanking the description alone would not do,
    // because the full result below sets pictures, tags and size whatever the flavour.
    if (_flavour == Flavour::Empty)
        return {.Id = "scenario-1", .Title = "Scenario title"};

    return {.Id = "scenario-1",
            .Title = Title("Scenario title"),
            .Description = Description(LoremIpsum),
            .Thumbnail = Thumbnail(),
            .ClientName = Title("Client name"),
            .ClientLogo = ClientLogo(),
            .Rating = 4,
            .Tags = {"Test", "Stereoscopic"},
            .DownloadSize = "2.1 Gb",
            .NotificationText = "An internet connection is required to download this scenario",
            .ShowPlayOnAnotherDevice = true,
            .ShowDeleteDownload = true};
}

SettingsPanelData SampleContent::Settings() const
{
    // The scenario card comes from a fresh standard SampleContent, not from this one: under Empty,
    // Scenarios() has no entries, and front() on an empty vector is undefined. That card therefore
    // keeps its standard title in every flavour.
    return {"Version 3.8.1 (1028)",
            {UserCardData{Title("Ana Ferreira"), "ana.ferreira@example.com"}, AnotherDeviceCardData{},
             SharedDeviceData{"This device is registered as a shared device in Nuvaro Dizade.", "Organization name",
                              Title("Device name")},
             VideoQualityCardData{true}, SampleContent().Scenarios().front(),
             StorageCardData{"Manage your downloaded scenarios.", true, true}, GazeCardData{false}}};
}

GroupPanelData SampleContent::Group() const
{
    constexpr const char* Names[] = {"Ana Ferreira", "Bram de Wit",  "Chloé Martin", "",
                                     "Emil Novak",   "Farah Haddad", "Giulia Rossi", "Hiro Tanaka",
                                     "Ines Keller",  "Jonas Berg"};
    GroupPanelData group{Title("Warehouse, early shift")};
    // Only user 1 takes the flavour's name, so a replaced name can be seen among ordinary ones.
    // Empty leaves the group its title and no users.
    for (int i = 0; i < Count(std::size(Names)); ++i)
        group.Users.push_back({fmt::format("user-{}", i), i == 1 ? Title(Names[i]) : Names[i], "dara@example.com"});
    return group;
}

FilterPopupData SampleContent::Filters() const
{
    constexpr const char* Names[] = {"Harbourline", "Emberwatch", "Northgate Care",
                                     "Solvay Park", "Tern Air",   "Oakfield"};
    FilterPopupData filters{.SortIndex = 1, .ShowType = true};
    // The first organization goes through Title, and the last field is false for client-1 alone,
    // so the list shows both values.
    for (int i = 0; i < Count(std::size(Names)); ++i)
        filters.Organizations.push_back({fmt::format("client-{}", i), i == 0 ? Title(Names[i]) : Names[i], i != 1});
    return filters;
}

VideoQualityPopupData SampleContent::VideoQuality()
{
    // The enum needs its UI:: prefix here, because inside this class the bare name VideoQuality
    // means this method.
    return {{"High quality", "2.1Gb",
             "Download and play scenarios in high quality. Higher quality means larger file size.", "DOWNLOADED"},
            {"Medium quality", "665Mb",
             "Download and play scenarios in medium quality. Lower quality means smaller file size."},
            UI::VideoQuality::Medium,
            "Changing the video quality requires re-downloading all downloaded scenarios.",
            "Setting is remembered for future downloads"};
}

} // namespace ViviruZI::DevTools
