/*
 * Runs tugimport::program through rec::run, whose result becomes the exit status.
 */
#include "tug.h"

int main(int argc, char** argv) {
    return rec::run("tugimport", tugimport::program, argc, argv);
}
