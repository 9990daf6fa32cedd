/*
 * Keeps a label design in memory and moves it to and from its file. TSheetObject owns the paper
 * type, the front and back faces and, once asked for, a data sheet; the number of faces has to
 * match the paper and the layout. WriteBody and ReadBody mirror each other and serve saving,
 * opening and cloning, so a change to one needs its counterpart in the other. Open goes through
 * ReadDesignFile to ReadDesign and falls back on the sheet class's importer when the signature is
 * missing. PrintPage draws one side of a page, and the functions at the end visit and name faces
 * and their objects.
 */
#include "document/SheetObject.h"

#include "foundation/BinaryRecords.h"
#include "foundation/FileHistory.h"
#include "document/DrawGroup.h"
#include "document/DrawingContext.h"
#include "foundation/StartupConstants.h"
#include "platform/MessageService.h"

#include <QtGlobal>

#include <algorithm>
#include <string>

namespace {

// The newest version accepted: a file of version 400 opens, one of 401 is refused.
constexpr int32_t kMaxFileVersion = 400;

// --- What the sheet asks of its faces

std::unique_ptr<TCardObject> NewCard(TSheetObject& sheet)
{
    return CardManager().NewCard(&sheet);
}

void WriteCard(const TCardObject& card, TStream& stream, TRecordSharedList& shared)
{
    card.SaveToStream(stream, shared);
}

void ReadCard(TCardObject& card, TStream& stream, TRecordSharedList& shared)
{
    card.LoadFromStream(stream, shared);
}

bool CardIsModified(const TCardObject& card)
{
    return card.IsModified();
}

void CardClearUndoHistory(TCardObject& card)
{
    card.Performer().Clear();
}

void CardReleaseResources(TCardObject& card)
{
    card.ReleaseResources();
}

void CardMoveObjects(TCardObject& card, const TPoint& delta)
{
    for (TDrawObject* object : card.Objects)
        object->MoveBy(delta);
}

void CardPrintOn(TCardObject& card, I_GraphicsCanvas& canvas, const TLabelGeometry& geometry, bool printFrame,
                 TDrawingContext& context)
{
    card.PrintOn(canvas, geometry, printFrame, context);
}

// ---

// Neither "/" nor "." is ever the second byte of a Shift-JIS character or part of a name's
// escape (ModelPath.h), so the model path is cut at its bytes.
AnsiString PathFileName(const AnsiString& path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
    return path.substr(path.rfind('/') + 1);
}

AnsiString PathBaseName(const AnsiString& path)
{
    const AnsiString name = PathFileName(path);
    // The last dot counts, so "a.b.c" gives "a.b"; without a dot the length is npos and the name
    // stays whole.
    return name.substr(0, name.rfind('.'));
}

AnsiString UpperExtension(const AnsiString& path)
{
    const AnsiString name = PathFileName(path);
    const size_t dot = name.rfind('.');
    AnsiString suffix = dot == AnsiString::npos ? AnsiString() : name.substr(dot + 1);
    for (size_t i = 0; i < suffix.size(); ++i) {
        // The second byte of a Shift-JIS character can have the value of a lower-case letter, so
        // it is stepped over; changing it would turn the character into another one.
        if (IsSjisLeadByte(static_cast<unsigned char>(suffix[i])))
            ++i;
        else if (suffix[i] >= 'a' && suffix[i] <= 'z')
            suffix[i] = static_cast<char>(suffix[i] - 'a' + 'A');
    }
    return suffix;
}

// Version is filled in even when the signature differs, so it means something only after IsDesign
// has been tested.
struct TFileStart {
    bool IsDesign = false;
    int32_t Version = 0;
};

// Reads the signature and version; a file shorter than both is simply no design file.
TFileStart ReadFileStart(TStream& stream)
{
    const AnsiString& signature = DesignFileSignature;
    AnsiString bytes(signature.size(), '\0');
    TFileStart start;
    if (stream.Read(bytes.data(), static_cast<int64_t>(bytes.size())) != static_cast<int64_t>(bytes.size()))
        return start;
    uint8_t version[2];
    if (stream.Read(version, 2) != 2)
        return start;
    start.IsDesign = bytes == signature;
    // The low byte comes first: the bytes 0x90 0x01 give 0x190, which is 400.
    start.Version = version[0] | (version[1] << 8);
    return start;
}

// Refuses a count that the rest of the stream cannot hold, before a loop starts on it. minBytes is
// the least one entry takes: 1000 entries of 8 bytes need 8000 bytes still to come. The 64-bit
// parameters keep the product of a 32-bit count from overflowing.
void CheckCount(TStream& stream, int64_t count, int64_t minBytes)
{
    if (count < 0 || count * minBytes > stream.Remaining())
        throw EDataFileException(BrokenFileStructureMessage());
}

} // namespace

