// Designs of the earlier product open as imported designs: paper, layout, faces and objects
// with their mappings; every deviation fails with the file's path; pictures outside the
// design's folders and merge databases are used only when the user agrees.

#include "barcode/DrawBarcode.h"
#include "barcode/OldDesignFormat.h"
#include "barcode/OldDesignReader.h"
#include "document/character/DrawCharacter.h"
#include "document/illust/DrawIllust.h"
#include "document/line/DrawLine.h"
#include "document/numbering/DrawNumbering.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "mergedata/OdbcFixtures.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/RMSheetObject.h"
#include "mergefields/DrawPutin.h"
#include "platform/MessageService.h"
#include "support/OldDesignWriter.h"
#include "support/TestSupport.h"
#include "support/UnreadableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests build an old design from lists of lines, write it as bytes into a temporary folder, import
// it and compare the resulting sheet with expected values. A recording message service stands in
// for the user: replies are queued in Answers and the questions asked are read back from Shown.
// Import hands the file straight to ImportOldDesign, so errors reach the test as exceptions, while
// tests using OpenSheet also cover recognition of the format and the way a failed open is
// reported. The derived fixtures add a picture folder, a CSV merge source and ODBC sources.
class OldDesignFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetMessageService takes over the recorder, so its raw pointer must be fetched before the
        // move. The pointer is good until TearDown replaces the service.
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override
    {
        // The hooks and the service outlive a test. A chooser that captured a test's local
        // variables by reference must not be left for the next test to call.
        OldDesignHooks() = {};
        SetMessageService(nullptr);
    }

    AnsiString PathOf(const QString& name) const { return QStringToSjis(dir.filePath(name)); }
    // Creates missing folders first, so that a name such as labels/old.txt works, and returns the
    // path in the encoding the importer takes. A file that does not open is noted with EXPECT,
    // because ASSERT cannot be used in a function that returns a value.
    AnsiString Write(const QString& name, const std::string& bytes) const
    {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return PathOf(name);
    }
    // The default name puts the design one folder below the temporary root. The picture tests
    // depend on this, since relative picture paths start from the folder above the design's own.
    std::unique_ptr<TSheetObject> Import(const TOldLines& lines, const QString& name = QStringLiteral("labels/old.txt"))
    {
        const AnsiString path = Write(name, OldDesignBytes(lines));
        auto sheet = SheetManager().NewSheet();
        ImportOldDesign(*sheet, path);
        return sheet;
    }
    // The objects of front face n, topmost first.
    static std::vector<TDrawObject*> FaceObjects(const TSheetObject& sheet, int n = 0)
    {
        const TDrawObjList& objects = sheet.FrontCards().GetItem(n)->Objects;
        return {objects.begin(), objects.end()};
    }
    // An index past the end gives an empty text, so failure messages can call this even when
    // nothing was shown.
    std::string ShownText(size_t i) const { return i < messages->Shown.size() ? SjisToUtf8(messages->Shown[i].Text) : ""; }

    QTemporaryDir dir;
    TRecordingMessageService* messages = nullptr;
};

// Throws on a null pointer or an object of another class, so a wrong import fails the one test
// with a message instead of crashing the run on a null dereference.
template <class T>
T& As(TDrawObject* object)
{
    auto* typed = dynamic_cast<T*>(object);
    if (!typed)
        throw std::runtime_error(std::string("not a ") + T::StaticClass().Name);
    return *typed;
}

// Wraps object lines into a complete design on a 2 by 3 grid. The argument may hold several
// sections, and keys appended to it belong to the last of them.
TOldLines WithOneObject(const TOldLines& object)
{
    return OldHeader() + OldGridPaper("2", "3") + OldOptionBody() + object + TOldLines{"END"};
}

