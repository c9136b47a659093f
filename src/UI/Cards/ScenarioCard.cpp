/*
 * Builds a scenario card's stars, title, download badge and two tags once, then lets Bind fill or
 * hide them for each record. The shared base takes care of pictures, id and click.
 */
#include "UI/Cards/ScenarioCard.h"

#include "Localization/L.h"
#include "UI/Components/StarRating.h"
#include "UI/Utils/TextDirection.h"

namespace ViviruZI::UI {

namespace {

// The name serves as element name and as part of both style classes, so renaming a pill also means
// changing its styles.
Ref<> AddPill(const Ref<>& pills, const std::string& name, std::string text)
{
    const Ref<> pill = pills->Add().WithName(name).WithClass("scenario-card__" + name);
    pill->Add<Label>(std::move(text)).WithClass("scenario-card__" + name + "-label");
    return pill;
}

} // namespace

ScenarioCard::ScenarioCard(FormFactor form, TextCallback onClicked)
    : CatalogueCard("scenario-card", std::move(onClicked))
{
    const Ref<> titleFrame = Add().WithClass("scenario-card__title-frame");
    _stars = titleFrame->Add().WithName("stars").WithClass("scenario-card__stars");
    _title = titleFrame->Add<Label>().WithName("card-title").WithClass("scenario-card__title");
    _download = Add<DownloadProgressIndicator>().WithName("download");

    const Ref<> pills = Add().WithName("pills").WithClass("scenario-card__pills").Unpickable();
    _aiPill = AddPill(pills, "ai-pill", L::ScenarioDetails_Label_RoleplayTag());
    _testPill = AddPill(pills, "test-pill", L::ScenarioDetails_Label_TestTag());
    // Stays behind the pills, so that the outline is the last child.
    AddHoverOutline(form);
}

void ScenarioCard::Bind(const ScenarioCardData& scenario, const CardPictureSource& source)
{
    BindRecord(scenario, source);
    StarRating::Show(_stars, "scenario-card__star", scenario.Rating);
    TextDirection::SetText(_title, scenario.Title);
    // Both pills exist on each card and are shown or hidden per record, so a scenario may have
    // both, one or none.
    _aiPill->SetDisplayed(scenario.IsRoleplay);
    _testPill->SetDisplayed(scenario.IsTesting);
    // Needed for a scenario without a download too: the state None hides the badge that the former
    // record may have left.
    SetDownloadState(scenario.DownloadState, scenario.DownloadProgress);
}

} // namespace ViviruZI::UI
