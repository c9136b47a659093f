#pragma once

#include "UI/Popups/Popup.h"

namespace ViviruZI::UI {

/// The popup's choice between its two rows; users know `Medium` as normal quality. It is not a `MediaSize`, as the
/// popup offers two of the three sizes and knows nothing of downloads: its caller maps `High` to `MediaSize::High` and
/// `Medium` to `MediaSize::Normal`.
enum class VideoQuality { High, Medium };

/// Everything but the title is left out when empty.
struct VideoQualityOption {
    std::string Title;
    std::string Size;
    std::string Description;
    std::string Tag;
};

struct VideoQualityPopupData {
    VideoQualityOption HighOption;
    VideoQualityOption MediumOption;
    VideoQuality CurrentQuality = VideoQuality::High;
    /// Both are left out when empty.
    std::string SettingsCardText;
    std::string FooterText;
};

/// The choice between high and normal quality. A change to high is reported only after the user has confirmed seeing
/// a 4K test clip, which the caller plays.
class VideoQualityPopup : public Popup {
public:
    struct Actions {
        Callback<VideoQuality> OnDone;
        Action OnCancel;
        /// Whether the user sees the clip.
        Callback<bool> OnConfirm4K;
        /// Time to start the clip.
        Action OnShowConfirmView;
        Action OnSelectionChanged;
        Action OnDismiss;
    };

    VideoQualityPopup(const VideoQualityPopupData& data, Actions actions);

    /// Opens at the test; No then closes the popup instead of returning to the choice.
    void ShowConfirmOnly(const Ref<>& parent, float safeAreaBottom);

    /// Where the test clip shows; the popup fills it through `SetVideoTexture`, so nothing reads it.
    Ref<> VideoContainer() const { return _videoContainer; }
    /// None is ignored.
    void SetVideoTexture(const Picture& texture);

private:
    void BuildSelectionView(const VideoQualityPopupData& data);
    void BuildConfirmView();
    Ref<> AddOption(const VideoQualityOption& option, VideoQuality quality);
    void Select(VideoQuality quality);
    void Done();
    void AnswerTest(bool seesClip);
    void CrossFade(const Ref<>& from, const Ref<>& to, Action onShown);
    void OnEntered() override;

    Actions _actions;
    VideoQuality _originalQuality;
    VideoQuality _selectedQuality;
    bool _confirmOnly = false;
    bool _isSwitching = false;
    Ref<> _selectionView;
    Ref<> _confirmView;
    Ref<> _highCheck;
    Ref<> _mediumCheck;
    Ref<> _videoContainer;
};

} // namespace ViviruZI::UI
