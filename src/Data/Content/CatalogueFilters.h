#pragma once

#include "Core/Json/JsonFwd.h"

// How the trainee has narrowed and ordered the catalogue. The values are the positions of the filter popup's pills.
namespace ViviruZI::inline Data {

enum class SortFilterType { LastAdded, Alphabetical };
EnumTable DescribeEnum(SortFilterType);

enum class ShowFilterType { All, NeverPlayed, Downloaded };
EnumTable DescribeEnum(ShowFilterType);

enum class ScenarioTypeFilter { All, Branching, Roleplay };
EnumTable DescribeEnum(ScenarioTypeFilter);

} // namespace ViviruZI::inline Data
