#pragma once

#include "UI/Utils/FormFactor.h"
#include "UI/Utils/VirtualScrollView.h"

#include <map>
#include <optional>

namespace ViviruZI::UI {

/// In order of priority.
enum class HomeBanner { Lms, Anonymous, Demo, Group };

/// The banners that tell how the user is signed in. Several may be wanted; only the first in priority shows.
class HomeBanners {
public:
    HomeBanners(VirtualScrollView& list, FormFactor form, Callback<HomeBanner> onButton, Action onLearnMore);
    HomeBanners(const HomeBanners&) = delete;
    HomeBanners& operator=(const HomeBanners&) = delete;

    /// `name` is that of the learning-management system or the group.
    void SetWanted(HomeBanner banner, bool wanted, std::string name);
    void AppendTo(std::vector<VirtualItem>& items) const;

private:
    Ref<> MakeBanner(HomeBanner banner) const;

    /// What a headset's names, classes and item types start with.
    std::string _prefix;
    Callback<HomeBanner> _onButton;
    Action _onLearnMore;
    std::map<HomeBanner, std::string> _wanted;
};

} // namespace ViviruZI::UI