// --- TSheetPrintSettings

void TSheetPrintSettings::Assign(const TSheetPrintSettings& other)
{
    Count = other.Count;
    Iterations = other.Iterations;
    StartIndex = other.StartIndex;
    StartLabel = other.StartLabel;
    NumberingStart = other.NumberingStart;
}

void TSheetPrintSettings::SaveToFile(const AnsiString&) {}

void TSheetPrintSettings::LoadFromFile(const AnsiString&) {}

// --- TGuideLineList

TCoordValue& TGuideLineList::AddItem()
{
    // Each value is allocated on its own, so the returned reference stays valid when the list
    // grows, until that item is deleted.
    m_items.push_back(std::make_unique<TCoordValue>());
    return *m_items.back();
}

TCoordValue& TGuideLineList::GetItem(int n) const
{
    if (n < 0 || n >= Count())
        throw EListError(AnsiString("TGuideLineList.GetItem"));
    return *m_items[static_cast<size_t>(n)];
}

void TGuideLineList::DeleteItem(int n)
{
    // Called just for its range check, which throws before erase could get an iterator outside the
    // list.
    GetItem(n);
    m_items.erase(m_items.begin() + n);
}

void TGuideLineList::Clear()
{
    while (Count() > 0)
        DeleteItem(0);
}

void TGuideLineList::SaveToStream(TStream& stream) const
{
    // The count is stored in 16 bits; a longer list would be cut to a wrong count and the reader
    // would lose its place.
    if (m_items.size() > 0xFFFF)
        throw EDataFileException(AnsiString("TGuideLineList.SaveToStream"));
    WriteWord(stream, 0);
    WriteWord(stream, static_cast<uint16_t>(m_items.size()));
    for (const auto& item : m_items) {
        WriteWord(stream, 0);
        item->SaveToStream(stream);
    }
}

void TGuideLineList::LoadFromStream(TStream& stream)
{
    ReadRecordVersion(stream);
    const int32_t count = ReadWord(stream);
    // The check stands before Clear, so a refused count leaves the present guide lines as they
    // were.
    CheckCount(stream, count, 8);
    Clear();
    for (int32_t i = 0; i < count; ++i) {
        ReadRecordVersion(stream);
        AddItem().LoadFromStream(stream);
    }
}

// --- TLinkDataSheetHistories

void TLinkDataSheetHistories::SaveToStream(TStream& stream) const
{
    WriteWord(stream, 0);
    WriteLong(stream, static_cast<int32_t>(Paths.size()));
    for (const AnsiString& path : Paths)
        WriteString(stream, path);
}

void TLinkDataSheetHistories::LoadFromStream(TStream& stream)
{
    Paths.clear();
    ReadWord(stream);
    // This count is a signed 32-bit value, unlike the word of the guide lines, so it can come in
    // negative; CheckCount refuses that as well.
    const int32_t count = ReadLong(stream);
    CheckCount(stream, count, 4);
    for (int32_t i = 0; i < count; ++i)
        Paths.push_back(ReadString(stream));
}

// --- TCardObjList

TCardObject* TCardObjList::GetItem(int n) const
{
    if (n < 0 || n >= Count())
        throw EListError(AnsiString("TCardObjList.GetItem"));
    return m_items[static_cast<size_t>(n)].get();
}

void TCardObjList::Add(std::unique_ptr<TCardObject> card)
{
    m_items.push_back(std::move(card));
}

void TCardObjList::DeleteLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

void TCardObjList::Clear()
{
    while (!m_items.empty())
        m_items.erase(m_items.begin());
}

int TCardObjList::IndexOf(const TCardObject* card) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == card)
            return static_cast<int>(i);
    return -1;
}

// --- TSheetObject

namespace {

std::unique_ptr<TSheetObject> CreateBaseSheet()
{
    return std::make_unique<TSheetObject>();
}

} // namespace

TSheetClass TSheetObject::ClassInfo()
{
    static const TSheetClassInfo info{"TSheetObject", &CreateBaseSheet, &TSheetObject::Open,
                                      &TSheetObject::CanImport, &TSheetObject::ImportOld};
    return &info;
}

