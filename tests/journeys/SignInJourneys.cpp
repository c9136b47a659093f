/*
 * Plays the ways into the app and out of it: codes, an emailed link, the demo, a learning system's
 * link, a registered group device, signing out and a start-up that fails. The tests drive the
 * screens with Do, and several then ask the platform through Admin or WaitForAttempts what reached
 * it, so a friendly screen alone does not pass. A second Start within a test restarts the player,
 * which shows what it has kept on the device. Expected errors are announced before the step that
 * causes them.
 */
#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Text/Strings.h"
#include "journeys/Journey.h"

#include <functional>

namespace ViviruZI::Testing {
namespace {

TEST_F(Journey, AWrongCodeIsRefusedAndNewUsersAcceptTheTerms)
{
    ExpectErrorsAbout("code");
    Start("phone");
    EnterCode("999999");
    // 700001 is typed without a click on the field, so the journey also needs the code field to
    // take input again after a refusal.
    Do(R"(wait #notification-label
          type 700001
          click #signin-button
          click text=I agree
          wait text=Hi Sam)");
    // Asks the platform's own record of its second user, since the greeting alone would not show
    // that the acceptance was sent.
    EXPECT_EQ(Admin("users")[1]["hasAcceptedTermsOfUse"].ToText(), "True");
}

TEST_F(Journey, TheLinkInAnEmailSignsIn)
{
    const std::string email = Admin("users")[0]["email"].ToText();
    // Splits the address so that the first part is not yet an address. For a@b, `at` is 1:
    // substr(0, 1) types "a", which is refused, and substr(1) later types "@b", with the sign
    // itself, to complete it.
    const std::size_t at = email.find('@');
    ExpectErrorsAbout("Failed to request login email");
    Start("phone");
    Do(R"(click text=Sign in
          click #nocode-button
          click text=Send link
          wait text=Please enter a valid email address.
          click #email-input)");
    Do("type " + email.substr(0, at));
    // The message has to go while typing, before the button is clicked again. Were it still there,
    // the next wait would be met by the old refusal and prove nothing about the new one.
    Do(R"(wait-gone text=Please enter a valid email address.
          click text=Send link
          wait text=Please enter a valid email address.
          click #email-input)");
    Do("type " + email.substr(at));
    Do("click text=Send link\n wait text=Check your email");
    Do("link " + Admin("outbox")[0]["link"].ToText());
    Do("wait text=Hi Robin");
}

TEST_F(Journey, ACodeForAnotherDeviceSaysWhyItDidNotComeAndComesOnRefresh)
{
    ExpectErrorsAbout("Failed to create session");
    Start();
    SignIn();
    OpenScenario();
    Do(R"(offline
          click text=Play on another device
          wait text=The connection was lost. Check your internet connection and try again.
          online
          click text=Is the code not working? Click here to refresh.
          wait-gone .another-device-popup__failure)");
    std::string code;
    // Each digit is an element of its own. The walk visits a parent before its children and the
    // children in order, so the digits are joined in the order of the tree. It is a std::function
    // because it calls itself by name.
    const std::function<void(const JsonValue&)> collect = [&](const JsonValue& element) {
        for (const auto& name : element["classes"].AsArray())
            if (name.ToText() == "another-device-popup__code-digit")
                code += element["text"].ToText();
        for (const auto& child : element["children"].AsArray())
            collect(child);
    };
    const JsonValue tree = Tree();
    for (const auto& root : tree.AsArray())
        collect(root);
    // Six units in all means that the digits are filled in as well as present: an element with an
    // empty text would add nothing to the count.
    EXPECT_EQ(Utf16Length(code), 6u) << code;
}

TEST_F(Journey, TheDemoOpensAndCloses)
{
    Start();
    Do(R"(click #demo-button
          click text=Open demo
          click text=Sign out
          wait #demo-button)");
}

TEST_F(Journey, AnAnonymousSessionPlaysWithoutAName)
{
    Start();
    EnterCode("700003");
    Do("wait text=Hi there");
    OpenScenario();
    Download();
    Play();
    // User "1" is the trainee under whom the group device's run is reported further down; an
    // anonymous run must not land on that account.
    EXPECT_NE(WaitForAttempts()[0]["userId"].ToText(), "1");
}

TEST_F(Journey, ALearningSystemsLinkOpensItsScenarioAndHearsOfTheRun)
{
    // The link is a start argument, so the app opens straight at the scenario, with no sign-in
    // step before the download.
    Start("tablet", {NewSession(R"({"type": "LMS", "scenarioIds": ["201"], "lmsName": "Campus"})")["link"].ToText()});
    Download();
    Play();
    Do("click #score-close\n wait text=Start scenario");
    EXPECT_EQ(WaitForAttempts()[0]["scenarioId"].ToText(), "201");

    std::vector<std::string> updates;
    const auto requests = Admin("requests");
    for (const auto& request : requests.AsArray())
        if (request["operation"].ToText() == "UpdateSession")
            updates.push_back(request["variables"].Dump());
    // ElementsAre wants exactly these two in this order, so a missing, repeated or swapped update
    // fails as well.
    EXPECT_THAT(updates, ::testing::ElementsAre(::testing::HasSubstr("START"), ::testing::HasSubstr("CLOSE")));
}

TEST_F(Journey, ALinkDuringARunLeavesThePlayerAndTurnsThePhoneBack)
{
    Start("phone");
    SignIn();
    OpenScenario();
    Download();
    Do("click text=Start scenario\n wait text=Left");
    Do("link " + NewSession(R"({"userId": "3", "scenarioIds": ["201"]})")["link"].ToText());
    Do("wait text=Download scenario\n wait-gone text=Left");

    const auto screen = Tree()[0]["rect"];
    // The root element's rectangle stands for the screen. If the run's landscape outlasted the
    // run, the width would be the larger side.
    EXPECT_LT(screen["width"].AsDouble(), screen["height"].AsDouble());
}

TEST_F(Journey, AGroupDeviceReportsEachRunUnderWhoeverPlayedIt)
{
    Start();
    EnterCode("700004");
    Do("click #continue-button");
    const auto user = Admin("users")[0];
    Do("click text=" + user["firstName"].ToText() + " " + user["lastName"].ToText());
    OpenScenario();
    Download();
    Play();
    LeaveRun();
    EXPECT_EQ(WaitForAttempts()[0]["userId"].ToText(), "1");
    Do("click text=Switch user\n wait #users-container");

    // Restarted without entering a code: the list of users shows that the registration was kept
    // and that nobody is still signed in.
    Start();
    Do("wait #users-container");
    ExpectErrorsAbout("Shared-device DISCONNECTED");
    _platform.Post("devices/latest/deregister");
    Do("wait #demo-button");
}

TEST_F(Journey, ATraineeStaysSignedInWhenTheDeviceIsDeregistered)
{
    ExpectErrorsAbout("Shared-device DISCONNECTED");
    Start();
    EnterCode("700006");
    Do("click #continue-button");
    SignIn();
    _platform.Post("devices/latest/deregister");
    // Only the log tells that the player has handled the deregistration. Restarting before this
    // line could pass without the case having been met.
    Do("wait-log user still logged in");

    Start();
    Do("wait text=Hi Robin");
}

TEST_F(Journey, AStartThatFailsSaysWhyAndWhatToDoAndEndsAsAFailure)
{
    ExpectErrorsAbout("Start-up failed");
    auto settings = JsonValue::Parse(Files::ReadAll(AssetPath("settings/RuntimeSettings.json")));
    // Only this entry differs from the app's own settings, so the unknown feature is the one thing
    // that start-up can stumble over.
    settings.Set("features", JsonArray{"Teleport"});
    const std::string settingsFile = _home.Write("settings.json", settings.Dump()).string();
    // The cause and what to do, in the trainee's language, on every device; the headset's as large as its screens.
    const struct {
        const char* Language;
        const char* Device;
        std::string Cause;
        std::string Advice;
    } cases[] = {
        {"1", "phone", "The settings ask for a feature that this version of the app does not have: Teleport.",
         "Ask your administrator to correct the app's settings in " + settingsFile + "."},
        {"3", "tablet", "Die Einstellungen verlangen eine Funktion, die diese Version der App nicht hat: Teleport.",
         "Bitte deine Administration, die Einstellungen der App in " + settingsFile + " zu korrigieren."},
        {"3", "quest", "Die Einstellungen verlangen eine Funktion, die diese Version der App nicht hat: Teleport.",
         "Bitte deine Administration, die Einstellungen der App in " + settingsFile + " zu korrigieren."},
    };
    for (const auto& [language, device, cause, advice] : cases) {
        SCOPED_TRACE(device);
        StorePreferences({{"ApplicationLanguage", language}});
        Start(device, {"--settings", settingsFile});
        Do(fmt::format("wait text={}\n wait text={}\n screenshot {}", cause, advice,
                       (_home / fmt::format("start-failed-{}-{}.png", device, language)).string()));
        // Returns the height of the first element whose text is exactly `cause`, searching depth
        // first, or nothing if the subtree has none. The assertion after the call stops the test
        // before an empty result is dereferenced.
        const std::function<std::optional<double>(const JsonValue&)> heightOfCause =
            [&](const JsonValue& element) -> std::optional<double> {
            if (element["text"].ToText() == cause)
                return std::stod(element["rect"]["height"].ToText());
            for (const auto& child : element["children"].AsArray())
                if (const auto height = heightOfCause(child))
                    return height;
            return std::nullopt;
        };
        const auto height = heightOfCause(Tree()[0]);
        ASSERT_TRUE(height);
        // A line of it, at the least, as tall as the screens' own text.
        EXPECT_GE(*height, 18) << "the cause is too small to read";
        // Expects the exit code 1, and ends this player before the next pass stores another
        // language.
        Quit(1);
    }

    // A file where the data root's cache belongs.
    StorePreferences({{"ApplicationLanguage", "1"}});
    // The starts above may have left a directory of this name, and a file cannot be written there
    // until it is gone.
    std::filesystem::remove_all(_home / "data/Cache");
    _home.Write("data/Cache", "");
    Start("phone");
    Do("wait-log [Bootstrap] Start-up failed\n wait text=Restart the device and open the app again. If it still does "
       "not "
       "start, ask your administrator to check the device's storage.");
    Quit(1);
}

TEST_F(Journey, SigningOutLastsOverARestart)
{
    Start("phone");
    SignIn();
    Start("phone");
    // "Sign out" is clicked twice, first in the settings and then in the question. The wait
    // between them keeps the second click from coming before the question is shown. The restart
    // before this script shows that the sign-in lasted, the one after it that the sign-out did.
    Do(R"(wait text=Hi Robin
          click #settings-button
          click text=Sign out
          wait text=Are you sure you want to sign out?
          click text=Sign out
          wait #demo-button)");
    Start("phone");
    Do("wait #demo-button");
}

} // namespace

} // namespace ViviruZI::Testing
