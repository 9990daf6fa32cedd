// Merge data and merge pictures in folders and files named any way the system allows: a CSV
// and a workbook (read by the reader process) bound and read, a picture of a record loaded.

#include "CSVFixtures.h"
#include "DAOFixtures.h"
#include "foundation/PathUtils.h"
#include "mergedata/CSVTable.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/PutinInfo.h"
#include "support/SystemNames.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Selects the text engine when a binding is made from a connection; the folder then acts as the
// database and the file as the table.
const AnsiString kTextDriver = "Microsoft Text Driver (*.txt; *.csv)";

// A folder of the name inside the temporary folder, made by the system's own call.
QByteArray NamedFolder(const QTemporaryDir& dir, const TSystemName& name)
{
    // The path is joined as bytes in the system's encoding, so the name reaches the system call
    // exactly as listed, without a round trip through QString.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/" + name.Bytes;
    // EXPECT is used because ASSERT can only return from a function without a result.
    EXPECT_TRUE(MakeNativeFolder(folder));
    return folder;
}

// Joins the lines with "/", so that a value of several lines shows as one text. Empty lines at the
// start leave no trace: "" and "B" give "B".
std::string JoinedLines(const TStrings& lines)
{
    std::string joined;
    for (const AnsiString& line : lines)
        joined += (joined.empty() ? "" : "/") + line;
    return joined;
}

TEST(MergeDataNames, ACSVOfAnyNameInAFolderOfAnyNameIsReadAndBound)
{
    QTemporaryDir dir;
    // The temporary folder is shared by the passes, so each name has to make a folder of its own
    // in it.
    for (const TSystemName& name : SystemNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        const QByteArray folder = NamedFolder(dir, name);
        const QByteArray file = name.Bytes + ".csv";
        ASSERT_TRUE(WriteNativeFile(folder + "/" + file, "Name,Q\nA,1\nB,2\n"));

        TCSVTable table;
        // The file is read twice by different routes: here directly by its path, and below as a
        // table of its folder through a database and a binding.
        table.SetFilename(ModelPathOf(folder + "/" + file));
        table.Open();
        EXPECT_EQ(RecordsOf(table), "A|1\nB|2");

        const std::unique_ptr<TPutinDatabase> database = OpenPutinDatabase(dkText, ModelPathOf(folder));
        EXPECT_EQ(database->TableNames, TStrings{ModelPathOf(file)}) << "the file's own name is the table's";
        const std::unique_ptr<TPutinInfo> binding =
            CreatePutinInfoFromConnection(kTextDriver, ModelPathOf(folder), ModelPathOf(file));
        ASSERT_EQ(binding->Open(), "");
        ASSERT_EQ(binding->DataCount(), 2);
        // Records count from 0 and the header line is not among them, so index 1 is the record
        // "B".
        binding->SetDataIndex(1);
        TStrings lines;
        ASSERT_TRUE(binding->GetFieldValue("Name", lines));
        EXPECT_EQ(JoinedLines(lines), "B");
    }
}

TEST(MergeDataNames, AWorkbookOfAnyNameInAFolderOfAnyNameIsReadByTheReaderProcess)
{
    TCSVFolder written;
    std::string errors;
    ASSERT_TRUE(RunPython(written,
                          "import xlwt\nwb = xlwt.Workbook(encoding='utf-8')\nws = wb.add_sheet('S')\n"
                          "ws.write(0, 0, 'Name')\nws.write(1, 0, 'A')\nws.write(2, 0, 'B')\nwb.save('book.xls')\n",
                          errors))
        << errors;
    // The workbook is made once under a plain name and its bytes are then written under each
    // tested name, so Python never has to handle those names.
    const QByteArray book = ReadNativeFile(ModelPathToNative(PathCombine(written.Path(), "book.xls")));
    ASSERT_FALSE(book.isEmpty());
    QTemporaryDir dir;
    for (const TSystemName& name : SystemNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        const QByteArray path = NamedFolder(dir, name) + "/" + name.Bytes + ".xls";
        ASSERT_TRUE(WriteNativeFile(path, ViewOf(book)));
        const std::unique_ptr<TPutinDatabase> database = OpenPutinDatabase(dkExcel, ModelPathOf(path));
        // A sheet is listed with a "$" after its name, and the table has to be set by that listed
        // name.
        ASSERT_EQ(database->TableNames, TStrings{"S$"});
        TPutinTableRef table = database->CreateTable();
        table->SetTableName("S$");
        table->GetDataSet().Open();
        EXPECT_EQ(RecordsOf(table->GetDataSet()), "A\nB");
    }
}

TEST(MergeDataNames, ARecordsPictureOfAnyNameInAFolderOfAnyNameIsLoaded)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG"));
    QTemporaryDir dir;
    for (const TSystemName& name : SystemNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        const QByteArray folder = NamedFolder(dir, name);
        const QByteArray file = name.Bytes + ".jpg";
        ASSERT_TRUE(WriteNativeFile(folder + "/" + file, ViewOf(jpeg)));
        // The record names the picture as the data grid stores a chosen one: as a model path,
        // in the Shift-JIS of the CSV.
        TCSVFolder data;
        // The CSV lies in another folder than the picture and holds only the file name, so the
        // picture is found only if ImageFolder is joined to the value.
        data.Write("list.csv", "Name,Photo\nA," + ModelPathOf(file) + "\n");
        const std::unique_ptr<TPutinInfo> binding = CreatePutinInfoFromConnection(kTextDriver, data.Path(), "list.csv");
        binding->ImageFolder = ModelPathOf(folder);
        binding->SetImageLinkField(0, "Photo");
        ASSERT_EQ(binding->Open(), "");
        binding->SetDataIndex(0);
        const std::unique_ptr<TStream> stream = binding->GetFieldStream("Photo");
        // Has to stop the test here, since the stream is read through the pointer next.
        ASSERT_NE(stream, nullptr);
        uint8_t head[2] = {};
        stream->Read(head, 2);
        // A JPEG file begins with the byte 0xFF, which tells the picture's content from the text
        // of the field.
        EXPECT_EQ(head[0], 0xFF) << "the picture file's bytes";
        // The check for unreadable pictures has to agree with the loading: it must not report a
        // record whose picture was just read.
        EXPECT_EQ(binding->FindUnreadablePictures({"Photo"}).Records, 0);
    }
}

} // namespace
