#pragma once
// Paper types: one label sheet each, as a regular grid of equal labels, freely placed
// labels, or one label per sheet. Every consumer of paper geometry (editors, printing,
// crop marks, the paper dialogs) asks a paper for its label count, the geometry of label n
// and, for grids, the print order of a position. The paper record written here is the
// one form of a paper in the catalogue and in design files.

#include "foundation/Coordinate.h"
#include "paper/PaperPicture.h"
#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCanvas;
class I_GraphicsCanvas;
class TPaperType;

RM_DECLARE_EXCEPTION(EPaperDefException, Exception);

// A paper length (stored in 1/100 mm) in millimetres.
inline double HundredthsToMm(int32_t hundredths)
{
    return hundredths / 100.0;
}

// A label rectangle enlarged by the bleed on every side, with how far the bleed has to be
// cut back on each side so as not to run into a neighbouring label. 1/100 mm.
struct TLabelGeometry {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BleedX = 0;
    int32_t BleedY = 0;
    int32_t InsetLeft = 0;
    int32_t InsetTop = 0;
    int32_t InsetRight = 0;
    int32_t InsetBottom = 0;

    friend bool operator==(const TLabelGeometry&, const TLabelGeometry&) = default;
};

void ClearLabelGeometry(TLabelGeometry& geometry);

// The six layout bytes a design keeps with its paper. The paper reads Rotated (0 upright,
// 1 a quarter turn) and LabelOrder (0 row by row, 1 column by column from the left, 2
// column by column from the right); the rest belongs to the design.
struct TSheetLayout {
    uint8_t Rotated = 0;
    uint8_t PerLabelDesigns = 0;
    uint8_t DoubleSided = 0;
    uint8_t LabelOrder = 0;
    uint8_t BackSideMirror = 0;
    uint8_t UsePutinNumbering = 0;

    friend bool operator==(const TSheetLayout&, const TSheetLayout&) = default;
};

// Label outline shapes.
enum : uint8_t {
    lsRectangle = 0,
    lsEllipse = 1,
    lsRoundRect = 2,
    lsShapeImage = 3,
};

// Largest count of columns, rows or free labels a paper may have (the editors' limit).
constexpr int32_t MaxPaperLabelCount = 999;

// The outline of a label and its pictures, shared by every kind.
struct TLabelShapeData {
    uint8_t Shape = lsRectangle;
    TCoordValue CornerRadius;
    TPaperPictureRef ShapeImage;
    TPaperPictureRef FrontImage;
    TPaperPictureRef BackImage;

    void AssignShape(const TLabelShapeData& source) { *this = source; }
    bool SameShape(const TLabelShapeData& other) const
    {
        return Shape == other.Shape && CornerRadius == other.CornerRadius;
    }
    // Fields shape .. guide pictures of a version-1 record.
    void SaveShapeToStream(TStream& stream) const;
    void LoadShapeFromStream(TStream& stream);
    void LoadShapeImageData(TStream& stream);
};

// A paper class: its name and how to make an empty instance (the class reference through
// which the kind registry creates any kind).
struct TPaperTypeClassInfo {
    const char* Name;
    std::unique_ptr<TPaperType> (*Create)();
};
using TPaperTypeClass = const TPaperTypeClassInfo*;

class TPaperType {
public:
    virtual ~TPaperType() = default;

    AnsiString Name;
    AnsiString Group;
    AnsiString InfoText;
    AnsiString ProductNumbers;
    AnsiString DisplayName;
    AnsiString KindText;
    // Lines separated by CR, each "category TAB sub-category".
    AnsiString Categories;
    TCoordPoint Size;
    // Built-in paper; set only from a record's kind word or the older text form.
    bool System = false;

    virtual TPaperTypeClass ClassType() const = 0;
    virtual int32_t GetLabelCount() const = 0;

    // A new paper of the same kind with the same contents; never a system paper.
    std::unique_ptr<TPaperType> Clone() const;

