#pragma once
// The data-sheet engine's connection object, which the data-sheet tables are made on.

#include "platform/AnsiString.h"

struct TDSDatabase {
    bool Connected = false;
    AnsiString DBPath;
};
