// The main window built around the main control, offscreen: its named parts, the document
// commands through its actions, the face editor's insert tools, and the designs' entries in
// the combo box and the window menu.

#include "CataloguePaper.h"

#include "app/ui/LPMainForm.h"
#include "app/ui/OpenSheetWidgets.h"
#include "document/character/DrawCharacter.h"
#include "app/AppMessage.h"
#include "document/illust/DrawIllust.h"
#include "document/ole/DrawOleObject.h"
#include "document/ole/OleStreams.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEdDrawModes.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/CardViewer.h"
#include "editor/ui/GridSetDlg.h"
#include "editor/ui/PopupPositionEditForm.h"
#include "editor/ui/PropEditDlg.h"
#include "editor/ui/RMEditPropertyDelegate.h"
#include "editor/ui/SheetEditor.h"
#include "foundation/Environ.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/ExTabSheet.h"
#include "foundation/ui/HintDlg.h"
#include "foundation/ui/MyEdit.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"
#include "support/FacePicture.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An absent or unreadable file gives the same empty array as an empty one, so a test that compares
// two reads must first check that the earlier one has bytes; otherwise two failed reads would pass
// as equal.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a test its own window and temporary folder and answers the program's dialogs from code.
// The answers go through process-wide hooks, so whatever SetUp or a test installs has to be undone
// in TearDown, or it would reach into the next test with dangling captures.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The plain pointer is taken before the move, because ownership passes to the message
        // service hook. It may be used until TearDown replaces the service.
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
        // Built after the recording service is in place, so that a message during construction is
        // caught too; the first test expects that there is none.
        window = std::make_unique<TLPMainForm>();
        // ActionNew takes its design from this hook instead of asking for a paper. A test can
        // replace it, for instance with one that returns null for a cancelled choice.
        DocumentDialogs().NewSheet = [] { return NewSheetOnCataloguePaper(); };
        // Each one-time hint is read and switched off.
        SetModalHandler([this](QDialog& dialog) {
            auto* hint = dynamic_cast<THintDlg*>(&dialog);
            // A failed ASSERT leaves this lambda and not the test body, so an unexpected dialog is
            // reported while the test runs on. Tests that expect other dialogs install their own
            // handler first.
            ASSERT_NE(hint, nullptr) << "only hints open here";
            hints << hint->CurrentPageName();
            hint->DontShowAgain()->setChecked(true);
            hint->accept();
        });
        // The save dialog answers the next name of the list.
        DocumentDialogs().SaveDesignFile = [this](const TSheetObject&, AnsiString& path) {
            // An empty list answers like a cancelled dialog. Names are used up from the front, so
            // a test pushes one before a save that has to ask for a file name.
            if (saveNames.empty())
                return false;
            path = QStringToSjis(Path(saveNames.front()));
            saveNames.erase(saveNames.begin());
            return true;
        };
    }
    void TearDown() override
    {
        // The modal handler captures the fixture, and in some tests locals that are already gone,
        // so it is removed before the window's destruction could open a dialog. The window goes
        // next, while the dialog hooks and the message service still exist for whatever it does on
        // its way out.
        SetModalHandler({});
        window.reset();
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        AppEnviron.reset();
    }

    QString Path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }
    void Trigger(const char* action) { window->Action(QString::fromLatin1(action))->trigger(); }
    TCardEditor& Editor() const { return *window->CardEditor(); }
    // Null while the editor has no face, which is the case before the first design; the helpers
    // below use this to tell whether a design is open.
    TCardObject* Face() const { return Editor().GetCard(); }
    QStringList Shown() const
    {
        // The messages are recorded in the program's Shift-JIS strings, so they are converted
        // before a test compares them with its Unicode literals.
        QStringList texts;
        for (const auto& shown : messages->Shown)
            texts << SjisToQString(shown.Text);
        return texts;
    }
    // A drag on the face editor between two face points (1/100 mm).
    void DragOnFace(const TPoint& from, const TPoint& to)
    {
        // The face points are turned into pixels with the editor's present zoom and layout, so the
        // window should be sized and shown before a drag whose position matters.
        const TPoint a = Editor().CoordSystem().ToDevice(from, true);
        const TPoint b = Editor().CoordSystem().ToDevice(to, true);
        QTest::mousePress(&Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(a.X, a.Y));
        // Three moves go a third, two thirds and the whole way. From pixel 30 to 150 they are at
        // 70, 110 and 150. Multiplying before dividing makes the last move land exactly on the
        // release point, whatever the rounding of the others.
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(&Editor(), QPoint(a.X + (b.X - a.X) * i / 3, a.Y + (b.Y - a.Y) * i / 3));
        QTest::mouseRelease(&Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(b.X, b.Y));
    }
    // The window shown with a new design, and a 40 x 20 red picture saved under the name (its
    // suffix names the format).
    void NewDesignWithPicture(const char* name)
    {
        // A second call keeps the open design and just adds another picture file, so a test can
        // prepare several formats for one face.
        if (!Face()) {
            window->resize(1000, 700);
            window->show();
            Trigger("ActionNew");
        }
        // The 2 to 1 shape is what the aspect check of the image test relies on.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(Path(QString::fromLatin1(name))));
    }
    // A new design with a text "ラベル" and a rectangle, saved under the name.
    void MakeAndSaveDesign(const QString& name)
    {
        Trigger("ActionNew");
        ASSERT_NE(Face(), nullptr);
        // The text goes in before the rectangle, and a new object is placed in front. The
        // rectangle is therefore object 0 and the text object 1, an order the reopening test
        // depends on.
        Trigger("ActionChar");
        window->RichEdit()->setPlainText(QStringLiteral("ラベル"));
        Trigger("ActionRectangle");
        // In 1/100 mm this is a rectangle 20 mm wide and 10 mm high, starting 5 mm from the left
        // and top of the face.
        DragOnFace({500, 500}, {2500, 1500});
        // The name has to be in the list before the save is triggered, as the save dialog hook
        // reads it at once.
        saveNames.push_back(name);
        Trigger("ActionSaveFile");
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // window is gone by then, since TearDown resets it.
    TempConfigHome config;
    QTemporaryDir folder;
    // Not owned: it points into the service that SetUp handed over.
    TRecordingMessageService* messages = nullptr;
    QStringList hints;
    std::unique_ptr<TLPMainForm> window;
    std::vector<QString> saveNames;
};

