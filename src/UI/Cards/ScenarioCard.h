/*
 * Adds stars, a title, tags and a download badge to the shared card.
 */
#pragma once

#include "UI/Cards/CardData.h"
#include "UI/Cards/CatalogueCard.h"

namespace ViviruZI::UI {

class ScenarioCard : public CatalogueCard {
public:
    explicit ScenarioCard(FormFactor form, TextCallback onClicked = {});

    void Bind(const ScenarioCardData& scenario, const CardPictureSource& source = {});
    // Changes the badge alone, so progress can be updated without filling the pictures and texts
    // again.
    void SetDownloadState(CardDownloadState state, float progress) { _download->SetState(state, progress); }

private:
    Ref<> _stars;
    Ref<Label> _title;
    Ref<DownloadProgressIndicator> _download;
    Ref<> _aiPill;
    Ref<> _testPill;
};

} // namespace ViviruZI::UI
