#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Application/Migration/Movers/MobileLegacyDataMover.h"
#include "Application/Migration/Overlays/MigrationOverlay.h"
#include "Application/Migration/Overlays/MobileMigrationOverlay.h"
#include "Application/Presentation/OwnedDocument.h"
#include "MigrationFixture.h"
#include "UI/Utils/Theme.h"

namespace ViviruZI::Application {
namespace {

using namespace Testing;
using namespace Toolkit;

struct FullMoves : MigrationFixture {
    OwnedDocument document{"Host", PanelSettings::Screen(), 0};

    FullMoves()
    {
        UI::Theme::Apply(document.Root());
        Write({{"internal/Scenarios/Scenario1/a.mp4", "a"},
               {"internal/Context/token.json", "t"},
               {"internal/highscores.json", "h"}});
    }

    template <class Overlay>
    std::shared_ptr<Overlay> Host()
    {
        const auto overlay = std::make_shared<Overlay>();
        document.Root()->Add(overlay->Root());
        return overlay;
    }

    Ref<Label> Shown(std::string_view text) const
    {
        for (const auto& label : document.Root()->FindAll<Label>()) {
            if (label->IsDisplayed() && label->Text().find(text) != std::string::npos)
                return label;
        }
        return nullptr;
    }

    void Press(std::string_view text)
    {
        Runtime.RunUntil([&] { return Shown(text) && Shown(text)->Width() > 0; });
        Runtime.Tap(Shown(text)->PanelBounds().Center());
    }
};

TEST_F(FullMoves, AHeadsetRetriesTwiceByItselfAndThenAsks)
{
    const auto overlay = Host<MigrationOverlay>();
    EXPECT_FALSE(overlay->Root()->IsDisplayed());
    ASSERT_TRUE(LegacyVRDataMover::IsApplicable());
    auto fault = Fail(Files::Operation::Read, "a.mp4");
    const auto move = LegacyVRDataMover::RunAsync(overlay);

    std::vector<std::string> bullets;
    for (const auto& label : overlay->Root()->FindAll<Label>(".migration__bullet-text"))
        bullets.push_back(label->Text());
    EXPECT_THAT(bullets, testing::ElementsAre("Keep your headset on until it’s done.", testing::_, testing::_));

    Press("Proceed");
    Runtime.RunUntil([&] { return !!Shown("couldn't migrate"); });
    EXPECT_EQ(Logs.Warnings().size(), 3);
    fault.Reset();
    EXPECT_EQ(Read("internal").size(), 1);

    Runtime.Step();
    Runtime.Tap(overlay->Root()->Get("#migration-error Button")->PanelBounds().Center());
    EXPECT_TRUE(Runtime.Await(move));
    EXPECT_EQ(Read("data").size(), 3);
    EXPECT_TRUE(Shown("100%"));
    EXPECT_FALSE(LegacyVRDataMover::IsApplicable());
}

TEST_F(FullMoves, WithoutSpaceOnlyStartingFreshDeletesAnything)
{
    Storage->FreeBytes = FileMoveList::BufferBytes;
    const auto overlay = Host<MigrationOverlay>();
    const auto closed = LegacyVRDataMover::RunAsync(overlay);
    EXPECT_TRUE(Shown("about 1025 MB"));
    Press("Close the app");
    EXPECT_FALSE(Runtime.Await(closed));
    EXPECT_TRUE(Runtime.Runtime().IsQuitting());
    EXPECT_TRUE(LegacyVRDataMover::IsApplicable());
    EXPECT_EQ(Read("internal").size(), 3);

    const auto fresh = LegacyVRDataMover::RunAsync(overlay);
    Press("Start fresh");
    EXPECT_TRUE(Runtime.Await(fresh));
    EXPECT_TRUE(std::filesystem::is_empty(Folder / "internal"));
    EXPECT_EQ(Prefs->GetInt(LegacyVRDataMover::MarkerKey), 1);
}

TEST_F(FullMoves, APhoneMakesOnePassAndSavesItsMarkerBeforeTheErrorIsAcknowledged)
{
    const auto fault = Fail(Files::Operation::Read, "a.mp4");
    const auto move = MobileLegacyDataMover::RunAsync(Host<MobileMigrationOverlay>());
    Press("Proceed");
    Runtime.RunUntil([&] { return !!Shown("couldn't migrate"); });
    EXPECT_FALSE(move.IsCompleted());
    EXPECT_TRUE(Logs.Contains("moved=2, errors=1, skippedByUser=0"));
    EXPECT_FALSE(MobileLegacyDataMover::IsApplicable());

    Press("Close");
    EXPECT_TRUE(Runtime.Await(move));
}

TEST_F(FullMoves, APhoneOffersToSkipOnlyAfterHalfAMinute)
{
    FileMoveList files;
    files.Append(Folder / "internal", Folder / "data");
    const auto overlay = Host<MobileMigrationOverlay>();
    const auto run = overlay->RunMigrationWithProgressAsync(files.Items);
    Runtime.Loop().Time().Advance(30s);
    overlay->Root()->Get("#migration-progress Button")->Send(SubmitEvent{});
    EXPECT_EQ(Runtime.Loop().Await(run).FilesSkipped, 2);
    EXPECT_TRUE(Shown("Skip") && Shown("33%"));
    EXPECT_EQ(Read("internal").size(), 2);

    EXPECT_EQ(Runtime.Loop().Await(overlay->RunMigrationWithProgressAsync(files.Items)).FilesMoved, 3);
    EXPECT_FALSE(Shown("Skip"));
}

} // namespace
} // namespace ViviruZI::Application
