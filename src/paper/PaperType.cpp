/*
 * Implements the paper kinds: their label geometry, comparison, copying and stream records.
 * CreateFromStream reads the kind word, makes an object of that class through the paper manager
 * and lets its LoadFromStream read the rest; SaveToStream writes the same fields in the same
 * order, so the two must change together. Geometry is worked out on the unturned sheet and then
 * passed through a shared rotate and mirror step. Lengths are in hundredths of a millimetre, and
 * sums that could overflow are formed in 64 bits and clamped. Skipped pictures are fetched later
 * through LoadImageData.
 */
#include "paper/PaperType.h"

#include "foundation/BinaryRecords.h"
#include "paper/PaperManager.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// The kind word holds the kind number in its low four bits, with flags above. A system grid paper
// (kind 0) is saved as 0x10 + 0x100 = 0x110, one label without the system flag as 0x102.
constexpr int32_t KindMask = 0x0F;
constexpr int32_t KindSystemBit = 0x10;
constexpr int32_t KindStringsBit = 0x100;
// Announces the four strings that follow InfoText. The value 3 written below includes this bit.
constexpr int32_t StringFlagsMoreStrings = 0x02;
constexpr int32_t StringFlagsWritten = 3;

// Used for the columns and rows of a grid, where 0 is invalid; free papers read their count
// themselves because they may be empty.
int32_t ReadLabelCount(TStream& stream)
{
    const int32_t count = ReadWord(stream);
    if (count < 1 || count > MaxPaperLabelCount)
        throw EDataFileException();
    return count;
}

void WriteLabelCount(TStream& stream, int32_t count)
{
    // A count the reader would refuse is never written.
    if (count < 1 || count > MaxPaperLabelCount)
        throw EDataFileException();
    WriteWord(stream, static_cast<uint16_t>(count));
}

// Missing pictures and those already loaded are passed over.
void LoadPicture(TPaperPictureRef& picture, TStream& stream)
{
    if (picture && picture->IsDeferred())
        picture->LoadSkippedBlock(stream);
}

std::unique_ptr<TPaperType> MakeFixed() { return std::make_unique<TFixedPaperType>(); }
std::unique_ptr<TPaperType> MakeFree() { return std::make_unique<TFreePaperType>(); }
std::unique_ptr<TPaperType> MakeOne() { return std::make_unique<TOnePaperType>(); }

// The address of these objects is the identity of a class: ClassType results are compared as
// pointers, so there must be one object per class.
const TPaperTypeClassInfo FixedClassInfo{"TFixedPaperType", &MakeFixed};
const TPaperTypeClassInfo FreeClassInfo{"TFreePaperType", &MakeFree};
const TPaperTypeClassInfo OneClassInfo{"TOnePaperType", &MakeOne};

// The class check is what makes the static_cast valid. The Assign overrides call this first, so a
// source of another kind raises before the target has changed.
template <class T>
const T& SameKind(const TPaperType& source, const TPaperType& target)
{
    if (source.ClassType() != target.ClassType())
        throw EPaperDefException("Assign");
    return static_cast<const T&>(source);
}

} // namespace

void ClearLabelGeometry(TLabelGeometry& geometry)
{
    geometry = TLabelGeometry{};
}

// ---- label shapes ---------------------------------------------------------------------

void TLabelShapeData::SaveShapeToStream(TStream& stream) const
{
    WriteWord(stream, Shape);
    CornerRadius.SaveToStream(stream);
    // The presence word tells the loader whether a block follows, since the block itself has no
    // mark for a missing picture.
    WriteWord(stream, ShapeImage ? 1 : 0);
    if (ShapeImage)
        ShapeImage->WriteBlock(stream);
    // Bit 1 stands for the front picture and bit 2 for the back one; with both the word is 3 and
    // the front block comes first.
    WriteWord(stream, (FrontImage ? 1 : 0) | (BackImage ? 2 : 0));
    if (FrontImage)
        FrontImage->WriteBlock(stream);
    if (BackImage)
        BackImage->WriteBlock(stream);
}

