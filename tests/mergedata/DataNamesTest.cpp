// Names inside merge data that Shift-JIS cannot hold as they are: workbook sheets named beyond
// it, offered, bound, and found again after the binding is saved and reopened; merge pictures
// named in the cells of a Unicode list, and pictures whose Shift-JIS names hold the trail
// byte 0x5C or another ASCII value.

#include "CSVFixtures.h"
#include "DAOFixtures.h"
#include "foundation/PathUtils.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/PutinInfo.h"
#include "platform/ForeignText.h"
#include "platform/ModelPath.h"
#include "platform/Stream.h"
#include "support/SystemNames.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const AnsiString kExcelDriver = "Microsoft Excel Driver (*.xls)";
const AnsiString kTextDriver = "Microsoft Text Driver (*.txt; *.csv)";

// Sheet names of real workbooks (Apache POI's and PhpSpreadsheet's tests among them).
const std::vector<QString> kSheetNames = {
    QStringLiteral("売上−2"), QStringLiteral("김철수"), QStringLiteral("案内〜2024"),
    QStringLiteral("「Item 3 is £1.」"), QStringLiteral("销售数据"),
};

// A workbook written by xlwt of one sheet per name, in that order. Each sheet's field 名前
// holds "値", the sheet's name and its characters' code points, so that sheets whose names
// read alike in Shift-JIS hold values that do not.
AnsiString WriteWorkbook(const TCSVFolder& folder, const std::vector<QString>& names)
{
    QString list;
    for (const QString& name : names)
        list += QStringLiteral("'%1', ").arg(name);
    const std::string script = "import xlwt\nwb = xlwt.Workbook(encoding='utf-8')\nfor name in [" +
                               list.toStdString() +
                               "]:\n    ws = wb.add_sheet(name)\n    ws.write(0, 0, '名前')\n"
                               "    ws.write(1, 0, '値' + name + ' ' + ' '.join('%X' % ord(c) for c in name))\n"
                               "wb.save('book.xls')\n";
    std::string errors;
    EXPECT_TRUE(RunPython(folder, script, errors)) << errors;
    return PathCombine(folder.Path(), "book.xls");
}

// The value WriteWorkbook writes into the sheet of the name, as the model holds it.
AnsiString SheetValue(const QString& name)
{
    QString codes;
    for (const char32_t c : name.toUcs4())
        codes += QStringLiteral(" %1").arg(uint(c), 0, 16).toUpper();
    return ForeignTextToSjis(QStringLiteral("値") + name + u' ' + codes.mid(1)).Text;
}

AnsiString SheetKey(const QString& name)
{
    return PathToModel(name + u'$');
}

// The value of the binding's field 名前 in its first record.
AnsiString FirstName(TPutinInfo& binding)
{
    binding.SetDataIndex(0);
    TStrings lines;
    if (!binding.GetFieldValue(Sjis("名前"), lines) || lines.empty())
        return "<none>";
    return lines.front();
}

TEST(SheetNames, EverySheetIsOfferedByItsOwnNameAndReadEvenInAWorkbookOfOnlySuchSheets)
{
    TCSVFolder folder;
    const AnsiString book = WriteWorkbook(folder, kSheetNames);
    const std::unique_ptr<TPutinDatabase> database = OpenPutinDatabase(dkExcel, book);
    TStrings keys;
    for (const QString& name : kSheetNames)
        keys.push_back(SheetKey(name));
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(database->TableNames, keys);
    for (const QString& name : kSheetNames) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ModelPathToDisplay(SheetKey(name)), name + u'$') << "shown by its own name";
        TShownMessages messages;
        TPutinTableRef table = database->CreateTable();
        table->SetTableName(SheetKey(name));
        table->GetDataSet().Open();
        EXPECT_EQ(RecordsOf(table->GetDataSet()), SheetValue(name));
    }
}

TEST(SheetNames, ABindingToASheetBeyondShiftJisFindsTheSameSheetAfterSavingReopeningAndMovingIt)
{
    TCSVFolder folder;
    const AnsiString book = WriteWorkbook(folder, {QStringLiteral("案内～2024"), QStringLiteral("案内〜2024")});
    const std::unique_ptr<TPutinInfo> binding =
        CreatePutinInfoFromConnection(kExcelDriver, book, SheetKey(QStringLiteral("案内〜2024")));
    ASSERT_EQ(binding->Open(), "");
    EXPECT_EQ(FirstName(*binding), SheetValue(QStringLiteral("案内〜2024"))) << "the wave dash's, not the full-width tilde's";
    binding->Close();
    TMemoryStream saved;
    binding->SaveToStream(saved);

    // The workbook saved again with a sheet before it: the sheet is found by its name, not its place.
    folder.Remove("book.xls");
    WriteWorkbook(folder, {QStringLiteral("表紙"), QStringLiteral("案内〜2024"), QStringLiteral("案内～2024")});
    saved.SetPosition(0);
    TPutinInfo reopened;
    reopened.LoadFromStream(saved);
    ASSERT_EQ(reopened.Open(), "");
    EXPECT_EQ(FirstName(reopened), SheetValue(QStringLiteral("案内〜2024")));
}

