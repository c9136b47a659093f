#include "Engine/Graphics/Image.h"
#include "Engine/Math/Color.h"
#include "journeys/Journey.h"
#include "journeys/TestDraft.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace ViviruZI::Testing {
namespace {

/// What a person reads on a node: its own text and its descendants'.
std::string TextWithin(const JsonValue& node)
{
    std::string text = node["text"].IsNull() ? "" : node["text"].ToText();
    for (const auto& child : node["children"].AsArray())
        if (const auto more = TextWithin(child); !more.empty())
            text += (text.empty() ? "" : " ") + more;
    return text;
}

const JsonValue* FindFocused(const JsonValue& node)
{
    if (node["focused"].AsBool())
        return &node;
    for (const auto& child : node["children"].AsArray())
        if (const auto* found = FindFocused(child))
            return found;
    return nullptr;
}

struct Focus {
    std::string Name;
    std::string Text;
    JsonValue Rect;
};

struct Contrast {
    Engine::Color32 Ground;
    float Ratio = 0;
};

/// How a control's text stands out: its most common colour, and the colour that stands out most from that.
Contrast TextContrast(const Engine::Image& picture, const JsonValue& rect)
{
    // Inside the corners, where neither the focus ring nor what lies around the control reaches.
    const int inset = 4;
    const int left = rect["x"].AsInt() + inset, top = rect["y"].AsInt() + inset;
    const int right = std::min(picture.Width(), rect["x"].AsInt() + rect["width"].AsInt() - inset);
    const int bottom = std::min(picture.Height(), rect["y"].AsInt() + rect["height"].AsInt() - inset);
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = std::max(top, 0); y < bottom; ++y)
        for (int x = std::max(left, 0); x < right; ++x) {
            const auto pixel = picture.At(x, y);
            ++counts[{pixel.R, pixel.G, pixel.B}];
        }
    if (counts.empty())
        return {};
    const auto common = std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })->first;
    const auto [r, g, b] = common;
    const Engine::Color32 ground{uint8_t(r), uint8_t(g), uint8_t(b)};
    float best = 1;
    for (const auto& [colour, count] : counts) {
        const auto [cr, cg, cb] = colour;
        best = std::max(best, Engine::ContrastRatio(ground.ToColor(),
                                                    Engine::Color32{uint8_t(cr), uint8_t(cg), uint8_t(cb)}.ToColor()));
    }
    return {ground, best};
}

/// The words on the controls that the journey presses, in one language.
struct Words {
    std::string SignIn, Scenarios, Download, Start, Close, SignOut, Greeting;
};

const Words English{"Sign in", "Scenarios", "Download scenario", "Start scenario", "Close", "Sign out", "Hi Robin"};
const Words German{"Anmelden", "Szenarien",  "Szenario herunterladen", "Szenario starten", "Schließen",
                   "Abmelden", "Hallo Robin"};

/// The focus ring shows just outside the control, around as much as half its rectangle's perimeter: a round control
/// has its ring inside the corners of that rectangle.
bool ShowsRing(const Engine::Image& picture, const JsonValue& rect)
{
    const int x = rect["x"].AsInt(), y = rect["y"].AsInt();
    const int width = rect["width"].AsInt(), height = rect["height"].AsInt();
    int count = 0;
    for (int py = std::max(y - 6, 0); py < std::min(y + height + 6, picture.Height()); ++py)
        for (int px = std::max(x - 6, 0); px < std::min(x + width + 6, picture.Width()); ++px) {
            const auto pixel = picture.At(px, py);
            count += std::abs(pixel.R - 28) < 24 && std::abs(pixel.G - 64) < 24 && std::abs(pixel.B - 153) < 24;
        }
    return count >= width + height;
}