void TLabelShapeData::LoadShapeFromStream(TStream& stream)
{
    Shape = static_cast<uint8_t>(ReadWord(stream));
    CornerRadius.LoadFromStream(stream);
    // Old pictures are dropped first, so an object loaded a second time does not keep one that the
    // new record lacks.
    ShapeImage.reset();
    FrontImage.reset();
    BackImage.reset();
    if (ReadWord(stream) == 1)
        ShapeImage = ReadPaperPicture(stream);
    const int32_t guides = ReadWord(stream);
    if (guides & 1)
        FrontImage = ReadPaperPicture(stream);
    if (guides & 2)
        BackImage = ReadPaperPicture(stream);
}

void TLabelShapeData::LoadShapeImageData(TStream& stream)
{
    // Each picture seeks to its own remembered position, so the stream may stand anywhere when
    // this is called.
    LoadPicture(ShapeImage, stream);
    LoadPicture(FrontImage, stream);
    LoadPicture(BackImage, stream);
}

// ---- the base kind --------------------------------------------------------------------

std::unique_ptr<TPaperType> TPaperType::Clone() const
{
    // Creating through ClassType gives the copy the real class of this object, and the virtual
    // Assign then copies the fields of that class too.
    std::unique_ptr<TPaperType> copy = ClassType()->Create();
    copy->Assign(*this);
    return copy;
}

// System is not among the copied fields, nor does SameNames compare it.
void TPaperType::Assign(const TPaperType& source)
{
    if (source.ClassType() != ClassType())
        throw EPaperDefException("Assign");
    Group = source.Group;
    Name = source.Name;
    Size = source.Size;
    InfoText = source.InfoText;
    ProductNumbers = source.ProductNumbers;
    DisplayName = source.DisplayName;
    KindText = source.KindText;
    Categories = source.Categories;
}

// Compares the class along with the texts and the sheet size. The IsEqual overrides rely on that:
// their casts are valid only after this has answered true.
bool TPaperType::SameNames(const TPaperType& other) const
{
    return ClassType() == other.ClassType() && Group == other.Group && Name == other.Name &&
           Size == other.Size && InfoText == other.InfoText &&
           ProductNumbers == other.ProductNumbers && DisplayName == other.DisplayName &&
           KindText == other.KindText && Categories == other.Categories;
}

bool TPaperType::IsEqual(const TPaperType& other) const
{
    return SameNames(other);
}

// The base kind has no label layout to compare; the derived kinds check the class and their own
// fields.
bool TPaperType::IsSameLayout(const TPaperType&) const
{
    return true;
}

void TPaperType::SaveToStream(TStream& stream) const
{
    // Looked up before the first write, so an unregistered class raises without leaving bytes in
    // the stream.
    const int32_t kind = PaperManager().PaperTypeToNumber(ClassType());
    WriteLong(stream, kind | (System ? KindSystemBit : 0) | KindStringsBit);
    WriteString(stream, Name);
    WriteString(stream, Group);
    Size.SaveToStream(stream);
    WriteLong(stream, StringFlagsWritten);
    WriteString(stream, InfoText);
    WriteString(stream, ProductNumbers);
    WriteString(stream, DisplayName);
    WriteString(stream, KindText);
    WriteString(stream, Categories);
}

// Expects the kind word to be consumed already, as CreateFromStream does, and uses it to know
// whether the optional strings follow.
void TPaperType::LoadFromStream(TStream& stream, int32_t kindWord)
{
    Name = ReadString(stream);
    Group = ReadString(stream);
    Size.LoadFromStream(stream);
    // Records without the optional strings must end up with empty ones, even when the object held
    // others before.
    InfoText.clear();
    ProductNumbers.clear();
    DisplayName.clear();
    KindText.clear();
    Categories.clear();
    if (kindWord & KindStringsBit) {
        const int32_t flags = ReadLong(stream);
        InfoText = ReadString(stream);
        // InfoText is read in either case; the other four strings depend on this bit.
        if (flags & StringFlagsMoreStrings) {
            ProductNumbers = ReadString(stream);
            DisplayName = ReadString(stream);
            KindText = ReadString(stream);
            Categories = ReadString(stream);
        }
    }
}

std::unique_ptr<TPaperType> TPaperType::CreateFromStream(TStream& stream)
{
    const int32_t kindWord = ReadLong(stream);
    // Kind numbers beyond the registry raise EListError here, before an object is made.
    TPaperTypeClass kind = PaperManager().NumberToPaperType(kindWord & KindMask);
    std::unique_ptr<TPaperType> paper = kind->Create();
    paper->System = (kindWord & KindSystemBit) != 0;
    paper->LoadFromStream(stream, kindWord);
    return paper;
}

