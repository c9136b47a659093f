#pragma once

#include "UI/Screens/Course/CourseDetailsData.h"

namespace ViviruZI::UI {

/// The list row that shows a `CourseDownloadCardData` on flat screens.
class CourseDownloadCard : public Element {
public:
    static constexpr float RowHeight = 142;

    /// `onButton` hears whether the course was downloading.
    explicit CourseDownloadCard(Callback<bool> onButton);

    /// A card that is hiding keeps its last content while it fades.
    void Bind(const CourseDownloadCardData& card, bool isHiding);

private:
    Ref<Label> _description;
    Ref<> _buttonRow;
    Ref<Button> _button;
    Ref<Label> _buttonLabel;
    ScheduledItem _startHiding;
    bool _isDownloading = false;
};

} // namespace ViviruZI::UI
