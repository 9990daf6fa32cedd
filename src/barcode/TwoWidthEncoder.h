#pragma once
// ITF (interleaved 2 of 5), NW-7 (Codabar) and Code 39 from the data text to element
// strings: the symbologies of a narrow and a wide width. Pure code, no drawing.
//
// Element strings hold one character per element. ITF: "0" a quiet-zone element, "1"
// narrow and "2" wide, a bar at odd positions (counting from 1) and a space at even ones.
// NW-7 and Code 39: "0" narrow space, "1" narrow bar, "2" wide space, "3" wide bar, "4"
// the gap that ends every character's pattern.
//
// Characters are counted in Shift-JIS: a double-byte character is one bad character with
// one replacement "0". Letters are upper-cased in ASCII only. A check method a symbology
// does not offer draws as the first one offered ("なし"), except NW-7's stored methods 3 and
// 4, which add the check character "0".

#include "barcode/BarcodeLayout.h"
#include "barcode/BarcodeRecord.h"

#include <string>
#include <string_view>

struct TTwoWidthSymbol {
    TBarcodeOutcome Outcome = TBarcodeOutcome::Symbol;
    bool Sample = false;  // no data: the sample value is drawn
    bool Invalid = false; // characters were replaced by "0"
    AnsiString CrossReason; // why the cross is drawn (Shift-JIS), shown with it on the screen
    // What the elements encode: the ITF digits (check digit and leading zero included);
    // NW-7 start, data, check and stop; Code 39 "*", data, check and "*".
    std::string Encoded;
    std::string Elements;
    AnsiString Text; // the human-readable text
};

// output: an output canvas, where no data draws nothing.
TTwoWidthSymbol EncodeItf(std::string_view value, const TBarcodeRecord& record, bool output);
TTwoWidthSymbol EncodeNw7(std::string_view value, const TBarcodeRecord& record, bool output);
TTwoWidthSymbol EncodeCode39(std::string_view value, const TBarcodeRecord& record, bool output);

// The element strings of complete character strings (as TTwoWidthSymbol::Encoded holds
// them): ITF digits of even length (anything else counts as 0), NW-7 and Code 39
// characters of their alphabets (others are left out).
std::string BuildItfElements(std::string_view digits);
std::string BuildNw7Elements(std::string_view characters);
std::string BuildCode39Elements(std::string_view characters);

// The alphabets in pattern order: a character's value is its position.
extern const std::string_view kNw7Alphabet;
extern const std::string_view kCode39Alphabet;