TEST_F(MainWindowTest, TheWindowIsBuiltWithItsNamedPartsAndNoDesign)
{
    EXPECT_EQ(window->ObjPageControl()->PageCount(), 9);
    EXPECT_EQ(window->ObjPageControl()->TabIndex(), 0) << "without a design the refresh shows the face tab";
    EXPECT_EQ(window->ObjPageControl()->GetPage(7)->objectName(), QStringLiteral("TabSheetTWB"));
    // These actions still exist and can be looked up by name; they are just not offered to the
    // user. Removing them altogether would break this lookup.
    for (const char* hidden : {"ActionFrameLine", "ActionEffectChar", "ActionOLE"})
        EXPECT_FALSE(window->Action(QString::fromLatin1(hidden))->isVisible()) << hidden;
    EXPECT_TRUE(window->Action(QStringLiteral("ActionNew"))->isEnabled());
    // Saving and inserting need a design, while ActionNew above must stay enabled, as it is a way
    // out of the empty state.
    EXPECT_FALSE(window->Action(QStringLiteral("ActionSaveFile"))->isEnabled());
    EXPECT_FALSE(window->Action(QStringLiteral("ActionChar"))->isEnabled());
    EXPECT_FALSE(window->OpenSheetCombo()->isEnabled());
    EXPECT_TRUE(window->WindowMenuList().Entries().empty());
    ASSERT_NE(Editor().DrawModes(), nullptr);
    // The count and the numbers below belong together: with tools counted from 0, 14 of them end
    // at 13, the number of ActionPutinIllust. A tool added or moved in the list needs the data of
    // the actions to follow.
    EXPECT_EQ(Editor().DrawModes()->ToolCount(), 14);
    EXPECT_EQ(window->Action(QStringLiteral("ActionRectangle"))->data().toInt(), 2) << "an action's data is its tool";
    EXPECT_EQ(window->Action(QStringLiteral("ActionPutinIllust"))->data().toInt(), 13);
    EXPECT_EQ(window->GetEditorState(), TEditorState::None);
    EXPECT_TRUE(messages->Shown.empty());
}

TEST_F(MainWindowTest, ANewDesignOpensOnItsFirstFaceInTheFaceEditor)
{
    Trigger("ActionNew");
    ASSERT_EQ(window->OpenSheetList()->Count(), 1);
    TSheetObject* sheet = window->GetCurrentSheet();
    EXPECT_EQ(window->GetEditorState(), TEditorState::OneFace);
    // The same object and not a copy, so what the editor changes is changed in the design itself.
    EXPECT_EQ(Face(), sheet->FrontCards().GetItem(0));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("無題1 - ") + SjisToQString(AppName));
    ASSERT_EQ(window->OpenSheetCombo()->count(), 1);
    EXPECT_EQ(window->OpenSheetCombo()->itemText(0), QStringLiteral("無題1"));
    ASSERT_EQ(window->WindowMenuList().Entries().size(), 1u);
    EXPECT_EQ(window->WindowMenuList().Entries()[0]->text(), QStringLiteral("&1:無題1"));
    EXPECT_TRUE(window->WindowMenuList().Entries()[0]->isChecked());
    // A fresh design counts as unmodified. Saving is off until an edit, but saving under a new
    // name is possible from the start.
    EXPECT_FALSE(window->Action(QStringLiteral("ActionSaveFile"))->isEnabled()) << "nothing changed to save";
    EXPECT_TRUE(window->Action(QStringLiteral("ActionSaveAsFile"))->isEnabled());
    EXPECT_TRUE(window->Action(QStringLiteral("ActionRectangle"))->isEnabled());
    EXPECT_EQ(window->CardViewer()->Card(), Face()) << "the face viewer shows the edited face";
    // The addresses are compared: the sheet editor must work with the window's own unit object, so
    // that a change of the unit reaches both.
    EXPECT_EQ(window->SheetEditor()->GetEditingUnit(), &window->EditingUnit());
    // The two editors take turns, so showing the whole sheet has to hide the face editor. The
    // window itself is never shown in this test, and GetVisible is still expected to tell them
    // apart.
    window->EditWholeSheet();
    EXPECT_TRUE(window->SheetEditor()->GetVisible());
    EXPECT_FALSE(Editor().GetVisible());
}

