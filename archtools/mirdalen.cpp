/*
 * Hands the sorter's program to rec::run, whose result becomes the exit status.
 */
#include "sorter.h"

int main(int argc, char** argv) {
    return rec::run("mirdalen", mirdalen::program, argc, argv);
}
