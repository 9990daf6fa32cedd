// One face put out alone: the pixel and resolution arithmetic, BMP, JPEG and EMF files read
// back, failed exports that leave an earlier file, and the face centred on the printer's
// paper with its frame, crop marks and margin, printed as a one-page job.

#include "PrintJobTestSupport.h"
#include "BoxedSheet.h"
#include "document/SheetTestSupport.h"
#include "platform/image/BmpCodec.h"
#include "platform/image/JpegCodec.h"
#include "platform/metafile/Metafile.h"
#include "printing/CardOutputModel.h"

#include <QFile>
#include <unistd.h>

namespace {

// Sends one card face out alone, as a picture file or as a one-page print job, and checks the
// result by looking for ink at known places. The fixture's sheet has a black box from 10 to 20 mm
// on its first face; a test hands that face to a model, changes the settings and then reads back
// the file, the recording or the rendered page. Printer settings are put in place before the model
// gets its face, because the paper decides where the face lands. ReadAll returns an empty vector
// when a file cannot be opened, so tests check for that before decoding.
std::vector<uint8_t> ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

class CardOutputModelTest : public PrintJobTest {
protected:
    // The fixture keeps the model, so the reference holds until the next call, which replaces the
    // model, or until the test ends.
    TFileOutputModel& FileModel(float dpi)
    {
        file = std::make_unique<TFileOutputModel>(dpi);
        file->SetFace(Face(), context);
        return *file;
    }
    TCardObject& Face() { return *sheet->FrontCards().GetItem(0); }
    QString Path(const char* name) const { return files.filePath(QString::fromUtf8(name)); }

