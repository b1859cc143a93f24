/*
 * Hands the program routine to the shared runner, whose result becomes the exit status.
 */
#include "reformat.h"

int main(int argc, char** argv) {
    return rec::run("trevolin", trevolin::program, argc, argv);
}