/// How the ring stands out from what lies behind it, where it is seen least along the middle of its four sides: of
/// the pixels of its dark band and its light halo, the one that differs most from the ground just beyond.
float RingContrast(const Engine::Image& picture, const JsonValue& rect)
{
    const int x = rect["x"].AsInt(), y = rect["y"].AsInt();
    const int width = rect["width"].AsInt(), height = rect["height"].AsInt();
    const auto colour = [&](int px, int py) {
        return picture.At(std::clamp(px, 0, picture.Width() - 1), std::clamp(py, 0, picture.Height() - 1)).ToColor();
    };
    float least = 21;
    // Outwards from the middle of each side: the ring, its halo, and the ground beyond.
    for (const auto [px, py, dx, dy] : {std::array{x + width / 2, y, 0, -1},
                                        {x + width / 2, y + height - 1, 0, 1},
                                        {x, y + height / 2, -1, 0},
                                        {x + width - 1, y + height / 2, 1, 0}}) {
        if (px + 10 * dx < 0 || py + 10 * dy < 0 || px + 10 * dx >= picture.Width() || py + 10 * dy >= picture.Height())
            continue;
        const auto ground = colour(px + 10 * dx, py + 10 * dy);
        float best = 1;
        for (int out = 1; out <= 7; ++out)
            best = std::max(best, Engine::ContrastRatio(colour(px + out * dx, py + out * dy), ground));
        least = std::min(least, best);
    }
    return least;
}

/// On a tablet with a window, driven by the keys alone, as xdotool types them into that window.
class Keyboard : public Journey {
protected:
    void StartOnKeys(std::vector<std::string> environment = {}, const std::string& device = "tablet")
    {
        environment.push_back("SDL_AUDIODRIVER=dummy");
        StartWindowed(device, std::move(environment));
    }