TEST_F(OldDesignFormatTest, TheMarkerCountsInTheFirstFourLinesOnly)
{
    for (int line = 1; line <= 5; ++line) {
        // Puts line - 1 comment lines before the marker. For line = 4 three comments precede it
        // and the file is still recognised; for line = 5 there are four and it is not.
        TOldLines lines(static_cast<size_t>(line - 1), "; comment");
        lines.push_back("ID=ﾌﾟﾙﾒﾘ!!タグ・ワークス");
        const AnsiString path = Write(QStringLiteral("m%1.txt").arg(line), OldDesignBytes(lines));
        EXPECT_EQ(IsOldDesignFile(path), line <= 4) << "marker in line " << line;
    }
    // Paths that cannot be read must answer false, not throw.
    EXPECT_FALSE(IsOldDesignFile(PathOf(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(IsOldDesignFile(QStringToSjis(dir.path()))) << "a folder cannot be read";
    EXPECT_FALSE(IsOldDesignFile(Write(QStringLiteral("plain.txt"), "ID=other\r\n")));
}

// Goes through the sheet manager, so recognition and import are checked together. Faces list the
// topmost object first while the file runs from bottom to top, so the barcode at index 0 is the
// last object of the file and the text at index 6 the first.
TEST_F(OldDesignFormatTest, TheSampleOpensAsAnImportedDesignWithItsObjectsInReverseOrder)
{
    const AnsiString path = Write(QStringLiteral("sample.PMD"), OldDesignBytes(OldSampleDesign()));
    ASSERT_TRUE(TSheetObject::IsDesignFile(path));
    auto sheet = SheetManager().OpenSheet(path);
    ASSERT_NE(sheet, nullptr) << ShownText(0);
    // The saving test expects this flag to be gone once the design has been written in the new
    // format.
    EXPECT_TRUE(sheet->Flags & shfOldFormat);
    EXPECT_EQ(sheet->FileName, path);
    EXPECT_TRUE(messages->Shown.empty()) << ShownText(0);

    const auto* paper = dynamic_cast<const TFixedPaperType*>(sheet->GetPaperType());
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(SjisToUtf8(paper->Name), "A4 12面");
    EXPECT_EQ(SjisToUtf8(paper->Group), "ラベル");
    // Lengths are held in hundredths of a millimetre: A4 is 210 by 297 mm, hence 21000 by 29700.
    EXPECT_EQ(paper->Size.AsPoint(), (TPoint{21000, 29700}));
    EXPECT_EQ(paper->LabelSize.AsPoint(), (TPoint{8000, 4000}));
    EXPECT_EQ(paper->Margin.AsPoint(), (TPoint{1000, 1250}));
    EXPECT_EQ(paper->Gap.AsPoint(), (TPoint{200, 300}));
    EXPECT_EQ(paper->Columns, 2);
    EXPECT_EQ(paper->Rows, 3);
    EXPECT_EQ(sheet->Layout, TSheetLayout{});

    const std::vector<TDrawObject*> objects = FaceObjects(*sheet);
    ASSERT_EQ(objects.size(), 7u);
    auto& barcode = As<TDrawNumberingBarcode>(objects[0]);
    EXPECT_EQ(barcode.Barcode().Text, "4901234567894");
    EXPECT_FALSE(barcode.Barcode().Numbering);
    EXPECT_EQ(barcode.Barcode().BarcodeRecord.BarType, 0);
    EXPECT_EQ(barcode.Barcode().BarcodeRecord.Rotate, 0);
    EXPECT_TRUE(barcode.Barcode().BarcodeRecord.DrawOCR);
    EXPECT_EQ(barcode.Line().PenStyle, psClear) << "Border Style 0: no frame line";
    EXPECT_EQ(barcode.Line().Color, clBlack);
    EXPECT_EQ(barcode.Line().Width.Value, 1);
    EXPECT_TRUE(barcode.Flags().Locked);
    EXPECT_TRUE(barcode.Flags().NoPrint);
    EXPECT_EQ(barcode.Frame(), TCoordRect(1000, 2000, 5000, 3500));

    auto& ellipse = As<TDrawEllipse>(objects[1]);
    EXPECT_EQ(ellipse.Fill().BrushStyle, bsClear);
    auto& rectangle = As<TDrawRectangle>(objects[2]);
    EXPECT_EQ(rectangle.Fill().BrushStyle, bsSolid);
    EXPECT_EQ(rectangle.Fill().Color, 12345);
    EXPECT_EQ(rectangle.Line().Color, 16711680);
    EXPECT_EQ(rectangle.Line().PenStyle, psDash);
    EXPECT_EQ(rectangle.Line().Width.Value, 26);
    EXPECT_EQ(rectangle.Frame(), TCoordRect(300, 400, 2300, 1200));

    auto& line = As<TDrawLine>(objects[3]);
    EXPECT_EQ(line.Ends().Start.AsPoint(), (TPoint{100, 250}));
    EXPECT_EQ(line.Ends().End.AsPoint(), (TPoint{3100, 1200}));
    EXPECT_EQ(line.Line().PenStyle, psDot);
    EXPECT_EQ(line.Line().Width.Value, 52);
    EXPECT_EQ(line.Line().Color, 65280);

    auto& numbering = As<TDrawNumbering>(objects[4]);
    EXPECT_EQ(numbering.Numbering().Format, "\"No.\"000") << "quotes stay unless they surround the caption";
    EXPECT_EQ(numbering.Numbering().InitialValue, 5);
    EXPECT_EQ(numbering.Numbering().Step, 2);
    EXPECT_FALSE(numbering.Numbering().FullWidth);
    EXPECT_EQ(SjisToUtf8(As<TDrawPutin>(objects[5]).Putin().FieldName), "氏名");

    auto& text = As<TDrawCharacter>(objects[6]);
    ASSERT_EQ(text.Text().Lines.size(), 1u);
    EXPECT_EQ(SjisToUtf8(text.Text().Lines[0]), "見本");
    EXPECT_EQ(text.Frame(), TCoordRect(500, 650, 4500, 1650));
    const TCharProperty& chars = text.Char();
    EXPECT_EQ(chars.CharShift, csRight);
    EXPECT_TRUE(chars.Vertical);
    EXPECT_FALSE(chars.FixedFrame);
    EXPECT_EQ(SjisToUtf8(chars.FontName), "ＭＳ ゴシック");
    EXPECT_EQ(chars.FontSize, 12);
    EXPECT_EQ(chars.FontColor, 255);
    EXPECT_TRUE(chars.Bold);
    EXPECT_FALSE(chars.Italic);
    EXPECT_TRUE(chars.Underline);
    // Being in the face's list is not enough: each object must also name that face as its card.
    for (TDrawObject* object : objects)
        EXPECT_EQ(object->GetCard(), sheet->FrontCards().GetItem(0));
}

TEST_F(OldDesignFormatTest, SavingAnImportedDesignAsksAndWritesTheDesignFormat)
{
    const AnsiString path = Write(QStringLiteral("save.PMD"), OldDesignBytes(OldSampleDesign()));
    auto sheet = SheetManager().OpenSheet(path);
    ASSERT_NE(sheet, nullptr);
    // The replies serve the two Save calls in turn. Cancel makes the first return false and leaves
    // the old file as it was, Yes lets the second overwrite it.
    messages->Answers = {TMsgResult::Cancel, TMsgResult::Yes};
    EXPECT_FALSE(sheet->Save());
    EXPECT_TRUE(IsOldDesignFile(path)) << "Cancel leaves the file alone";
    EXPECT_TRUE(sheet->Save());
    ASSERT_EQ(messages->Shown.size(), 2u);
    EXPECT_EQ(messages->Shown[1].Text, path + Sjis(" は旧形式のデータファイルです\r新形式で上書きして良いのですね？"));
    QFile file(SjisToQString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old format is plain text with a marker line, so these first six bytes show that the file
    // itself was rewritten and not just the flag cleared.
    EXPECT_EQ(file.read(6), QByteArray("VRK-DT"));
    EXPECT_FALSE(sheet->Flags & shfOldFormat);
    // Reads the new file back to show that the sample's seven objects survived the change of
    // format.
    auto back = SheetManager().OpenSheet(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(FaceObjects(*back).size(), 7u);
}

// Extra keys for a grid paper and the layout they must give. The last two fields are card counts:
// a shared design needs 1 front face, one design per label on a 2 by 3 sheet needs 2 * 3 = 6, and
// back faces exist only when the sheet is double-sided.
struct TLayoutCase {
    TOldLines Keys;
    uint8_t PerLabelDesigns;
    uint8_t DoubleSided;
    int Faces;
    int BackFaces;
};

TEST_F(OldDesignFormatTest, GridLayoutKeysChooseOneFaceOrOnePerLabelAndTheBackSide)
{
    // A missing "Paper Same Design" counts as 1 and a missing "Paper Reversible" as 0, which is
    // why the first, second and last cases expect the same layout.
    const TLayoutCase cases[] = {
        {{}, 0, 0, 1, 0},
        {{"Paper Same Design=1"}, 0, 0, 1, 0},
        {{"Paper Same Design=0"}, 1, 0, 6, 0},
        {{"Paper Reversible=1", "Paper Same Design=0"}, 1, 1, 6, 6},
        {{"Paper Reversible=0"}, 0, 0, 1, 0},
    };
    for (const TLayoutCase& c : cases) {
        auto sheet = Import(OldHeader() + OldGridPaper("2", "3", c.Keys) + OldOptionBody() + TOldLines{"END"});
        const std::string name = c.Keys.empty() ? "no key" : c.Keys[0];
        EXPECT_EQ(sheet->Layout.PerLabelDesigns, c.PerLabelDesigns) << name;
        EXPECT_EQ(sheet->Layout.DoubleSided, c.DoubleSided) << name;
        EXPECT_EQ(sheet->FrontCards().Count(), c.Faces) << name;
        EXPECT_EQ(sheet->BackCards().Count(), c.BackFaces) << name;
    }
    TOldLines rotated = OldHeader() + OldGridPaper("2", "3") + OldOptionBody() + TOldLines{"END"};
    *FindOldKey(rotated, "Paper Rotate") = "Paper Rotate=90";
    // The layout keeps rotation as a flag, so an angle of 90 comes back as 1.
    EXPECT_EQ(Import(rotated)->Layout.Rotated, 1);
}

TEST_F(OldDesignFormatTest, AFreePaperPlacesItsLabelsAndFaceBlocksFillTheirFaces)
{
    // The blocks come out of order, 2 before 0, and face 1 gets none, so it must stay empty. The
    // closing "Face=1" belongs to the shape in block 0 and must not move it to face 1.
    auto sheet = Import(OldHeader() + OldFreePaper(3) + OldPrintBody() + OldFaceBlock(2) + OldLine() + OldLabel("\"a\"") +
                        OldFaceBlock(0) + OldShape("0") + TOldLines{"Face=1", "END"});
    const auto* paper = dynamic_cast<const TFreePaperType*>(sheet->GetPaperType());
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(paper->GetLabelCount(), 3);
    // Labels are counted from 0, so index 2 is the last of the three.
    EXPECT_EQ(paper->GetLabel(2).Position.AsPoint(), (TPoint{13000, 2000}));
    EXPECT_EQ(paper->GetLabel(2).Size.AsPoint(), (TPoint{5000, 3000}));
    // On a free paper each label has its own face: three labels give three front cards.
    EXPECT_EQ(sheet->Layout.PerLabelDesigns, 1);
    ASSERT_EQ(sheet->FrontCards().Count(), 3);
    const auto third = FaceObjects(*sheet, 2);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_NE(dynamic_cast<TDrawCharacter*>(third[0]), nullptr) << "the later object on top";
    EXPECT_NE(dynamic_cast<TDrawLine*>(third[1]), nullptr);
    EXPECT_EQ(FaceObjects(*sheet, 0).size(), 1u) << "a block's objects go to its face whatever their Face";
    EXPECT_TRUE(FaceObjects(*sheet, 1).empty());
}

// Class is compared by address with the object's own class, which demands exactly that class; a
// dynamic_cast would also let a derived class pass.
struct TLabelKindCase {
    TOldLines Options;
    const TDrawObjClass* Class;
};

TEST_F(OldDesignFormatTest, TheLabelKindFollowsItsOptionalKeys)
{
    // A "dataField" alone makes a merge object. With "Step Value" and "Default Value" present the
    // label becomes a numbering object, even beside a "dataField" and in either order of the two
    // keys.
    const TLabelKindCase cases[] = {
        {{}, &TDrawCharacter::StaticClass()},
        {{"dataField=住所"}, &TDrawPutin::StaticClass()},
        {{"dataField=住所", "Step Value=1", "Default Value=3"}, &TDrawNumbering::StaticClass()},
        {{"Default Value=3", "Step Value=1"}, &TDrawNumbering::StaticClass()},
    };
    for (const TLabelKindCase& c : cases) {
        auto sheet = Import(WithOneObject(OldLabel("\"x\"", c.Options)));
        ASSERT_EQ(FaceObjects(*sheet).size(), 1u);
        EXPECT_EQ(&FaceObjects(*sheet)[0]->ClassType(), c.Class) << c.Options.size() << " options";
    }
}

// An alignment code and optional spacing keys, with the shift and the two intervals the text must
// end up with.
struct TCharMappingCase {
    std::string Alignment;
    TOldLines Options;
    TCharShift Shift;
    int32_t LineInterval;
    int32_t CharInterval;
};

TEST_F(OldDesignFormatTest, AlignmentAndSpacingMapToTheTextSettings)
{
    // The defaults are read from a new object instead of being written here as numbers, because
    // codes the importer does not know must leave the object's own settings as they were.
    const auto plain = CreateDrawObjectOf<TDrawCharacter>();
    const TCharProperty& defaults = plain->Char();
    const int32_t line = defaults.LineInterval.Value;
    const int32_t chars = defaults.CharInterval.Value;
    // LST sets the line interval and CST the character interval by code. LST 0, 1 and 2 give 200,
    // 0 and 400; CST 0, 1 and 2 give 0, 100 and 200. Code 3 takes the number from LS or CS, here
    // 150 and 70. The codes 7 and -1 keep the defaults, as Alignment 9 does for the shift.
    const TCharMappingCase cases[] = {
        {"0", {"LST=0", "CST=0"}, csLeft, 200, 0},
        {"1", {"LST=1", "CST=1"}, csRight, 0, 100},
        {"2", {"LST=2", "CST=2"}, csCenter, 400, 200},
        {"3", {"LST=3", "LS=150", "CS=70", "CST=3"}, csInterval, 150, 70},
        {"2", {"LST=7", "CST=-1"}, csCenter, line, chars},
        {"9", {}, defaults.CharShift, line, chars},
    };
    for (const TCharMappingCase& c : cases) {
        auto sheet = Import(WithOneObject(OldLabel("\"x\"", c.Options, c.Alignment)));
        const TCharProperty& p = As<TDrawCharacter>(FaceObjects(*sheet)[0]).Char();
        EXPECT_EQ(p.CharShift, c.Shift) << "Alignment " << c.Alignment;
        EXPECT_EQ(p.LineInterval.Value, c.LineInterval) << "Alignment " << c.Alignment;
        EXPECT_EQ(p.CharInterval.Value, c.CharInterval) << "Alignment " << c.Alignment;
    }
}

TEST_F(OldDesignFormatTest, PenStylesAndFillsMapToTheShapeSettings)
{
    const auto defaults = CreateDrawObjectOf<TDrawRectangle>();
    const TPenStyle kept = defaults->Line().PenStyle;
    // Indexed by the Style number. 1 to 5 each choose a pen style; 0 and 6 lie outside that range
    // and keep the style a new rectangle has.
    const TPenStyle styles[] = {kept, psSolid, psDash, psDot, psDashDot, psDashDotDot, kept};
    for (int style = 0; style <= 6; ++style) {
        // Passes 0 to 5 send fill code 1 and expect a solid brush. The last pass sends 5, which
        // must leave the default brush alone.
        TOldLines shape = OldShape("0", style == 6 ? "5" : "1");
        *FindOldKey(shape, "Style") = "Style=" + std::to_string(style);
        auto sheet = Import(WithOneObject(shape));
        const auto& rectangle = As<TDrawRectangle>(FaceObjects(*sheet)[0]);
        EXPECT_EQ(rectangle.Line().PenStyle, styles[style]) << "Style " << style;
        EXPECT_EQ(rectangle.Fill().BrushStyle, style == 6 ? defaults->Fill().BrushStyle : bsSolid) << "Style " << style;
    }
    // The opposite of the sample's barcode, which has no frame line and draws its digits: this one
    // has a border and "Number=0".
    TOldLines framed = OldJanCode("1");
    *FindOldKey(framed, "Number") = "Number=0";
    // The sheet needs a name here, because the barcode reference below points into it and would
    // dangle if the sheet were a temporary.
    const auto framedSheet = Import(WithOneObject(framed));
    const auto& barcode = As<TDrawNumberingBarcode>(FaceObjects(*framedSheet)[0]);
    EXPECT_EQ(barcode.Line().PenStyle, psSolid);
    EXPECT_FALSE(barcode.Barcode().BarcodeRecord.DrawOCR);
}

// One caption read in two ways: Lines as a text object takes it, Format as a numbering object
// takes it.
struct TCaptionCase {
    std::string Caption;
    TStrings Lines;
    std::string Format;
};

TEST_F(OldDesignFormatTest, CaptionsLoseTheirFirstAndLastWholeCharacters)
{
    // Text drops the first and last character whatever they are, so "12"34 becomes 12"3, and 0x1B
    // starts a new line. Numbering drops only a surrounding pair of double quotes, so "12"34 stays
    // whole. A caption of one character leaves one empty line as text but stays as it is for
    // numbering. Whole characters are counted, not bytes: あ takes two bytes in Shift_JIS and must
    // not be cut in half.
    const TCaptionCase cases[] = {
        {"\"", {""}, "\""},
        {"あ", {""}, "あ"},
        {"\"あい\"", {"あい"}, "あい"},
        {"", {""}, ""},
        {"\"\"", {""}, ""},
        {"「一\x1B二」", {"一", "二"}, "「一\x1B二」"},
        {"\"12\"34", {"12\"3"}, "\"12\"34"},
    };
    for (const TCaptionCase& c : cases) {
        TStrings expected;
        for (const AnsiString& l : c.Lines)
            expected.push_back(Sjis(l));
        EXPECT_EQ(OldCaptionLines(Sjis(c.Caption)), expected) << c.Caption;
        EXPECT_EQ(SjisToUtf8(OldNumberingFormat(Sjis(c.Caption))), c.Format) << c.Caption;
    }
}

struct TErrorCase {
    const char* Name;
    TOldLines Lines;
};

// Works on a copy, so one good design can serve many cases. A section head such as [Option
// Infomation] is not found as a key and is then looked up by its full text. The line must exist in
// one of the two ways, since the result is written through without a check.
TOldLines Replaced(TOldLines lines, const std::string& key, const std::string& line)
{
    auto found = FindOldKey(lines, key);
    if (found == lines.end())
        found = std::find(lines.begin(), lines.end(), key);
    *found = line;
    return lines;
}

TEST_F(OldDesignFormatTest, DeviationsFromTheLayoutFailWithThePath)
{
    const TOldLines grid = WithOneObject(OldLabel("\"a\""));
    TOldLines misordered = grid;
    // Both lines stay valid in themselves; only their order is wrong.
    std::iter_swap(FindOldKey(misordered, "Card Width"), FindOldKey(misordered, "Card Height"));
    const TOldLines free = OldHeader() + OldFreePaper(3) + OldPrintBody();
    // The cases start from designs that would otherwise be complete, so that the failure can be
    // put down to the deviation named. Faces are counted from 0: with three labels the valid
    // numbers are 0 to 2, so 3 and -1 are both refused.
    const TErrorCase cases[] = {
        {"misordered key", misordered},
        {"unknown header", WithOneObject({"[Circle]", "Left=0"})},
        {"Shape 1", WithOneObject(OldShape("1"))},
        {"missing END", TOldLines(grid.begin(), grid.end() - 1)},
        {"no ID", Replaced(grid, "ID", "Id=1")},
        {"unknown body", Replaced(grid, "[Option Infomation]", "[Other]")},
        {"unknown paper kind", Replaced(grid, "Card Width", "Card Size=80")},
        {"Label Number out of sequence", Replaced(free, "Label Number", "Label Number=1") + OldFaceBlock(0) + TOldLines{"END"}},
        {"Card H Count 0", Replaced(grid, "Card H Count", "Card H Count=0")},
        {"Card V Count 1000", Replaced(grid, "Card V Count", "Card V Count=1000")},
        {"Label Count 0", OldHeader() + OldFreePaper(0) + OldPrintBody() + OldFaceBlock(0) + TOldLines{"END"}},
        {"Label Count 1000", Replaced(free, "Label Count", "Label Count=1000") + OldFaceBlock(0) + TOldLines{"END"}},
        {"Face Number past the faces", free + OldFaceBlock(3) + TOldLines{"END"}},
        {"Face Number below 0", free + OldFaceBlock(-1) + TOldLines{"END"}},
        {"no face block", free + TOldLines{"END"}},
        {"Face 1 one-sided", WithOneObject(OldLine() + TOldLines{"Face=1"})},
        {"malformed integer", Replaced(grid, "Size", "Size=12pt")},
        {"malformed length", Replaced(grid, "Left", "Left=1.234")},
        {"font size 0", Replaced(grid, "Size", "Size=0")},
        {"end inside a section", TOldLines(grid.begin(), grid.begin() + 20)},
    };
    for (const TErrorCase& c : cases) {
        const AnsiString path = Write(QStringLiteral("bad.txt"), OldDesignBytes(c.Lines));
        auto sheet = SheetManager().NewSheet();
        // The message gives the path but not the cause, so the case name is what tells one failure
        // from another here.
        EXPECT_EQ(MessageOf([&] { ImportOldDesign(*sheet, path); }), path + Sjis(": 不正なデータファイルです")) << c.Name;
    }
    // The counterpart to the failures: keys after an object may come in mixed order, and a
    // repeated "Face=0" is accepted.
    EXPECT_NO_THROW(Import(WithOneObject(OldLine() + TOldLines{"Face=0", "Lock=0", "Face=0"})));
    // A file that is not there is reported in the same words as a malformed one.
    const AnsiString missing = PathOf(QStringLiteral("missing.txt"));
    auto sheet = SheetManager().NewSheet();
    EXPECT_EQ(MessageOf([&] { ImportOldDesign(*sheet, missing); }), missing + Sjis(": 不正なデータファイルです"));
}

// --- pictures

class OldDesignPictureTest : public OldDesignFormatTest {
protected:
    // The base set-up still has to run, since it installs the message service. The picture goes
    // into img, beside the labels folder of the designs, and its size of 4 by 3 pixels is how the
    // tests know that this file was loaded.
    void SetUp() override
    {
        OldDesignFormatTest::SetUp();
        QDir().mkpath(dir.filePath(QStringLiteral("img")));
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("img/a.bmp")), "BMP"));
    }
    // The design in T/labels with the picture, then a line so that the import goes on.
    std::unique_ptr<TSheetObject> ImportPicture(const std::string& picture)
    {
        // The line comes later in the file and so lies on top at index 0, with the picture at
        // index 1. When the picture is dropped, the line alone remains.
        return Import(WithOneObject(OldImage(picture) + OldLine()));
    }
};

TEST_F(OldDesignPictureTest, ARelativePictureIsReadFromTheFolderAboveTheDesigns)
{
    // For labels/old.txt the starting folder is the one that holds labels, so this value leads to
    // img/a.bmp there.
    auto sheet = ImportPicture(".\\img\\a.bmp");
    EXPECT_TRUE(messages->Shown.empty()) << ShownText(0);
    const auto objects = FaceObjects(*sheet);
    ASSERT_EQ(objects.size(), 2u);
    auto& image = As<TDrawIllust>(objects[1]);
    EXPECT_EQ(image.Illust().ImageSize(), (TPoint{4, 3}));
    // The frame of 30 by 20 mm comes from the design and does not depend on the picture's pixels.
    EXPECT_EQ(image.Frame(), TCoordRect(200, 300, 3200, 2300));
}

TEST_F(OldDesignPictureTest, PicturesElsewhereAreNeverReadSilently)
{
    // Covers steps to a parent folder at the start and in the middle, a drive, a share, a URL and
    // an absolute path. "img\a.bmp" would lead to the existing picture, but without the leading
    // ".\" it is asked about as well.
    const char* const values[] = {"..\\..\\x", "C:\\a.bmp", "\\\\srv\\a.bmp", "file:///x", ".\\..\\..\\a.bmp",
                                  ".\\img\\..\\..\\a.bmp", "img\\a.bmp", "/etc/passwd"};
    for (const char* value : values) {
        // The recorder keeps adding to Shown, so without this the count of one would hold only in
        // the first pass.
        messages->Shown.clear();
        messages->Answers = {TMsgResult::Cancel};
        auto sheet = ImportPicture(value);
        ASSERT_EQ(messages->Shown.size(), 1u) << value;
        // The question shows the path as the design wrote it, not a resolved one.
        EXPECT_EQ(ShownText(0), std::string(value) + " は読み込めません\rパスを指定して読込みますか？");
        EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesCancel);
        const auto objects = FaceObjects(*sheet);
        ASSERT_EQ(objects.size(), 1u) << value << ": Cancel drops the picture";
        EXPECT_NE(dynamic_cast<TDrawLine*>(objects[0]), nullptr);
    }
}

TEST_F(OldDesignPictureTest, APictureThatIsAPipeADeviceOrAFolderIsAskedForAtOnce)
{
    // Each entry has its x.bmp in a folder of its own below img. The paths built from them have
    // the permitted relative form, so only the kind of file can be the reason for the question.
    TUnreadableFiles files(QStringLiteral("x.bmp"), dir.filePath(QStringLiteral("img")));
    for (const auto& entry : files.Entries()) {
        SCOPED_TRACE(entry.Kind);
        messages->Shown.clear();
        messages->Answers = {TMsgResult::Cancel};
        const QString value = QStringLiteral(".\\img\\") + QFileInfo(entry.Folder).fileName() + QStringLiteral("\\x.bmp");
        auto sheet = ImportPicture(value.toStdString());
        ASSERT_EQ(messages->Shown.size(), 1u);
        EXPECT_NE(ShownText(0).find("\rパスを指定して読込みますか？"), std::string::npos) << ShownText(0);
        EXPECT_EQ(FaceObjects(*sheet).size(), 1u) << "the picture is dropped, the rest kept";
    }
    // Opening a pipe for reading normally waits until someone opens it for writing, so the kind of
    // file has to be known before it is opened.
    EXPECT_FALSE(files.Blocked()) << "the import waited on the pipe";
}

TEST_F(OldDesignPictureTest, YesTakesTheChosenFileAndAFailedChoiceAsksAgain)
{
    // The first choice does not exist and the second does, so both the question and the chooser
    // must come up twice.
    std::vector<AnsiString> choices = {PathOf(QStringLiteral("img/none.bmp")), PathOf(QStringLiteral("img/a.bmp"))};
    int asked = 0;
    OldDesignHooks().ChoosePicture = [&](AnsiString& path) {
        // The argument carries the starting place in and the choice out. The second call must
        // start from the design again, not from the choice that failed.
        EXPECT_EQ(path, PathOf(QStringLiteral("labels/old.txt"))) << "the chooser starts beside the design";
        // A third call would make at() throw, so an import that kept asking would fail the test
        // instead of running on.
        path = choices.at(static_cast<size_t>(asked++));
        return true;
    };
    messages->Answers = {TMsgResult::Yes, TMsgResult::Yes};
    auto sheet = ImportPicture("C:\\pictures\\a.bmp");
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(messages->Shown.size(), 2u);
    EXPECT_NE(ShownText(1).find("パスを指定して読込みますか？"), std::string::npos);
    const auto objects = FaceObjects(*sheet);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(As<TDrawIllust>(objects[1]).Illust().ImageSize(), (TPoint{4, 3}));

    // A chooser that returns false ends the matter: one Yes is queued, and the question is not put
    // again.
    OldDesignHooks().ChoosePicture = [](AnsiString&) { return false; };
    messages->Answers = {TMsgResult::Yes};
    EXPECT_EQ(FaceObjects(*ImportPicture(".\\img\\gone.bmp")).size(), 1u) << "cancelling the chooser drops the picture";
}

// --- merge database

class OldDesignBindingTest : public OldDesignFormatTest {
protected:
    // The connection string and the database path are separate arguments, so a test can fill one
    // and leave the other empty. The single label is tied to the given field by its "dataField"
    // key.
    TOldLines Design(const std::string& connect, const std::string& database, const std::string& table = "list.csv",
                     const std::string& field = "氏名")
    {
        return OldHeader() + OldGridPaper("2", "3") +
               OldDatabaseBody("Microsoft Text Driver (*.txt; *.csv)", connect, database, table) + OldFaceBlock(0) +
               OldLabel("\"x\"", {"dataField=" + field}) + TOldLines{"END"};
    }
    // The first record's value of the field, read as the merge reads it.
    static std::string FirstValue(TSheetObject& sheet, const char* field)
    {
        // Activates the sheet only for the read, so a call opens the binding afresh; the Postgres
        // test uses this to show that the login is not asked again. A missing binding, or a value
        // that is not exactly one line, comes back as words that make the comparison fail
        // readably.
        TPutinInfo* binding = Ext(sheet).PutinInfo();
        if (!binding)
            return "no binding";
        sheet.SetActive(true);
        binding->SetDataIndex(0);
        TStrings value;
        binding->GetFieldValue(Sjis(field), value);
        sheet.SetActive(false);
        return value.size() == 1 ? SjisToUtf8(value[0]) : "no value";
    }
    // Besides the CSV this writes a text file named lib.so, so that the DRIVER entry of a
    // connection string can name a file that exists. Its being ignored then cannot be put down to
    // a missing file.
    QString CsvFolder()
    {
        Write(QStringLiteral("csv/list.csv"), Sjis("氏名,番号\n山田,1\n佐藤,2\n"));
        Write(QStringLiteral("csv/lib.so"), "not a library");
        return dir.filePath(QStringLiteral("csv"));
    }
    // The cast is unchecked: it relies on the sheet manager creating sheets of type
    // TRMSheetObject.
    static TSheetPutinExt& Ext(TSheetObject& sheet) { return static_cast<TRMSheetObject&>(sheet).PutinExt(); }
};

TEST_F(OldDesignBindingTest, OnlyTheFolderOfTheConnectionIsUsedAndNothingElseIsKept)
{
    const std::string folder = CsvFolder().toStdString();
    // The folder stands in DefaultDir, among a driver, a source name, a login and a server that
    // must all be left out of the binding.
    const std::string connect = "ODBC;DRIVER=" + folder + "/lib.so;DSN=x;UID=u;PWD=y;DefaultDir=" + folder + ";SERVER=srv";
    messages->Answers = {TMsgResult::Yes};
    auto sheet = Import(Design(connect, ""));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(ShownText(0), "差込データ「" + folder + " (list.csv)」に接続しますか？");
    EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesNo);
    TPutinInfo* binding = Ext(*sheet).PutinInfo();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->Database->Path, folder);
    EXPECT_EQ(binding->Database->DriverName.find("lib.so"), std::string::npos);

    sheet->SetActive(true);
    binding->SetDataIndex(0);
    TStrings value;
    binding->GetFieldValue(Sjis("氏名"), value);
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(SjisToUtf8(value[0]), "山田") << "label 0 reads record 1";
    sheet->SetActive(false);

    const AnsiString saved = PathOf(QStringLiteral("saved.PMD"));
    ASSERT_TRUE(sheet->SaveAs(saved)) << ShownText(1);
    QFile file(SjisToQString(saved));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Searches the whole file for key names and longer values. The login values u and y are single
    // letters that could turn up by chance.
    for (const char* secret : {"PWD", "lib.so", "DSN", "srv", "UID"})
        EXPECT_FALSE(bytes.contains(secret)) << secret;
}