    // Declared before the file model and therefore destroyed after it, so the face handed to the
    // model outlives it.
    std::unique_ptr<TSheetObject> sheet = CardSheet();
    TDrawingContext context;
    std::unique_ptr<TFileOutputModel> file;
};

TEST_F(CardOutputModelTest, PixelSizeAndResolutionFollowEachOther)
{
    TFileOutputModel& model = FileModel(300);
    int told = 0;
    model.OnChange = [&] { ++told; };
    // 91 mm at 300 dpi is 91 * 300 / 25.4 = 1074.8, rounded to 1075; 55 mm gives 649.6, rounded to
    // 650.
    EXPECT_EQ(model.PixelWidth(), 1075);
    EXPECT_EQ(model.PixelHeight(), 650);
    EXPECT_FLOAT_EQ(model.PageSize().X, 91);
    model.SetPixelWidth(2150);
    // The other side follows the card's proportions, not the rounded pixels: 2150 * 55 / 91 =
    // 1299.45 gives 1299, where doubling 650 would give 1300.
    EXPECT_EQ(model.PixelHeight(), 1299);
    EXPECT_FLOAT_EQ(model.Resolution(), 600);
    model.SetPixelHeight(325);
    // Again from the proportions: 325 * 91 / 55 = 537.7 gives 538, although 91 mm at an even 150
    // dpi would come to 537.
    EXPECT_EQ(model.PixelWidth(), 538);
    EXPECT_FLOAT_EQ(model.Resolution(), 150);
    model.SetResolution(96);
    EXPECT_EQ(model.PixelWidth(), 344);
    EXPECT_EQ(model.PixelHeight(), 208);
    EXPECT_EQ(told, 3);
    model.SetResolution(96);
    // 344 is the width that 96 dpi already gave, so neither of these two calls changes anything.
    model.SetPixelWidth(344);
    EXPECT_EQ(told, 3) << "no change, no notice";
    model.SetFileKind(TOutputFileKind::Emf);
    EXPECT_FALSE(model.HasPixelSize());
    EXPECT_STREQ(model.Extension(), "EMF");
    EXPECT_EQ(model.JpegQuality(), 100) << "the program's quality";
}

TEST_F(CardOutputModelTest, ExportedFilesReadBackAtThePixelSize)
{
    TFileOutputModel& model = FileModel(300);
    struct Case {
        TOutputFileKind kind;
        const char* name;
    };
    for (const Case& c : {Case{TOutputFileKind::Bmp, "face.BMP"}, Case{TOutputFileKind::Jpeg, "face.JPG"}}) {
        SCOPED_TRACE(c.name);
        model.SetFileKind(c.kind);
        model.Export(ModelPath(Path(c.name)));
        const std::vector<uint8_t> bytes = ReadAll(Path(c.name));
        ASSERT_FALSE(bytes.empty());
        const TDecodedBitmap read = c.kind == TOutputFileKind::Bmp ? ReadBmp(bytes.data(), bytes.size())
                                                                   : DecodeJpeg(bytes.data(), bytes.size());
        EXPECT_EQ(read.Image.size(), QSize(1075, 650));
        if (c.kind == TOutputFileKind::Bmp)
            EXPECT_EQ(read.Format, TPixelFormat::pf24bit);
        // The box from 10 to 20 mm: 118 to 236 pixels at 300 dpi.
        EXPECT_TRUE(IsInk(read.Image, 177, 177));
        // Pixel 100 lies at about 8.5 mm, before the box, and pixel 260 at about 22 mm, past its
        // right edge.
        EXPECT_FALSE(IsInk(read.Image, 100, 100));
        EXPECT_FALSE(IsInk(read.Image, 260, 177));
    }
}

TEST_F(CardOutputModelTest, TheMetafileReadsBackThroughTheProgramsReader)
{
    TFileOutputModel& model = FileModel(300);
    model.SetFileKind(TOutputFileKind::Emf);
    model.Export(ModelPath(Path("face.EMF")));
    const std::vector<uint8_t> bytes = ReadAll(Path("face.EMF"));
    ASSERT_FALSE(bytes.empty());
    TMemoryStream stream(bytes);
    TMetafile metafile;
    metafile.LoadFromStream(stream);
    EXPECT_TRUE(metafile.Enhanced());
    // In hundredths of a millimetre, so the tolerance of 20 is 0.2 mm.
    EXPECT_NEAR(metafile.MMWidth(), 9100, 20);
    EXPECT_NEAR(metafile.MMHeight(), 5500, 20);
    QImage played(1075, 650, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which could pass for ink.
    played.fill(Qt::white);
    {
        // The braces end the canvas before the pixels are read. Playing into 1075 x 650 gives the
        // scale of 300 dpi, so the box is looked for at the same points as in the bitmaps.
        TCanvas canvas(&played);
        metafile.Draw(canvas, TRect{0, 0, 1075, 650});
    }
    EXPECT_TRUE(IsInk(played, 177, 177));
    EXPECT_FALSE(IsInk(played, 100, 100));
}

TEST_F(CardOutputModelTest, AFailedExportLeavesTheEarlierFile)
{
    TFileOutputModel& model = FileModel(300);
    const QString path = Path("kept.BMP");
    {
        // The block closes the file, so its content is on disk before the export runs.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    // The height follows to about 60 million pixels, far more than memory can hold.
    model.SetPixelWidth(99999999);
    // Caught by hand and not with EXPECT_THROW, because the message is compared too.
    try {
        model.Export(ModelPath(path));
        ADD_FAILURE() << "a picture that size cannot be held";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(SjisToUtf8(e.Message()), "画像のメモリを確保できません");
    }
    // Back to a size that can be held, so the next failure comes from the folder and not from
    // memory.
    model.SetPixelWidth(100);
    if (geteuid() != 0) {  // the super-user writes into read-only folders
        // The folder can be read but takes no new entries, while kept.BMP itself stays writable.
        // An export that simply wrote over the file would succeed here and fail the test.
        QFile::setPermissions(files.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(model.Export(ModelPath(path)), Exception) << "a folder that takes no file";
        // Writing is allowed again so that the folder can be cleared afterwards.
        QFile::setPermissions(files.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(ReadAll(path), (std::vector<uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
}

TEST_F(CardOutputModelTest, TheFaceIsCentredOnThePrintersPaper)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        TPoint paper;
    };
    const Case cases[] = {
        {"A4 upright", [] {}, {21000, 29700}},
        {"A4 on its side", [] { PlatformPrinter().SetOrientation(TPaperOrientation::Landscape); }, {29700, 21000}},
        {"no paper chosen: the settings' size",
         [] {
             TDeviceSettings settings = PlatformPrinter().Settings();
             // 999 matches none of the printer's papers, which leaves the width and length below.
             // Those are in tenths of a millimetre and the expected paper in hundredths: 1500
             // becomes 15000.
             settings.PaperSize = 999;
             settings.PaperWidth = 1500;
             settings.PaperLength = 2000;
             TPrinterRecord record = CurrentPrinter()->GetRecord();
             record.SetSettings(settings);
             PrinterControl().RestorePrinter(record);
         },
         {15000, 20000}},
        {"no paper and no size: A4",
         [] {
             TDeviceSettings settings = PlatformPrinter().Settings();
             settings.PaperSize = 999;
             settings.PaperWidth = settings.PaperLength = 0;
             TPrinterRecord record = CurrentPrinter()->GetRecord();
             record.SetSettings(settings);
             PrinterControl().RestorePrinter(record);
         },
         {21000, 29700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Installs the same devices afresh, so the orientation or paper set by one row does not
        // carry over to the next.
        Install(backend->Devices);
        c.setUp();
        TPrinterOutputModel model;
        model.SetFace(Face(), context);
        EXPECT_EQ(TPrinterOutputModel::PrinterPaper(), c.paper);
        EXPECT_FLOAT_EQ(model.PageSize().X, c.paper.X / 100.0f);
        const TLabelGeometry& g = model.Geometry();
        EXPECT_EQ(g.Width, 9100 + 400) << "the 2 mm margin on either side";
        EXPECT_EQ(g.BleedX, 200);
        // On upright A4 this is (21000 - 9500) / 2 = 5750. The geometry includes the margin, so
        // the card itself starts 200 further in, at 59.5 mm.
        EXPECT_EQ(g.X, (c.paper.X - g.Width) / 2);
        EXPECT_EQ(g.Y, (c.paper.Y - g.Height) / 2);
        EXPECT_EQ(sheet->GetObjectOffset().Value, 0) << "the objects are back in place";
    }
}

TEST_F(CardOutputModelTest, OneFacePrintsCentredWithCropMarksAndItsCopies)
{
    PrintAtDpi(100);
    TPrinterOutputModel model;
    model.SetFace(Face(), context);
    model.SetCopies(3);
    auto document = std::make_shared<TOneCardPrintDocument>(model);
    EXPECT_EQ(document->GetPageCount(), 1);
    EXPECT_FLOAT_EQ(document->GetPageSize().Y, 297);
    TPrintCommander commander;
    EXPECT_EQ(commander.RunPrintJob(document), 1);
    ASSERT_EQ(backend->Jobs.size(), 1u);
    // The copies travel with the request, while the job itself still holds a single page.
    EXPECT_EQ(backend->Jobs.back().Request.Copies, 3);
    EXPECT_EQ(backend->Jobs.back().Pages, 1);
    const QImage page = RenderPdfPage(LastJobFile(), 1, 100);
    ASSERT_FALSE(page.isNull());
    // The card from (59.5, 121) to (150.5, 176) mm; its box 10 mm in.
    EXPECT_TRUE(InkAtMM(page, 74.5f, 136, 100));
    EXPECT_FALSE(InkAtMM(page, 20, 136, 100));
    // The crop marks stand outside the card's corners.
    const TRect ink = InkBox(page);
    EXPECT_LT(ink.Left * 25.4 / 100, 59.5 - 10);
    EXPECT_LT(ink.Top * 25.4 / 100, 121 - 10);
    // The marks stand evenly around the card, so the middle of all ink is the middle of the paper,
    // 210 / 2 across and 297 / 2 down.
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0 * 25.4 / 100, 105, 1) << "centred across";
    EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0 * 25.4 / 100, 148.5, 1) << "centred down";
}

TEST_F(CardOutputModelTest, TheFrameFollowsTheTrimmedCard)
{
    TPrinterOutputModel model;
    model.SetFace(Face(), context);
    model.SetPrintTombo(false);
    // Counted without the crop marks as a baseline; the frame must then add one record, and at the
    // end, where back() finds it.
    const size_t withoutFrame = model.Recording()->Count();
    model.SetPrintFrame(true);
    ASSERT_EQ(model.Recording()->Count(), withoutFrame + 1);
    auto* record = dynamic_cast<TGraphicsRecord*>(model.Recording()->Records.back().get());
    ASSERT_NE(record, nullptr);
    TFloatRect box;
    record->Element->getDrawingBox(box);
    // The frame runs along the card and leaves out the 2 mm margin: (210 - 91) / 2 = 59.5, and
    // down the page (297 - 55) / 2 = 121.
    EXPECT_FLOAT_EQ(box.Left, 59.5f);
    EXPECT_FLOAT_EQ(box.Right, 150.5f);
    EXPECT_FLOAT_EQ(box.Top, 121);
    TCoordValue none(0);
    model.SetMargin(none);
    // With no margin the geometry shrinks from 9500 to the card's own 9100.
    EXPECT_EQ(model.Geometry().BleedX, 0);
    EXPECT_EQ(model.Geometry().Width, 9100);
}

} // namespace
