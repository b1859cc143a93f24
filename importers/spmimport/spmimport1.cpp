/*
 * Runs the converter with the release 1.1 settings through rec::run.
 */
#include "spm.h"

int main(int argc, char** argv) {
    return rec::run("spmimport1", spmimport::release1, argc, argv);
}