// The editor's grid command and the objects' property dialog open the program's dialogs.
TEST_F(MainWindowTest, TheGridCommandAndThePropertyDialogAreThePrograms)
{
    // The property dialog hangs on the shared object manager and not on the window, which is why
    // the end of this test checks that the window removes it again.
    ASSERT_NE(dynamic_cast<TRMEditPropertyDelegate*>(DrawObjManager().PropertyEditor.get()), nullptr);
    Trigger("ActionNew");
    Trigger("ActionChar");
    ASSERT_EQ(Face()->Objects.Count(), 1);
    TSheetObject* sheet = window->GetCurrentSheet();
    // Inserting the text has already changed the design. The flag is cleared so that the later
    // check proves the grid command sets it by itself.
    sheet->ClearModified();
    QStringList shown;
    // Replaces the fixture's handler, which would fail on these dialogs. It holds references to
    // locals of this test, so it must not run once the body has returned; TearDown removes it
    // before anything else.
    SetModalHandler([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* grid = dynamic_cast<TGridSetDlg*>(&dialog)) {
            grid->SizeEditor().Edit()->setText(QStringLiteral("2"));
            grid->OkButton()->click();
        } else if (auto* properties = dynamic_cast<TPropEditDlg*>(&dialog)) {
            // A click toggles the box, so the NoPrint flag expected below also shows that the
            // object started out printable.
            properties->NoPrintCheck()->click();
            properties->OkButton()->click();
        }
    });
    Trigger("ActionGridSet");
    // The grid size is typed in millimetres and kept in 1/100 mm, so the 2 entered above is stored
    // as 200.
    EXPECT_EQ(sheet->GridStep.Value, 200);
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_TRUE(Face()->Objects[0]->EditProperties());
    EXPECT_TRUE(Face()->Objects[0]->Flags().NoPrint);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("グリッドの設定"), QStringLiteral("オブジェクト設定")}));
    // Destroyed early to look at the manager afterwards. The reset in TearDown then finds an empty
    // pointer and does nothing.
    window.reset();
    EXPECT_EQ(DrawObjManager().PropertyEditor, nullptr) << "the window takes its dialog along";
}

TEST_F(MainWindowTest, ACancelledPaperChoiceMakesNoDesign)
{
    // A null design is how the paper choice reports a cancel; the command must leave the list
    // empty and the editor state untouched.
    DocumentDialogs().NewSheet = [] { return std::unique_ptr<TSheetObject>(); };
    Trigger("ActionNew");
    EXPECT_EQ(window->OpenSheetList()->Count(), 0);
    EXPECT_EQ(window->GetEditorState(), TEditorState::None);
}

TEST_F(MainWindowTest, TheTextToolInsertsAtOnceAndTheTextBoxWritesItsText)
{
    Trigger("ActionNew");
    Trigger("ActionChar");
    ASSERT_EQ(Face()->Objects.Count(), 1);
    auto* text = dynamic_cast<TDrawCharacter*>(Face()->Objects[0]);
    ASSERT_NE(text, nullptr);
    // Text needs no drag, so the tool ends as soon as the object is placed; -1 stands for no tool.
    EXPECT_EQ(Editor().DrawModes()->CurrentTool(), -1) << "no tool stays active";
    EXPECT_EQ(Editor().GetSelection().Count(), 1);
    EXPECT_EQ(window->ObjPageControl()->TabIndex(), 1) << "the text tab";
    EXPECT_TRUE(window->RichEdit()->isEnabled());
    // The line break splits the text into two entries. The wave dash U+301C typed at the end is
    // expected back as the full-width tilde U+FF5E, which is the character CP932 uses in that
    // place.
    window->RichEdit()->setPlainText(QStringLiteral("一行目\n2行目〜"));
    EXPECT_EQ(text->Text().Lines, (TStrings{Sjis("一行目"), Sjis("2行目～")})) << "typed look-alikes take CP932 forms";
    EXPECT_TRUE(window->GetCurrentSheet()->IsModified());
    // One undo must take back both lines but leave the object, as the insertion is a step of its
    // own. That also keeps the text pointer used in the next check valid.
    Trigger("ActionUndo");
    EXPECT_TRUE(text->Text().Lines.empty()) << "the typing is one undoable step";
    EXPECT_EQ(window->RichEdit()->toPlainText(), QString()) << "the box shows the text again";
}

TEST_F(MainWindowTest, TheRectangleToolTakesOneDragOnTheFace)
{
    window->resize(1000, 700);
    window->show();
    Trigger("ActionNew");
    // The hint explains the drag the first time; its box switches it off.
    Trigger("ActionRectangle");
    // Triggered a second time to show that the hint stays away once its box was ticked, and that
    // choosing the active tool again leaves it checked.
    Trigger("ActionRectangle");
    EXPECT_EQ(hints, QStringList{QStringLiteral("HINT_SHAPE_RECT_INSERT")});
    EXPECT_TRUE(window->Action(QStringLiteral("ActionRectangle"))->isChecked());
    DragOnFace({500, 500}, {2500, 1500});
    ASSERT_EQ(Face()->Objects.Count(), 1);
    EXPECT_NE(dynamic_cast<TDrawRectangle*>(Face()->Objects[0]), nullptr);
    const TRect box = Face()->Objects[0]->GetCoordBox();
    // The margin of 0.3 mm allows for the drag being made in whole pixels and converted back to
    // face units.
    EXPECT_NEAR(box.Left, 500, 30);
    EXPECT_NEAR(box.Right, 2500, 30);
    EXPECT_FALSE(window->Action(QStringLiteral("ActionRectangle"))->isChecked()) << "the tool served one drag";
}

TEST_F(MainWindowTest, TheWindowOpensWhereItWasClosed)
{
    // The window is shown before it is placed and closed, so that the close works on a real,
    // visible window whose position is worth remembering.
    window->show();
    // Within the offscreen screen (800 x 600): a restored window is fitted into its screen.
    const QRect placed(20, 30, 760, 560);
    window->setGeometry(placed);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->close());
    // The old window is destroyed before the next one is built, so the position can come only from
    // what the program stored, not from a living window.
    window.reset();
    window = std::make_unique<TLPMainForm>();
    // Checked before and after showing, since the first show of a window could still move or
    // resize it.
    EXPECT_EQ(window->geometry(), placed);
    window->show();
    EXPECT_EQ(window->geometry(), placed) << "shown";
}

