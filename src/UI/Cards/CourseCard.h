/*
 * Adds a title, a scenario count and a download mark to the shared card; the mark can also be
 * switched alone, without binding again.
 */
#pragma once

#include "UI/Cards/CardData.h"
#include "UI/Cards/CatalogueCard.h"

namespace ViviruZI::UI {

class CourseCard : public CatalogueCard {
public:
    CourseCard(FormFactor form, TextCallback onClicked);

    void Bind(const CourseCardData& course, const CardPictureSource& source);
    void SetDownloaded(bool downloaded) { _download->SetDisplayed(downloaded); }

private:
    Ref<Label> _title;
    Ref<Label> _pill;
    Ref<> _download;
};

} // namespace ViviruZI::UI
