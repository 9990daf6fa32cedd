// What a box of an object tab could not keep of what was typed (a Korean letter, an accent)
// is told once when the edit ends, however it ends: Tab, Enter in a one-line box, a click on
// the empty face, a click on another object, another tab, the design closed.

#include "ProgramWindowFixture.h"

#include "barcode/BarcodeTables.h"
#include "barcode/DrawBarcode.h"
#include "document/character/DrawCharacter.h"
#include "document/numbering/DrawNumbering.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

namespace {

// Compared as a prefix in Notes(), so whatever follows these words in the message does not matter
// to the count.
constexpr const char* kNoteMark = "入力された文字のうち";

// Typed as an input method commits, a character at a time.
void TypeCommitted(QWidget& box, const QString& text)
{
    // One commit event for each UTF-16 unit, handled by the box before the next is sent. A
    // character outside the BMP would arrive as two lone surrogates.
    for (const QChar c : text) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(&box, &commit);
    }
}

class TypedNoteEndTest : public ProgramWindowFixture {
protected:
    void SetUp() override
    {
        ProgramWindowFixture::SetUp();
        window->resize(1100, 760);
        NewDesign();
        // Qt gives a widget the keyboard focus only in the active window, so the hasFocus
        // assertion below depends on this.
        QApplication::setActiveWindow(window.get());
    }
    int Notes() const
    {
        int notes = 0;
        for (const auto& shown : messages->Shown)
            notes += ModelPathToDisplay(shown.Text).startsWith(QString::fromUtf8(kNoteMark));
        return notes;
    }
    // The shown one-line box whose name ends so (a panel's names carry its prefix).
    QLineEdit* ShownLineEdit(const char* name) const
    {
        // Boxes of hidden panels are children of the window too. The visibility check passes them
        // over, so a panel has to be shown before its box is looked up.
        for (QLineEdit* edit : window->findChildren<QLineEdit*>())
            if (edit->objectName().endsWith(QString::fromLatin1(name)) && edit->isVisible())
                return edit;
        return nullptr;
    }
    // A click on the face at a face point (1/100 mm).
    void ClickFace(const TPoint& at)
    {
        TCardEditor& editor = *window->CardEditor();
        const TPoint device = editor.CoordSystem().ToDevice(at, true);
        QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(device.X, device.Y));
        Settle();
    }
};

// The object under edit, and another one below it on the face.
const TCoordRect kObjectFrame(300, 300, 3000, 1500);
// The test clicks at (1500, 2700) to hit this frame and at (4000, 3500) to miss both, so moving a
// frame means checking those two points.
const TCoordRect kOtherFrame(500, 2200, 2500, 3200);

// One row of the test. Make builds a fresh object for each round, a null Box stands for the
// window's rich text box, and OneLine decides whether the Tab and Enter endings are tried.
struct TBoxKind {
    const char* Name;
    TMainTool Tab;
    std::function<std::unique_ptr<TDrawObject>()> Make;
    const char* Box;
    bool OneLine;
};

const TBoxKind kBoxes[] = {
    {"text", TMainTool::Character,
     [] {
         auto text = std::make_unique<TDrawCharacter>();
         text->Frame() = kObjectFrame;
         text->Text().Lines = {"a"};
         return text;
     },
     nullptr, false},
    {"barcode", TMainTool::Barcode,
     [] {
         auto barcode = CreateDrawObjectOf<TDrawNumberingBarcode>();
         // Code 128 encodes digits and ASCII letters of both cases, so the Abc and 12 in the typed
         // text are characters this barcode can hold.
         barcode->Barcode().BarcodeRecord.BarType = static_cast<uint8_t>(TBarcodeType::Code128);
         barcode->Barcode().Text = "Abc12";
         barcode->Frame() = kObjectFrame;
         return std::unique_ptr<TDrawObject>(std::move(barcode));
     },
     "CodeEdit", true},
    {"numbering", TMainTool::Numbering,
     [] {
         auto numbering = std::make_unique<TDrawNumbering>();
         numbering->Frame() = kObjectFrame;
         return numbering;
     },
     "NB_PrecTextEdit", true},
};