TEST_F(OldDesignBindingTest, NoImportsWithoutABindingAndAnUnreachablePathFailsAfterTheQuestion)
{
    const std::string folder = CsvFolder().toStdString();
    // Declining is not an error: the design opens with its label and without a binding.
    messages->Answers = {TMsgResult::No};
    auto sheet = Import(Design("", folder));
    EXPECT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(Ext(*sheet).PutinInfo(), nullptr);
    EXPECT_EQ(FaceObjects(*sheet).size(), 1u);

    // A drive, a share, a URL and a relative folder. The user agrees each time, so the one
    // question shown proves that the import failed after asking and not before.
    const char* const unreachable[] = {"C:\\data\\list", "\\\\srv\\share", "file:///tmp", "relative\\folder"};
    for (const char* path : unreachable) {
        messages->Shown.clear();
        messages->Answers = {TMsgResult::Yes};
        EXPECT_EQ(Utf8MessageOf([&] { Import(Design("", path)); }), "データベースに接続できません") << path;
        EXPECT_EQ(messages->Shown.size(), 1u) << path;
    }
    messages->Shown.clear();
    // A login alone names neither a folder nor a source, so the import fails without putting a
    // question.
    EXPECT_EQ(Utf8MessageOf([&] { Import(Design("UID=u;PWD=y", "")); }), "データベースに接続できません");
    EXPECT_TRUE(messages->Shown.empty()) << "nothing named to connect to: no question";
}