    // Draws every label's outline, guide picture and shape picture. origin: device offset
    // in pixels; scaleX/Y: pixels per 1/100 mm. printerCanvas: the canvas is a printer's
    // (black 2-pixel outlines, pictures stretched into place). mirror draws the back side.
    virtual void DrawLabels(TCanvas& canvas, const TPoint& origin, double scaleX, double scaleY,
                            bool rotated, bool mirror, bool printerCanvas = false) const;

    // The source must be of the same kind (else EPaperDefException "Assign").
    virtual void Assign(const TPaperType& source);
    virtual void GetLabelGeometry(int32_t index, bool rotated, bool mirror, int32_t bleed,
                                  TLabelGeometry& geometry) const = 0;
    virtual void SaveToStream(TStream& stream) const;
    virtual void LoadFromStream(TStream& stream, int32_t kindWord);
    // Loads every deferred picture from the stream the paper was read from.
    virtual void LoadImageData(TStream& stream) = 0;
    virtual bool IsEqual(const TPaperType& other) const;
    virtual bool IsSameLayout(const TPaperType& other) const;
    virtual int32_t GetMinimumMargin() const = 0;
    // Crop marks around the labels and a frame around each label, for printing; the
    // elements go to recorder, in mm shifted by offset. The base adds no crop marks.
    virtual void AddTomboMarks(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                               const TFloatPoint& offset) const;
    virtual void AddPrintFrames(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                                const TFloatPoint& offset) const;

    // Places a rectangle or geometry of the upright sheet onto the turned and/or mirrored one.
    TCoordRect TransformRect(const TCoordRect& rect, bool rotated, bool mirror) const;
    void TransformGeometry(TLabelGeometry& geometry, bool rotated, bool mirror) const;

    // Asks the printer to confirm the paper (size in mm, upright), then prints the label
    // outlines on one page with title as the job's title. False when nothing was printed:
    // no printer installed for it (SetPaperPrinter), or the paper was not confirmed.
    bool PrintTestSheet(const AnsiString& title) const;

    // Reads a whole record; the kind comes from the paper manager's registry.
    static std::unique_ptr<TPaperType> CreateFromStream(TStream& stream);

protected:
    TPaperType() = default;
    // Label i's device rectangle before scaling (1/100 mm on the placed sheet), its shape
    // and its guide picture for the side drawn.
    struct TLabelFace {
        TCoordRect Rect;
        const TLabelShapeData* Shape = nullptr;
    };
    virtual TLabelFace GetLabelFace(int32_t index, bool rotated, bool mirror) const;
    TPaperType(const TPaperType&) = default;
    TPaperType& operator=(const TPaperType&) = default;

    bool SameNames(const TPaperType& other) const;
};

class TFixedPaperType : public TPaperType, public TLabelShapeData {
public:
    TCoordPoint Margin;
    // Space between neighbouring labels, not the pitch.
    TCoordPoint Gap;
    TCoordPoint LabelSize;
    int32_t Rows = 0;
    int32_t Columns = 0;

    static TPaperTypeClass ClassInfo();
    static std::unique_ptr<TPaperType> Create();
    TPaperTypeClass ClassType() const override { return ClassInfo(); }

    int32_t GetLabelCount() const override;
    void Assign(const TPaperType& source) override;
    void GetLabelGeometry(int32_t index, bool rotated, bool mirror, int32_t bleed,
                          TLabelGeometry& geometry) const override;
    void SaveToStream(TStream& stream) const override;
    void LoadFromStream(TStream& stream, int32_t kindWord) override;
    void LoadImageData(TStream& stream) override;
    bool IsEqual(const TPaperType& other) const override;
    bool IsSameLayout(const TPaperType& other) const override;
    int32_t GetMinimumMargin() const override;
    void AddTomboMarks(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                       const TFloatPoint& offset) const override;

    // Print order number of grid position index. Rotated other than 0 or 1: "NOT YET".
    int32_t GetLabelOrder(int32_t index, const TSheetLayout& layout) const;
};

// One freely placed label.
class TLabelType : public TLabelShapeData {
public:
    TCoordPoint Position;
    TCoordPoint Size;

    std::unique_ptr<TLabelType> Clone() const { return std::make_unique<TLabelType>(*this); }
    bool IsEqual(const TLabelType& other) const;
    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);
};

