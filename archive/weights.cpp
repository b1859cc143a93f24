/*
 * Looks up the weight by digit, clamping outside digits to the table's ends.
 */
#include "weights.h"

namespace nirvo {

float weight(int iq) {
    static const float w[4] = {0.25f, 0.5f, 1.0f, 1.5f};
    if (iq < 0) return w[0];
    if (iq > 3) return w[3];
    return w[iq];
}

}  // namespace nirvo
