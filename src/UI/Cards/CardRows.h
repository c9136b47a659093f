#pragma once

#include "UI/Cards/CatalogueCard.h"
#include "UI/Utils/VirtualScrollView.h"

#include <vector>

namespace ViviruZI::UI {

enum class CardKind { Scenario, Course };

/// Cards in a virtual list: one to an item on phones, otherwise rows of three scenarios or two courses.
namespace CardRows {

/// Shows the record at that index of the panel's list on a card.
using BindCard = std::function<void(const Ref<>& card, std::size_t index)>;

void Register(VirtualScrollView& list, CardKind kind, FormFactor form, VirtualScrollView::MakeFunction makeCard,
              BindCard bindCard);
/// The pulsing stand-ins for both kinds of card.
void RegisterSkeletons(VirtualScrollView& list, FormFactor form);
/// The room below the last row.
void RegisterBottomSpacer(VirtualScrollView& list);

void Append(std::vector<VirtualItem>& items, CardKind kind, FormFactor form, std::size_t cardCount);
/// About a screenful.
void AppendSkeletons(std::vector<VirtualItem>& items, CardKind kind, FormFactor form);
void AppendBottomSpacer(std::vector<VirtualItem>& items);

/// The bound card of that type and record; empty while it is scrolled out of the list's window.
template <class Card>
Ref<Card> FindCard(const VirtualScrollView& list, const std::string& id)
{
    for (const Ref<Card>& card : list.Root()->template FindAll<Card>("#card")) {
        if (card->Id() == id)
            return card;
    }
    return {};
}

} // namespace CardRows

} // namespace ViviruZI::UI
