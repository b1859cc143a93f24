/*
 * Runs deckconvert::program under rec::run and returns its result as exit status.
 */
#include "night.h"

int main(int argc, char** argv) {
    return rec::run("deckconvert", deckconvert::program, argc, argv);
}
