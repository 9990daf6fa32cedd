#pragma once
// Changing a design's merge binding as the binding pop-up does it: the working copy of what
// the user chose, applied as a new binding that replaces the old one only once it is made;
// importing the source into the design's data sheet; and releasing the binding with its
// merge objects.

#include "platform/AnsiString.h"

#include <array>
#include <cstdint>

class TDataSheet;
class TPutinInfo;
class TSheetObject;

struct TMergeBindingCopy {
    uint8_t Kind = 4; // TPutinDatabaseKind; Excel without a binding
    AnsiString Path;  // the file; for text the folder of the file
    AnsiString Table; // sheet or table; for text the file name
    AnsiString QuantityField;
    AnsiString ImageFolder;
    std::array<AnsiString, 3> ImageLinkFields;

    // The binding's values, or the defaults without one.
    static TMergeBindingCopy Of(const TPutinInfo* binding);
    bool SameAs(const TPutinInfo& binding) const;
};

enum class TApplyResult {
    Unchanged, // no path, or the binding holds all of it already
    Applied,
    // The source did not open; the previous binding stays (and stays open).
    Failed,
};

// Makes the binding the working copy describes and gives it to the design, closing the old one
// only when the new one is made. An empty table binds the source's first table and takes its
// name. A failure is shown with its message and leaves the design's binding as it was; an
// error opening the new binding is shown too. The copy takes the binding's values afterwards.
TApplyResult ApplyMergeBinding(TSheetObject& sheet, TMergeBindingCopy& copy);

// The data sheet has a record with any value.
bool DataSheetHoldsData(const TDataSheet& sheet);

// Applying the copy would bind another source in place of the design's data sheet while that
// holds data: its records stay in the design, but are no longer merged.
bool LeavesFilledDataSheet(TSheetObject& sheet, const TMergeBindingCopy& copy);

// Reads the binding's records into a new data sheet: number fields (small integer, integer,
// float, currency) become kind 1, memos kind 6 and the rest text; dates are written
// "YYYY/MM/DD", nulls stay empty; every record is appended as a new one. A sheet that holds
// data is replaced only after the question "データシートの内容を置き換えます。よろしいですか？" is
// answered Yes; the new sheet goes in only when the whole source was read. False when nothing
// changed (the source did not open, its error shown, or the user said no).
bool ImportIntoDataSheet(TSheetObject& sheet, TPutinInfo& binding);

// Faces of the design holding an object with a merge binding.
bool HasMergeObjects(const TSheetObject& sheet);
// Deletes every merge object of every face, one undoable step per face.
void DeleteMergeObjects(TSheetObject& sheet);