// Turns a rectangle a quarter counterclockwise, then mirrors it left to right on the turned page.
// On a 21000 x 29700 sheet, (1000, 2000)-(6000, 5000) becomes (2000, 15000)-(5000, 20000) when
// rotated. Mirroring that across the new width 29700 gives (24700, 15000)-(27700, 20000).
TCoordRect TPaperType::TransformRect(const TCoordRect& rect, bool rotated, bool mirror) const
{
    int32_t left = rect.Left(), top = rect.Top(), right = rect.Right(), bottom = rect.Bottom();
    const int32_t width = Size.X.Value;
    int32_t pageWidth = width;
    if (rotated) {
        // All four sides are computed before one is overwritten, because each depends on an old
        // value.
        const int32_t l = top, t = width - right, r = bottom, b = width - left;
        left = l;
        top = t;
        right = r;
        bottom = b;
        pageWidth = Size.Y.Value;
    }
    if (mirror) {
        // The sides change places: the old right edge gives the new left one, which keeps left
        // below right.
        const int32_t l = pageWidth - right;
        right = pageWidth - left;
        left = l;
    }
    return TCoordRect(left, top, right, bottom);
}

// Applies the same turn and mirror as TransformRect to a label given by position and size, and
// carries its bleeds and insets along. The geometry must still be that of the unturned sheet.
void TPaperType::TransformGeometry(TLabelGeometry& g, bool rotated, bool mirror) const
{
    if (!rotated && !mirror)
        return;
    int32_t pageWidth = Size.X.Value;
    if (rotated) {
        // The copy is needed because the fields below trade places.
        const TLabelGeometry old = g;
        g.X = old.Y;
        // With X 1000 and width 5000 on a sheet 21000 wide, the new top is 21000 - 5000 - 1000 =
        // 15000.
        g.Y = Size.X.Value - old.Width - old.X;
        g.Width = old.Height;
        g.Height = old.Width;
        g.BleedX = old.BleedY;
        g.BleedY = old.BleedX;
        // Insets follow their edges through the counterclockwise turn: top goes to left, right to
        // top, bottom to right and left to bottom.
        g.InsetLeft = old.InsetTop;
        g.InsetTop = old.InsetRight;
        g.InsetRight = old.InsetBottom;
        g.InsetBottom = old.InsetLeft;
        // Mirroring happens on the turned page, whose width is the old height.
        pageWidth = Size.Y.Value;
    }
    if (mirror) {
        g.X = pageWidth - g.Width - g.X;
        // A left to right mirror exchanges the side insets; those at top and bottom stay.
        std::swap(g.InsetLeft, g.InsetRight);
    }
}

// ---- grid -----------------------------------------------------------------------------

TPaperTypeClass TFixedPaperType::ClassInfo() { return &FixedClassInfo; }
std::unique_ptr<TPaperType> TFixedPaperType::Create() { return MakeFixed(); }

int32_t TFixedPaperType::GetLabelCount() const
{
    // Answering 0 here also protects GetLabelGeometry: its range check then refuses any index
    // before it divides by Columns.
    if (Columns <= 0 || Rows <= 0)
        return 0;
    return ClampToInt32(int64_t(Columns) * Rows);
}

void TFixedPaperType::Assign(const TPaperType& source)
{
    const auto& s = SameKind<TFixedPaperType>(source, *this);
    TPaperType::Assign(source);
    Margin = s.Margin;
    Gap = s.Gap;
    LabelSize = s.LabelSize;
    Rows = s.Rows;
    Columns = s.Columns;
    AssignShape(s);
}

