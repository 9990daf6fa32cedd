#pragma once
// What printing needs of a design's merge binding: whether it fills labels from merge data,
// how many, and the record selection made for printing. The merge subsystem installs the
// source; without one every design counts as one without merge data.

#include <cstdint>
#include <memory>

class TSheetObject;

class I_PrintMergeSource {
public:
    virtual ~I_PrintMergeSource() = default;
    // Whether the design is bound to merge data, read or not.
    virtual bool HasMergeData(TSheetObject& sheet) = 0;
    // Labels to fill: of the whole binding, or of the record selection made for printing;
    // none while the binding cannot be read.
    virtual int32_t DataCount(TSheetObject& sheet, bool printSelection) = 0;
    // False for a design whose binding cannot be read (its file moved or deleted): it is tried
    // once more, and the user told when it still fails. Nothing is to be printed from it then.
    // A binding whose data file changed since it read it is read again first, the user told.
    virtual bool Readable(TSheetObject& sheet) = 0;
    // Whether the data the labels read are still those read: no data file rewritten or
    // replaced since. A job asks after each page, so that none prints records of two files.
    virtual bool AsRead(TSheetObject& sheet) = 0;
    virtual void ClearPrintSelection(TSheetObject& sheet) = 0;
};

// None until the merge subsystem installs one.
I_PrintMergeSource* PrintMergeSource();
void SetPrintMergeSource(std::unique_ptr<I_PrintMergeSource> source);
