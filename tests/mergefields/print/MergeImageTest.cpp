// Merge images bound to an image-link field of a CSV file: the picture of each label, fitted
// to its proportions, read anew for every output, and nothing where a label has none.

#include "MergePrintFixture.h"
#include "../../printing/ui/SaveDialogScript.h"
#include "document/ObjectElements.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/PutinIllustCreator.h"
#include "platform/TempConfigHome.h"
#include "printing/PrintJobNotices.h"
#include "printing/ui/PrintSettingsManager.h"
#include "printing/ui/PrintSettingsPanel.h"
#include "support/CollectingCanvas.h"

namespace {

// Adds to the print fixture a way to draw one merge image by itself, without a sheet face or a
// print job around it.
class MergeImageTest : public MergePrintTest {
protected:
    // Draws the object as it appears on one label and returns the canvas with the elements it left
    // there. Labels count from 0 and include copies: record 5 takes labels 4 and 5, so from record
    // 6 on the label equals the record number. With recording set the canvas acts as print,
    // otherwise as the screen, and the two differ where a label has no picture.
    std::unique_ptr<TCollectingCanvas> Printed(TDrawPutinIllust& object, int32_t label, bool recording)
    {
        auto canvas = std::make_unique<TCollectingCanvas>(recording);
        TDrawingContext context;
        UsePutinContext(context, Binding());
        context.ItemNumber = label;
        object.PrintOn(*canvas, FloatPoint(0, 0), context);
        return canvas;
    }
};

TEST_F(MergeImageTest, RegisteredUnderItsClassIdAndReadBackFromItsRecord)
{
    EXPECT_EQ(DrawObjManager().IndexOfClass(TDrawPutinIllust::StaticClass()), 11);
    EXPECT_EQ(SjisToUtf8(DrawObjManager().GetDisplayName(TDrawPutinIllust::StaticClass())), "差込画像");
    EXPECT_EQ(DrawPutinIllustPlugins().IllustClass, &TDrawPutinIllust::StaticClass());
    TDrawPutinIllust object;
    object.Frame() = TCoordRect(100, 200, 5100, 5200);
    object.Putin().FieldName = Sjis("画像");
    // The next test relies on KeepAspect being true in a new object, so a false after reading can
    // only have come from the record.
    object.Illust().KeepAspect = false;
    TMemoryStream stream;
    TRecordSharedList shared;
    object.SaveToStream(stream, shared);
    // Saving leaves the position behind the record, and reading has to start at its beginning. The
    // same shared list serves both directions.
    stream.SetPosition(0);
    auto read = ReadDrawObject(stream, shared);
    // ReadDrawObject picks the class from the record and returns the base type. The cast gives
    // null if another class was made, and the ASSERT then stops before the pointer is used.
    auto* image = dynamic_cast<TDrawPutinIllust*>(read.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Putin().FieldName, Sjis("画像"));
    EXPECT_FALSE(image->Illust().KeepAspect);
    EXPECT_EQ(image->Putin().AcceptedCategories, TPutinProperty::ImageCategories);
}

TEST_F(MergeImageTest, TheLabelsPictureFittedToItsProportions)
{
    // Twice as wide as high, so that fitting it to a square frame leaves room above and below.
    WritePicture("wide.bmp", 200, 100);
    sheet->NewType(Grid12(), {});
    BindToCsv({{8, "wide.bmp"}, {9, "missing.bmp"}, {10, "broken.bmp"}});
    WriteFile("broken.bmp", "BM not really a bitmap");
    sheet->SetActive(true);
    TDrawPutinIllust object;
    object.Frame() = TCoordRect(0, 0, 5000, 5000);
    object.Putin().FieldName = Sjis("画像");

    // This canvas stays in scope to the end of the test, because its picture is compared with
    // those of the later drawings.
    const auto kept = Printed(object, 8, true);
    auto* picture = kept->Find<TRefGraphicElement>();
    ASSERT_NE(picture, nullptr);
    // The frame's 5000 units come out as 50 on the canvas. A 2:1 picture fills the width of 50 and
    // needs a height of 25, and centring it leaves (50 - 25) / 2 = 12.5 above, hence 12.5 to 37.5.
    EXPECT_FLOAT_EQ(picture->Box.Left, 0);
    EXPECT_FLOAT_EQ(picture->Box.Right, 50);
    EXPECT_FLOAT_EQ(picture->Box.Top, 12.5f);
    EXPECT_FLOAT_EQ(picture->Box.Bottom, 37.5f);
    // Without the proportions the same picture is stretched over the whole frame, from 0 to 50.
    object.Illust().KeepAspect = false;
    const auto filled = Printed(object, 8, true);
    auto* fill = filled->Find<TRefGraphicElement>();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->Box.Top, 0);
    EXPECT_FLOAT_EQ(fill->Box.Bottom, 50);
    EXPECT_EQ(fill->Graphic, picture->Graphic) << "an unchanged file is one picture for every label";
    // The same name with other dimensions: the picture kept from the earlier drawings must not be
    // used for the new contents.
    WritePicture("wide.bmp", 100, 100);
    const auto rewritten = Printed(object, 8, true);
    auto* square = rewritten->Find<TRefGraphicElement>();
    ASSERT_NE(square, nullptr);
    EXPECT_NE(square->Graphic, picture->Graphic) << "a file written again is read again";
    EXPECT_FLOAT_EQ(square->Box.Bottom, 50);