// Places a label by its column and row, enlarges it by the bleed on every side and records in the
// insets how much of that bleed neighbouring labels take away. Raises EPaperDefException for an
// index outside the grid.
void TFixedPaperType::GetLabelGeometry(int32_t index, bool rotated, bool mirror, int32_t bleed,
                                       TLabelGeometry& g) const
{
    if (index < 0 || index >= GetLabelCount())
        throw EPaperDefException("TFixedPaperType.GetLabelGeometry");
    const int32_t b = bleed;
    // Labels are numbered row by row from the top left: with 3 columns, index 4 is column 1, row
    // 1.
    const int32_t col = index % Columns;
    const int32_t row = index / Columns;
    // With labels 6000 wide, gap 200, margin 1000 and bleed 300, column 1 starts at 6200 + 1000 -
    // 300 = 6900 and is 6600 wide.
    g.X = ClampToInt32(int64_t(col) * (int64_t(LabelSize.X.Value) + Gap.X.Value) + Margin.X.Value - b);
    g.Y = ClampToInt32(int64_t(row) * (int64_t(LabelSize.Y.Value) + Gap.Y.Value) + Margin.Y.Value - b);
    g.Width = ClampToInt32(int64_t(LabelSize.X.Value) + 2 * int64_t(b));
    g.Height = ClampToInt32(int64_t(LabelSize.Y.Value) + 2 * int64_t(b));
    g.BleedX = b;
    g.BleedY = b;
    // Between labels each keeps at most half of the gap; the block's outer edges keep all.
    const int32_t hx = int64_t(Gap.X.Value) < 2 * int64_t(b) ? Gap.X.Value / 2 : b;
    const int32_t hy = int64_t(Gap.Y.Value) < 2 * int64_t(b) ? Gap.Y.Value / 2 : b;
    // In that example half the gap is 100, so an inner edge is inset by 300 - 100 = 200 and keeps
    // 100 of its bleed. Two neighbours thus meet in the middle of the gap.
    g.InsetLeft = col == 0 ? 0 : b - hx;
    g.InsetRight = col == Columns - 1 ? 0 : b - hx;
    g.InsetTop = row == 0 ? 0 : b - hy;
    g.InsetBottom = row == Rows - 1 ? 0 : b - hy;
    // Comes last, as the insets above are tied to the columns and rows of the unturned sheet.
    TransformGeometry(g, rotated, mirror);
}

// Grid papers alone have a choice of order; for the other kinds the index is the order.
int32_t LabelPrintOrder(const TPaperType& paper, int32_t index, const TSheetLayout& layout)
{
    const auto* grid = dynamic_cast<const TFixedPaperType*>(&paper);
    return grid ? grid->GetLabelOrder(index, layout) : index;
}

// Converts a label index into its place in the printing sequence. With 3 columns, 2 rows and index
// 1, an unrotated sheet gives 1 for order 0. Rotated, the label sits in column 0, row 1 of a grid
// of 2 x 3 and gives 2 for order 0, 1 for order 1 and 4 for order 2.
int32_t TFixedPaperType::GetLabelOrder(int32_t index, const TSheetLayout& layout) const
{
    // Guards the division and remainder below against a grid without columns.
    if (Columns <= 0 || Rows <= 0)
        return 0;
    int32_t col = index % Columns;
    int32_t row = index / Columns;
    int32_t cols = Columns;
    int32_t rows = Rows;
    if (layout.Rotated == 1) {
        std::swap(col, row);
        std::swap(cols, rows);
        // Matches the turn in TransformGeometry, where the rightmost column becomes the top row.
        row = rows - row - 1;
    } else if (layout.Rotated != 0) {
        throw EPaperDefException("NOT YET");
    }
    switch (layout.LabelOrder) {
    case 0:
        // Row by row, from the left.
        return cols * row + col;
    case 1:
        // Column by column, starting at the left.
        return col * rows + row;
    case 2:
        // Column by column, starting at the right.
        return (cols - col - 1) * rows + row;
    default:
        return 0;
    }
}

void TFixedPaperType::SaveToStream(TStream& stream) const
{
    TPaperType::SaveToStream(stream);
    // Record version 1 tells the loader that shape data follows the counts.
    WriteWord(stream, 1);
    Margin.SaveToStream(stream);
    Gap.SaveToStream(stream);
    LabelSize.SaveToStream(stream);
    // Columns go before rows, and the loader has to read them in that order.
    WriteLabelCount(stream, Columns);
    WriteLabelCount(stream, Rows);
    SaveShapeToStream(stream);
}

