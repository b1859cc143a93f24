#include "reformat.h"

int main(int argc, char** argv) {
    return rec::run("trevolin", reformat::program, argc, argv);
}