TSheetObject::TSheetObject()
{
    // Without a registered factory the plain settings serve, so the sheet has print settings from
    // the start.
    auto& factory = SheetManager().PrintSettingsFactory;
    m_printingInfo = factory ? factory() : std::make_unique<TSheetPrintSettings>();
}

TSheetObject::~TSheetObject()
{
    // Faces ask the sheet for geometry while they go; let them go while it is whole.
    m_backCards.Clear();
    m_frontCards.Clear();
}

void TSheetObject::SetActive(bool active)
{
    m_active = active;
}

void TSheetObject::ReleaseResources()
{
    for (const auto& card : m_frontCards)
        CardReleaseResources(*card);
    for (const auto& card : m_backCards)
        CardReleaseResources(*card);
}

void TSheetObject::AddListener(I_SheetObjectListener* listener)
{
    m_listeners.Add(listener);
}

void TSheetObject::RemoveListener(I_SheetObjectListener* listener)
{
    m_listeners.Remove(listener);
}

void TSheetObject::NotifyChanged()
{
    m_listeners.Notify([](I_SheetObjectListener& listener) { listener.SheetChanged(); });
}

void TSheetObject::AddExtension(std::unique_ptr<TSheetExtension> extension)
{
    // The pointer is taken before the move empties extension; the list owns the object from then
    // on. The extension must not be null, since its Sheet is set at the end.
    TSheetExtension* added = extension.get();
    m_extensions.addExtension(std::move(extension));
    added->Sheet = this;
}

bool TSheetObject::IsModified() const
{
    if (m_modified)
        return true;
    for (const auto& card : m_frontCards)
        if (CardIsModified(*card))
            return true;
    // Changes on back faces count just while the layout is double-sided, the same condition under
    // which WriteBody stores them.
    if (Layout.DoubleSided)
        for (const auto& card : m_backCards)
            if (CardIsModified(*card))
                return true;
    return false;
}

void TSheetObject::ClearModified()
{
    // Reset before the histories are cleared, because ClearUndoHistory notifies the listeners and
    // they should already find the flag down.
    m_modified = false;
    ClearUndoHistory();
}

void TSheetObject::ClearUndoHistory()
{
    for (const auto& card : m_frontCards)
        CardClearUndoHistory(*card);
    if (Layout.DoubleSided)
        for (const auto& card : m_backCards)
            CardClearUndoHistory(*card);
    NotifyChanged();
}

// Faces go from the end of the list, so the first n keep their index and with it their label. The
// list owns the faces, so the designs on the dropped ones are gone.
void TSheetObject::FreeCardsBeyond(TCardObjList& cards, int n)
{
    while (cards.Count() > n)
        cards.DeleteLast();
}

void TSheetObject::AddCardsUpTo(TCardObjList& cards, int n)
{
    while (cards.Count() < n)
        cards.Add(NewCard(*this));
}

// Answers from the current Layout and paper, so both must be set before the call; ReadBody asks
// after it has read the paper and the flags.
int TSheetObject::RequiredCardCount() const
{
    return Layout.PerLabelDesigns ? m_paperType->GetLabelCount() : 1;
}

// A null paper means that the present one stays; with no paper at all it throws before a face is
// touched. Surviving faces keep their designs: going from 12 labels to 10 with a design per label
// drops the last two fronts, and a one-sided layout drops all backs. The face count comes from the
// layout argument, since the member Layout still holds the old values until the last line.
void TSheetObject::NewType(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout)
{
    if (paper && paper.get() != m_paperType.get())
        m_paperType = std::move(paper);
    if (!m_paperType)
        throw ESheetObjectException(AnsiString("TSheetObject.NewType"));
    const int n = layout.PerLabelDesigns ? m_paperType->GetLabelCount() : 1;
    FreeCardsBeyond(m_frontCards, n);
    FreeCardsBeyond(m_backCards, layout.DoubleSided ? n : 0);
    AddCardsUpTo(m_frontCards, n);
    if (layout.DoubleSided)
        AddCardsUpTo(m_backCards, n);
    Layout = layout;
}

