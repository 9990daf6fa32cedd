// Every dialog the program opens, from the main window as a user opens it where that takes a
// click, called as the program calls it where it takes a mouse drag: each is checked for
// captions that fit, every page of its notebooks in turn, kept as a screenshot and closed.

#include "ProgramWindowFixture.h"

#include "app/ui/SetupProgressForm.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/ui/CreateNumberingBarCodeDlg.h"
#include "barcode/ui/PutinSelectDlg.h"
#include "document/numbering/DrawNumbering.h"
#include "document/ui/NumberDlg.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/InputBox.h"
#include "foundation/ui/MyColorComboBox.h"
#include "mergedata/DataSheet.h"
#include "mergedata/ui/ChangeFieldNameDlg.h"
#include "mergedata/ui/FieldPropDlg.h"
#include "printing/ui/PrintingDlg.h"
#include "support/WidgetFitSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <set>

namespace {

// Every dialog of the program's that shows while it lives is visited from its own event loop:
// checked with every page of its notebooks, then handed to the step of its class (which may
// open the next dialog or accept) and closed when still up. Qt's standard dialogs are Qt's.
class TDialogWalk : public QObject {
public:
    using TCheck = std::function<void(QDialog& dialog, const QString& name)>;
    using TStep = std::function<void(QDialog& dialog)>;

    // A filter on the application sees the events of every widget, so a dialog is caught no matter
    // which code opens it and without that code's help.
    explicit TDialogWalk(TCheck check) : m_check(std::move(check)) { qApp->installEventFilter(this); }
    ~TDialogWalk() override { qApp->removeEventFilter(this); }

    // The name must match what ClassNameOf gives for the dialog. A second step for the same class
    // replaces the first.
    void On(const char* className, TStep step) { m_steps[QString::fromLatin1(className)] = std::move(step); }
    // The dialogs visited, by class, in the order they showed.
    QStringList Seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // isWindow leaves out a dialog embedded as a panel in another window.
        if (event->type() == QEvent::Show && dialog && dialog->isWindow() && IsProgramsOwn(*dialog)) {
            // The dialog may be deleted before the timer fires; the guarded pointer is then null
            // and the visit is dropped.
            QPointer<QDialog> shown(dialog);
            // Show arrives before a modal dialog has entered its event loop, so the visit waits
            // for the loop's first turn. With the walk as its context, the timer is dropped if the
            // walk is destroyed first.
            QTimer::singleShot(0, this, [this, shown] {
                if (shown && shown->isVisible())
                    Visit(*shown);
            });
        }
        return false;
    }

private:
    // Subclasses of these four are left out as well. QInputDialog is not among them, so it is
    // visited, and the merge test expects to see it.
    static bool IsProgramsOwn(const QDialog& dialog)
    {
        return !qobject_cast<const QFileDialog*>(&dialog) && !qobject_cast<const QColorDialog*>(&dialog) &&
               !qobject_cast<const QMessageBox*>(&dialog) && !qobject_cast<const QFontDialog*>(&dialog);
    }

    // The order matters. The name is noted before the step runs, so a dialog opened by the step
    // comes after its parent in Seen. The check comes before the step, which may change or close
    // the dialog. A step that opens a modal dialog returns only after that one has been visited
    // and closed in the same way.
    void Visit(QDialog& dialog)
    {
        const QString name = ClassNameOf(dialog);
        Seen << name;
        ProgramWindowFixture::Settle();
        m_check(dialog, name);
        if (const auto step = m_steps.find(name); step != m_steps.end())
            step->second(dialog);
        // A step may have accepted the dialog already. One still up must be closed here, or its
        // event loop would never return to the test.
        if (dialog.isVisible())
            dialog.reject();
    }

    TCheck m_check;
    std::map<QString, TStep> m_steps;
};

// Compares the whole caption, mnemonic included, as in "順序設定(&A)", and takes the first match. A
// missing button is noted as a failure without ending the test, and Click then does nothing.
QAbstractButton* ButtonCaptioned(QWidget& dialog, const QString& caption)
{
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->text() == caption)
            return button;
    ADD_FAILURE() << "no button " << caption.toStdString() << " in " << dialog.metaObject()->className();
    return nullptr;
}

void Click(QWidget& dialog, const char* caption)
{
    if (QAbstractButton* button = ButtonCaptioned(dialog, QString::fromUtf8(caption)))
        button->click();
}

