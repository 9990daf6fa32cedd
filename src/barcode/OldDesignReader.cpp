/*
 * Parses an older design entry by entry and builds the sheet as it goes. ReadDesign runs header,
 * paper and body in that order; the paper goes to the sheet first because the body then looks up
 * faces on it. Where a choice depends on what comes next, a method reads one entry and pushes its
 * line back for the next reader. All methods share the line source and its position, so each must
 * stop exactly where the next one starts. Layout errors end in Fail, which throws and leaves what
 * was already put into the sheet.
 */
#include "barcode/OldDesignReader.h"

#include "barcode/OldDesignSources.h"
#include "document/SheetObject.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "paper/PaperType.h"
#include "platform/MessageService.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <limits>

namespace {

// Text of blanks alone gives an empty result. Otherwise the last search surely finds something:
// with two blanks before [Label] and one after, first is 2, last is 8, and 7 characters are kept.
AnsiString TrimBlanks(const AnsiString& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == AnsiString::npos)
        return AnsiString();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool Contains(std::initializer_list<const char*> keys, const AnsiString& key)
{
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// A plain Exception, not EOldFileException, so a failed connection can be told from a malformed
// file.
[[noreturn]] void CannotConnect()
{
    throw Exception(Sjis("データベースに接続できません"));
}

} // namespace

const AnsiString& TOldKeyValues::operator[](const char* key) const
{
    // Static, so the reference returned for a missing key outlives the call. References to found
    // values last only as long as this object.
    static const AnsiString none;
    const auto found = m_values.find(key);
    return found == m_values.end() ? none : found->second;
}

AnsiString TOldDesignReader::TEntry::Header() const
{
    return TrimBlanks(Line);
}

TOldDesignReader::TOldDesignReader(TSheetObject& sheet, const AnsiString& path, TTextLines& lines)
    : m_sheet(sheet), m_path(path), m_lines(lines)
{
}

// --- reading patterns

void TOldDesignReader::Fail() const
{
    throw EOldFileExceptionFor(m_path);
}

// Every read goes through here, so loops that wait for a certain header or key cannot run past the
// end of the file.
TOldDesignReader::TEntry TOldDesignReader::Next()
{
    TEntry entry;
    if (!m_lines.ReadEntry(entry.Line, entry.Key, entry.Value))
        Fail();
    return entry;
}

void TOldDesignReader::ExpectHeader(const char* header)
{
    if (Next().Header() != header)
        Fail();
}

// The keys must follow one another exactly as listed; a missing, extra or swapped key fails. Key
// case counts too.
TOldKeyValues TOldDesignReader::Required(std::initializer_list<const char*> keys)
{
    TOldKeyValues values;
    for (const char* key : keys) {
        const TEntry entry = Next();
        if (entry.Key != key)
            Fail();
        values.Set(entry.Key, entry.Value);
    }
    return values;
}

TOldKeyValues TOldDesignReader::Optional(std::initializer_list<const char*> keys)
{
    TOldKeyValues values;
    for (;;) {
        const TEntry entry = Next();
        // A repeated key ends the group just as an unknown one does. ReadFreePaper relies on this:
        // the second "Label Number" closes one label and is pushed back to open the next.
        if (!Contains(keys, entry.Key) || values.Has(entry.Key.c_str())) {
            m_lines.PushBack(entry.Line);
            return values;
        }
        values.Set(entry.Key, entry.Value);
    }
}

int32_t TOldDesignReader::Integer(const AnsiString& text) const
{
    int64_t value = 0;
    try {
        value = StrToInt64(text);
    } catch (const Exception&) {
        Fail();
    }
    // Parsing in 64 bits lets a number such as 3000000000 be read and then refused here, instead
    // of being cut down to 32 bits.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        Fail();
    return static_cast<int32_t>(value);
}

int32_t TOldDesignReader::Count(const AnsiString& text, int32_t min, int32_t max) const
{
    const int32_t value = Integer(text);
    if (value < min || value > max)
        Fail();
    return value;
}

TCoordValue TOldDesignReader::Length(const AnsiString& text) const
{
    TCoordValue value;
    try {
        value.SetTextValue(text);
    } catch (const Exception&) {
        Fail();
    }
    return value;
}

TCoordPoint TOldDesignReader::Point(const AnsiString& x, const AnsiString& y) const
{
    TCoordPoint point;
    point.X = Length(x);
    point.Y = Length(y);
    return point;
}

// --- sections

void TOldDesignReader::ReadDesign()
{
    ReadHeader();
    ReadPaper();
    ReadBody();
}

void TOldDesignReader::ReadHeader()
{
    // The version numbers may be missing and are not used; the ID entry after them must be there.
    Optional({"Major", "Minor"});
    if (Next().Key != "ID")
        Fail();
    const TEntry next = Next();
    if (next.Header() == "[Paper]") {
        // The contents of a [Paper] section are skipped unread. If [Paper Information] does not
        // follow, Next fails at the end of the file.
        while (Next().Header() != "[Paper Information]") {
        }
        return;
    }
    if (next.Header() != "[Paper Information]")
        Fail();
}

void TOldDesignReader::ReadPaper()
{
    const TOldKeyValues names = Required({"Name", "Group"});
    Optional({"backBmp"});
    const TOldKeyValues size = Required({"Paper Width", "Paper Height", "Label Type"});
    Optional({"Pattern Draw", "Pattern Class", "Pattern PicName", "Pattern Color"});
    // This entry only decides between the grid and the free layout. It goes back because both
    // readers expect it as their own first key.
    const TEntry kind = Next();
    m_lines.PushBack(kind.Line);
    TSheetLayout layout;
    std::unique_ptr<TPaperType> paper;
    if (kind.Key == "Card Width")
        paper = ReadGridPaper(layout);
    else if (kind.Key == "Label Count")
        paper = ReadFreePaper(layout);
    else
        Fail();
    paper->Name = names["Name"];
    paper->Group = names["Group"];
    paper->Size = Point(size["Paper Width"], size["Paper Height"]);
    // The sheet takes over the paper here, before ReadBody asks it for its front and back faces.
    m_sheet.NewType(std::move(paper), layout);
}

std::unique_ptr<TPaperType> TOldDesignReader::ReadGridPaper(TSheetLayout& layout)
{
    const TOldKeyValues grid = Required({"Card Width", "Card Height", "Left Margin", "Top Margin", "Right Margin",
                                         "Bottom Margin", "Card H Count", "Card V Count", "Paper Rotate"});
    auto paper = std::make_unique<TFixedPaperType>();
    paper->LabelSize = Point(grid["Card Width"], grid["Card Height"]);
    paper->Margin = Point(grid["Left Margin"], grid["Top Margin"]);
    // The file's right and bottom margins become the gap between labels, not margins of the sheet.
    paper->Gap = Point(grid["Right Margin"], grid["Bottom Margin"]);
    paper->Columns = Count(grid["Card H Count"], 1, MaxPaperLabelCount);
    paper->Rows = Count(grid["Card V Count"], 1, MaxPaperLabelCount);
    layout.Rotated = Integer(grid["Paper Rotate"]) != 0 ? 1 : 0;
    const TOldKeyValues options = Optional({"Paper Same Design", "Paper Reversible"});
    // Separate designs need the key to be present with value 0; without it all labels share one
    // design. Double-sided likewise needs its key, with a value other than 0.
    layout.PerLabelDesigns = options.Has("Paper Same Design") && Integer(options["Paper Same Design"]) == 0 ? 1 : 0;
    layout.DoubleSided = options.Has("Paper Reversible") && Integer(options["Paper Reversible"]) != 0 ? 1 : 0;
    return paper;
}

std::unique_ptr<TPaperType> TOldDesignReader::ReadFreePaper(TSheetLayout& layout)
{
    // The reference into the temporary holds because Count finishes within the same statement.
    const int32_t count = Count(Required({"Label Count"})["Label Count"], 1, MaxPaperLabelCount);
    auto paper = std::make_unique<TFreePaperType>();
    for (int32_t i = 0; i < count; ++i) {
        const TOldKeyValues label = Optional({"Label Number", "Label Left", "Label Top", "Label Width", "Label Height"});
        // Label numbers may be left out, but one that is given must match the position counted
        // from 0: the third label has to say 2.
        if (label.Has("Label Number") && Integer(label["Label Number"]) != i)
            Fail();
        auto type = std::make_unique<TLabelType>();
        type->Position = Point(label["Label Left"], label["Label Top"]);
        type->Size = Point(label["Label Width"], label["Label Height"]);
        paper->AddLabel(std::move(type));
    }
    // Free labels each have their own design. DoubleSided is not touched and keeps its default
    // from TSheetLayout.
    layout.PerLabelDesigns = 1;
    layout.Rotated = 0;
    return paper;
}

void TOldDesignReader::ReadBody()
{
    // The header decides how objects find their face: by face blocks in the first and third form,
    // by each object's "Face" flag in the second. The spelling "Infomation" is what the files are
    // matched against, so correcting it here would make them fail.
    const AnsiString form = Next().Header();
    if (form == "[Database Information]") {
        ReadBinding();
        ReadFaceBlocks();
    } else if (form == "[Option Infomation]") {
        // The grid settings are checked for their presence and order, then dropped; so are the
        // print settings in the next branch.
        Required({"gridF Enable", "gridF Disp", "gridF Style", "gridF Step", "gridB Enable", "gridB Disp",
                  "gridB Style", "gridB Step"});
        ReadLooseObjects();
    } else if (form == "[Prt Infomation]") {
        Required({"prtHedarStr", "prtMidasi", "prtPagePrint", "prtHedarFontName", "prtHedarFontSize",
                  "prtHedarFontBold", "prtHedarFontItalic", "prtHedarFontStrikethru", "prtHedarFontUnderline",
                  "prtPageFontName", "prtPageFontSize", "prtPageFontBold", "prtPageFontItalic",
                  "prtPageFontStrikethru", "prtPageFontUnderline"});
        ReadFaceBlocks();
    } else {
        Fail();
    }
}

// Only the kind of the driver text and a local path, or the name of one of the user's own
// ODBC data sources, reach a database engine, and only once the user has agreed; the rest of
// the connection text (driver library, server, user, password) is neither used nor kept.
void TOldDesignReader::ReadBinding()
{
    // linkDBname and linkDBName are two keys that differ only in case: the first holds the driver
    // text, the second the path.
    const TOldKeyValues keys = Required({"linkDBname", "linkConnect", "linkDBName", "linkRSName"});
    const AnsiString& driver = keys["linkDBname"];
    // A thumbnail needs no data: the question comes when the user opens the design.
    if (driver.empty() || TPreviewReading::Active())
        return;
    // The path falls back to the one inside the connection text when linkDBName is empty.
    AnsiString path = keys["linkDBName"];
    if (path.empty())
        path = OldConnectionPath(keys["linkConnect"]);
    const AnsiString dataSource = OldConnectionDataSource(keys["linkConnect"]);
    // A data source is the connection's own when no local file or folder is named.
    const bool bySource = !dataSource.empty() && LocalDatabasePath(path).empty();
    const AnsiString named = bySource ? dataSource : path;
    if (named.empty())
        CannotConnect();
    const AnsiString& table = keys["linkRSName"];
    // With a table the question names both, as in "orders (Customers)"; without one it names the
    // source alone.
    const AnsiString target = table.empty() ? named : named + " (" + table + ")";
    // Refusing is not an error: the import goes on and the sheet gets no binding. Agreeing to a
    // path that is not local ends in CannotConnect below.
    if (AskConfirmation(Sjis("差込データ「") + target + Sjis("」に接続しますか？"), TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    std::unique_ptr<TPutinInfo> binding;
    if (bySource) {
        binding = CreatePutinInfoFromDataSource(dataSource, table);
    } else {
        const AnsiString local = LocalDatabasePath(path);
        if (local.empty())
            CannotConnect();
        binding = CreatePutinInfoFromConnection(driver, local, table);
    }
    // Without this extension on the sheet the new binding is simply released.
    if (auto* ext = m_sheet.FindExtension<TSheetPutinExt>())
        ext->SetPutinInfo(std::move(binding));
}

void TOldDesignReader::ReadFaceBlocks()
{
    TEntry entry = Next();
    if (entry.Header() != "[Label Face]")
        Fail();
    while (entry.Header() == "[Label Face]") {
        // Face numbers count from 0, so with 10 front faces 0 to 9 are accepted; with none, every
        // number fails.
        const int32_t face = Count(Required({"Face Number"})["Face Number"], 0, m_sheet.FrontCards().Count() - 1);
        ReadObjects(&face);
        entry = Next();
    }
    if (entry.Header() != "END")
        Fail();
}

void TOldDesignReader::ReadLooseObjects()
{
    ReadObjects(nullptr);
    ExpectHeader("END");
}

void TOldDesignReader::ReadObjects(const int32_t* faceNumber)
{
    for (;;) {
        const TEntry entry = Next();
        const AnsiString header = entry.Header();
        if (header == "END" || header == "[Label Face]") {
            m_lines.PushBack(entry.Line);
            return;
        }
        std::unique_ptr<TDrawObject> object = ReadObject(header);
        // Read even when there is no object, since the flag entries would otherwise be taken for
        // the next header.
        const int32_t faceFlag = ReadFlags(object.get());
        if (!object)
            continue;
        // In a face block the block's number decides and the object's own "Face" flag is ignored.
        // The face is found before release, so a failure in FaceOf still frees the object.
        TCardObject& face = faceNumber ? *m_sheet.FrontCards().GetItem(*faceNumber) : FaceOf(faceFlag);
        TDrawObject* placed = object.release();
        // Inserting at 0 reverses the file's order: objects read as A, B, C end up as C, B, A.
        face.Objects.Insert(0, placed);
        placed->SetCard(&face);
    }
}

TCardObject& TOldDesignReader::FaceOf(int32_t faceFlag)
{
    // Any value other than 0 means the first back face. A sheet without back faces fails the
    // import instead of moving the object to the front.
    TCardObjList& faces = faceFlag != 0 ? m_sheet.BackCards() : m_sheet.FrontCards();
    if (faces.Count() == 0)
        Fail();
    return *faces.GetItem(0);
}

EOldFileException EOldFileExceptionFor(const AnsiString& path)
{
    return EOldFileException(path + Sjis(": 不正なデータファイルです"));
}
