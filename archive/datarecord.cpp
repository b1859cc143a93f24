/*
 * Fixes the column layouts of the archive's summary and index records.
 */
#include "datarecord.h"

namespace nirvo {

// 6A4 covers the largest case, ncol 4 + 2.
const rec::Format summaryRecord("(I5,I7,I10,2F12.4,6A4)");

const rec::Format indexRecord("(I7,2F12.4,2I8,6A4)");

}  // namespace nirvo