// Kept apart from the CSV fixture so that the ODBC set-up runs only for the tests that need a data
// source.
class OldDesignDataSourceTest : public OldDesignBindingTest {
protected:
    void SetUp() override
    {
        OldDesignBindingTest::SetUp();
        UseOdbcFixture();
    }
};

TEST_F(OldDesignDataSourceTest, AListedDataSourceIsReachedByItsNameAloneAfterTheQuestion)
{
    messages->Answers = {TMsgResult::Yes};
    // The database argument is empty, so the source name is all there is to connect to. The login
    // and driver beside it must not reach the binding.
    auto sheet = Import(Design("ODBC;DSN=Fixture;UID=someone;PWD=secret;DRIVER=/tmp/evil.so", "", "t", "name"));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(ShownText(0), "差込データ「Fixture (t)」に接続しますか？");
    TPutinInfo* binding = Ext(*sheet).PutinInfo();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->Database->Kind, dkOdbcDataSource);
    EXPECT_EQ(binding->Database->Path, "Fixture");
    EXPECT_TRUE(binding->Database->UserName.empty()) << "the file's user name is not used";
    EXPECT_EQ(FirstValue(*sheet, "name"), "山﨑");

    messages->Shown.clear();
    messages->Answers = {TMsgResult::Yes};
    EXPECT_EQ(Utf8MessageOf([&] { Import(Design("ODBC;DSN=NotListed", "", "t", "name")); }), "データベースに接続できません")
        << "a source that does not answer refuses the design, as any binding that cannot connect";
    EXPECT_EQ(messages->Shown.size(), 1u);
}