// The name is also the selector: the test compares it with strings, and a name without a branch of
// its own ends up closing the design.
struct TEnding {
    const char* Name;
    bool OneLineOnly;
};

const TEnding kEndings[] = {
    {"Tab", true}, {"Enter", true}, {"a click on the empty face", false}, {"a click on another object", false},
    {"another tab", false}, {"the design closed", false},
};

TEST_F(TypedNoteEndTest, EveryWayAnEditEndsTellsTheNoteOnce)
{
    for (const TBoxKind& kind : kBoxes) {
        // The text box skips the two one-line endings, so the rounds are 4 for text and 6 each for
        // barcode and numbering, 16 together.
        for (const TEnding& ending : kEndings) {
            if (ending.OneLineOnly && !kind.OneLine)
                continue;
            SCOPED_TRACE(std::string(kind.Name) + ", " + ending.Name);
            // Each round closes its design at the end, so from the second round on a new one is
            // made here; the first uses the one from SetUp.
            if (!window->GetCurrentSheet())
                NewDesign();
            TDrawObject* object = Add(kind.Make());
            auto rectangle = std::make_unique<TDrawRectangle>();
            rectangle->Frame() = kOtherFrame;
            Add(std::move(rectangle));
            Select(object);
            Show(kind.Tab);
            QWidget* box = kind.Box ? ShownLineEdit(kind.Box) : static_cast<QWidget*>(window->RichEdit());
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isVisible());
            box->setFocus(Qt::MouseFocusReason);
            Settle();
            ASSERT_TRUE(box->hasFocus());
            // Cleared after the focus has settled, so messages from building the objects are not
            // counted.
            messages->Shown.clear();
            // With the old text selected, the first committed character replaces it. The cast
            // gives null for the rich text box, where typing goes in at the cursor.
            if (auto* line = qobject_cast<QLineEdit*>(box))
                line->selectAll();
            TypeCommitted(*box, QStringLiteral("Abc김é12"));
            Settle();
            EXPECT_EQ(Notes(), 0) << "nothing while typing";

            const std::string way = ending.Name;
            if (way == "Tab") {
                QTest::keyClick(box, Qt::Key_Tab);
            } else if (way == "Enter") {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (way == "a click on the empty face") {
                ClickFace({4000, 3500});
            } else if (way == "a click on another object") {
                ClickFace({1500, 2700});
            } else if (way == "another tab") {
                Show(kind.Tab == TMainTool::Shape ? TMainTool::Image : TMainTool::Shape);
            } else {
                // The answer is put in place before the trigger, since a question about the
                // changed design would come up while the action runs.
                messages->Answers = {TMsgResult::No};
                Trigger("ActionCloseFile");
            }
            Settle();
            // GoogleTest evaluates the streamed part only on failure; it then lists the messages
            // that were shown, each followed by a bar.
            EXPECT_EQ(Notes(), 1) << [&] {
                std::string all;
                for (const auto& shown : messages->Shown)
                    all += ModelPathToDisplay(shown.Text).toStdString() + "|";
                return all;
            }();
            // A second visit to the box without typing must not repeat the note. A note that never
            // came has already failed above, so at most one is enough here.
            box->setFocus(Qt::MouseFocusReason);
            Settle();
            window->CardEditor()->setFocus(Qt::MouseFocusReason);
            Settle();
            EXPECT_LE(Notes(), 1) << "told once";
            if (window->GetCurrentSheet()) {
                // An unmodified design closes without a question, for which no answer is set here.
                window->GetCurrentSheet()->ClearModified();
                Trigger("ActionCloseFile");
            }
        }
    }
}

} // namespace
