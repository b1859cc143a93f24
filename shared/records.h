// The record routines that every program includes: the files by number
// (files.h), each read and written line by line (lines.h), through
// edit-descriptor lists (format.h, walk.h) or in free layout (freelayout.h),
// and the runner of a program with its stops (program.h).
#pragma once
#include "files.h"
#include "format.h"
#include "program.h"