class TFreePaperType : public TPaperType {
public:
    TFreePaperType() = default;
    TFreePaperType(const TFreePaperType&) = delete;
    TFreePaperType& operator=(const TFreePaperType&) = delete;

    static TPaperTypeClass ClassInfo();
    static std::unique_ptr<TPaperType> Create();
    TPaperTypeClass ClassType() const override { return ClassInfo(); }

    int32_t GetLabelCount() const override { return static_cast<int32_t>(m_labels.size()); }
    void Assign(const TPaperType& source) override;
    void GetLabelGeometry(int32_t index, bool rotated, bool mirror, int32_t bleed,
                          TLabelGeometry& geometry) const override;
    void SaveToStream(TStream& stream) const override;
    void LoadFromStream(TStream& stream, int32_t kindWord) override;
    void LoadImageData(TStream& stream) override;
    bool IsEqual(const TPaperType& other) const override;
    bool IsSameLayout(const TPaperType& other) const override;
    int32_t GetMinimumMargin() const override;

    // Appends and takes ownership.
    void AddLabel(std::unique_ptr<TLabelType> label);
    void DeleteLabel(int32_t index);
    void ClearLabels() { m_labels.clear(); }
    // Index outside the list: EListError.
    TLabelType& GetLabel(int32_t index);
    const TLabelType& GetLabel(int32_t index) const;

protected:
    TLabelFace GetLabelFace(int32_t index, bool rotated, bool mirror) const override;

private:
    std::vector<std::unique_ptr<TLabelType>> m_labels;
};

class TOnePaperType : public TPaperType, public TLabelShapeData {
public:
    // Outline of the single label on the sheet.
    TCoordRect LabelRect;

    static TPaperTypeClass ClassInfo();
    static std::unique_ptr<TPaperType> Create();
    TPaperTypeClass ClassType() const override { return ClassInfo(); }

    int32_t GetLabelCount() const override { return 1; }
    void Assign(const TPaperType& source) override;
    void GetLabelGeometry(int32_t index, bool rotated, bool mirror, int32_t bleed,
                          TLabelGeometry& geometry) const override;
    void SaveToStream(TStream& stream) const override;
    void LoadFromStream(TStream& stream, int32_t kindWord) override;
    void LoadImageData(TStream& stream) override;
    bool IsEqual(const TPaperType& other) const override;
    bool IsSameLayout(const TPaperType& other) const override;
    int32_t GetMinimumMargin() const override { return 0; }
    void AddTomboMarks(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                       const TFloatPoint& offset) const override;
    void AddPrintFrames(I_GraphicsCanvas& recorder, bool rotated, bool mirror,
                        const TFloatPoint& offset) const override;

protected:
    TLabelFace GetLabelFace(int32_t index, bool rotated, bool mirror) const override;
};

// Gives a paper without them the name and kind the information box shows: its own name, and
// "ラベル用紙", "フリー配置" or "単票" by its kind.
void FillShownNames(TPaperType& paper);

// The print order of label position index: a grid's own order, else the index itself, so
// that each placed label of a free-layout paper takes the next count or record.
int32_t LabelPrintOrder(const TPaperType& paper, int32_t index, const TSheetLayout& layout);

// The printing subsystem's part of the paper editors: the printer's confirmation of a paper,
// one printed page of a test sheet, and the printer set-up. Until it installs one, no test
// sheet is printed.
class I_PaperPrinter {
public:
    virtual ~I_PaperPrinter() = default;
    virtual bool ConfirmPaper(double widthMM, double heightMM) = 0;
    // Prints one page, with title as the job's title; draw paints it on the printer's canvas.
    virtual bool PrintPage(const AnsiString& title, const std::function<void(TCanvas&)>& draw) = 0;
    // The printer set-up dialog of the program's printer; what the user chose there stays.
    virtual void ShowSetupDialog() = 0;
};
I_PaperPrinter* PaperPrinter();
// The caller keeps ownership; nullptr removes it.
void SetPaperPrinter(I_PaperPrinter* printer);

// A picture turned a quarter turn the way turned sheets are: pixel (x, y) goes to
// (y, width - 1 - x).
QImage TurnQuarter(const QImage& image);
