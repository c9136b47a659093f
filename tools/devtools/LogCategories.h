#pragma once

#include "Core/LogCategories.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::DevTools::Logs {

using Core::Logs::Vosk;
inline constexpr Log::Category AttemptQueue{"AttemptQueue"};
inline constexpr Log::Category FlatSceneHarness{"FlatSceneHarness"};
inline constexpr Log::Category MeasureTest{"MeasureTest"};
inline constexpr Log::Category Migrate{"Migrate"};
inline constexpr Log::Category Specimen{"Specimen"};
inline constexpr Log::Category SphereDebug{"SphereDebug"};
inline constexpr Log::Category TEST{"TEST"};
/// The smoke test's lines that list what a step found, under the step's line.
inline constexpr Log::Category TestDetail{"TEST", Log::Category::Tag::Hidden};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"DevTools", Log::Category::Tag::Hidden};

} // namespace ViviruZI::DevTools::Logs
