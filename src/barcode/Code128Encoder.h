#pragma once
// Code 128 and UCC/EAN-128 (GS1-128) from the data text to symbol values and element
// widths. Pure code, no drawing.
//
// The data language: a special symbol is a marker "<" + name + ">" inside the text, the
// name compared in upper case and known per code set (set A: the control names "NUL" to
// "US", "FNC1" to "FNC4", "SHIFT", "CODEB", "CODEC"; set B: "DEL", "FNC1" to "FNC4",
// "SHIFT", "CODEA", "CODEC"; set C: "FNC1", "CODEA", "CODEB"). A marker ends at a ">" that
// comes before any other "<"; a "<" that opens no marker known in the current set is an
// ordinary character. The record's start character "A", "B" or "C" starts in that set
// and takes the text as it is; "*" chooses the sets automatically, rewriting the text into
// explicit markers first. UCC/EAN-128 always chooses automatically, starts with FNC1 in
// set C, drops the parentheses around application identifiers (plain Code 128 encodes
// them) and separates a variable-length element from the next with FNC1.
//
// Every symbol carries the modulus 103 check its readers require, whatever check method
// the record holds.

#include "barcode/BarcodeLayout.h"
#include "barcode/BarcodeRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TCode128Set : uint8_t { A, B, C };

struct TCode128Symbol {
    std::string Text; // the characters or the marker it stands for; "?" when invalid
    int Value = 0;
    TCode128Set Set = TCode128Set::A; // the set it was read in
    bool Invalid = false;             // a character the set cannot encode, drawn as value 0
};

// Longer symbol lists (start symbol included) draw the red cross alone.
constexpr size_t kMaxCode128Symbols = 512;

struct TCode128Encoding {
    TBarcodeOutcome Outcome = TBarcodeOutcome::Symbol;
    bool Sample = false;
    bool Invalid = false;
    AnsiString CrossReason; // why the cross is drawn (Shift-JIS), shown with it on the screen
    std::vector<TCode128Symbol> Symbols; // the start symbol first
    int Check = 0;
    // Bar and space widths in modules, a bar first: every symbol's six, the check
    // symbol's and the stop's seven.
    std::string Widths;
    AnsiString Text; // the human-readable text
};

// ucc: UCC/EAN-128 (else Code 128). output: an output canvas, where no data draws nothing.
TCode128Encoding EncodeCode128(std::string_view value, const TBarcodeRecord& record, bool ucc, bool output);

struct TCode128Marker {
    size_t Length = 0; // from "<" through ">"
    std::string Name;  // upper-cased
};
// The marker opened by the "<" at text[at], when its name is known in some set.
std::optional<TCode128Marker> FindCode128Marker(std::string_view text, size_t at);
// The value of a marker name (upper case) in set, when set knows it.
std::optional<int> Code128MarkerValue(TCode128Set set, std::string_view name);

// The start set of the automatic choice, for text one byte per character.
TCode128Set AutomaticCode128Start(std::string_view text, bool ucc);
// The text with the set switches of the automatic choice as explicit markers, from start.
std::string RewriteCode128Markers(std::string_view text, TCode128Set start, bool ucc);
// The symbols of explicit text from start, the start symbol first.
std::vector<TCode128Symbol> BuildCode128Symbols(std::string_view text, TCode128Set start);
// (start value + the sum of position x value) mod 103, positions from 1 after the start.
int Code128Check(const std::vector<TCode128Symbol>& symbols);
std::string BuildCode128Modules(const std::vector<TCode128Symbol>& symbols, int check);
// The value as shown: every known marker left out.
AnsiString Code128ShownText(std::string_view value);
// UCC/EAN-128 data with "<FNC1>" before every "(" that follows an element whose
// application identifier has no predefined length, unless the text has FNC1 there.
std::string AddGs1Separators(std::string_view value);