// Changes the paper without losing designs the user has made. A double-sided sheet stays so
// whatever the new layout says, because NewType would otherwise delete its backs. When one
// repeated design gives way to a design per label, the new faces receive a copy of the first one,
// so the labels look as before.
void TSheetObject::ChangePaper(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout)
{
    TSheetLayout kept = layout;
    if (Layout.DoubleSided)
        kept.DoubleSided = 1;
    const bool wasRepeated = !Layout.PerLabelDesigns;
    // Counted before NewType adds faces, as these numbers tell RepeatFirstFace where the new,
    // still blank ones begin.
    const int fronts = m_frontCards.Count();
    const int backs = m_backCards.Count();
    NewType(std::move(paper), kept);
    if (wasRepeated && Layout.PerLabelDesigns) {
        RepeatFirstFace(m_frontCards, fronts);
        RepeatFirstFace(m_backCards, backs);
    }
}

// Copies by writing face 0 to memory once and reading it into each face from index from onwards. A
// from of 0 means that the list had no face before, so there is no design to repeat.
void TSheetObject::RepeatFirstFace(TCardObjList& cards, int from)
{
    if (from <= 0 || cards.Count() <= from)
        return;
    TMemoryStream record;
    TRecordSharedList written;
    WriteCard(*cards.GetItem(0), record, written);
    for (int i = from; i < cards.Count(); ++i) {
        // Each copy starts again at the beginning of the record with an empty shared list, just as
        // the record was written with a fresh one.
        record.SetPosition(0);
        TRecordSharedList read;
        ReadCard(*cards.GetItem(i), record, read);
    }
}

bool TSheetObject::LabelsTakeSuccessiveRecords() const
{
    return !Layout.PerLabelDesigns;
}

// back also comes out true for a card in neither list, so callers have to test the index for -1
// before using it.
int TSheetObject::FaceIndex(const TCardObject& card, bool& back) const
{
    const int front = m_frontCards.IndexOf(&card);
    back = front < 0;
    return back ? m_backCards.IndexOf(&card) : front;
}

void TSheetObject::GetCardObjectGeometry(const TCardObject& card, TLabelGeometry& geometry) const
{
    bool back = false;
    const int index = FaceIndex(card, back);
    if (index < 0 || !m_paperType)
        throw ESheetObjectException(AnsiString("TSheetObject.GetCardObjectGeometry"));
    // The two conditions cancel each other: without BackSideMirror the back is mirrored and the
    // front is not; with it the front is mirrored and the back is not.
    const bool mirror = back != (Layout.BackSideMirror != 0);
    m_paperType->GetLabelGeometry(index, Layout.Rotated != 0, mirror, m_objectOffset.Value, geometry);
}

// Where GetCardObjectGeometry throws for a card that is not on the sheet or for a sheet without
// paper, this returns false and leaves info untouched.
bool TSheetObject::GetCardPaintInfo(const TCardObject& card, TCardPaintInfo& info) const
{
    bool back = false;
    const int index = FaceIndex(card, back);
    if (index < 0 || !m_paperType)
        return false;
    if (const auto* free = dynamic_cast<const TFreePaperType*>(m_paperType.get())) {
        // A free paper has a shape for each label. A repeated design has its one face at index 0
        // and so takes the shape of the first label.
        if (index < free->GetLabelCount())
            info.Shape = static_cast<const TLabelShapeData&>(free->GetLabel(index));
    } else if (const auto* shape = dynamic_cast<const TLabelShapeData*>(m_paperType.get())) {
        info.Shape = *shape;
    }
    info.OneLabelPaper = dynamic_cast<const TOnePaperType*>(m_paperType.get()) != nullptr;
    info.GridVisible = GridVisible;
    info.GridStyle = GridStyle ? 1 : 0;
    info.GridStep = GridStep.Value;
    info.Rotated = Layout.Rotated != 0;
    // The same side as the face's geometry.
    info.Mirror = back != (Layout.BackSideMirror != 0);
    return true;
}

// Shifts the objects on all faces by the difference to the previous offset, equally in both
// directions: going from 200 to 500 moves them by 300. Setting the old value again therefore takes
// them back, which TObjectOffsetGuard relies on.
void TSheetObject::SetObjectOffset(const TCoordValue& value)
{
    const int32_t d = value.Value - m_objectOffset.Value;
    m_objectOffset = value;
    if (d == 0)
        return;
    for (TCardObjList* cards : {&m_frontCards, &m_backCards})
        for (const auto& card : *cards)
            CardMoveObjects(*card, TPoint{d, d});
}