void TFixedPaperType::LoadFromStream(TStream& stream, int32_t kindWord)
{
    TPaperType::LoadFromStream(stream, kindWord);
    const int32_t version = ReadWord(stream);
    Margin.LoadFromStream(stream);
    Gap.LoadFromStream(stream);
    LabelSize.LoadFromStream(stream);
    Columns = ReadLabelCount(stream);
    Rows = ReadLabelCount(stream);
    if (version == 1) {
        LoadShapeFromStream(stream);
    } else {
        // Records of another version carry no shape, so one left from earlier content is replaced
        // by the default.
        AssignShape(TLabelShapeData{});
    }
}

void TFixedPaperType::LoadImageData(TStream& stream)
{
    LoadShapeImageData(stream);
}

bool TFixedPaperType::IsEqual(const TPaperType& other) const
{
    if (!SameNames(other))
        return false;
    const auto& o = static_cast<const TFixedPaperType&>(other);
    return IsSameLayout(other) && SameShape(o);
}

// Compares the grid alone. Sheet size and label shape do not count here; IsEqual adds them.
bool TFixedPaperType::IsSameLayout(const TPaperType& other) const
{
    if (other.ClassType() != ClassType())
        return false;
    const auto& o = static_cast<const TFixedPaperType&>(other);
    return Margin == o.Margin && Gap == o.Gap && LabelSize == o.LabelSize && Rows == o.Rows &&
           Columns == o.Columns;
}

int32_t TFixedPaperType::GetMinimumMargin() const
{
    // Looks at the left and top margins; what remains at the right and bottom is not considered.
    return std::min(Margin.X.Value, Margin.Y.Value);
}

// ---- free labels ----------------------------------------------------------------------

bool TLabelType::IsEqual(const TLabelType& other) const
{
    return Position == other.Position && Size == other.Size && SameShape(other);
}

void TLabelType::SaveToStream(TStream& stream) const
{
    WriteWord(stream, 1);
    Position.SaveToStream(stream);
    Size.SaveToStream(stream);
    SaveShapeToStream(stream);
}

void TLabelType::LoadFromStream(TStream& stream)
{
    const int32_t version = ReadWord(stream);
    Position.LoadFromStream(stream);
    Size.LoadFromStream(stream);
    // Otherwise the shape stays as it was, which is the default one for the new labels
    // TFreePaperType::LoadFromStream creates.
    if (version == 1)
        LoadShapeFromStream(stream);
}

TPaperTypeClass TFreePaperType::ClassInfo() { return &FreeClassInfo; }
std::unique_ptr<TPaperType> TFreePaperType::Create() { return MakeFree(); }

void TFreePaperType::Assign(const TPaperType& source)
{
    const auto& s = SameKind<TFreePaperType>(source, *this);
    TPaperType::Assign(source);
    // The clones are gathered in a separate list before the old labels go, so assigning a paper to
    // itself does not lose them.
    std::vector<std::unique_ptr<TLabelType>> labels;
    for (const auto& label : s.m_labels)
        labels.push_back(label->Clone());
    m_labels = std::move(labels);
}

void TFreePaperType::AddLabel(std::unique_ptr<TLabelType> label)
{
    m_labels.push_back(std::move(label));
}

void TFreePaperType::DeleteLabel(int32_t index)
{
    // Called for its range check; a bad index raises here instead of reaching erase.
    GetLabel(index);
    m_labels.erase(m_labels.begin() + index);
}

// Labels are held by pointer, so the reference survives AddLabel but not the deletion of that
// label.
TLabelType& TFreePaperType::GetLabel(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_labels.size())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *m_labels[static_cast<size_t>(index)];
}

const TLabelType& TFreePaperType::GetLabel(int32_t index) const
{
    // The cast lets both overloads share one range check; the other overload modifies nothing.
    return const_cast<TFreePaperType*>(this)->GetLabel(index);
}