    // Label 0 has an empty cell, 9 names a file that does not exist and 10 a file that is no
    // bitmap. The 31 labels run from 0 to 30, so kRecords + 1 lies just past the end and -1 just
    // before the start.
    for (int32_t label : {0, 9, 10, kRecords + 1, -1}) {
        const auto print = Printed(object, label, true);
        EXPECT_EQ(print->Find<TRefGraphicElement>(), nullptr) << label;
        EXPECT_EQ(print->Find<TInvalidElement>(), nullptr) << label;
        // On the screen the same labels show an element with the object's display name, so the
        // user still sees where the image belongs.
        const auto screen = Printed(object, label, false);
        ASSERT_NE(screen->Find<TInvalidElement>(), nullptr) << label;
        EXPECT_EQ(SjisToUtf8(screen->Find<TInvalidElement>()->Message), "差込画像");
    }
}

TEST_F(MergeImageTest, InsertedWithoutDraggingBoundToTheField)
{
    sheet->NewType(Grid12(), {});
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    // The face owns the new object; the returned pointer only refers to it and is valid as long as
    // the face holds it.
    TDrawPutinIllust* added = InsertPutinIllustObject(face, {8640, 4230}, {10000, 8000}, {12000, 9000}, Sjis("画像"));
    ASSERT_EQ(face.Objects.Count(), 1);
    EXPECT_EQ(face.Objects.GetItem(0), added);
    // The centre is the second pair less half of the third: 10000 - 6000 = 4000 and 8000 - 4500 =
    // 3500. The side of 1410 is a third of 4230, the shorter side in the first pair, and 705 is
    // half of it.
    EXPECT_EQ(added->Frame(), TCoordRect(4000 - 705, 3500 - 705, 4000 - 705 + 1410, 3500 - 705 + 1410));
    EXPECT_EQ(added->Putin().FieldName, Sjis("画像"));
    EXPECT_FALSE(added->Putin().Macro);
}