// Makes the data sheet on first use. WriteBody looks at m_dataSheet directly instead, so that
// saving does not create one and a sheet that never needed it stores none.
I_SheetDataSheet& TSheetObject::GetDataSheet()
{
    if (!m_dataSheet) {
        auto& factory = SheetManager().DataSheetFactory;
        if (!factory)
            throw ESheetObjectException(AnsiString("TSheetObject.GetDataSheet"));
        m_dataSheet = factory();
    }
    return *m_dataSheet;
}

// An unsaved sheet is named by its number and, for a copy, its source: number 2 copied from "A"
// gives "無題2(Aの複製)".
AnsiString TSheetObject::GetTitle() const
{
    AnsiString title;
    if (!FileName.empty()) {
        title = PathBaseName(FileName);
    } else {
        title = Sjis("無題") + std::to_string(UntitledNumber);
        if (!SourceTitle.empty())
            title += "(" + SourceTitle + Sjis("の複製)");
    }
    if (Flags & shfAddinPrinting)
        title += Sjis("(アドイン印刷用)");
    return title;
}

// --- The design file

uint32_t TSheetObject::GetSaveFlags() const
{
    uint32_t flags = Layout.Rotated & sfRotatedMask;
    if (Layout.PerLabelDesigns)
        flags |= sfPerLabelDesigns;
    if (Layout.DoubleSided)
        flags |= sfDoubleSided;
    if (GridVisible)
        flags |= sfGridVisible;
    if (GridSnap)
        flags |= sfGridSnap;
    if (GuideSnap)
        flags |= sfGuideSnap;
    if (GridStyle)
        flags |= sfGridStyle;
    if (Layout.BackSideMirror)
        flags |= sfBackSideMirror;
    // WriteBody writes both records whatever the sheet holds, so both flags are set without a
    // condition; ReadBody still tests them and so also takes a body that lacks them.
    flags |= sfHistories | sfTrailer;
    if (Layout.UsePutinNumbering)
        flags |= sfUsePutinNumbering;
    // Masked after the shift, so that a label order too large for its field cannot spill into the
    // neighbouring flags.
    flags |= (static_cast<uint32_t>(Layout.LabelOrder) << sfLabelOrderShift) & sfLabelOrderMask;
    return flags;
}

// Nothing is added at this point of the body. ReadExtension has to take exactly the bytes written
// here, because the histories follow directly, with no length by which to skip.
void TSheetObject::WriteExtension(TStream&, uint32_t) const {}

void TSheetObject::ReadExtension(TStream&, uint32_t) {}

// Both checks come before the first byte goes out. Only the number of fronts is stored: the backs
// are taken to be just as many when the double-sided flag is set.
void TSheetObject::WriteBody(TStream& stream) const
{
    if (!m_paperType)
        throw ESheetObjectException(AnsiString("TSheetObject.WriteBody"));
    if (m_frontCards.Count() > 0xFFFF)
        throw EDataFileException(AnsiString("TSheetObject.WriteBody"));
    m_paperType->SaveToStream(stream);
    const uint32_t flags = GetSaveFlags();
    WriteLong(stream, static_cast<int32_t>(flags));
    GridStep.SaveToStream(stream);
    VerticalGuides.SaveToStream(stream);
    HorizontalGuides.SaveToStream(stream);
    WriteExtension(stream, flags);
    LinkDataSheetHistories.SaveToStream(stream);
    WriteWord(stream, static_cast<uint16_t>(m_frontCards.Count()));
    // One shared list runs through the fronts and then the backs, so ReadBody has to read the
    // faces in the same order with a single list of its own.
    TRecordSharedList shared;
    for (const auto& card : m_frontCards)
        WriteCard(*card, stream, shared);
    if (Layout.DoubleSided)
        for (const auto& card : m_backCards)
            WriteCard(*card, stream, shared);
    // The word is a pair of bits: 1 for a data sheet record and 2 for the trailer value, so 3
    // announces both and 2 the value alone.
    WriteWord(stream, m_dataSheet ? 3 : 2);
    if (m_dataSheet)
        m_dataSheet->SaveToStream(stream);
    WriteLong(stream, TrailerValue);
}