TEST(SheetNames, AnOlderDesignNamingTheSheetInShiftJisStillFindsIt)
{
    TCSVFolder folder;
    const AnsiString book = WriteWorkbook(folder, {QStringLiteral("名簿"), QStringLiteral("売上−2")});
    const struct {
        const char* stored;
        QString sheet;
    } cases[] = {{"名簿$", QStringLiteral("名簿")}, {"売上－2$", QStringLiteral("売上−2")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::unique_ptr<TPutinInfo> binding = CreatePutinInfoFromConnection(kExcelDriver, book, Sjis(c.stored));
        ASSERT_EQ(binding->Open(), "");
        EXPECT_EQ(FirstName(*binding), SheetValue(c.sheet));
    }
}

TEST(TableNames, AccessTablesNamedBeyondShiftJisAreOfferedAndRead)
{
    TCSVFolder folder;
    ASSERT_TRUE(BuildAccessDatabases(folder));
    const std::unique_ptr<TPutinDatabase> database = OpenPutinDatabase(dkAccess, PathCombine(folder.Path(), "names.mdb"));
    const std::vector<QString> names = {QStringLiteral("案内〜2024"), QStringLiteral("김철수")};
    TStrings keys;
    for (const QString& name : names)
        keys.push_back(PathToModel(name));
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(database->TableNames, keys);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        TShownMessages messages;
        TPutinTableRef table = database->CreateTable();
        table->SetTableName(PathToModel(name));
        table->GetDataSet().Open();
        EXPECT_EQ(RecordsOf(table->GetDataSet()), ForeignTextToSjis(QStringLiteral("値") + name).Text);
    }
}

// A small picture. Its format shows in its bytes, whatever its name's extension says.
QByteArray PictureBytes()
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG"));
    return bytes;
}

// A binding of a list in UTF-8 of one field Photo, a picture folder holding the pictures.
struct TPictureList {
    QTemporaryDir Pictures;
    TCSVFolder Data;
    std::unique_ptr<TPutinInfo> Binding;

    TPictureList(const std::vector<QByteArray>& files, const std::vector<std::string>& cells)
    {
        const QByteArray root = QFile::encodeName(Pictures.path()) + "/";
        for (const QByteArray& file : files) {
            for (qsizetype cut = file.indexOf('/'); cut >= 0; cut = file.indexOf('/', cut + 1))
                MakeNativeFolder(root + file.left(cut));
            EXPECT_TRUE(WriteNativeFile(root + file, ViewOf(PictureBytes())));
        }
        std::string list = "\xEF\xBB\xBFPhoto\n";
        for (const std::string& cell : cells)
            list += cell + "\n";
        Data.Write("list.csv", list);
        Binding = CreatePutinInfoFromConnection(kTextDriver, Data.Path(), "list.csv");
        Binding->ImageFolder = PathToModel(Pictures.path());
        Binding->SetImageLinkField(0, "Photo");
        EXPECT_EQ(Binding->Open(), "");
    }
};

