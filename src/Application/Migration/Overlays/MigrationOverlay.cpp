/*
 * Adds the headset's own parts to the shared cards: a bulleted list in the consent card, and an
 * error card that offers another try or a skip. The list arrives as one rich text and is cut into
 * plain lines, so that each can have its own row. Moving files reports back through a callback
 * that updates the progress card.
 */
#include "Application/Migration/Overlays/MigrationOverlay.h"

#include "Application/LogCategories.h"

#include "Core/Text/Strings.h"
#include "Localization/L.h"

namespace ViviruZI::Application {
namespace {

using namespace Toolkit;

constexpr const char* Bullet = "•";

std::string WithoutTags(std::string text)
{
    // `open` is not advanced after an erase, because the following text has moved up to that
    // position. "<b>Hi</b> you" becomes "Hi you"; a "<" that is never closed stays, with all that
    // follows it.
    for (size_t open = 0; (open = text.find('<', open)) != std::string::npos;) {
        const size_t close = text.find('>', open);
        if (close == std::string::npos)
            break;
        text.erase(open, close - open + 1);
    }
    return text;
}

/// The lines of a list that was written as one rich text, without their bullets and tags.
std::vector<std::string> BulletLines(std::string text)
{
    // Line breaks are converted before tags are removed; otherwise `WithoutTags` would drop them
    // and join the lines.
    for (const char* lineBreak : {"<br>", "<br/>", "<br />"})
        text = ReplaceAll(text, lineBreak, "\n");
    // Covers the bullet both as the six characters of a written-out escape and as the real
    // character. "• A<br>• B" ends up as the lines "A" and "B".
    for (const char* bullet : {"\\u2022", Bullet})
        text = ReplaceAll(text, bullet, "");

    std::vector<std::string> lines;
    for (const auto& piece : Split(text, '\n')) {
        if (auto line = Trim(WithoutTags(piece)); !line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

MigrationOverlay::MigrationOverlay()
{
    _proceedButton = AddConsentCard(AddBulletPoints);
    AddProgressCard();
    AddNoSpaceCard();

    _errorCard = AddCard("migration-error");
    AddBody(_errorCard, L::Migration_Message_ErrorRetry());
    AddPrimaryButton(_errorCard, L::Migration_Button_Retry(),
                     [this] { _errorChoice.TrySetResult(ErrorChoice::Retry); });
    AddSecondaryButton(_errorCard, L::Migration_Button_Timeout(),
                       [this] { _errorChoice.TrySetResult(ErrorChoice::Skip); });

    AddOfflineCard();
}

Task<MigrationResult> MigrationOverlay::RunMigrationWithProgressAsync(std::vector<FileMoveItem> files)
{
    ShowProgressCard();
    // The callback holds a shared reference, so the overlay lives as long as the callback does.
    // `shared_from_this` throws if no `shared_ptr` owns the object.
    return MoveFilesAsync(std::move(files), Logs::MigrationOverlay,
                          [self = shared_from_this()](size_t done, size_t total) {
                              self->SetProgress(done, total);
                              // There is no skipping during a pass here; the choice comes
                              // afterwards, on the error card.
                              return true;
                          });
}

Task<MigrationOverlay::ErrorChoice> MigrationOverlay::ShowErrorAsync()
{
    Show(_errorCard);
    _errorChoice = {};
    return _errorChoice.GetTask();
}

void MigrationOverlay::AddBulletPoints(const Ref<>& card)
{
    AddBody(card, L::Migration_Title_Bulletpoints()).WithClass("migration__lead");
    const auto list = card->Add().WithClass("migration__bullets");
    for (const auto& line : BulletLines(L::Migration_Message_Bulletpoints())) {
        const auto row = list->Add().WithClass("migration__bullet-row");
        AddBody(row, Bullet).WithClass("migration__bullet");
        AddBody(row, line).WithClass("migration__bullet-text");
    }
}

} // namespace ViviruZI::Application