// Callers read into a newly made sheet, because an exception on the way leaves this one partly
// replaced.
void TSheetObject::ReadBody(TStream& stream)
{
    m_paperType = TPaperType::CreateFromStream(stream);
    const uint32_t flags = static_cast<uint32_t>(ReadLong(stream));
    Layout.Rotated = flags & sfRotatedMask;
    Layout.PerLabelDesigns = (flags & sfPerLabelDesigns) ? 1 : 0;
    Layout.DoubleSided = (flags & sfDoubleSided) ? 1 : 0;
    GridVisible = flags & sfGridVisible;
    GridSnap = flags & sfGridSnap;
    GuideSnap = flags & sfGuideSnap;
    GridStyle = flags & sfGridStyle;
    Layout.BackSideMirror = (flags & sfBackSideMirror) ? 1 : 0;
    Layout.UsePutinNumbering = (flags & sfUsePutinNumbering) ? 1 : 0;
    Layout.LabelOrder = static_cast<uint8_t>((flags & sfLabelOrderMask) >> sfLabelOrderShift);

    GridStep.LoadFromStream(stream);
    // The grid dialog never stores less; a damaged file's 0 would divide snapping by zero.
    GridStep.Value = std::max(GridStep.Value, MinGridStep);
    VerticalGuides.LoadFromStream(stream);
    HorizontalGuides.LoadFromStream(stream);
    ReadExtension(stream, flags);
    if (flags & sfHistories)
        LinkDataSheetHistories.LoadFromStream(stream);

    const int32_t n = ReadWord(stream);
    // The stored count serves as a check, since paper and flags already settle it: 10 labels with
    // a design each need 10 faces, a repeated design needs 1.
    if (n != RequiredCardCount())
        throw ESheetObjectException(Sjis("データが壊れています"));
    // every face record takes at least its version, background flags and object count
    CheckCount(stream, static_cast<int64_t>(n) * (Layout.DoubleSided ? 2 : 1), 6);
    TRecordSharedList shared;
    m_frontCards.Clear();
    m_backCards.Clear();
    for (int32_t i = 0; i < n; ++i) {
        // The face joins the list before it is read, so that a question about its geometry during
        // loading already finds its index.
        m_frontCards.Add(NewCard(*this));
        ReadCard(*m_frontCards.GetItem(i), stream, shared);
    }
    if (Layout.DoubleSided)
        for (int32_t i = 0; i < n; ++i) {
            m_backCards.Add(NewCard(*this));
            ReadCard(*m_backCards.GetItem(i), stream, shared);
        }

    if (flags & sfTrailer) {
        const int32_t trailer = ReadWord(stream);
        // A data sheet that refused its record has said why; the bytes after it cannot be
        // found, so the trailer value is left as it is.
        if ((trailer & 1) && !GetDataSheet().LoadFromStream(stream))
            return;
        if (trailer & 2)
            TrailerValue = ReadLong(stream);
    }
}

