#include "datarecord.h"

namespace nirvo {

const rec::Format& dataRecord(int ncol) {
    static const rec::Format three("(I7,F11.4,I10,I8,3F7.3,F6.3,F7.3,I7)");
    static const rec::Format four("(I7,F11.4,I10,I8,4F7.3,F6.3,F7.3,I7)");
    return ncol == 4 ? four : three;
}

const rec::Format indexRecord("(I7,2F12.4,2I8,6A4)");

}  // namespace nirvo
