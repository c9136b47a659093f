#pragma once

#include "Application/Presentation/Shell/VR/WorldLayer.h"

#include <memory>
#include <optional>

namespace ViviruZI::Application {

class MenuSurface;
class MigrationCards;

/// Shows a migration overlay over the menu for as long as it lives: on a headset as a panel in front of it.
class MigrationNotice {
public:
    MigrationNotice(MenuSurface& menu, std::shared_ptr<MigrationCards> overlay);

private:
    std::optional<WorldLayer> _dim;
    std::optional<WorldLayer> _layer;
    std::shared_ptr<MigrationCards> _overlay;
};

} // namespace ViviruZI::Application
