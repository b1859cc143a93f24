/*
 * Runs danimport::program under rec::run, whose result becomes the exit status.
 */
#include "dan.h"

int main(int argc, char** argv) {
    return rec::run("danimport", danimport::program, argc, argv);
}
