#pragma once

#include "Core/Async/Task.h"
#include "Toolkit/Toolkit.h"

#include <functional>
#include <string>

namespace ViviruZI::Application {

enum class NoSpaceChoice { StartFresh, Close };

/// What the headset's and the phone's migration overlays share: a root that shows one card at a time, the parts that
/// cards are made of, and the cards that are alike on both. The host places the root and gives it the theme.
class MigrationCards {
public:
    MigrationCards(const MigrationCards&) = delete;
    MigrationCards& operator=(const MigrationCards&) = delete;

    Toolkit::Ref<> Root() const { return _root; }

    /// There is no way to decline but closing the application, so the answer is always true.
    Task<bool> ShowConsentAsync();
    Task<NoSpaceChoice> ShowNoSpaceAsync(int neededMB);
    void ShowOfflineWaiting() { Show(_offlineCard); }

protected:
    using Action = std::function<void()>;

    MigrationCards();
    ~MigrationCards() = default;

    Toolkit::Ref<> AddCard(std::string_view name);
    /// A card that begins with the title and the message about the update.
    Toolkit::Ref<> AddUpdateCard(std::string_view name);
    static Toolkit::Ref<Toolkit::Label> AddBody(const Toolkit::Ref<>& parent, std::string text);
    static Toolkit::Ref<> AddPrimaryButton(const Toolkit::Ref<>& card, std::string text, Action action);
    static Toolkit::Ref<> AddSecondaryButton(const Toolkit::Ref<>& card, std::string text, Action action);

    /// `addDetails` fills the space between the message and the closing words. Gives the proceed button.
    Toolkit::Ref<> AddConsentCard(const std::function<void(const Toolkit::Ref<>& card)>& addDetails = {});
    Toolkit::Ref<> AddProgressCard();
    void AddNoSpaceCard();
    void AddOfflineCard();

    void Show(const Toolkit::Ref<>& card);
    void ShowProgressCard() { Show(_progressCard); }
    void SetProgress(size_t done, size_t total);

private:
    Toolkit::Owned<> _root;
    Toolkit::Ref<> _consentCard;
    Toolkit::Ref<> _progressCard;
    Toolkit::Ref<> _noSpaceCard;
    Toolkit::Ref<> _offlineCard;
    Toolkit::Ref<> _progressFill;
    Toolkit::Ref<Toolkit::Label> _progressLabel;
    Toolkit::Ref<Toolkit::Label> _noSpaceBody;
    TaskCompletionSource<bool> _consent;
    TaskCompletionSource<NoSpaceChoice> _noSpaceChoice;
};

} // namespace ViviruZI::Application
