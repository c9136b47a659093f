/*
 * Builds the layers that catalogue cards share and ties their click to the bound record. The base
 * constructor adds its children before a derived card adds its own, so picture, ramp and logo come
 * first.
 */
#include "UI/Cards/CatalogueCard.h"

#include "UI/Utils/UiGradientRamp.h"

namespace ViviruZI::UI {

CatalogueCard::CatalogueCard(const std::string& block, TextCallback onClicked)
    : _thumbnail(AddPicture(block)), _clientLogo(AddClientLogo(block))
{
    SetName("card");
    AddClass(block);
    SetFocusable(true);
    On<ClickEvent>([this, onClicked = std::move(onClicked)] {
        // The id is read at the time of the click, so one handler serves each record in turn and
        // an unbound card reports nothing.
        if (_id)
            Notify(onClicked, *_id);
    });
}

Ref<> CatalogueCard::AddPicture(const std::string& block)
{
    const Ref<> picture = Add().WithName("card-bg").WithClass(block + "__bg");
    UiGradientRamp::Attach(Add().WithClass(block + "__gradient"));
    return picture;
}

Ref<> CatalogueCard::AddClientLogo(const std::string& block)
{
    const Ref<> frame = Add().WithClass(block + "__client-logo");
    return frame->Add().WithName("client-logo-img").WithClass("client-logo " + block + "__client-logo-img");
}

void CatalogueCard::AddHoverOutline(FormFactor form)
{
    if (form == FormFactor::VR)
        Add().WithClass("scenario-card__border-overlay").Unpickable();
}

void CatalogueCard::Unbind()
{
    // Without an id, FindCard no longer matches this card.
    _id.reset();
    _thumbnail.Clear();
    _clientLogo.Clear();
}

} // namespace ViviruZI::UI
