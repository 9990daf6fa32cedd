#pragma once
// The print settings of one design: which sides, how many copies, which labels or records,
// position adjustments, output options, and the printer with its settings used last. They
// live beside the design in a side file ("VRK-PI", the design's name with the extension PMI);
// the design file never holds them.

#include "document/SheetObject.h"
#include "foundation/Coordinate.h"
#include "printing/PageList.h"
#include "printing/PrinterRecord.h"

#include <memory>

// Stored numbers: 0 and 1 the front side, 2 the back only, 3 both.
enum class TPrintSides : uint8_t { Unchosen = 0, Front = 1, Back = 2, Both = 3 };

struct TSelectedPages {
    int32_t Count = 0;
    bool HasFirstPage = false;
    bool HasLastPage = false;
};

class TPrintingInfo : public TSheetPrintSettings {
public:
    // The defaults, with the default printer and its driver's settings when there is one.
    TPrintingInfo();
    ~TPrintingInfo() override;

    bool Used = false;
    bool PrintFrame = false;
    bool ViaBitmap = false;
    bool Mirror = false;
    // Kept and copied, never consulted.
    bool Flag3 = false;
    bool PrintTombo = false;
    TPrintSides PrintSides = TPrintSides::Unchosen;
    bool SidesInPasses = true;
    bool ConfirmSides = true;
    bool FromLastSheet = false;
    bool VertReverse = false;
    // 1/100 mm; plus moves the print down and right.
    TCoordValue VertAdjust;
    TCoordValue HorzAdjust;
    int32_t Copies = 1;
    bool Collate = false;
    AnsiString PageList;
    bool PrintPageNumber = false;

    TPrinterRecord* GetPrinter() const { return m_printer.get(); }
    // Takes the record (nullptr: none).
    void SetPrinterRecord(std::unique_ptr<TPrinterRecord> record);

    void Assign(const TSheetPrintSettings& other) override;

    // The side file's name: the design path with its extension (after the file name's last
    // dot) replaced by PMI; empty for an empty path.
    static AnsiString GetInfoFileName(const AnsiString& designPath);
    // Reads the side file when there is one. A file of another kind or a later version is left
    // alone; a damaged one changes nothing. Marks the settings used after a complete read.
    void LoadFromFile(const AnsiString& designPath) override;
    // Writes the side file (replacing the old one only once complete) while the settings are
    // used, else removes it. A failure shows "印刷情報ファイルが作成できません".
    void SaveToFile(const AnsiString& designPath) override;
    // Makes the stored printer current; every failure is swallowed.
    void SelectStoredPrinter() override;

    // The whole side file: signature, version and record.
    void WriteInfoFile(TStream& stream) const;
    // False (settings unchanged) for a file of another kind or a later version; a damaged
    // record raises, and changes nothing either.
    bool ReadInfoFile(TStream& stream);
    // The record after the file's version word; reading is all or nothing.
    virtual void SaveToStream(TStream& stream) const;
    virtual void LoadFromStream(TStream& stream);

    // Fits the settings to the sheet before they are shown or printed; records -1 means the
    // design has no merge data. A count of one whole sheet of the paper they were last fitted
    // to becomes one of the sheet's paper. A stored printer that cannot be restored is told in
    // an information box.
    virtual void PrepareForSheet(TSheetObject& sheet, int32_t records);
    // Sheets the settings print.
    int32_t GetPageCount(const TSheetObject& sheet, int32_t records) const;
    TSelectedPages CountSelectedPages(const TSheetObject& sheet, int32_t records) const;
    AnsiString NormalizePageList(const TSheetObject& sheet, int32_t records) const;
    // The zero-based sheet printed as the n-th page of a page-list job; -1 for none.
    static int32_t ListedPageIndex(const AnsiString& pageList, int64_t n);
    // The start-label option does not apply to the sheet's paper.
    static bool IgnoresStartLabel(const TSheetObject& sheet);

    // Clearing bitmap printing clears mirroring; mirroring needs the bitmap path.
    void SetBitmapPrinting(bool value);
    void SetMirrorPrinting(bool value);

private:
    // The record's names, driver name included, and settings into the own record (made when
    // there is none): a driver name left behind would name another printer's driver.
    void TakePrinter(const TPrinterRecord& record);
    // Count is the labels of one sheet of labelsBefore of a design without merge data.
    bool CountsTheWholeSheetOf(const TSheetObject& sheet, int32_t labelsBefore) const;

    std::unique_ptr<TPrinterRecord> m_printer;
    int32_t m_preparedLabels = 0; // labels per sheet when last fitted; 0 before
};

using TPrintingInfoClass = std::unique_ptr<TPrintingInfo> (*)();

// Holds the class every new print settings object is made of.
class TPrInfoManager {
public:
    TPrintingInfoClass InfoClass;
    std::unique_ptr<TPrintingInfo> Create() const { return InfoClass(); }
};

TPrInfoManager& PrInfoManager();
