#pragma once

#include "Core/Support/TempDirectory.h"
#include "Engine/Math/Color.h"

namespace ViviruZI::Testing {

/// A test publication, "Draft", of four scenes: "Entrance" (1) leads by "Go in" to "Main Hall" (3), which leads by
/// "Go on" to "ÄRZTLICHE Prüfung" (13), whose "Done" ends it; "Yard" (30) leads back to the entrance.
/// Its cover and every scene show one `picture` colour.
void WriteTestDraft(const TempDirectory& content, Engine::Color32 picture = {90, 110, 140, 255});

} // namespace ViviruZI::Testing