// Pictures that designs cannot read (a PNG) or that are missing print nothing on their
// labels, as before; the print command now says once, before the job, how many records
// that concerns and why, and Cancel there begins none.
TEST_F(MergeImageTest, RecordsWhosePictureCannotBeReadAreCountedBeforeTheJob)
{
    // Declared before the panel and therefore destroyed after it, so the temporary settings folder
    // is there for the panel's whole life.
    TempConfigHome settingsHome;
    WritePicture("ok.bmp", 40, 20);
    QImage png(40, 20, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    ASSERT_TRUE(png.save(csvFolder.filePath(QStringLiteral("clear.png")), "PNG"));
    sheet->NewType(Grid12(), {});
    auto picture = std::make_unique<TDrawPutinIllust>();
    picture->Frame() = TCoordRect(500, 500, 3000, 3000);
    picture->Putin().FieldName = Sjis("画像");
    sheet->FrontCards().GetItem(0)->AddObject(std::move(picture));
    // A picture that is not there comes first; the PNG that is there is named for what it is.
    BindToCsv({{1, "ok.bmp"}, {2, "gone.bmp"}, {3, "clear.png"}, {kCopiedRecord, "clear.png"}});
    sheet->SetActive(true);
    TPrintSettingsPanel panel;
    ASSERT_TRUE(panel.Manager().BindSheet(sheet.get())) << ShownTexts();
    // Has to follow BindSheet, which makes the sheet's stored printer current and would undo an
    // earlier choice.
    SelectBuiltInPrinter();
    panel.Manager().UpdateControls();
    // Nothing may have been shown so far, so that the single message counted after Print() is
    // known to come from the print command.
    ASSERT_TRUE(messages->Shown.empty()) << ShownTexts();

    messages->Answers = {TMsgResult::Cancel};
    // Would answer the file chooser if it came up; its empty list at the end shows that Cancel
    // stopped the command before that.
    TSaveDialogScript script({csvFolder.filePath(QStringLiteral("none"))});
    EXPECT_FALSE(panel.Manager().Print());
    ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
    const std::string told = ShownTexts();
    // Records are counted, not labels: gone.bmp is one, and clear.png is two, although record 5
    // would print it on two labels. Records with an empty cell are not counted. Only the missing
    // file is named.
    EXPECT_EQ(told, "差込画像を読み込めない差込データが 3 件あります（ファイルがありません 1 件、"
                    "サポートされていない画像形式です 2 件）。その画像は印刷されません。\r見つからない画像ファイル：「gone.bmp」"
                    "\r\rこのまま印刷しますか？|");
    EXPECT_TRUE(script.Shown.empty()) << "no job begun";
}

// The notice names the pictures not found by their cells' text, each file once: the first five,
// then how many more.
TEST_F(MergeImageTest, ThePicturesNotFoundAreNamedByTheirCellsTheFirstFiveAndHowManyMore)
{
    // The third cell leads to the same file as the first, written with a leading dot. Its record
    // is counted but its name is not repeated, so three records give two names. All eight records
    // give seven different files: five are named and two are left for the closing count.
    const char* const cells[] = {"無い1.bmp", "..\\別\\無い2.bmp", ".\\無い1.bmp", "無い3", "\\無い4.bmp",
                                 "無い5.bmp", "無い6.bmp", "無い7.bmp"};
    const struct {
        int records;
        const char* names;
    } cases[] = {
        {1, "「無い1.bmp」"},
        {3, "「無い1.bmp」、「..\\別\\無い2.bmp」"},
        {6, "「無い1.bmp」、「..\\別\\無い2.bmp」、「無い3」、「\\無い4.bmp」、「無い5.bmp」"},
        {8, "「無い1.bmp」、「..\\別\\無い2.bmp」、「無い3」、「\\無い4.bmp」、「無い5.bmp」 ほか 2 件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        // A new sheet for each case, so that neither the image object nor the binding of the case
        // before adds to the notice.
        sheet = SheetManager().NewSheet();
        sheet->NewType(Grid12(), {});
        auto picture = std::make_unique<TDrawPutinIllust>();
        picture->Frame() = TCoordRect(500, 500, 3000, 3000);
        picture->Putin().FieldName = Sjis("画像");
        sheet->FrontCards().GetItem(0)->AddObject(std::move(picture));
        std::map<int, std::string> named;
        for (int record = 1; record <= c.records; ++record)
            named[record] = Sjis(cells[record - 1]);
        BindToCsv(named);
        sheet->SetActive(true);
        // Asks for the notices directly, without a panel, a printer or a message to answer. The
        // result is optional and must be checked before it is read.
        const std::optional<std::vector<AnsiString>> notices = GatherPrintNotices(*sheet);
        ASSERT_TRUE(notices.has_value());
        ASSERT_EQ(notices->size(), 1u);
        // Every cell in use names a missing file, so the total and the count for that reason are
        // the same number.
        const std::string count = std::to_string(c.records);
        EXPECT_EQ(SjisToUtf8(notices->front()), "差込画像を読み込めない差込データが " + count +
                                                    " 件あります（ファイルがありません " + count +
                                                    " 件）。その画像は印刷されません。\r見つからない画像ファイル：" +
                                                    c.names);
    }
}

} // namespace