// What the face viewer at the top right shows on the screen, and what it would show painted
// afresh.
struct TViewerPixels {
    QImage Seen;
    QImage Fresh;
};

TViewerPixels ViewerPixels(const TLPMainForm& window)
{
    // The window needs a native handle here, which it has only after it was shown; windowHandle
    // gives null before that.
    QWidget* panel = window.CardViewer()->Panel();
    const QImage screen = WindowOnScreen(*window.windowHandle());
    // The panel's place is mapped to window coordinates to cut the same area out of the screen
    // image. The second picture is painted on request, so a difference between the two means that
    // the screen was not refreshed after an edit.
    return {screen.copy(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size())),
            panel->grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

TEST_F(MainWindowTest, TheFaceViewerFollowsEveryEditOfTheFace)
{
    window->resize(1000, 700);
    window->show();
    window->SetMainWindowOpaque();
    // The screen image is meaningful only after the window system has exposed the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Trigger("ActionNew");
    const QImage empty = ViewerPixels(*window).Seen;
    // Compares the visible viewer with a fresh painting and returns the visible one, so that the
    // caller can also check that it changed at all. Equal pictures alone would pass if neither
    // showed the edit.
    const auto expectSeenAsPainted = [this](const char* step) {
        const TViewerPixels pixels = ViewerPixels(*window);
        EXPECT_EQ(DifferingPixels(pixels.Seen, pixels.Fresh), 0) << step;
        return pixels.Seen;
    };
    Trigger("ActionRectangle");
    DragOnFace({500, 500}, {6000, 3500});
    EXPECT_NE(expectSeenAsPainted("a rectangle drawn"), empty);
    // The key below is meant for the object on the face, so the editor takes the focus as it would
    // in use.
    Editor().setFocus();
    QTest::keyClick(&Editor(), Qt::Key_Right, Qt::ShiftModifier);
    expectSeenAsPainted("moved by a key");
    Trigger("ActionChar");
    window->RichEdit()->setPlainText(QStringLiteral("ラベル"));
    expectSeenAsPainted("a text typed");
    // The first undo takes back the typed text and the second goes one step further, so the viewer
    // is checked after more than one kind of undo.
    Trigger("ActionUndo");
    Trigger("ActionUndo");
    expectSeenAsPainted("undone");
}

TEST_F(MainWindowTest, TheShapeToolsHintsNameTheButtonsAsTheyAreAndShowTheirFigure)
{
    QStringList texts;
    SetModalHandler([&](QDialog& dialog) {
        // The cast to a reference throws on a dialog that is no hint, so nothing else can be taken
        // for one. Unlike the fixture's handler, this one leaves the hints switched on.
        auto& hint = dynamic_cast<THintDlg&>(dialog);
        texts << hint.CurrentPageText();
        EXPECT_FALSE(hint.CurrentPagePicture().isNull()) << hint.CurrentPageName().toStdString();
        hint.accept();
    });
    Trigger("ActionNew");
    for (const char* tool : {"ActionRectangle", "ActionEllipse", "ActionLine"}) {
        // Cleared for each tool, so the count of one means that this tool showed exactly one hint.
        texts.clear();
        Trigger(tool);
        ASSERT_EQ(texts.size(), 1) << tool;
        // The caption without its accelerator, as the tool bar shows it: "四角形(R)" is 「四角形」.
        const QString caption = window->Action(QString::fromLatin1(tool))->text().section(QLatin1Char('('), 0, 0);
        // The caption is read from the action and not written out here, so renaming a button
        // without its hint text makes this fail.
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("　「") + caption + QStringLiteral("」ボタン")))
            << tool << ": " << texts[0].toStdString();
    }
}

