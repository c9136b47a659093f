#pragma once

#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// The slanted stripes that creep across the download button while its download waits in the queue.
class QueuedStripes : public Element {
public:
    QueuedStripes();

    /// Shows them, from their first position.
    void Start();
    void Stop();

private:
    void Draw(Toolkit::Painter& painter) const;

    float _offset = 0;
    ScheduledItem _animation;
};

} // namespace ViviruZI::UI
