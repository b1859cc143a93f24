/*
 * Runs the converter with the release 3 settings through rec::run.
 */
#include "spm.h"

int main(int argc, char** argv) {
    return rec::run("spmimport", spmimport::release3, argc, argv);
}
