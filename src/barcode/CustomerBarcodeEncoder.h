#pragma once
// The Japan Post customer barcode from the data text to its four-state bars. Pure code.
//
// Bars, one character each: "1" long (full height), "2" upper (top two thirds), "3" lower
// (bottom two thirds), "4" timing (middle third), "0" an empty position. The data are
// "0" to "9", "-" and the letters, upper-cased in ASCII only; any other character (a
// double-byte one counting as one) becomes "0" under the red cross.

#include "barcode/BarcodeLayout.h"

#include <string>
#include <string_view>
#include <vector>

constexpr size_t kCustomerDataCodes = 20;

struct TCustomerBars {
    std::vector<int> Codes; // the 20 data codes: 0-9 digits, 10 hyphen, 11-18 CC1-CC8
    int Check = 0;
    // Empty position, start "13", three bars per code, the check's, stop "31", empty
    // position: 69 positions.
    std::string Bars;
};

struct TCustomerBarcode {
    TBarcodeOutcome Outcome = TBarcodeOutcome::Symbol;
    bool Sample = false;
    bool Invalid = false;
    AnsiString CrossReason; // why the cross is drawn (Shift-JIS), shown with it on the screen
    TCustomerBars Bars;
};

TCustomerBarcode EncodeCustomerBarcode(std::string_view value, bool output);
// The bars of accepted characters: codes up to the twentieth (a letter whose pair would
// begin there gives its control code alone; later characters are dropped), CC4 after the
// data, and the check code (19 - sum mod 19) mod 19.
TCustomerBars BuildCustomerBars(std::string_view characters);