TEST_F(MainWindowTest, ADroppedImageFileBecomesAnImageObjectKeepingItsAspect)
{
    NewDesignWithPicture("picture.bmp");
    ASSERT_TRUE(window->InsertImageFile(QStringToSjis(Path(QStringLiteral("picture.bmp"))), {200, 200}));
    ASSERT_EQ(Face()->Objects.Count(), 1);
    const auto* image = dynamic_cast<const TDrawIllust*>(Face()->Objects[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Illust().HasIllust());
    EXPECT_TRUE(image->Illust().KeepAspect);
    const TRect box = image->GetCoordBox();
    // The picture has 40 by 20 pixels, so the box must be twice as wide as it is high; the margin
    // is for rounding to whole face units.
    EXPECT_NEAR(static_cast<double>(box.Right - box.Left) / (box.Bottom - box.Top), 2.0, 0.05);

    // A file that is no image adds nothing; its error goes to the caller, which reports it.
    QFile text(Path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_ANY_THROW(window->InsertImageFile(QStringToSjis(Path(QStringLiteral("notes.txt"))), {200, 200}));
    // The count is still the one from the first insertion, so the failed file leaves no half-made
    // object on the face.
    EXPECT_EQ(Face()->Objects.Count(), 1);
}

TEST_F(MainWindowTest, DroppedFilesThatAreNoImagesBecomeEmbeddedPackages)
{
    NewDesignWithPicture("picture.bmp");
    NewDesignWithPicture("picture.png");
    // The order of the rows matters: the loop after the reopening finds a row from an object's
    // place on the face. Keep the two packages first, or adapt that index.
    const struct {
        const char* name;
        QByteArray bytes; // empty: the picture saved above
        bool image;       // an image object, else a package
        double aspect;    // of the package's picture: 1 for the type icon
    } drops[] = {
        {"notes.txt", "first\nsecond\n", false, 1.0},
        {"manual.pdf", "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n", false, 1.0},
        {"picture.png", QByteArray(), true, 0}, // designs hold no PNG: taken in as a bitmap
        {"picture.bmp", QByteArray(), true, 0},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.name);
        const QString path = Path(QString::fromUtf8(drop.name));
        if (!drop.bytes.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(drop.bytes);
        }
        const int before = Face()->Objects.Count();
        // The drop point moves by 100 with the number of objects, so the four drops are at 200,
        // 300, 400 and 500 and not on top of each other.
        window->AppMessage()->HandleDropFiles({path}, TDropTarget::CardEditor, {200 + 100 * before, 200});
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u' ').toStdString();
        ASSERT_EQ(Face()->Objects.Count(), before + 1);
        // The newest object is in front, so the one just dropped has index 0.
        const TDrawObject* dropped = Face()->Objects[0];
        // Checks both directions at once: an image must become an image object, and any other file
        // must not.
        ASSERT_EQ(dynamic_cast<const TDrawIllust*>(dropped) != nullptr, drop.image);
        if (drop.image)
            continue;
        const auto* ole = dynamic_cast<const TDrawOleObject*>(dropped);
        ASSERT_NE(ole, nullptr);
        int32_t w = 0, h = 0;
        // The extent is the size of the picture shown for the package. The type icon is square, so
        // width divided by height is about 1.
        ole->Ole().GetItem()->GetExtent(w, h);
        EXPECT_NEAR(double(w) / h, drop.aspect, 0.05);
    }
    // Painted at once, so that the screenshot shows the last drop as well.
    Editor().repaint();
    SaveScreenshot(*window, QStringLiteral("dropped-packages"));

    saveNames.push_back(QStringLiteral("packages.PMD"));
    Trigger("ActionSaveFile");
    const QString file = Path(QStringLiteral("packages.PMD"));
    Trigger("ActionCloseFile");
    ASSERT_TRUE(window->OpenSheetFile(QStringToSjis(file)));
    ASSERT_EQ(Face()->Objects.Count(), 4);
    // The newest first: the two pictures, then the packages.
    for (int i = 2; i < 4; ++i) {
        // Object 2 belongs to row 1, manual.pdf, and object 3 to row 0, notes.txt, because the
        // order on the face is the reverse of the order of the drops.
        SCOPED_TRACE(drops[3 - i].name);
        const auto& ole = dynamic_cast<const TDrawOleObject&>(*Face()->Objects[i]);
        const TOleBytes& kept = ole.Ole().GetItem()->StorageBytes();
        // The file's bytes lie two layers down: the object keeps a compound storage, its native
        // stream holds the package, and the package holds the contents. Each layer has to survive
        // saving and loading for the comparison below.
        const auto storage = ReadOleStorage(kept.data(), kept.size());
        ASSERT_TRUE(storage);
        const auto package = ReadPackage(*storage->Find(OleNativeStream));
        ASSERT_TRUE(package);
        const QByteArray original = ReadAll(Path(QString::fromUtf8(drops[3 - i].name)));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(package->Contents.data()), int(package->Contents.size())),
                  original) << "reopened with the same bytes";
    }
}