class DialogFitTest : public ProgramWindowFixture {
protected:
    void SetUp() override
    {
        ProgramWindowFixture::SetUp();
        // The paper dialog works on a copy of the shipped catalogue.
        ASSERT_TRUE(QFile::copy(QStringLiteral(RM_PROGRAM_DATA "/Paper/LABELP.PPR"),
                                catalogue.filePath(QStringLiteral("LABELP.PPR"))));
        // Set before a test opens any dialog, so that the paper dialog finds the copy and its
        // changes never reach the shipped file.
        AppEnviron->PathSettings().SetPath(4, QStringToSjis(catalogue.path()));
        // Made last, so nothing shown while the fixture is being set up is visited.
        walk = std::make_unique<TDialogWalk>([this](QDialog& dialog, const QString& name) {
            const QString shot = QStringLiteral("dialog-") + name;
            Check(dialog, shot);
            // The dialog is passed twice, as the window to check and as the widget whose pages are
            // turned; the pop-up test below passes two different ones.
            CheckEveryPage(dialog, dialog, shot);
        });
    }
    void TearDown() override
    {
        // The walk goes before the window, so nothing shown while the fixture is torn down can
        // start a check.
        walk.reset();
        ProgramWindowFixture::TearDown();
    }
    // Each of the dialogs was visited.
    void ExpectSeen(const QStringList& expected)
    {
        // Only presence counts: the order and any further dialogs do not matter. The names seen
        // are printed to help find a step that failed.
        for (const QString& name : expected)
            EXPECT_TRUE(walk->Seen.contains(name)) << name.toStdString() << " never showed; seen: "
                                                   << walk->Seen.join(QLatin1Char(' ')).toStdString();
    }

    QTemporaryDir catalogue;
    std::unique_ptr<TDialogWalk> walk;
};

TEST_F(DialogFitTest, ThePaperDialogsShowTheirCaptionsWhole)
{
    // Each click returns once the dialog it opened is closed, so the two open one after the other.
    // TOrderPaperDlg has no step of its own and is simply checked and rejected.
    walk->On("TPaperSelectDlg", [](QDialog& dialog) {
        Click(dialog, "順序設定(&A)");
        Click(dialog, "新規作成(&N)");
    });
    walk->On("TPaperKindDlg", [](QDialog& dialog) { dialog.accept(); });
    Trigger("ActionNew");
    // The paper choice of ActionNew ends without being accepted by its step, so a design is made
    // here for ActionPaperSet to work on. This call must not open TPaperSelectDlg, or the count
    // below would be 3.
    NewDesign();
    Trigger("ActionPaperSet");
    ExpectSeen({QStringLiteral("TPaperSelectDlg"), QStringLiteral("TOrderPaperDlg"), QStringLiteral("TPaperKindDlg")});
    EXPECT_EQ(walk->Seen.count(QStringLiteral("TPaperSelectDlg")), 2) << "a new design and a change of paper";
}

TEST_F(DialogFitTest, TheSettingsAndTheirFolderChooserShowTheirCaptionsWhole)
{
    // The folder chooser opens on top of the settings and is closed before this click returns.
    walk->On("TEnvironDlg", [](QDialog& dialog) { Click(dialog, "参照"); });
    Trigger("ActionEnvironSet");
    ExpectSeen({QStringLiteral("TEnvironDlg"), QStringLiteral("TDirSelectDlg")});
}

TEST_F(DialogFitTest, TheFaceEditorsDialogsShowTheirCaptionsWhole)
{
    NewDesign();
    Show(TMainTool::CardEdit);
    // A small picture made on the spot gives the face an image object, so the test needs no image
    // file of its own.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = csvFolder.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(picture.save(file));
    ASSERT_TRUE(window->InsertImageFile(QStringToSjis(file), {100, 100}));
    const TDrawObjList& objects = window->CardEditor()->GetCard()->Objects;
    // The inserted picture is the last object in the list; it is selected before the image tab is
    // shown.
    Select(objects[objects.Count() - 1]);
    Show(TMainTool::Image);
    window->findChild<QAbstractButton*>(QStringLiteral("IllustEffectBtn"))->click();
    Trigger("ActionChar");
    Trigger("ActionObjConv");
    // Copying first gives the special paste something to offer.
    Trigger("ActionCopy");
    Trigger("ActionPasteSpecial");
    Trigger("ActionOneCard");
    Trigger("ActionRectangle");
    Select(AddRectangle());
    Show(TMainTool::Shape);
    // Called directly in place of picking the entry from the combo's list.
    window->findChild<TMyColorComboBox*>(QStringLiteral("ShapeFillColorCombo"))->SelectEffectColor();
    Trigger("ActionBarcode");
    window->findChild<QCheckBox*>(QStringLiteral("BC_NumberingCheck"))->click();
    // Qt ignores click() on a disabled button, so the tick is given time to take effect before the
    // numbering button is pressed.
    Settle();
    window->findChild<QPushButton*>(QStringLiteral("BC_NumberingBtn"))->click();
    Trigger("ActionGridSet");
    Trigger("ActionGuideSet");
    ExpectSeen({QStringLiteral("TGridSetDlg"), QStringLiteral("TGuideSetDlg"), QStringLiteral("TImageEditDlg"), QStringLiteral("TObjectConversionDlg"),
                QStringLiteral("TPasteSpecialDialog"), QStringLiteral("TOneCardDlg"), QStringLiteral("THintDlg"),
                QStringLiteral("TMyColCmbOtherForm"), QStringLiteral("TNumberDlg2")});
}

