/*
 * Creates a row's stars on the first call and only updates their classes on later ones.
 */
#include "UI/Components/StarRating.h"

#include "Toolkit/Text/Icons.h"

#include <fmt/format.h>

namespace ViviruZI::UI {

void StarRating::Show(const Ref<>& row, const std::string& starClass, int rating)
{
    constexpr std::size_t StarCount = 5;

    row->SetDisplayed(rating >= 1);
    for (std::size_t i = 0; i < StarCount; ++i) {
        if (row->ChildCount() == i)
            row->Add<Label>(Toolkit::Icons::Star)
                .WithName(fmt::format("star-{}", i))
                .WithClass(starClass + " icon")
                .Unpickable();
        // A rating of 3 leaves stars 0 to 2 filled and marks 3 and 4 empty. The comparison stays
        // correct for a negative rating, although the index is unsigned.
        row->ChildAt(i)->SetClass(starClass + "--empty", std::cmp_greater_equal(i, rating));
    }
}

} // namespace ViviruZI::UI
