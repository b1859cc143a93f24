#include "sorter.h"

int main(int argc, char** argv) {
    return rec::run("mirdalen", sorter::program, argc, argv);
}
