#pragma once
// The sheet class the program makes: a product sheet whose print settings live in a side
// file beside the design file, written after every save and read after every open.

#include "mergedata/RMSheetObject.h"

class TGYSheetObject : public TRMSheetObject {
public:
    static TSheetClass ClassInfo();
    TSheetClass ClassType() const override { return ClassInfo(); }

    // The base save, then (only when it succeeded) the side file; the result is the save's.
    bool SaveToFile(const AnsiString& path) override;
    // The base open, then the side file of that path into the sheet's print settings.
    static std::unique_ptr<TSheetObject> Open(const AnsiString& path, bool quiet = false);
};
