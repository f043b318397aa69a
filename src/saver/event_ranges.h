// The four events of the event tick and the ranges of event numbers they own.
#pragma once

#include <array>

namespace vorlan {

enum class SkyEvent { Thunder1, Thunder2, Sequence, Direction, None };

// The event whose range holds the number; thresholds T0..T3 start the four ranges,
// and "Direction" runs to 9. An empty range holds nothing.
SkyEvent EventFor(float eventState, const std::array<float, 4>& EventProbs);

// With lightning off, a number below the "Sequence" range is moved up by its start.
float WithLightningOff(float eventState, const std::array<float, 4>& EventProbs);

// The next interval of the event timer around `EventInt`, kept within what a timer takes.
int RearmInterval(float draw, int EventInt);

}  // namespace vorlan
