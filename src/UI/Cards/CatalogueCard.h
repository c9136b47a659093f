#pragma once

#include "UI/Utils/FormFactor.h"
#include "UI/Utils/PictureSlot.h"
#include "UI/ViewTypes.h"

#include <optional>

namespace ViviruZI::UI {

/// Where the cards of one panel get their pictures.
struct CardPictureSource {
    /// By picture address.
    PictureLoader ImageLoader;
    /// By client id.
    PictureLoader ClientLogoLoader;
    /// The panel, whose category its warnings go under.
    Log::Category Owner = Logs::Plain;
    Callback<Picture> KeepThumbnail;
    Callback<Picture> KeepClientLogo;
};

/// What scenario and course cards share: a full-bleed picture under a dark ramp, the client's logo and a click. A card
/// is made once and then bound to one record after another.
class CatalogueCard : public Element {
public:
    /// Of the bound record.
    const std::optional<std::string>& Id() const { return _id; }
    /// Either may be none.
    Picture Thumbnail() const { return _thumbnail.Current(); }
    Picture ClientLogo() const { return _clientLogo.Current(); }

    /// Forgets the record and its pictures, also those that are still on their way.
    void Unbind();

protected:
    /// `block` is the card's style class, and the start of its parts' classes.
    CatalogueCard(const std::string& block, TextCallback onClicked);

    /// Comes last among the children: on a headset, the outline of the card that is pointed at.
    void AddHoverOutline(FormFactor form);

    template <class Record>
    void BindRecord(const Record& record, const CardPictureSource& source)
    {
        _id = record.Id;
        _thumbnail.Fill({record.ImageUrl, source.ImageLoader, record.Thumbnail, source.KeepThumbnail, source.Owner});
        _clientLogo.Fill(
            {record.ClientId, source.ClientLogoLoader, record.ClientLogo, source.KeepClientLogo, source.Owner});
    }

private:
    Ref<> AddPicture(const std::string& block);
    Ref<> AddClientLogo(const std::string& block);

    std::optional<std::string> _id;
    PictureSlot _thumbnail;
    PictureSlot _clientLogo;
};

} // namespace ViviruZI::UI