TEST_F(MainWindowTest, ASavedDesignComesBackTheSameAndSavesToTheSameBytes)
{
    window->resize(1000, 700);
    window->show();
    MakeAndSaveDesign(QStringLiteral("見本.PMD"));
    const QString file = Path(QStringLiteral("見本.PMD"));
    const QByteArray first = ReadAll(file);
    // ReadAll gives an empty array on failure, so without this check a save that wrote nothing
    // could match itself below.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("見本 - ") + SjisToQString(AppName));
    // Closed before the reopening, because a file that is already open is refused.
    Trigger("ActionCloseFile");
    EXPECT_EQ(window->OpenSheetList()->Count(), 0);
    EXPECT_EQ(window->GetEditorState(), TEditorState::None);

    ASSERT_TRUE(window->OpenSheetFile(QStringToSjis(file)));
    ASSERT_EQ(Face()->Objects.Count(), 2);
    EXPECT_NE(dynamic_cast<TDrawRectangle*>(Face()->Objects[0]), nullptr) << "the later object in front";
    const auto* text = dynamic_cast<TDrawCharacter*>(Face()->Objects[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text().Lines, TStrings{Sjis("ラベル")});
    // A design just loaded has no changes to save, so it is marked as changed to make the command
    // write again.
    window->GetCurrentSheet()->SetModified();
    Trigger("ActionSaveFile");
    // This holds only as long as nothing that differs from one save to the next, such as the time,
    // goes into the file.
    EXPECT_EQ(ReadAll(file), first) << "a second save writes the same bytes";
    EXPECT_TRUE(messages->Shown.empty());
}

TEST_F(MainWindowTest, OneFileOpensOnceAlsoThroughALink)
{
    window->resize(1000, 700);
    window->show();
    // The design stays open after this helper, and that is what both attempts below run into.
    MakeAndSaveDesign(QStringLiteral("一枚.PMD"));
    const QString file = Path(QStringLiteral("一枚.PMD"));
    const QString link = Path(QStringLiteral("リンク.PMD"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_FALSE(window->OpenSheetFile(QStringToSjis(file)));
    EXPECT_FALSE(window->OpenSheetFile(QStringToSjis(link)));
    EXPECT_EQ(window->OpenSheetList()->Count(), 1);
    // A link is followed before the open, so the message names the file it leads to.
    EXPECT_EQ(Shown(), (QStringList{file + QStringLiteral(" は既にオープンされています"),
                                    file + QStringLiteral(" は既にオープンされています")}));
}

TEST_F(MainWindowTest, ADamagedFileIsReportedAndTheWindowStaysUsable)
{
    const QString damaged = Path(QStringLiteral("壊れた.PMD"));
    {
        // The inner block closes the file, so its bytes are on disk before the window tries to
        // read them.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("VRK-PM not really a design");
    }
    EXPECT_FALSE(window->OpenSheetFile(QStringToSjis(damaged)));
    ASSERT_EQ(messages->Shown.size(), 1u);
    // Only the start of the message is fixed: the heading, a carriage return and the path. What
    // follows may depend on where reading failed.
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("ファイルを開けません\r") + damaged)) << Shown()[0].toStdString();
    EXPECT_EQ(window->OpenSheetList()->Count(), 0);
    // A failed load must leave no trace that hinders the next command, so a new design is made in
    // the same window.
    Trigger("ActionNew");
    EXPECT_EQ(window->OpenSheetList()->Count(), 1) << "a new design after the failure";
}

TEST_F(MainWindowTest, TheWindowMenuAndTheComboFollowTheDesignsAndChooseOne)
{
    Trigger("ActionNew");
    Trigger("ActionNew");
    ASSERT_EQ(window->WindowMenuList().Entries().size(), 2u);
    EXPECT_TRUE(window->WindowMenuList().Entries()[1]->isChecked()) << "the new one is current";
    // Choosing an entry must move the current design, the check mark and the combo box together.
    window->WindowMenuList().Entries()[0]->trigger();
    EXPECT_EQ(window->GetCurrentSheet(), window->OpenSheetList()->GetSheet(0));
    EXPECT_TRUE(window->WindowMenuList().Entries()[0]->isChecked());
    EXPECT_EQ(window->OpenSheetCombo()->currentIndex(), 0);
    window->OpenSheetCombo()->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test sends the signal itself.
    emit window->OpenSheetCombo()->activated(1);
    EXPECT_EQ(window->GetCurrentSheet(), window->OpenSheetList()->GetSheet(1));
    Trigger("ActionCloseAllFile");
    EXPECT_TRUE(window->WindowMenuList().Entries().empty());
    EXPECT_EQ(window->OpenSheetCombo()->count(), 0);
    EXPECT_FALSE(window->OpenSheetCombo()->isEnabled());
}

TEST_F(MainWindowTest, TitlesWithColonsAndAmpersandsAreShownAsTheyAreAndNotRebuiltEachTime)
{
    for (const char* name : {"a:b.PMD", "x&y.PMD"}) {
        std::unique_ptr<TSheetObject> sheet = NewSheetOnCataloguePaper();
        // The sheet is written to disk and then opened as a file, so the title comes from the file
        // name, as it does for the user.
        ASSERT_TRUE(sheet->SaveAs(QStringToSjis(Path(QString::fromLatin1(name)))));
        ASSERT_TRUE(window->OpenSheetFile(QStringToSjis(Path(QString::fromLatin1(name)))));
    }
    const TSheetWindowMenu& menu = window->WindowMenuList();
    ASSERT_EQ(menu.Entries().size(), 2u);
    EXPECT_EQ(menu.Entries()[0]->text(), QStringLiteral("&1:a:b"));
    // In a menu text a single ampersand marks the shortcut letter, so one in a title has to be
    // doubled to be seen. The combo box has no such marks and shows the title unchanged.
    EXPECT_EQ(menu.Entries()[1]->text(), QStringLiteral("&2:x&&y"));
    // The count is taken after both designs are in the menu; refreshing with the same titles must
    // not add to it.
    const int rebuilds = menu.Rebuilds();
    window->UpdateMainWindow(0);
    window->UpdateMainWindow(0);
    EXPECT_EQ(menu.Rebuilds(), rebuilds) << "same titles: the entries stay";
    EXPECT_EQ(window->OpenSheetCombo()->itemText(1), QStringLiteral("x&y"));
}

// A file manager's drag: a URL list, with the same as text when asked. Delivered as the
// windowing system does, to the widget under the point that takes drops.
void DropUrls(QWidget& window, const QPoint& at, const QStringList& paths, bool withText)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    if (withText) {
        QStringList lines;
        for (const QUrl& url : urls)
            lines << url.toString();
        data.setText(lines.join(u'\n'));
    }
    // childAt gives null where no child lies under the point, and the window itself is used then.
    QWidget* target = window.childAt(at) ? window.childAt(at) : &window;
    // Climbs to the nearest parent that takes drops, as a real drag would. The walk ends at the
    // window at the latest, which is used even if it takes none.
    while (target != &window && !target->acceptDrops())
        target = target->parentWidget();
    // The events carry positions in the target's own coordinates, so the point is mapped after the
    // target is known.
    const QPoint p = target->mapFrom(&window, at);
    const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(p, allowed, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // This leaves the helper only. The calling test goes on and reports the missing effect as
    // well.
    ASSERT_TRUE(enter.isAccepted()) << "the drag is taken";
    QDragMoveEvent move(p, allowed, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    // No button is given here, as the drop comes from letting go of the one held during the enter
    // and move events.
    QDropEvent drop(p, allowed, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Work that the drop handler has put off by posting an event is done here, before the caller
    // looks at the result.
    QCoreApplication::sendPostedEvents();
}

TEST_F(MainWindowTest, FilesDroppedFromAFileManagerOpenOrGoOntoTheFace)
{
    NewDesignWithPicture("picture.bmp");
    TSheetObject* base = window->GetCurrentSheet();
    // Opening for writing creates the file with no bytes; the temporary object closes it at the
    // end of the statement.
    QFile(Path(QStringLiteral("empty.bmp"))).open(QIODevice::WriteOnly);
    {
        QFile notes(Path(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("first\nsecond\n");
    }
    enum class Result { Opens, Image, Ole, Message };
    const struct {
        const char* name;
        bool onEditor;
        Result result;
        const char* message; // after the path, or the whole message when it starts with "!"
    } drops[] = {
        {"design", false, Result::Opens, ""},
        {"design", true, Result::Opens, ""},
        {"folder", false, Result::Message, "!ここではデータファイル以外のドロップはできません"},
        {"folder", true, Result::Opens, ""},
        {"picture.bmp", false, Result::Message, "!ここではデータファイル以外のドロップはできません"},
        {"picture.bmp", true, Result::Image, ""},
        {"notes.txt", false, Result::Message, "!ここではデータファイル以外のドロップはできません"},
        {"notes.txt", true, Result::Ole, ""},
        {"empty.bmp", true, Result::Message, "は空です"},
        {"missing.bmp", true, Result::Message, "は存在しません"},
    };
    // Counts on through both passes, so a design file gets a new name each time, even when the
    // same row comes round again.
    int designs = 0;
    // The second pass offers the URLs as text too. A target that preferred the text would place it
    // on the face instead of handling the file.
    for (const bool withText : {false, true}) {
        for (const auto& drop : drops) {
            SCOPED_TRACE(std::string(drop.name) + (drop.onEditor ? " on the face editor" : " on the window") +
                         (withText ? " with text" : ""));
            QString path = Path(QString::fromUtf8(drop.name));
            if (drop.result == Result::Opens) {
                // Each drop opens a design of its own; a folder holds only the newest.
                const bool inFolder = QString::fromUtf8(drop.name) == u"folder";
                if (inFolder) {
                    // Emptied first, as the folder is used in several rows and must hold a single
                    // design when it is dropped.
                    QDir(path).removeRecursively();
                    QDir().mkpath(path);
                }
                const QString file = (inFolder ? path : folder.path()) + QStringLiteral("/design%1.PMD").arg(++designs);
                ASSERT_TRUE(NewSheetOnCataloguePaper()->SaveAs(QStringToSjis(file)));
                // For a plain design the file itself is dropped. For the folder row the path stays
                // the folder, and the program has to find the design inside.
                if (!inFolder)
                    path = file;
            }
            // The centre of the face editor is a place where objects can go; the status bar
            // belongs to the window but not to an editor, so only designs are taken there.
            const QPoint at = drop.onEditor
                                  ? Editor().mapTo(window.get(), QPoint(Editor().width() / 2, Editor().height() / 2))
                                  : window->statusBar()->mapTo(window.get(), window->statusBar()->rect().center());
            // Objects from earlier rows stay on the base design, so a drop is judged by the
            // difference and not by a fixed count.
            const int objects = Face()->Objects.Count();
            messages->Shown.clear();
            DropUrls(*window, at, {path}, withText);
            switch (drop.result) {
            case Result::Opens:
                // The base design and the dropped one: the clean-up at the end of each row brings
                // the list back to the base alone.
                EXPECT_EQ(window->OpenSheetList()->Count(), 2);
                EXPECT_NE(window->GetCurrentSheet(), base);
                EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u' ').toStdString();
                break;
            case Result::Image:
            case Result::Ole:
                ASSERT_EQ(Face()->Objects.Count(), objects + 1);
                if (drop.result == Result::Image)
                    EXPECT_NE(dynamic_cast<const TDrawIllust*>(Face()->Objects[0]), nullptr);
                else
                    EXPECT_NE(dynamic_cast<const TDrawOleObject*>(Face()->Objects[0]), nullptr);
                EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u' ').toStdString();
                break;
            case Result::Message: {
                const QString message = QString::fromUtf8(drop.message);
                // With the mark, the rest is the complete message. Without it, the path goes in
                // front, so the row of empty.bmp expects its full path followed by は空です.
                EXPECT_EQ(Shown(), QStringList{message.startsWith(u'!') ? message.mid(1) : path + message});
                EXPECT_EQ(Face()->Objects.Count(), objects) << "nothing placed, no text of the URL";
                break;
            }
            }
            while (window->OpenSheetList()->Count() > 1) {
                // Close works on the current design, so one other than the base is made current
                // first: number 1 if the base is number 0, otherwise number 0.
                window->OpenSheetList()->SetCurrentSheet(window->OpenSheetList()->GetSheet(
                    window->OpenSheetList()->GetSheet(0) == base ? 1 : 0));
                window->OpenSheetList()->Close();
            }
            // The base is made current again, so that Face and the object count of the next row
            // refer to it.
            window->OpenSheetList()->SetCurrentSheet(base);
        }
    }
}

TEST_F(MainWindowTest, ATransparentPngFromAFileManagerBecomesATransparentImageInsideTheFace)
{
    NewDesignWithPicture("picture.bmp");
    // Green with a transparent hole in its middle third.
    QImage png(300, 240, QImage::Format_ARGB32);
    png.fill(qRgba(0, 128, 0, 255));
    // Rows 80 to 159 and columns 100 to 199 of 300 by 240, so the hole covers the centre and
    // leaves a green border of a third on each side.
    for (int y = 80; y < 160; ++y)
        for (int x = 100; x < 200; ++x)
            png.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QString path = Path(QStringLiteral("hole.png"));
    ASSERT_TRUE(png.save(path));
    // Zoomed out, two thirds of the view are more than the face.
    Trigger("ActionZoomOut");
    // After zooming out, a size taken from the view alone would reach beyond the face, so this
    // sets up the check that the image is fitted into it.
    Trigger("ActionZoomOut");
    const QPoint at = Editor().mapTo(window.get(), QPoint(Editor().width() / 2, Editor().height() / 2));
    DropUrls(*window, at, {path}, false);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u' ').toStdString();
    ASSERT_EQ(Face()->Objects.Count(), 1);
    const auto* image = dynamic_cast<const TDrawIllust*>(Face()->Objects[0]);
    ASSERT_NE(image, nullptr) << "an image object, not an embedded package";
    EXPECT_TRUE(image->Illust().Transparent);
    EXPECT_EQ(image->NaturalSize(), (TPoint{300, 240}));
    const TRect box = image->GetCoordBox();
    const TLabelGeometry g = Face()->GetGeometry();
    EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= g.Width && box.Bottom <= g.Height)
        << box.Left << "," << box.Top << " - " << box.Right << "," << box.Bottom << " on " << g.Width << " x " << g.Height;
    EXPECT_NEAR(double(box.Width()) / box.Height(), 300.0 / 240.0, 0.01);
    constexpr int PerMm = 4;
    // A colour found nowhere in the picture: the transparent pixels are stored as black, so a hole
    // drawn opaque would not be mistaken for the face.
    const QRgb faceColour = qRgb(255, 255, 200);
    const QImage face = face_picture::FacePicture(*Face(), PerMm, faceColour);
    const TPoint centre{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    EXPECT_EQ(face_picture::FacePixel(face, PerMm, centre), faceColour) << "the hole shows the face";
    // A sixth of the width is column 50 of 300, the middle of the green strip to the left of the
    // hole.
    EXPECT_EQ(face_picture::FacePixel(face, PerMm, {box.Left + box.Width() / 6, centre.Y}), qRgb(0, 128, 0));

    // Saved and opened again, the picture keeps its transparent hole.
    saveNames.push_back(QStringLiteral("hole.PMD"));
    Trigger("ActionSaveFile");
    Trigger("ActionCloseFile");
    ASSERT_TRUE(window->OpenSheetFile(QStringToSjis(Path(QStringLiteral("hole.PMD")))));
    ASSERT_EQ(Face()->Objects.Count(), 1);
    const QImage reopened = face_picture::FacePicture(*Face(), PerMm, faceColour);
    // The points measured before saving are used again, so this also fails if the image comes back
    // at another place or size.
    EXPECT_EQ(face_picture::FacePixel(reopened, PerMm, centre), faceColour);
    EXPECT_EQ(face_picture::FacePixel(reopened, PerMm, {box.Left + box.Width() / 6, centre.Y}), qRgb(0, 128, 0));
}

TEST_F(MainWindowTest, AfterAPasteTheFocusIsOnTheFaceAndTheArrowKeysMoveThePastedObject)
{
    NewDesignWithPicture("picture.bmp");
    Trigger("ActionRectangle");
    DragOnFace({500, 500}, {2500, 1500});
    ASSERT_EQ(Face()->Objects.Count(), 1);
    // Opens the pop-up with the size boxes, which the second round below uses to draw the focus
    // away from the face.
    window->findChild<QToolButton*>(QStringLiteral("PositionWidthSizeBtn"))->click();
    ASSERT_TRUE(window->PositionForm()->isVisible());
    // The middle of the rectangle drawn from 500 to 2500 and from 500 to 1500, so the click hits
    // the object itself.
    const TPoint inside = Editor().CoordSystem().ToDevice({1500, 1000}, true);
    QTest::mouseClick(&Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(inside.X, inside.Y));
    // The offscreen platform activates no window by itself.
    QApplication::setActiveWindow(window.get());
    Editor().setFocus();
    QTest::keyClick(&Editor(), Qt::Key_C, Qt::ControlModifier);
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Ctrl+V on the face" : "貼り付け with the focus in 数値指定");
        if (!byKey) {
            // The user typed a value into the pop-up, then chose the menu's paste.
            window->PositionForm()->SizeEdit(TSizeSide::Width)->Edit()->setFocus();
            // Makes sure that the focus has really left the face; otherwise the second round would
            // prove nothing about the paste bringing it back.
            ASSERT_NE(QApplication::focusWidget(), &Editor());
            Trigger("ActionPaste");
        } else {
            QTest::keyClick(&Editor(), Qt::Key_V, Qt::ControlModifier);
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &Editor());
        TDrawObject* pasted = Face()->Objects[0];
        ASSERT_TRUE(Editor().GetSelection().Contains(pasted));
        const TRect before = pasted->GetCoordBox();
        // The key goes to whatever widget has the focus and not straight to the editor, so a focus
        // left in the pop-up would be noticed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_GT(pasted->GetCoordBox().Left, before.Left) << "the arrow key moved the pasted object";
    }
    // The drawn rectangle and one copy from each of the two rounds.
    EXPECT_EQ(Face()->Objects.Count(), 3);
}

// Indexes 0 to 8 give the digits 1 to 9, and letters follow from index 9: 10 is B and 34, 25
// places after A, is Z. An ampersand in the title is doubled, while colons stay as they are.
TEST(WindowMenuCaptionTest, NumbersThenLettersWithTheTitleAsItIs)
{
    struct {
        int Index;
        const char* Title;
        const char* Caption;
    } const cases[] = {
        {0, "見本", "&1:見本"}, {8, "t", "&9:t"},     {9, "t", "&A:t"},
        {10, "t", "&B:t"},      {34, "t", "&Z:t"},     {0, "a&b", "&1:a&&b"},
        {1, "a:b:c", "&2:a:b:c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowMenuCaption(c.Index, QString::fromUtf8(c.Title)), QString::fromUtf8(c.Caption)) << c.Index;
}

} // namespace
