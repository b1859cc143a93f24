/*
 * Runs korta::program under rec::run, whose result becomes the exit status.
 */
#include "control.h"

int main(int argc, char** argv) {
    return rec::run("korta", korta::program, argc, argv);
}