TEST(MergePictureNames, APictureNamedInAUnicodeCellBeyondShiftJisIsFound)
{
    const std::vector<QByteArray> names = {"🎉祝い.png", "案内〜地図.jpg", "김철수.gif", "売上−2.png", "josé/写真.jpg"};
    TPictureList list(names, {names.begin(), names.end()});
    ASSERT_EQ(list.Binding->DataCount(), int(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        list.Binding->SetDataIndex(int(i));
        EXPECT_NE(list.Binding->GetFieldStream("Photo"), nullptr);
        EXPECT_NE(list.Binding->GetFieldPicture("Photo"), nullptr);
    }
    const TPutinInfo::TUnreadablePictures unreadable = list.Binding->FindUnreadablePictures({"Photo"});
    EXPECT_EQ(unreadable.Records, 0) << unreadable.Reasons.Text();
}

TEST(MergePictureNames, EntriesThatReadAlikeAreNoneOfThemAndTheUserIsTold)
{
    TPictureList list({"김철수.gif", "이영희.gif"}, {"김철수.gif"});
    list.Binding->SetDataIndex(0);
    EXPECT_EQ(list.Binding->GetFieldStream("Photo"), nullptr) << "neither is surely the one named";
    const TPutinInfo::TUnreadablePictures unreadable = list.Binding->FindUnreadablePictures({"Photo"});
    EXPECT_EQ(unreadable.Records, 1);
    EXPECT_EQ(unreadable.Reasons.Text(), Sjis("同じ名前に読めるファイルが複数あります 1 件"));
}

// Cells of Windows data name their pictures as the folder and the name join there: one leading
// backslash is the folder's own, "." and ".." step from it, and a name without an extension
// finds its picture by the name's converted form too. Each picture missing is counted, and
// named once by its cell as the data reads it (〜 U+301C as its CP932 form, 김 as "?").
TEST(MergePictureNames, APictureNamedAsWindowsDataNamesItIsFoundAndEachMissingOneIsCounted)
{
    const struct {
        const char* cell;
        bool found;
        const char* named; // the missing picture's name as shown; null when found or named before
    } cases[] = {
        {"\\表紙.jpg", true, nullptr},
        {"..\\画像2\\普通.jpg", true, nullptr},
        {".\\x.jpg", true, nullptr},
        {"d\\x.jpg", true, nullptr},
        {"d\\..\\x.jpg", true, nullptr},
        {"\\d\\x", true, nullptr},
        {"案内〜地図", true, nullptr},
        {"\\無い.jpg", false, "\\無い.jpg"},
        {"..\\画像2\\無い.jpg", false, "..\\画像2\\無い.jpg"},
        {"..\\..\\画像1\\x.jpg", false, "..\\..\\画像1\\x.jpg"},
        {".\\無い.jpg", false, nullptr},
        {"d\\案内〜地図", false, "d\\案内～地図"},
        {"김철수.jpg", false, "???.jpg"},
    };
    std::vector<std::string> cells;
    for (const auto& c : cases)
        cells.push_back(c.cell);
    TPictureList list({"画像1/表紙.jpg", "画像1/x.jpg", "画像1/d/x.jpg", "画像1/案内〜地図.jpg", "画像2/普通.jpg"}, cells);
    list.Binding->ImageFolder = PathToModel(list.Pictures.filePath(QStringLiteral("画像1")));
    int missing = 0;
    std::vector<std::string> named;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].cell);
        list.Binding->SetDataIndex(int(i));
        EXPECT_EQ(list.Binding->GetFieldStream("Photo") != nullptr, cases[i].found);
        EXPECT_EQ(list.Binding->GetFieldPicture("Photo") != nullptr, cases[i].found);
        missing += cases[i].found ? 0 : 1;
        if (cases[i].named)
            named.push_back(cases[i].named);
    }
    const TPutinInfo::TUnreadablePictures unreadable = list.Binding->FindUnreadablePictures({"Photo"});
    EXPECT_EQ(unreadable.Records, missing);
    EXPECT_EQ(unreadable.Reasons.Text(), Sjis("ファイルがありません ") + std::to_string(missing) + Sjis(" 件"));
    std::vector<std::string> shown;
    for (const AnsiString& cell : unreadable.Missing)
        shown.push_back(ModelPathToDisplay(cell).toStdString());
    EXPECT_EQ(shown, named);
}

// A record whose pictures are missing from two fields prints one label without them: it counts
// once, and both files are named.
TEST(MergePictureNames, EachMissingPictureOfARecordIsNamedThoughTheRecordCountsOnce)
{
    TCSVFolder data;
    data.Write("list.csv", "\xEF\xBB\xBF" "Front,Back\n無い表.jpg,無い裏.jpg\n");
    const std::unique_ptr<TPutinInfo> binding = CreatePutinInfoFromConnection(kTextDriver, data.Path(), "list.csv");
    binding->ImageFolder = data.Path();
    binding->SetImageLinkField(0, "Front");
    binding->SetImageLinkField(1, "Back");
    ASSERT_EQ(binding->Open(), "");
    const TPutinInfo::TUnreadablePictures unreadable = binding->FindUnreadablePictures({"Front", "Back"});
    EXPECT_EQ(unreadable.Records, 1);
    EXPECT_EQ(unreadable.Reasons.Text(), Sjis("ファイルがありません 1 件"));
    EXPECT_EQ(unreadable.Missing, (TStrings{Sjis("無い表.jpg"), Sjis("無い裏.jpg")}));
}

// Names whose Shift-JIS trail byte is an ASCII value: 0x5C (the backslash), 0x7C, 0x40, 0x5B, 0x41.
const char* const kTrailByteNames[] = {"ソフト", "表紙", "能力", "十字", "申込", "ポ", "ァ", "ー", "ア"};

TEST(MergePictureNames, ANameWhoseTrailByteIsABackslashIsOneNameAndABackslashBetweenNamesIsAFolder)
{
    for (const char* name : kTrailByteNames) {
        SCOPED_TRACE(name);
        const QByteArray file = QByteArray(name) + ".jpg";
        TPictureList list({file, "表紙/" + file}, {name + std::string(".jpg"), std::string("表紙\\") + file.constData()});
        for (int record = 0; record < 2; ++record) {
            list.Binding->SetDataIndex(record);
            EXPECT_NE(list.Binding->GetFieldStream("Photo"), nullptr) << record;
        }
        EXPECT_EQ(list.Binding->FindUnreadablePictures({"Photo"}).Records, 0);
    }
}

} // namespace
