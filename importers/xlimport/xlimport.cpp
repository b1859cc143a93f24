/*
 * Runs xlimport::program through rec::run, whose result becomes the exit status.
 */
#include "xl.h"

int main(int argc, char** argv) {
    return rec::run("xlimport", xlimport::program, argc, argv);
}