// The dialogs of the insert tools' drags, called as the tools call them.
TEST_F(DialogFitTest, TheDialogsOfTheDraggedInsertToolsShowTheirCaptionsWhole)
{
    NewDesign();
    Show(TMainTool::CardEdit);
    TNumberingProperty numbering;
    // Each of these calls returns when the walk has closed its dialog. The properties are local
    // objects, so the design is not involved.
    ExecuteNumberDlg(numbering, window.get());
    TBarcodeProperty barcode;
    TRectProperty frame;
    ExecuteCreateBarcodeDlg(barcode, frame, window.get());
    TDrawPutinBarcode putin;
    ExecutePutinSelectDlg(putin.Putin(), putin.Barcode(), nullptr, *window->CardEditor()->GetCard());
    putin.EditProperties();
    ExpectSeen({QStringLiteral("TNumberDlg"), QStringLiteral("TCreateNumberingBarCodeDlg"),
                QStringLiteral("TPutinSelectDlg"), QStringLiteral("TPropEditDlg")});
}

TEST_F(DialogFitTest, TheMergeAndPrintDialogsShowTheirCaptionsWhole)
{
    NewDesign();
    BindCsv(Sjis("氏名,コード\r\n山田,4901234567894\r\n佐藤,4901234567894\r\n"));
    Show(TMainTool::Putin);
    // Puts a merge field on the face without a mouse drag.
    RegisteredInsertTool(8).InsertAtCentre(*window->CardEditor(), QStringLiteral("氏名"));
    window->UpdateMainWindow(0);
    Settle();
    window->HostedPanel(TMainPanelPlace::DataGrid)->EditFieldProcessing();
    Show(TMainTool::Print);
    // These buttons sit on the print tab of the main window itself, not in a dialog.
    for (const char* caption : {"プリンタ設定", "プレビュー"})
        Click(*window, caption);
    // A sheet of its own, apart from the bound data; the field at index 0 is the one both dialogs
    // below are opened for.
    TDataSheet sheet;
    auto field = std::make_unique<TDataSheetFieldDef>();
    field->Name = Sjis("氏名");
    sheet.AddField(std::move(field));
    sheet.AppendNewRecord();
    EditDataSheetFieldProperties(0, sheet, window.get());
    RenameDataSheetField(0, sheet, window.get());
    AnsiString text = Sjis("様");
    InputQuery(Sjis("任意の文字を追加する"), Sjis("追加する文字を入力してください"), text, window.get());
    ExpectSeen({QStringLiteral("TPutinSettingsForm"), QStringLiteral("TPrinterSetupDialog"),
                QStringLiteral("TPreViewer"), QStringLiteral("TFieldPropDlg"), QStringLiteral("TChangeFieldNameDlg"),
                QStringLiteral("QInputDialog")});
}

// The merge binding and position pop-ups lie over the main window; the progress windows of
// printing and of the first start show while their work runs.
TEST_F(DialogFitTest, ThePopUpsAndTheProgressWindowsShowTheirCaptionsWhole)
{
    NewDesign();
    BindCsv(Sjis("氏名\r\n山田\r\n"));
    Show(TMainTool::Putin);
    // Several buttons share this object name; the ones on hidden pages are passed over.
    for (QAbstractButton* bind : window->findChildren<QAbstractButton*>(QStringLiteral("PI_PutinSetBtn")))
        if (bind->isVisible())
            bind->click();
    Settle();
    // The pop-up is a child of the main window, so it is looked up and checked by hand.
    QWidget* popup = window->findChild<QWidget*>(QStringLiteral("PopupSetPutinForm"));
    ASSERT_TRUE(popup && popup->isVisible());
    // The whole window is checked, so the picture shows the pop-up in its place over it.
    Check(*window, QStringLiteral("dialog-TPopupSetPutinForm"));
    CheckEveryPage(*window, *popup, QStringLiteral("dialog-TPopupSetPutinForm"));
    // Out of the way before the next pop-up is checked in the same window.
    popup->hide();

    window->findChild<QAbstractButton*>(QStringLiteral("PositionWidthSizeBtn"))->click();
    Settle();
    Check(*window, QStringLiteral("dialog-TPopupPositionEditForm"));

    // Unlike a modal call, show() returns at once, so the loop goes on to check each window
    // itself.
    for (QDialog* progress : std::initializer_list<QDialog*>{new TPrintingDlg(window.get()), new TSetupProgressForm}) {
        progress->show();
        Settle();
        const QString name = QStringLiteral("dialog-") + ClassNameOf(*progress);
        Check(*progress, name);
        // The setup form has no parent that would delete it.
        delete progress;
    }
}

} // namespace
