// Weight of an archive data record in the weighted means, by the quality
// digit of its night code.
#pragma once

namespace nirvo {

// Quality digits 0, 1, 2 and 3 weigh 0.25, 0.5, 1.0 and 1.5.  The reduction
// program also allows the digits 4 to 9: they weigh as 3, the best quality
// the table knows; a negative digit (from a negative night code) weighs as 0.
float weight(int iq);

}  // namespace nirvo