// Shows a message and returns false on failure; FileName, Flags and the file history change only
// after the commit. The modified state is left to Save and SaveAs, which clear it once this
// returns true.
bool TSheetObject::SaveToFile(const AnsiString& path)
{
    std::unique_ptr<TSafeFileStream> file;
    try {
        file = std::make_unique<TSafeFileStream>(path);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    try {
        file->WriteBuffer(DesignFileSignature.data(), static_cast<int64_t>(DesignFileSignature.size()));
        WriteWord(*file, FormatVersion);
        WriteBody(*file);
        file->Commit();
    } catch (const std::exception& e) {
        file.reset(); // drops the new file; the previous one is untouched
        // An own Exception carries its message as AnsiString; for another standard exception
        // what() is used.
        const auto* own = dynamic_cast<const Exception*>(&e);
        ShowError(Sjis("セーブできませんでした\r") + (own ? own->Message() : AnsiString(e.what())));
        return false;
    }
    FileName = path;
    // The file is now in the present format, so the next Save no longer asks about overwriting an
    // old one.
    Flags &= ~shfOldFormat;
    AddFileHistory(path);
    return true;
}

// Needs a file name and throws without one. A false result covers both a failed write and a user
// who declined to overwrite the old format; in both cases the sheet stays modified.
bool TSheetObject::Save()
{
    if (FileName.empty())
        throw ESheetObjectException(AnsiString("TSheetObject.Save"));
    if (Flags & shfOldFormat) {
        const AnsiString text = FileName + Sjis(" は旧形式のデータファイルです\r新形式で上書きして良いのですね？");
        if (AskConfirmation(text, TMsgButtons::YesCancel) != TMsgResult::Yes)
            return false;
    }
    const bool saved = SaveToFile(FileName);
    if (saved)
        ClearModified();
    return saved;
}

bool TSheetObject::SaveAs(const AnsiString& path)
{
    const bool saved = SaveToFile(path);
    if (saved) {
        FileName = path;
        ClearModified();
        NotifyChanged();
    }
    return saved;
}

// There are three outcomes: null when the signature is missing, so that the caller can try an
// importer, an exception for a version above the maximum or a broken body, and otherwise the
// finished sheet.
std::unique_ptr<TSheetObject> TSheetObject::ReadDesign(TStream& stream, const AnsiString& path)
{
    const TFileStart start = ReadFileStart(stream);
    if (!start.IsDesign)
        return nullptr;
    if (start.Version > kMaxFileVersion)
        throw EDataFileException(Sjis("データのバージョンが違います"));
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->FileName = path;
    sheet->ReadBody(stream);
    return sheet;
}

std::unique_ptr<TSheetObject> TSheetObject::ReadDesignFile(const AnsiString& path)
{
    {
        // The block closes this file before the importer is given the same path.
        TFileStream file(path, TFileMode::fmOpenRead);
        if (std::unique_ptr<TSheetObject> sheet = ReadDesign(file, path))
            return sheet;
    }
    TSheetClass cls = SheetManager().SheetClass;
    std::unique_ptr<TSheetObject> sheet = cls->Create();
    cls->ImportOld(*sheet, path);
    // Makes Save ask before it replaces the imported file with one in the present format.
    sheet->Flags |= shfOldFormat;
    return sheet;
}

namespace {

// One text for the whole program, not one per sheet: it describes the latest call of Open and is
// empty after a success.
AnsiString& LastFailure()
{
    static AnsiString text;
    return text;
}

} // namespace

// Turns standard exceptions into a null result. With quiet set no message appears, but the text
// can still be had from LastOpenFailure until the next call.
std::unique_ptr<TSheetObject> TSheetObject::Open(const AnsiString& path, bool quiet)
{
    LastFailure().clear();
    try {
        return ReadDesignFile(path);
    } catch (const std::exception& e) {
        LastFailure() = ReadFailureText(e);
        if (!quiet)
            ShowError(LastFailure());
    }
    return nullptr;
}

const AnsiString& TSheetObject::LastOpenFailure()
{
    return LastFailure();
}

// Looks at the extension, the signature and the version but not at the body, so a true answer does
// not promise that Open will succeed.
bool TSheetObject::IsDesignFile(const AnsiString& path)
{
    // The "x." gives the bare extension a name to stand behind, so both sides pass through the
    // same cutting and upper-casing and the comparison ignores case.
    if (UpperExtension(path) != UpperExtension("x." + DesignFileExt))
        return false;
    {
        TFileStream file(path, TFileMode::fmOpenRead);
        const TFileStart start = ReadFileStart(file);
        if (start.IsDesign && start.Version <= kMaxFileVersion)
            return true;
    }
    return SheetManager().SheetClass->CanImport(path);
}

bool TSheetObject::CanImport(const AnsiString&)
{
    return false;
}

void TSheetObject::ImportOld(TSheetObject&, const AnsiString&)
{
    // A file without the signature thus ends in this exception when the sheet class has no
    // importer of its own, and Open turns it into the message.
    throw Exception(Sjis("不正なデータファイルです"));
}

// Copies by writing the body to memory and reading it into a new sheet, so the copy gets what a
// saved file would hold. The print settings are not part of the body and are assigned separately;
// the body carries no file name either.
std::unique_ptr<TSheetObject> TSheetObject::Clone() const
{
    TMemoryStream body;
    WriteBody(body);
    std::unique_ptr<TSheetObject> copy = SheetManager().NewSheet();
    body.SetPosition(0);
    copy->ReadBody(body);
    copy->PrintingInfo().Assign(PrintingInfo());
    return copy;
}

// A repeated design draws the first face once for each label position, while designs per label
// draw each face at its own place. For example, with 10 labels, Count 7, Iterations 2 and
// StartIndex 1, page 1 has base 10: order 3 gives 13, below the limit of 14, and item 13 / 2 + 1 =
// 7, whereas order 4 reaches 14 and stays blank.
void TSheetObject::PrintPage(I_GraphicsCanvas& canvas, bool printFrame, bool backSide, int32_t pageIndex)
{
    if (!m_paperType)
        return;
    const TCardObjList& cards = backSide ? m_backCards : m_frontCards;
    const TSheetPrintSettings& settings = PrintingInfo();
    // At least 1, because the item number is divided by it.
    const int64_t iterations = std::max<int32_t>(1, settings.Iterations);
    TDrawingContext context;
    if (!Layout.PerLabelDesigns) {
        if (cards.Count() == 0)
            return;
        const int32_t n = m_paperType->GetLabelCount();
        const int64_t base = static_cast<int64_t>(pageIndex) * n;
        const bool mirror = backSide != (Layout.BackSideMirror != 0);
        for (int32_t i = 0; i < n; ++i) {
            // i is the place on the paper and order its turn in printing; the limit and the item
            // number go by the turn, so unused labels are the last in print order. The loop
            // therefore continues instead of stopping.
            const int32_t order = LabelPrintOrder(*m_paperType, i, Layout);
            if (base + order >= static_cast<int64_t>(settings.Count) * iterations)
                continue;
            TLabelGeometry geometry;
            m_paperType->GetLabelGeometry(i, Layout.Rotated != 0, mirror, m_objectOffset.Value, geometry);
            context.ItemNumber = static_cast<int32_t>((base + order) / iterations + settings.StartIndex);
            CardPrintOn(*cards.GetItem(0), canvas, geometry, printFrame, context);
        }
    } else if (pageIndex < settings.Count) {
        for (const auto& card : cards) {
            TLabelGeometry geometry;
            GetCardObjectGeometry(*card, geometry);
            context.ItemNumber = static_cast<int32_t>(pageIndex / iterations + settings.StartIndex);
            CardPrintOn(*card, canvas, geometry, printFrame, context);
        }
    }
}

// --- TObjectOffsetGuard

TObjectOffsetGuard::TObjectOffsetGuard(TSheetObject& sheet, int32_t offset)
    : m_sheet(sheet), m_previous(sheet.GetObjectOffset())
{
    // m_previous was read in the initialiser list, before this call replaces the offset.
    m_sheet.SetObjectOffset(TCoordValue(offset));
}

TObjectOffsetGuard::~TObjectOffsetGuard()
{
    // An exception leaving a destructor would end the program, so a failure is just logged.
    try {
        m_sheet.SetObjectOffset(m_previous);
    } catch (const std::exception& e) {
        qWarning("object offset not restored: %s", e.what());
    }
}

// --- TSheetManager

TSheetManager& SheetManager()
{
    static TSheetManager manager;
    return manager;
}

// Fronts come before backs. The step must not add or remove faces, since the loop is running over
// the lists themselves.
void ForEachFace(TSheetObject& sheet, const std::function<void(TCardObject&)>& step)
{
    for (TCardObjList* faces : {&sheet.FrontCards(), &sheet.BackCards()})
        for (const auto& face : *faces)
            step(*face);
}

void ForEachFace(const TSheetObject& sheet, const std::function<void(const TCardObject&)>& step)
{
    for (const TCardObjList* faces : {&sheet.FrontCards(), &sheet.BackCards()})
        for (const auto& face : *faces)
            step(*face);
}

namespace {

// Visits a group before its children and goes down into nested groups, so the step sees the group
// itself as well as what it contains.
void ForEachObjectIn(const TDrawObjList& objects, const std::function<void(const TDrawObject&)>& step)
{
    for (int i = 0; i < objects.Count(); ++i) {
        step(*objects[i]);
        if (const auto* group = dynamic_cast<const TDrawGroup*>(objects[i]))
            ForEachObjectIn(group->Children(), step);
    }
}

} // namespace

void ForEachFaceObject(const TSheetObject& sheet, const std::function<void(const TDrawObject&)>& step)
{
    ForEachFace(sheet, [&step](const TCardObject& face) { ForEachObjectIn(face.Objects, step); });
}

void ForEachObjectOn(const TCardObject& face, const std::function<void(const TDrawObject&)>& step)
{
    ForEachObjectIn(face.Objects, step);
}

// The face must belong to the sheet: one in neither list would have index -1 and be named as
// number 0.
AnsiString FaceNameInMessages(const TSheetObject& sheet, const TCardObject& face)
{
    const int back = sheet.BackCards().IndexOf(&face);
    return FaceNameInMessages(back >= 0, back >= 0 ? back : sheet.FrontCards().IndexOf(&face));
}

// The index counts from 0 and the name from 1: the first back face is "ウラ1面目", the first front
// face "1面目".
AnsiString FaceNameInMessages(bool back, int index)
{
    return Sjis((back ? "ウラ" : "") + std::to_string(index + 1) + "面目");
}
