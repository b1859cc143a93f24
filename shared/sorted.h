// The archive records under the name of the header that the archive manager
// includes.
#pragma once
#include "archive_records.h"