// Enlarges the label by the bleed, then compares it with the other labels of the sheet to find how
// much bleed has to be given up on each side. The work grows with the number of labels for every
// call.
void TFreePaperType::GetLabelGeometry(int32_t index, bool rotated, bool mirror, int32_t bleed,
                                      TLabelGeometry& g) const
{
    const TLabelType& label = GetLabel(index);
    // The insets below are built up with max, so they must not start from values of an earlier
    // call.
    ClearLabelGeometry(g);
    const int64_t b = bleed;
    struct Box {
        int64_t left, top, right, bottom;
    };
    auto boxOf = [](const TLabelType& l) {
        return Box{l.Position.X.Value, l.Position.Y.Value,
                   int64_t(l.Position.X.Value) + l.Size.X.Value,
                   int64_t(l.Position.Y.Value) + l.Size.Y.Value};
    };
    auto enlarged = [b](Box r) { return Box{r.left - b, r.top - b, r.right + b, r.bottom + b}; };
    const Box self = boxOf(label);
    const Box big = enlarged(self);
    g.X = ClampToInt32(big.left);
    g.Y = ClampToInt32(big.top);
    g.Width = ClampToInt32(big.right - big.left);
    g.Height = ClampToInt32(big.bottom - big.top);
    g.BleedX = bleed;
    g.BleedY = bleed;
    for (size_t j = 0; j < m_labels.size(); ++j) {
        if (j == static_cast<size_t>(index))
            continue;
        const Box other = boxOf(*m_labels[j]);
        const Box otherBig = enlarged(other);
        // The enlarged boxes must truly overlap; boxes that merely share an edge do not affect
        // each other.
        const bool touches = big.left < otherBig.right && otherBig.left < big.right &&
                             big.top < otherBig.bottom && otherBig.top < big.bottom;
        if (!touches)
            continue;
        // v means the labels share some height and so compete sideways; h means they share some
        // width and compete up and down.
        bool v = self.top < other.bottom && other.top < self.bottom;
        bool h = self.left < other.right && other.left < self.right;
        if (!v && !h)
            v = h = true; // a diagonal neighbour counts on both axes
        if (v) {
            if (self.left < other.left) {
                // With this label ending at 5000, the other starting at 5200 and a bleed of 300,
                // half the gap is 100 and the right inset 200. Max keeps the demand of the closest
                // neighbour when several lie on one side.
                const int64_t gap = (other.left - self.right) / 2;
                g.InsetRight = ClampToInt32(std::max<int64_t>(g.InsetRight, g.BleedX - gap));
            } else {
                const int64_t gap = (self.left - other.right) / 2;
                g.InsetLeft = ClampToInt32(std::max<int64_t>(g.InsetLeft, g.BleedX - gap));
            }
        }
        if (h) {
            if (self.top < other.top) {
                const int64_t gap = (other.top - self.bottom) / 2;
                g.InsetBottom = ClampToInt32(std::max<int64_t>(g.InsetBottom, g.BleedY - gap));
            } else {
                const int64_t gap = (self.top - other.bottom) / 2;
                g.InsetTop = ClampToInt32(std::max<int64_t>(g.InsetTop, g.BleedY - gap));
            }
        }
    }
    TransformGeometry(g, rotated, mirror);
}

void TFreePaperType::SaveToStream(TStream& stream) const
{
    TPaperType::SaveToStream(stream);
    // Version 0 of the free record; the shape data belongs to the labels, which write versions of
    // their own.
    WriteWord(stream, 0);
    // An empty free paper is kept (the editor can delete every label); only counts the
    // reader would refuse are not written.
    if (m_labels.size() > static_cast<size_t>(MaxPaperLabelCount))
        throw EDataFileException();
    WriteWord(stream, static_cast<uint16_t>(m_labels.size()));
    for (const auto& label : m_labels)
        label->SaveToStream(stream);
}

void TFreePaperType::LoadFromStream(TStream& stream, int32_t kindWord)
{
    TPaperType::LoadFromStream(stream, kindWord);
    ReadRecordVersion(stream);
    // Zero is accepted, unlike the column and row counts of a grid.
    const int32_t count = ReadWord(stream);
    if (count > MaxPaperLabelCount)
        throw EDataFileException();
    m_labels.clear();
    for (int32_t i = 0; i < count; ++i) {
        m_labels.push_back(std::make_unique<TLabelType>());
        m_labels.back()->LoadFromStream(stream);
    }
}

void TFreePaperType::LoadImageData(TStream& stream)
{
    for (auto& label : m_labels)
        label->LoadShapeImageData(stream);
}

bool TFreePaperType::IsEqual(const TPaperType& other) const
{
    // No separate shape comparison is needed, since IsSameLayout compares the labels including
    // their shapes.
    return SameNames(other) && IsSameLayout(other);
}

