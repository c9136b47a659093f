#pragma once

#include "Core/Async/Task.h"

#include <memory>

namespace ViviruZI::Application {

class MobileMigrationOverlay;

/// The full move on a phone or tablet: one pass, and what fails or is skipped is not offered again.
namespace MobileLegacyDataMover {

constexpr const char* MarkerKey = "ViviruZI_LegacyMobileMigrationDone";

bool IsApplicable();
/// True when the application may go on.
Task<bool> RunAsync(std::shared_ptr<MobileMigrationOverlay> overlay);

} // namespace MobileLegacyDataMover
} // namespace ViviruZI::Application
