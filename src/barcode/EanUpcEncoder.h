#pragma once
// JAN-8, JAN-13 (EAN-8 and EAN-13), UPC-A and UPC-E from the data text to modules: how
// values are accepted, completed and verified. Pure code, no drawing.
//
// A value counts characters of Shift-JIS text: a double-byte character is one character,
// and like any other non-digit it becomes one "0" under the red cross. With method 1 the
// program computes the check digit (a full-length value loses its last character first);
// with method 0 the value carries it and a wrong one is a structural error. A value whose
// length belongs to the other form of the same family is drawn in that form (JAN-13 and
// JAN-8, UPC-A and UPC-E); the record keeps its type. Methods other than 0 and 1 are read
// as 0.

#include "barcode/BarcodeLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class TEanForm : uint8_t { Jan8, Jan13, UpcA, UpcE };

struct TEanSymbol {
    TBarcodeOutcome Outcome = TBarcodeOutcome::Symbol;
    TEanForm Form = TEanForm::Jan13;
    bool Sample = false;  // no data: the sample value is drawn
    bool Invalid = false; // characters were replaced by "0"
    // With the check digit: 13, 8, 12 digits, or the 8 of UPC-E (number system, six
    // digits, check). The human-readable text.
    std::string Digits;
    std::string Modules; // '1' bar, '0' space: 95, 67, 95 or 51 of them
    AnsiString CrossReason; // why the cross is drawn (Shift-JIS), shown with it on the screen
};

// longForm: the record is JAN-13 (else JAN-8). output: an output canvas, where no data
// draws nothing.
TEanSymbol EncodeJan(std::string_view value, bool longForm, int32_t checkDigit, bool output);
// upcA: the record is UPC-A (else UPC-E).
TEanSymbol EncodeUpc(std::string_view value, bool upcA, int32_t checkDigit, bool output);

// Modulus 10 with weight 3 on the last digit and alternating to the left.
char EanCheckDigit(std::string_view digits);
// A UPC-E value's number system and six digits as the 11-digit UPC-A form they stand for.
std::string ExpandUpcE(std::string_view systemAndSix);

// The module strings of complete digit strings (check digit included).
std::string BuildJanModules(std::string_view digits);
std::string BuildUpcModules(TEanForm form, std::string_view digits);

// Module count of each form.
int32_t EanModuleCount(TEanForm form);
