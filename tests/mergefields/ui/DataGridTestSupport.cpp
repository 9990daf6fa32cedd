/*
 * Sets up the design, window and grid manager the data grid tests share, and gives them helpers to
 * write a CSV, bind it or the inner data sheet, and show the result. A test binds first and then
 * calls ShowGrid, which hands the sheet to the grid and refreshes it. The open sheet list owns the
 * sheet while the fixture keeps a plain pointer, valid until TearDown closes the list. The print
 * fixture adds a Qt printer backend and resets the printer state before and after each test.
 */
#include "DataGridTestSupport.h"

#include "foundation/Coordinate.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "platform/printers/QtPrinters.h"
#include "printing/PrinterControl.h"

#include <QProcess>

RM_DRAW_OBJECT_CLASS_IMPL(TTestMergeBox)

const TCoordSystem& TFakeEditorSite::GetCoordSystem() const
{
    static const TCoordSystem system;
    return system;
}

void DataGridTest::SetUp()
{
    SheetFileTest::SetUp();
    // The measured fields are kept outside the model object, so widths from an earlier test would
    // otherwise carry over.
    TDataGridModel::ForgetMeasuredFields();
    control.SetOpenSheetList(std::make_unique<TOpenSheetList>());
    auto made = NewSheet(Grid12());
    sheet = made.get();
    control.OpenSheetList()->AddSheet(std::move(made));
    control.CardEditor.Visible = true; // one-face editing
    window = std::make_unique<QWidget>();
    window->resize(800, 300);
    grid = std::make_unique<TDataGridManager>(control, &editor, window.get());
    grid->Panel()->setGeometry(0, 0, 800, 300);
    // No test starts a real application unless it sets its own hook.
    grid->OpenUrl = [](const QUrl&) { return false; };
}

void DataGridTest::TearDown()
{
    // The grid goes before the window and the sheets it was built over.
    grid.reset();
    window.reset();
    control.OpenSheetList()->CloseAll(true);
    SheetFileTest::TearDown();
}

AnsiString DataGridTest::WriteCsv(const std::string& name, const std::string& bytes) const
{
    QFile file(csvFolder.filePath(QString::fromUtf8(name.c_str())));
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return PathToModel(file.fileName());
}

// A failed ASSERT here leaves only this helper; the calling test runs on.
void DataGridTest::BindCsv(const std::string& name, const AnsiString& quantityField)
{
    TMergeBindingCopy copy;
    copy.Kind = dkText;
    copy.Path = Folder();
    copy.Table = name;
    copy.QuantityField = quantityField;
    ASSERT_EQ(ApplyMergeBinding(*sheet, copy), TApplyResult::Applied) << ShownTexts();
    ASSERT_TRUE(Binding()->IsOpen()) << ShownTexts();
}

void DataGridTest::BindDataSheet()
{
    TMergeBindingCopy copy;
    copy.Kind = dkDataSheet;
    copy.Path = "$$INNER_PATH";
    copy.Table = "$$INNER_TABLE";
    ASSERT_EQ(ApplyMergeBinding(*sheet, copy), TApplyResult::Applied) << ShownTexts();
}

void DataGridTest::ShowGrid(bool reset)
{
    window->show();
    grid->SetSheet(sheet);
    grid->SetGridVisible(true);
    grid->Refresh(reset);
    QApplication::processEvents();
}

TTestMergeBox* DataGridTest::AddMergeBox(TCardObject& face)
{
    auto box = std::make_unique<TTestMergeBox>();
    box->Frame() = TCoordRect(100, 100, 600, 400);
    // Taken before the move, after which the face owns the box.
    TTestMergeBox* added = box.get();
    face.AddObject(std::move(box));
    return added;
}

void DataGridPrintTest::SetUp()
{
    DataGridTest::SetUp();
    InstallPlatformPrintersLibrary();
    SetPrinterBackend(std::make_unique<TQtPrinters>());
    FreePrinterControl();
    PlatformPrinter().Reset();
}

void DataGridPrintTest::TearDown()
{
    FreePrinterControl();
    PlatformPrinter().Reset();
    DataGridTest::TearDown();
}

// rows is Python source for a list of rows, such as [['a', 1], ['b', 2]], and is put into the
// script as it stands. The path goes in as an argument and needs no quoting. A Python that does
// not start gives a negative code, which fails the check too.
void WriteRosterWorkbook(const QString& path, const QString& rows)
{
    const int rc = QProcess::execute(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, xlwt\nwb = xlwt.Workbook(encoding='utf-8')\nws = wb.add_sheet('名簿')\n"
                        "for r, row in enumerate(%1):\n"
                        "    for c, v in enumerate(row): ws.write(r, c, v)\n"
                        "wb.save(sys.argv[1])\n")
             .arg(rows),
         path});
    ASSERT_EQ(rc, 0);
}
