/*
 * Passes the archive manager's program and the command line to rec::run, whose result is the exit
 * status.
 */
#include "manager.h"

int main(int argc, char** argv) {
    return rec::run("nirvo", nirvo::program, argc, argv);
}
