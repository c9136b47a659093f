/*
 * Declares a control panel that hands user input to its owner through events, with the element
 * tree reachable through `Root` for placing it on screen.
 */
#pragma once

#include "Core/Event.h"
#include "Toolkit/Elements/Ref.h"

#include <string>
#include <vector>

namespace ViviruZI::DevTools {

/// The controls of the player's debug scene. It only raises events.
class DebugScenePanel {
public:
    // The index follows the order of the names given to the constructor.
    Event<int> OnSceneSelected;
    /// In seconds.
    Event<float> OnTimeChanged;
    Event<> OnPlay;
    Event<> OnPause;
    Event<> OnStep;
    Event<bool> OnShowBoundingBoxes;
    Event<bool> OnShowPivotPoints;
    Event<bool> OnShowAnchorLines;
    Event<bool> OnShowElementInfo;
    Event<bool> OnWideMode;
    Event<> OnLoadJson;

    explicit DebugScenePanel(std::vector<std::string> sceneNames);

    Toolkit::Ref<> Root() const { return _root; }

private:
    Toolkit::Ref<> AddField(std::string label);
    void AddSeparator();
    void AddToggle(std::string label, bool defaultValue, Event<bool>& changed);

    // Declared after the events and so destroyed before them, since the controls' handlers refer
    // to those events.
    Toolkit::Owned<> _root;
};

} // namespace ViviruZI::DevTools
