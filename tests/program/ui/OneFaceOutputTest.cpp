// "画像出力" of a design bound to merge data, from the main window as the program builds it:
// the picture and the printed face show the record the face editor shows, even when the
// window last drew a face of another design (a copied face) with the editor's context.

#include "ProgramWindowFixture.h"

#include "editor/ui/CardEditor.h"
#include "mergefields/DrawPutin.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrinterControl.h"
#include "printing/ui/OneCardDlg.h"
#include "support/PrintQueueSupport.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Runs the step on the face output dialog once it shows, then closes it.
class TOneCardDialogStep : public QObject {
public:
    explicit TOneCardDialogStep(std::function<void(TOneCardDlg&)> step) : m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    ~TOneCardDialogStep() override { qApp->removeEventFilter(this); }
    bool Ran = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = dynamic_cast<TOneCardDlg*>(watched);
        if (event->type() == QEvent::Show && dialog) {
            QPointer<TOneCardDlg> shown(dialog);
            QTimer::singleShot(0, this, [this, shown] {
                if (!shown)
                    return;
                Ran = true;
                m_step(*shown);
                shown->reject();
            });
        }
        return false;
    }

private:
    std::function<void(TOneCardDlg&)> m_step;
};

int Inked(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 128;
    return inked;
}

class OneFaceOutputTest : public ProgramWindowFixture {
protected:
    // A merge text of the field 番号 on the first face, bound to three records.
    void BoundDesign()
    {
        NewDesign();
        window->findChild<QToolButton*>(QStringLiteral("CardViewerCopyBtn"))->click();
        Settle();
        NewDesign();
        auto text = std::make_unique<TDrawPutin>();
        text->Frame() = TCoordRect(500, 500, 6000, 2500);
        text->Putin().FieldName = Sjis("番号");
        text->Char().FontSize = 24;
        Add(std::move(text));
        BindCsv(Sjis("番号\r\nAAAA\r\nBBBB\r\nCCCC\r\n"));
        window->SetDataIndex(1);
        Show(TMainTool::SheetEdit);
        Show(TMainTool::Print);
        Show(TMainTool::Putin);
        Show(TMainTool::CardEdit);
    }
};

TEST_F(OneFaceOutputTest, TheExportedPictureAndThePrintedFaceShowTheRecordTheEditorShows)
{
    BoundDesign();
    const QString jpeg = csvFolder.filePath(QStringLiteral("面出力〜김.JPG"));
    const QString pdf = csvFolder.filePath(QStringLiteral("面出力〜josé.pdf"));
    TOneCardDialogStep step([&](TOneCardDlg& dialog) {
        dialog.KindButtons[static_cast<int>(TOutputFileKind::Jpeg)]->click();
        dialog.AskFileName = [&jpeg](const QString&, const QString&) { return jpeg; };
        dialog.OutputClicked();
        TPrinterControl& control = PrinterControl();
        control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
        dialog.PrinterModel().Rebuild();
        TPrintCommander commander;
        commander.Printer().OutputFile = pdf;
        EXPECT_EQ(commander.RunPrintJob(std::make_shared<TOneCardPrintDocument>(dialog.PrinterModel())), 1);
    });
    Trigger("ActionOneCard");
    ASSERT_TRUE(step.Ran);
    const QImage picture(jpeg);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(Inked(picture), 20) << "the record's text is in the picture";
    EXPECT_EQ(PdfText(pdf).simplified(), QStringLiteral("BBBB")) << "the record the editor shows";
}

} // namespace