// Labels are compared position by position in the list, so the same labels in another order count
// as a different layout.
bool TFreePaperType::IsSameLayout(const TPaperType& other) const
{
    if (other.ClassType() != ClassType())
        return false;
    const auto& o = static_cast<const TFreePaperType&>(other);
    if (o.m_labels.size() != m_labels.size())
        return false;
    for (size_t i = 0; i < m_labels.size(); ++i)
        if (!m_labels[i]->IsEqual(*o.m_labels[i]))
            return false;
    return true;
}

// The smallest left or top distance over the labels. A paper without labels answers the largest
// int32_t value.
int32_t TFreePaperType::GetMinimumMargin() const
{
    int32_t margin = std::numeric_limits<int32_t>::max();
    for (const auto& label : m_labels)
        margin = std::min({margin, label->Position.X.Value, label->Position.Y.Value});
    return margin;
}

// ---- one label ------------------------------------------------------------------------

TPaperTypeClass TOnePaperType::ClassInfo() { return &OneClassInfo; }
std::unique_ptr<TPaperType> TOnePaperType::Create() { return MakeOne(); }

void TOnePaperType::Assign(const TPaperType& source)
{
    const auto& s = SameKind<TOnePaperType>(source, *this);
    TPaperType::Assign(source);
    LabelRect = s.LabelRect;
    AssignShape(s);
}

// Index 0 is the single valid label, and its geometry comes from the sheet size, not from
// LabelRect. The insets stay cleared because there is no neighbour to share bleed with.
void TOnePaperType::GetLabelGeometry(int32_t index, bool rotated, bool mirror, int32_t bleed,
                                     TLabelGeometry& g) const
{
    if (index != 0)
        throw EPaperDefException("TOnePaperType.GetLabelGeometry");
    ClearLabelGeometry(g);
    // The whole sheet, enlarged by the bleed on every side like the labels of the other
    // kinds, so that the print clip reaches the right and bottom edges too.
    g.X = -bleed;
    g.Y = -bleed;
    // A sheet 21000 wide with bleed 300 starts at -300 and is 21600 wide.
    g.Width = ClampToInt32(int64_t(Size.X.Value) + 2 * int64_t(bleed));
    g.Height = ClampToInt32(int64_t(Size.Y.Value) + 2 * int64_t(bleed));
    g.BleedX = bleed;
    g.BleedY = bleed;
    TransformGeometry(g, rotated, mirror);
}

void TOnePaperType::SaveToStream(TStream& stream) const
{
    TPaperType::SaveToStream(stream);
    WriteWord(stream, 1);
    LabelRect.SaveToStream(stream);
    SaveShapeToStream(stream);
}

void TOnePaperType::LoadFromStream(TStream& stream, int32_t kindWord)
{
    TPaperType::LoadFromStream(stream, kindWord);
    // The rectangle is present in every version read here; the shape follows it in version 1
    // alone.
    const int32_t version = ReadWord(stream);
    LabelRect.LoadFromStream(stream);
    if (version == 1)
        LoadShapeFromStream(stream);
    else
        AssignShape(TLabelShapeData{});
}

void TOnePaperType::LoadImageData(TStream& stream)
{
    LoadShapeImageData(stream);
}

bool TOnePaperType::IsEqual(const TPaperType& other) const
{
    // SameNames has to stand first, as it confirms the class before the cast.
    return SameNames(other) && IsSameLayout(other) &&
           SameShape(static_cast<const TOnePaperType&>(other));
}

bool TOnePaperType::IsSameLayout(const TPaperType& other) const
{
    // The class test guards the cast on the right, which && evaluates only when the classes agree.
    return other.ClassType() == ClassType() &&
           LabelRect == static_cast<const TOnePaperType&>(other).LabelRect;
}

// Fills in display texts that are still empty and leaves existing ones alone, so it can be called
// repeatedly. A kind that is neither free nor single gets the text for label sheets.
void FillShownNames(TPaperType& paper)
{
    if (paper.DisplayName.empty())
        paper.DisplayName = paper.Name;
    if (!paper.KindText.empty())
        return;
    if (dynamic_cast<const TFreePaperType*>(&paper))
        paper.KindText = Sjis("フリー配置");
    else if (dynamic_cast<const TOnePaperType*>(&paper))
        paper.KindText = Sjis("単票");
    else
        paper.KindText = Sjis("ラベル用紙");
}