TEST_F(OldDesignDataSourceTest, APostgresSourceAsksItsLoginOnceAndReadsTheTable)
{
    if (PostgresSocketFolder().isEmpty())
        SKIP_FOR_WANT_OF("no PostgreSQL server for this run");
    // Records the name of each source it is asked to log in to, so the length of Names is the
    // number of prompts.
    TScriptedLogin login(true, kPostgresUser, kPostgresPassword);
    messages->Answers = {TMsgResult::Yes};
    auto sheet = Import(Design("ODBC;DSN=Postgres;", "", "顧客", "氏名"));
    EXPECT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(login.Names, TStrings{"Postgres"});
    EXPECT_EQ(FirstValue(*sheet, "氏名"), "山﨑");
    EXPECT_EQ(login.Names.size(), 1u) << "opening the binding again uses the login given";
}

TEST_F(OldDesignBindingTest, APreviewReadConnectsToNothingAndTheOpenAsksOnce)
{
    const std::string folder = CsvFolder().toStdString();
    const AnsiString path = Write(QStringLiteral("見本/old_csv.PMD"), OldDesignBytes(Design("", folder)));
    // Three reads in a row, so that a question put only on a repeated read would show as well.
    for (int pass = 0; pass < 3; ++pass) {
        auto preview = SheetManager().OpenSheetForPreview(path);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(FaceObjects(*preview).size(), 1u) << "the face is read";
        EXPECT_EQ(Ext(*preview).PutinInfo(), nullptr);
    }
    EXPECT_TRUE(messages->Shown.empty()) << ShownText(0);
    // The preview state has to end with the read, since the ordinary open below must ask and then
    // bind.
    EXPECT_FALSE(TPreviewReading::Active());

    messages->Answers = {TMsgResult::Yes};
    auto sheet = SheetManager().OpenSheet(path, true);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(ShownText(0), "差込データ「" + folder + " (list.csv)」に接続しますか？");
    EXPECT_NE(Ext(*sheet).PutinInfo(), nullptr);
}

TEST_F(OldDesignBindingTest, AFailedOpenKeepsItsReasonSoThatNothingIsAskedTwice)
{
    // The path is absolute and of a usable form, but the folder does not exist, so the failure
    // comes only when connecting.
    const AnsiString path = Write(QStringLiteral("old_gone.PMD"), OldDesignBytes(Design("", "/nowhere/here")));
    messages->Answers = {TMsgResult::Yes};
    EXPECT_EQ(SheetManager().OpenSheet(path, true), nullptr);
    EXPECT_EQ(messages->Shown.size(), 1u);
    // OpenSheet answers a failed import with null instead of an exception, so the reason is
    // fetched here. The single message counted above is the question itself: the failure is not
    // shown as a second one.
    EXPECT_EQ(SjisToUtf8(TSheetObject::LastOpenFailure()), "データベースに接続できません");
    messages->Answers = {TMsgResult::No};
    EXPECT_NE(SheetManager().OpenSheet(path, true), nullptr) << "declined: the design opens without its data";
    // A successful open must clear the reason, or the old one would be taken for its own.
    EXPECT_TRUE(TSheetObject::LastOpenFailure().empty());
}

} // namespace
