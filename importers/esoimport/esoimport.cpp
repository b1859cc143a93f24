/*
 * Runs esoimport::program through rec::run, whose result becomes the exit status.
 */
#include "eso.h"

int main(int argc, char** argv) {
    return rec::run("esoimport", esoimport::program, argc, argv);
}
