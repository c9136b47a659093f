/*
 * Builds the parts of a course card once and fills them from one record after another. Bind
 * rewrites each part that varies, so a reused card keeps nothing of its former course.
 */
#include "UI/Cards/CourseCard.h"

#include "Localization/L.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Utils/TextDirection.h"

#include <fmt/format.h>

namespace ViviruZI::UI {

CourseCard::CourseCard(FormFactor form, TextCallback onClicked) : CatalogueCard("course-card", std::move(onClicked))
{
    _title = Add<Label>().WithName("card-title").WithClass("course-card__title");
    _pill = Add<Label>().WithName("card-pill").WithClass("course-card__pill");
    _download = Add().WithName("download").WithClass("course-card__download");
    _download->Add<Label>(Toolkit::Icons::ArrowDown).WithClass("course-card__download-icon icon");
    // Has to follow the other Add calls, as the outline must be the last child.
    AddHoverOutline(form);
}

void CourseCard::Bind(const CourseCardData& course, const CardPictureSource& source)
{
    BindRecord(course, source);
    TextDirection::SetText(_title, course.Title);
    // A count of 1 gives "1" and the singular text; 0 and 2 both take the plural.
    _pill->SetText(fmt::format("{} {}", course.ScenarioCount,
                               course.ScenarioCount == 1 ? L::Home_Label_ScenariosInCourseSingular()
                                                         : L::Home_Label_ScenariosInCoursePlural()));
    SetDownloaded(course.ShowDownloadIndicator);
}

} // namespace ViviruZI::UI