    void Press(const std::string& keys)
    {
        const auto command = fmt::format(
            "DISPLAY={} xdotool search --sync --onlyvisible --pid {} --name . windowfocus --sync key --delay 30 {}",
            _display->Name(), _player->Id(), keys);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void TypeOnKeys(const std::string& text)
    {
        const auto command = fmt::format(
            "DISPLAY={} xdotool search --sync --onlyvisible --pid {} --name . windowfocus --sync type --delay 30 {}",
            _display->Name(), _player->Id(), text);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::optional<Focus> Focused()
    {
        const auto tree = Tree();
        for (const auto& root : tree.AsArray())
            if (const auto* node = FindFocused(root))
                return Focus{(*node)["name"].ToText(), TextWithin(*node), (*node)["rect"]};
        return std::nullopt;
    }

    /// Presses `key` until the focused control reads `text`, waiting after each press for the focus to move, and
    /// checks each control that it passes for the contrast of its text.
    void TabTo(const std::string& text, const std::string& key = "Tab")
    {
        std::optional<Focus> before = Focused();
        for (int press = 0; press < 40; ++press) {
            Press(key);
            std::optional<Focus> now, last;
            // Moved, and come to rest, as on a screen that slides in.
            WaitFor([&] {
                last = std::exchange(now, Focused());
                const bool moved = now && (!before || now->Name != before->Name || now->Text != before->Text ||
                                           now->Rect.Dump() != before->Rect.Dump());
                return moved && last && last->Rect.Dump() == now->Rect.Dump() && last->Name == now->Name;
            });
            CheckContrast(*now);
            if (now->Text.find(text) != std::string::npos || now->Name == text)
                return;
            before = now;
        }
        FAIL() << "Tab never reached " << text;
    }

    void CheckContrast(const Focus& focus)
    {
        const auto file = _home / fmt::format("focus-{}.png", ++_shots);
        Do("screenshot " + file.string());
        const auto picture = Engine::Image::Load(file);
        ASSERT_TRUE(picture);
        const auto [ground, contrast] = TextContrast(*picture, focus.Rect);
        // The brand's own buttons carry large bold labels, for which 3:1 is enough; the brand colour is the client's.
        const bool onBrand = ground == Engine::Color32{0xE7, 0x46, 0x1A};
        const float ring = RingContrast(*picture, focus.Rect);
        _seen.push_back(fmt::format("{} “{}” text {:.2f}, ring {:.2f}", focus.Name, focus.Text, contrast, ring));
        // The code's field is unseen under its boxes, which show where the keys are.
        if (focus.Name == "code-input")
            EXPECT_THAT(Tree().Dump(), ::testing::HasSubstr("code-field__digit--active"));
        else {
            EXPECT_TRUE(ShowsRing(*picture, focus.Rect))
                << "focused " << focus.Name << " “" << focus.Text << "” in " << file;
            // WCAG 1.4.11, against whatever lies behind, a picture too.
            EXPECT_GE(ring, 3.0f) << "focused " << focus.Name << " “" << focus.Text << "” in " << file;
        }
        // A control without words, such as a switch, is seen by its ring.
        if (!focus.Text.empty())
            EXPECT_GE(contrast, onBrand ? 3.0f : 4.5f)
                << "focused " << focus.Name << " “" << focus.Text << "” in " << file;
    }

    void TearDown() override
    {
        if (HasFailure())
            for (const auto& line : _seen)
                std::fprintf(stderr, "focus: %s\n", line.c_str());
        Journey::TearDown();
    }

    /// Waits for the focus to come to rest on a control that reads `text` or is named so.
    Focus WaitForFocusOn(const std::string& text)
    {
        std::optional<Focus> now;
        WaitFor([&] {
            now = Focused();
            return now && (now->Name == text || now->Text.find(text) != std::string::npos);
        });
        return *now;
    }

    /// Waits for the focus to come to rest on a control that reads `text` or is named so, and expects it whole within
    /// the window, where it is seen.
    void ExpectFocusInSightOn(const std::string& text)
    {
        const auto focus = WaitForFocusOn(text);
        const auto tree = Tree();
        const auto& screen = tree.AsArray().front()["rect"];
        const int top = focus.Rect["y"].AsInt(), bottom = top + focus.Rect["height"].AsInt();
        const int left = focus.Rect["x"].AsInt(), right = left + focus.Rect["width"].AsInt();
        EXPECT_TRUE(top >= 0 && left >= 0 && bottom <= screen["height"].AsInt() && right <= screen["width"].AsInt())
            << focus.Name << " “" << focus.Text << "” at " << focus.Rect.Dump() << " on a screen of " << screen.Dump();
    }

    /// Tab after Tab, the focus stays inside the element named `name`.
    void ExpectTabStaysWithin(const std::string& name)
    {
        for (int press = 0; press < 4; ++press) {
            Press("Tab");
            EXPECT_TRUE(IsFocusWithin(name)) << "Tab left " << name;
        }
    }

    /// The focused control lies inside the element named `name`.
    bool IsFocusWithin(const std::string& name)
    {
        const std::function<bool(const JsonValue&, bool)> visit = [&](const JsonValue& node, bool inside) {
            inside = inside || node["name"].ToText() == name;
            if (node["focused"].AsBool())
                return inside;
            return std::ranges::any_of(node["children"].AsArray(),
                                       [&](const JsonValue& child) { return visit(child, inside); });
        };
        const auto tree = Tree();
        return std::ranges::any_of(tree.AsArray(), [&](const JsonValue& root) { return visit(root, false); });
    }

    void SignInPlayAndSignOut(const Words& words);

    using Journey::Journey;

    int _shots = 0;
    std::vector<std::string> _seen;
};

void Keyboard::SignInPlayAndSignOut(const Words& words)
{
    Do("wait text=" + words.SignIn);
    TabTo(words.SignIn);
    Press("Return");
    Do("wait #code-field");
    // Keys go where the focus is: until the code screen has taken it, Escape would reach the screen before.
    WaitForFocusOn("code-input");
    // Escape backs out of the code screen, as its back button does.
    Press("Escape");
    Do("wait-gone #code-field\n wait text=" + words.SignIn);
    TabTo(words.SignIn);
    Press("Return");
    Do("wait #code-field");
    TypeOnKeys("123456");
    TabTo(words.SignIn);
    Press("Return");
    Do("wait text=" + words.Greeting);

    TabTo(words.Scenarios);
    Press("Return");
    TabTo("Hall");
    Press("Return");
    Do("wait #scenario-details-root");
    // The sheet keeps the keys: Tab goes round its own controls, and Escape closes it.
    TabTo(words.Download);
    Press("Escape");
    Do("wait-gone #scenario-details-root");
    TabTo("Hall", "shift+Tab");
    Press("Return");
    Do("wait #scenario-details-root");
    TabTo(words.Download);
    Press("Return");
    Do("wait text=" + words.Start);
    TabTo(words.Start);
    Press("Return");
    Do("wait text=Left");
    TabTo("Left");
    Press("Return");
    Do("wait text=Finish");
    TabTo("Finish");
    Press("Return");
    Do("wait #score-close");
    TabTo(words.Close);
    Press("Return");
    Do("wait #scenario-details-root");
    Press("Escape");
    Do("wait-gone #scenario-details-root");

    // Backwards to the gear, then backwards again from the top of Settings to its last control, below the fold.
    TabTo("settings-button", "shift+Tab");
    Press("Return");
    Do("wait #back-button");
    TabTo(words.SignOut, "shift+Tab");
    Press("Return");
    // Escape dismisses the question; the second time it is answered.
    Do("wait .popup-overlay--visible");
    Press("Escape");
    Do("wait-gone .popup-overlay");
    TabTo(words.SignOut, "shift+Tab");
    Press("Return");
    Do("wait .popup-overlay--visible");
    TabTo(words.SignOut);
    Press("Return");
    Do("wait text=" + words.SignIn);
}

TEST_F(Keyboard, ATraineeSignsInPlaysAndSignsOutByTheKeysAlone)
{
    StartOnKeys();
    SignInPlayAndSignOut(English);
    EXPECT_EQ(WaitForAttempts(1).AsArray().size(), 1u);
}

TEST_F(Keyboard, AGermanTraineeDoesTheSameByTheKeysAlone)
{
    StartOnKeys({"LANGUAGE=de"});
    SignInPlayAndSignOut(German);
}

/// How a trainee on the keys closes a screen or a sheet, or changes the language, and the control that has the focus
/// afterwards, in sight.
struct Closing {
    const char* Name;
    const char* Device;
    std::function<void(class KeyboardAfterClosing&)> Close;
    const char* FocusOn;
};

class KeyboardAfterClosing : public Keyboard, public ::testing::WithParamInterface<Closing> {
public:
    using Keyboard::Do;
    using Keyboard::Press;
    using Keyboard::SignIn;
    using Keyboard::TabTo;
    using Keyboard::WaitForFocusOn;
};

TEST_P(KeyboardAfterClosing, TheFocusIsOnAControlInSight)
{
    StartOnKeys({}, GetParam().Device);
    GetParam().Close(*this);
    ExpectFocusInSightOn(GetParam().FocusOn);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardAfterClosing,
    ::testing::Values(
        // Escape backs out of the code screen to the button that opened it.
        Closing{"CodeScreen", "tablet",
                [](KeyboardAfterClosing& journey) {
                    journey.Do("wait text=Sign in");
                    journey.TabTo("Sign in");
                    journey.Press("Return");
                    journey.Do("wait #code-field");
                    journey.WaitForFocusOn("code-input");
                    journey.Press("Escape");
                    journey.Do("wait-gone #code-field");
                },
                "Sign in"},
        // A phone shows the details as a screen of their own, not as a sheet over Home.
        Closing{"PhoneDetails", "phone",
                [](KeyboardAfterClosing& journey) {
                    journey.SignIn();
                    journey.TabTo("Scenarios");
                    journey.Press("Return");
                    journey.TabTo("Hall");
                    journey.Press("Return");
                    journey.Do("wait #scenario-details-root");
                    journey.TabTo("close-button");
                    journey.Press("Return");
                    journey.Do("wait-gone #scenario-details-root");
                },
                "Hall"},
        // Settings is built again in the new language, and its language button lies below the fold.
        Closing{"LanguageChange", "tablet",
                [](KeyboardAfterClosing& journey) {
                    journey.SignIn();
                    journey.TabTo("settings-button", "shift+Tab");
                    journey.Press("Return");
                    journey.Do("wait #back-button");
                    journey.TabTo("Change language");
                    journey.Press("Return");
                    journey.Do("wait .popup-overlay--visible");
                    journey.WaitForFocusOn("Device language");
                    journey.TabTo("German", "Down");
                    journey.Press("space");
                    journey.TabTo("Done");
                    journey.Press("Return");
                    journey.Do("wait-gone .popup-overlay\n wait text=Sprache ändern");
                },
                "language-button"}),
    [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.Name); });

// Each switch of Settings is one stop: its captions are pressed by a finger, not reached by Tab.
TEST_F(Keyboard, TheQualitySwitchIsOneStop)
{
    StartOnKeys();
    SignIn();
    TabTo("settings-button", "shift+Tab");
    Press("Return");
    Do("wait #video-quality-card");
    int stops = 0;
    for (int press = 0; press < 30 && !IsFocusWithin("language-button"); ++press) {
        const auto before = Focused();
        Press("Tab");
        WaitFor([&] {
            const auto now = Focused();
            return now && (!before || now->Name != before->Name || now->Rect.Dump() != before->Rect.Dump());
        });
        stops += IsFocusWithin("video-quality-card");
    }
    EXPECT_EQ(stops, 1) << "the stops on the quality switch between the top of Settings and the language";
}

/// With two client organisations to filter by, and a test draft whose cover and scenes are a light wall.
class KeyboardInPopups : public Keyboard {
protected:
    KeyboardInPopups()
        : Keyboard([](const TempDirectory& content) {
              WriteTestDraft(content, {235, 226, 208, 255});
              content.Write("clients.json",
                            R"([{"id": "1", "appTitle": "Northwind"}, {"id": "2", "appTitle": "Southwark"}])");
          })
    {
    }
};

// The organisations' rows are reached and ticked by keys, and the language is chosen from its list by the arrows.
TEST_F(KeyboardInPopups, TheFilterAndTheLanguageAreChosenByTheKeys)
{
    StartOnKeys();
    SignIn();
    TabTo("filter-btn");
    Press("Return");
    Do("wait .popup-overlay--visible");
    // The catalogue is sorted A-Z until a trainee chooses otherwise.
    WaitForFocusOn("A-Z");
    TabTo("Southwark");
    TabTo("Northwind", "Up");
    Press("space");
    // Escape closes the filter as a tap beside it does: with the choices applied.
    Press("Escape");
    Do("wait-gone .popup-overlay\n wait-gone text=Hall");
    EXPECT_EQ(WaitForFocusOn("filter-btn").Name, "filter-btn") << "the focus is back on what opened the filter";

    TabTo("settings-button", "shift+Tab");
    Press("Return");
    Do("wait #back-button");
    TabTo("Change language");
    Press("Return");
    Do("wait .popup-overlay--visible");
    WaitForFocusOn("Device language");
    TabTo("German", "Down");
    Press("space");
    TabTo("Done");
    Press("Return");
    Do("wait-gone .popup-overlay\n wait text=Sprache ändern");
    EXPECT_EQ(WaitForFocusOn("language-button").Name, "language-button");
}

// The search and the map hold the keys until Escape closes them, and the focus goes back to their buttons.
TEST_F(KeyboardInPopups, TheSceneSearchKeepsTheKeysAndHandsThemBack)
{
    StartOnKeys();
    SignIn();
    Do("click text=Test\n wait text=Draft");
    TabTo("Draft");
    Press("Return");
    Do("wait #scenario-details-root");
    // The sheet's ✕ over a light cover.
    TabTo("close-button");
    TabTo("Download scenario");
    Press("Return");
    Do("wait text=Start scenario");
    TabTo("Start scenario");
    Press("Return");
    Do("wait text=Go in\n wait #test-pill");
    // The ring over a light wall of the scene.
    TabTo("Go in");
    TabTo("test-search");
    TabTo("test-home", "shift+Tab");
    Press("Tab");
    EXPECT_EQ(WaitForFocusOn("test-search").Name, "test-search") << "Tab passes the back button while it is disabled";
    Press("Return");
    Do("wait #scene-search-field\n sleep 0.4");
    TypeOnKeys("13");
    TabTo("ÄRZTLICHE Prüfung");
    ExpectTabStaysWithin("scene-search");
    Press("Escape");
    Do("wait-gone #scene-search");
    EXPECT_EQ(WaitForFocusOn("test-search").Name, "test-search") << "the focus is back on the search button";

    Press("Return");
    Do("wait #scene-search-field\n sleep 0.4");
    TypeOnKeys("13");
    TabTo("ÄRZTLICHE Prüfung");
    Press("space");
    Do("wait-gone #scene-search\n wait text=Done");

    // The map of the scenes holds the keys in the same way.
    TabTo("test-graph");
    Press("Return");
    Do("wait #node-hall\n sleep 0.6");
    ExpectTabStaysWithin("scene-graph");
    // Its scenes are stops, which the arrows go through.
    TabTo("node-start");
    TabTo("node-hall", "Down");
    Press("Escape");
    Do("wait-gone #scene-graph");
    EXPECT_EQ(WaitForFocusOn("test-graph").Name, "test-graph");

    // Enter on a scene goes there, as a tap does.
    Press("Return");
    Do("wait #node-hall\n sleep 0.6");
    TabTo("node-hall");
    Press("Return");
    Do("wait-gone #scene-graph\n wait text=Go on");
}

} // namespace
} // namespace ViviruZI::Testing
