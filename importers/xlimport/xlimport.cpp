/*
 * Runs the converter under the common runner, discarding outputs on failure.
 */
#include "xl.h"

int main(int argc, char** argv) {
    return rec::run("xlimport", xl::program, argc, argv, rec::Outputs::discardOnFailure);
}
