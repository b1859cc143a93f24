/*
 * Throws the IndexFault for a failed bounds check, naming index and capacity.
 */
#include "table.h"

namespace tab {

void refuse(long index, long capacity, const char* what) {
    throw IndexFault("index " + std::to_string(index) + " outside " + what +
                     " of capacity " + std::to_string(capacity));
}

}  // namespace tab
