/*
 * Plays a bundled clip inside the quality popup and turns the popup's answers into the callbacks
 * of the setup. `ShowPopup` ties the two together: the popup's actions share the probe, and the
 * probe points back at the popup. `Start` builds the player, its ready event hands the picture to
 * the popup, and `Stop` takes everything down again.
 */
#include "Application/Presentation/Screens/Common/QualityProbe.h"

#include "Application/ErrorReporting/VideoPlayerDiagnostics.h"
#include "Application/LogCategories.h"
#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Media/VideoResolver.h"
#include "Player/Media/AndroidVideoTexture.h"

namespace ViviruZI::Application {
namespace {
constexpr const char* ClipName = "NuvaroLogo4K";
}

void QualityProbe::ShowPopup(Showing& showing, const UI::VideoQualityPopupData& data, Setup setup)
{
    // Shared, because several of the actions below hold it; it lives as long as one of them does.
    const auto probe = std::make_shared<QualityProbe>(std::move(setup));
    UI::VideoQualityPopup::Actions actions{
        .OnDone =
            [probe](UI::VideoQuality quality) {
                UI::Notify(probe->_setup.OnChosen,
                           quality == UI::VideoQuality::High ? MediaSize::High : MediaSize::Normal);
            },
        .OnConfirm4K =
            [probe](bool isSeen) {
                probe->Stop();
                if (!isSeen)
                    UI::Notify(probe->_setup.OnNotSeen);
            },
        .OnShowConfirmView = [probe] { probe->Start(); },
        .OnSelectionChanged = [haptics = showing.Deps.Haptics] { haptics->PlayRigid(); },
        .OnDismiss =
            [probe, dismiss = showing.Dismissal()] {
                // The clip stops before the popup's host is given back, and `OnClosed` comes after
                // both.
                probe->Stop();
                dismiss();
                UI::Notify(probe->_setup.OnClosed);
            },
    };
    const auto popup = std::make_shared<UI::VideoQualityPopup>(data, std::move(actions));
    // A plain pointer, since a shared one would close a ring of popup, actions and probe that
    // nothing frees. It is set before the popup shows, as `Start` and `Fail` use it unchecked.
    probe->_popup = popup.get();

    const auto [host, safeAreaBottom] = showing.HostFor(popup);
    if (probe->_setup.TestOnly)
        popup->ShowConfirmOnly(host, safeAreaBottom);
    else
        popup->Show(host, safeAreaBottom);
}

QualityProbe::QualityProbe(Setup setup) : _setup(std::move(setup)) {}

// Defined here, where the player and the resolver are complete types; the header only declares
// them.
QualityProbe::~QualityProbe() = default;

void QualityProbe::Start()
{
    // A second start replaces the first run instead of adding a player to it.
    Stop();
    const auto clip = AssetPath(fmt::format("videos/{}.mp4", ClipName));
    if (!Files::Exists(clip)) {
        Log::Warning(_setup.Presenter, "the 4K test clip was not found");
        return Fail();
    }
    try {
        _player = std::make_unique<Engine::VideoPlayer>();
        Player::AndroidVideoTexture::Configure(*_player);
        _resolver =
            std::make_unique<Engine::VideoResolver>(*_player, std::make_shared<Engine::RenderTexture>(1920, 1080));
        // Subscribed before `Open`, so that no event of the opening is missed.
        _playerEvents = _player->Events.Subscribe([this](Engine::VideoEvent event) {
            if (event == Engine::VideoEvent::ReadyToPlay) {
                _player->Play();
                _popup->SetVideoTexture(_resolver->Target());
            } else if (event == Engine::VideoEvent::Error) {
                Log::Error(_setup.Presenter, "4K video playback error — {} {}", NameOf(_player->Error()),
                           VideoPlayerDiagnostics::Describe(_player.get(), _setup.Context, ClipName));
                Fail();
            }
        });
        VideoPlayerDiagnostics::LogBreadcrumb(_player.get(), _setup.Context, ClipName);
        _player->Open(clip, false);
        _player->SetLooping(true);
    } catch (const std::exception& error) {
        Log::Error(_setup.Presenter, "4K video setup failed — {}", error.what());
        Fail();
    }
}

void QualityProbe::Stop()
{
    // The handler goes first, as it uses the other two, and the resolver goes before the player
    // that it was built on.
    _playerEvents.Reset();
    _resolver.reset();
    _player.reset();
}

void QualityProbe::Fail()
{
    _popup->Remove();
}

} // namespace ViviruZI::Application
