// The object property dialog over a page table of the test's own (the program ships none): a
// geometry page listed first and a line page, whose editors change one number each. Tabs and
// pages of locked objects, what OK applies as one undo step, Cancel, class defaults, the
// window placement, and the delegate the main window installs.

#include "FaceEditorFixture.h"

#include "document/CardObject.h"
#include "document/CardOperations.h"
#include "document/shape/DrawRectangle.h"
#include "document/shape/ShapeProperties.h"
#include "editor/PropEditor.h"
#include "editor/ui/PropEditDlg.h"
#include "editor/ui/RMEditPropertyDelegate.h"
#include "foundation/Environ.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/MessageService.h"
#include "support/WidgetFitSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>

namespace {

// Edits one number of its property in a spin box on its page's panel.
class TNumberEditor : public TPropEditor {
public:
    using TField = std::function<int32_t&(TObjProperty&)>;

    // The field function returns a reference, so the same function serves for reading in Attach
    // and for writing in Store. The panel must already have a layout, as NewPanel gives it one;
    // the spin box is added to it without a check.
    TNumberEditor(const char* className, TField field, QWidget* panel)
        : TPropEditor(className), Spin(new QSpinBox(panel)), m_field(std::move(field))
    {
        Spin->setRange(-100000, 100000);
        panel->layout()->addWidget(Spin);
        QObject::connect(Spin, &QSpinBox::valueChanged, [this] {
            if (!m_loading)
                Changed(Spin);
        });
    }
    void Attach(TObjProperty* property, TCardObject* face, QObject* host) override
    {
        TPropEditor::Attach(property, face, host);
        // setValue emits valueChanged when the number differs from the one shown. Without the
        // flag, loading a property would be reported through Changed as if the user had edited it.
        m_loading = true;
        Spin->setValue(m_field(*property));
        m_loading = false;
    }
    void Store() override { m_field(*Property()) = Spin->value(); }
    void PageShown() override { ++Shown; }

    QSpinBox* Spin;
    int Shown = 0;

private:
    TField m_field;
    bool m_loading = false;
};

QWidget* NewPanel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    // A layout constructed with a widget installs itself there and belongs to it, so the pointer
    // need not be kept.
    new QVBoxLayout(panel);
    return panel;
}

// The geometry page first, so a tab index is not a page index for locked objects.
class TTablePropEditDlg : public TPropEditDlg {
public:
    explicit TTablePropEditDlg(QWidget* parent = nullptr) : TPropEditDlg(parent)
    {
        QWidget* frame = NewPanel(this, "FramePage");
        QWidget* line = NewPanel(this, "LinePage");
        // The cast in each field function is unchecked. It holds because the editor is registered
        // under the class name of the very property type it casts to, so the name and the cast
        // have to be changed together.
        Left = Own("TRectProperty", [](TObjProperty& p) -> int32_t& {
            return static_cast<TRectProperty&>(p).Rect.TopLeft.X.Value;
        }, frame);
        Width = Own("TLineProperty", [](TObjProperty& p) -> int32_t& {
            return static_cast<TLineProperty&>(p).Width.Value;
        }, line);
        Table.Name = QStringLiteral("四角形");
        Table.Pages = {{QStringLiteral("位置"), frame, {Left}}, {QStringLiteral("線"), line, {Width}}};
    }
    TNumberEditor* Own(const char* className, TNumberEditor::TField field, QWidget* panel)
    {
        // The editors are held by unique_ptr, so the returned pointer, which also goes into the
        // page table, stays valid when the vector grows.
        Editors.push_back(std::make_unique<TNumberEditor>(className, std::move(field), panel));
        return Editors.back().get();
    }
    // The object is ignored: one table serves whatever is edited. With UseTable off the dialog
    // gets no table and must manage without pages.
    TPropPageTable* GetPageTable(const TDrawObject&) override { return UseTable ? &Table : nullptr; }

    std::vector<std::unique_ptr<TNumberEditor>> Editors;
    TPropPageTable Table;
    TNumberEditor* Left = nullptr;
    TNumberEditor* Width = nullptr;
    bool UseTable = true;
};

QStringList Tabs(const QTabBar& tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs.count(); ++i)
        captions << tabs.tabText(i);
    return captions;
}

class PropEditDlgTest : public FaceEditorTest {
protected:
    void SetUp() override
    {
        FaceEditorTest::SetUp();
        auto messages = std::make_unique<TRecordingMessageService>();
        // The service is owned elsewhere once it is installed. This pointer is for reading the
        // recorded messages and is valid until TearDown replaces the service.
        Messages = messages.get();
        SetMessageService(std::move(messages));
        AppEnviron = std::make_unique<TEnviron>();
        Dialog = std::make_unique<TTablePropEditDlg>();
    }
    void TearDown() override
    {
        // The handler goes first, since a test's handler may hold references to that test's local
        // variables. The dialog follows before AppEnviron, the reverse of the order in SetUp.
        SetModalHandler({});
        Dialog.reset();
        AppEnviron.reset();
        SetMessageService(nullptr);
        FaceEditorTest::TearDown();
    }
    // Begins editing without running the dialog modally, for tests that look at its state
    // directly; Finish ends it again.
    void Edit(TDrawObject& object) { Dialog->Edit(Editor->CoordSystem(), *Face, object, Face->GetGeometry()); }
    // The dialog run on the object as the program runs it, with act as its user.
    bool Run(TDrawObject& object, std::function<void(TTablePropEditDlg&)> act)
    {
        // The handler takes the place of the user while the dialog is shown. The ASSERT leaves
        // just the handler, so if another dialog appears, act is not run and the failure is
        // recorded.
        SetModalHandler([act](QDialog& shown) {
            auto* dialog = dynamic_cast<TTablePropEditDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        return EditObjectProperties(*Dialog, *Editor, object);
    }
    // Steps done (an undone step may wait for redo).
    int Done() const { return Face->Performer().GetPosition(); }
    const TChangeProperties* LastChange() const
    {
        // Null when the step is of another kind, which the caller has to check before reading its
        // properties.
        return dynamic_cast<const TChangeProperties*>(Face->Performer().GetDoneOperation(0));
    }

    std::unique_ptr<TTablePropEditDlg> Dialog;
    TRecordingMessageService* Messages = nullptr;
};

TEST_F(PropEditDlgTest, ALockedObjectHasNoGeometryTabAndEachTabShowsItsOwnPage)
{
    struct {
        const char* why;
        TDrawRectangle* object;
        QStringList tabs;
        // The page index behind each tab. For the locked R3 the geometry page is left out, so tab
        // 0 stands for page 1; using the tab index directly would pick the wrong page.
        std::vector<int> pages;
    } const cases[] = {
        {"unlocked", R1, {"位置", "線"}, {0, 1}},
        {"locked", R3, {"線"}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Edit(*c.object);
        EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("四角形設定"));
        EXPECT_EQ(Tabs(*Dialog->TabControl()), c.tabs);
        EXPECT_EQ(Dialog->TabPages(), c.pages);
        for (int tab = 0; tab < Dialog->TabControl()->count(); ++tab) {
            Dialog->TabControl()->setCurrentIndex(tab);
            const TPropPage& page = Dialog->Table.Pages[static_cast<size_t>(c.pages[static_cast<size_t>(tab)])];
            for (const TPropPage& other : Dialog->Table.Pages)
                EXPECT_EQ(other.Panel->isHidden(), other.Panel != page.Panel) << tab;
        }
        EXPECT_EQ(Dialog->Width->Spin->value(), c.object->Line().Width.Value) << "attached to the copy";
        EXPECT_GE(Dialog->Width->Shown, 1);
        Dialog->Finish(false);
    }
}

// What one user action must lead to: the dialog's answer, the number of steps added, and R1's
// values afterwards. In the cases that leave a value alone, the value read before the first run is
// expected.
struct CommitCase {
    const char* why;
    std::function<void(TTablePropEditDlg&)> act;
    bool answer;
    int steps;
    std::vector<std::string> changed; // the classes of the one step's properties
    bool noPrint;
    int32_t width, left;
};

TEST_F(PropEditDlgTest, OkAppliesWhatChangedAsOneUndoStepAndCancelNothing)
{
    const int32_t width = R1->Line().Width.Value;
    const int32_t left = R1->Frame().TopLeft.X.Value;
    const CommitCase cases[] = {
        {"OK untouched", [](TTablePropEditDlg& d) { d.OkButton()->click(); }, true, 0, {}, false, width, left},
        {"only 印刷しない",
         [](TTablePropEditDlg& d) {
             d.NoPrintCheck()->click();
             d.OkButton()->click();
         },
         true, 1, {"TFlagProperty"}, true, width, left},
        {"the line width",
         [](TTablePropEditDlg& d) {
             d.Width->Spin->setValue(35);
             d.OkButton()->click();
         },
         true, 1, {"TLineProperty"}, false, 35, left},
        {"position and 印刷しない",
         [](TTablePropEditDlg& d) {
             d.Left->Spin->setValue(1000);
             d.NoPrintCheck()->click();
             d.OkButton()->click();
         },
         true, 1, {"TRectProperty", "TFlagProperty"}, true, width, 1000},
        {"cancel after changes",
         [](TTablePropEditDlg& d) {
             d.Width->Spin->setValue(35);
             d.NoPrintCheck()->click();
             d.CancelButton()->click();
         },
         false, 0, {}, false, width, left},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Counted afresh for each case, so the check is on the difference and does not depend on
        // what earlier cases left in the step list.
        const int before = Done();
        EXPECT_EQ(Run(*R1, c.act), c.answer);
        EXPECT_EQ(Done() - before, c.steps);
        EXPECT_EQ(R1->Flags().NoPrint, c.noPrint);
        EXPECT_EQ(R1->Line().Width.Value, c.width);
        EXPECT_EQ(R1->Frame().TopLeft.X.Value, c.left);
        if (c.steps == 0)
            continue;
        const TChangeProperties* change = LastChange();
        ASSERT_NE(change, nullptr);
        // The comparison includes the order: in the case that changes both, the geometry comes
        // before the flag. It also shows that untouched properties are left out of the step.
        std::vector<std::string> classes;
        for (const auto& property : change->Properties)
            classes.emplace_back(property->ClassName());
        EXPECT_EQ(classes, c.changed);
        // A single Undo must bring back all the values of the step, and it also gives the next
        // case an unchanged R1.
        Editor->Undo();
        EXPECT_FALSE(R1->Flags().NoPrint);
        EXPECT_EQ(R1->Line().Width.Value, width);
        EXPECT_EQ(R1->Frame().TopLeft.X.Value, left);
    }
}

TEST_F(PropEditDlgTest, WithoutPagesOnlyNoPrintIsEditedInTheDialogsOwnTitle)
{
    Dialog->UseTable = false;
    const int before = Done();
    EXPECT_TRUE(Run(*R2, [](TTablePropEditDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("オブジェクト設定"));
        EXPECT_EQ(d.TabControl()->count(), 0);
        EXPECT_FALSE(d.NoPrintCheck()->isChecked());
        d.NoPrintCheck()->click();
        d.OkButton()->click();
    }));
    EXPECT_EQ(Done() - before, 1);
    EXPECT_TRUE(R2->Flags().NoPrint);
    // The second run confirms with OK but changes nothing, so the count stays at the one step of
    // the first run.
    EXPECT_TRUE(Run(*R2, [](TTablePropEditDlg& d) {
        EXPECT_TRUE(d.NoPrintCheck()->isChecked()) << "the box follows the object";
        d.OkButton()->click();
    }));
    EXPECT_EQ(Done() - before, 1);
}

TEST_F(PropEditDlgTest, ConsistencyErrorsOfTheCallerAndTheTable)
{
    auto other = MakeFaceDesign();
    auto rectangle = std::make_unique<TDrawRectangle>();
    TDrawRectangle* elsewhere = rectangle.get();
    other->FrontCards().GetItem(0)->AddObject(std::move(rectangle));
    // The exception is caught by hand because its message is checked too; ADD_FAILURE reports the
    // case in which nothing is thrown.
    try {
        Edit(*elsewhere);
        ADD_FAILURE() << "an object of another face was edited";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "TPropEditDlg.Edit");
    }
    Dialog->Table.Pages.push_back({QStringLiteral("文字"), NewPanel(Dialog.get(), "CharPage"),
                                   {Dialog->Own("TCharProperty", [](TObjProperty&) -> int32_t& {
                                       // The signature asks for a reference to a number, so a
                                       // static one is handed out; it belongs to no property.
                                       static int32_t none = 0;
                                       return none;
                                   }, Dialog.get())}});
    try {
        Edit(*R1);
        ADD_FAILURE() << "an editor of a property the rectangle lacks was attached";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Property not Published ???");
    }
}

TEST_F(PropEditDlgTest, SetAsDefaultGivesTheClassDefaultsTheEditedPropertiesButNotTheGeometry)
{
    auto* box = new QCheckBox(QStringLiteral("既定値に設定"), Dialog.get());
    Dialog->SetDefaultsControl(box);
    TDrawObject* defaults = DrawObjManager().GetDefaultObject(TDrawRectangle::StaticClass());
    ASSERT_NE(defaults, nullptr);
    auto& defaultRectangle = static_cast<TDrawRectangle&>(*defaults);
    // The default object is shared by the whole class and outlives this test. Its copy is assigned
    // back at the end, so later tests do not create rectangles with the width 77.
    const std::unique_ptr<TDrawObject> kept = CloneDrawObject(*defaults);
    EXPECT_TRUE(Run(*R1, [box](TTablePropEditDlg& d) {
        EXPECT_FALSE(box->isHidden()) << "the line page edits a property with defaults";
        d.Width->Spin->setValue(77);
        d.Left->Spin->setValue(1234);
        box->click();
        d.OkButton()->click();
    }));
    EXPECT_EQ(defaultRectangle.Line().Width.Value, 77);
    EXPECT_NE(defaultRectangle.Frame().TopLeft.X.Value, 1234);
    EXPECT_EQ(CreateDrawObjectOf<TDrawRectangle>()->Line().Width.Value, 77) << "new rectangles take it";
    // Without the tick the width 5 goes to R2 alone. The default must still be 77 afterwards,
    // which also shows that the tick from the first run was not carried over.
    EXPECT_TRUE(Run(*R2, [box](TTablePropEditDlg& d) {
        EXPECT_FALSE(box->isChecked()) << "cleared for every object";
        d.Width->Spin->setValue(5);
        d.OkButton()->click();
    }));
    EXPECT_EQ(defaultRectangle.Line().Width.Value, 77);
    defaults->Assign(*kept, false);
}

TEST_F(PropEditDlgTest, TheWindowPlacementIsTakenAndWrittenBack)
{
    TEnvPropEditorSetting& setting = AppEnviron->PropEditorSetting();
    // Bounds holds left, top, right and bottom, while QRect takes a width and height: 640 - 40 =
    // 600 and 265 - 50 = 215. On the way back 70 + 640 = 710 and 80 + 240 = 320. The run ends with
    // Cancel, so the placement is kept whatever the answer.
    setting.Bounds = Rect(40, 50, 640, 265);
    Run(*R1, [](TTablePropEditDlg& d) {
        EXPECT_EQ(d.geometry(), QRect(40, 50, 600, 215));
        EXPECT_TRUE(TextsFit(d));
        SaveScreenshot(d, QStringLiteral("object-property-dialog"));
        d.setGeometry(70, 80, 640, 240);
        d.CancelButton()->click();
    });
    EXPECT_EQ(setting.Bounds, Rect(70, 80, 710, 320));
}

TEST_F(PropEditDlgTest, TheDelegateRefusesALockedObjectAndEditsAnyOther)
{
    QWidget owner;
    TRMEditPropertyDelegate delegate(*Editor, *AppEnviron, &owner);
    int shown = 0;
    SetModalHandler([&](QDialog& dialog) {
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("オブジェクト設定"));
        EXPECT_EQ(dialog.parent(), &owner);
        // The delegate makes its own dialog, so the test has no pointer to it and finds the
        // controls by their object names.
        dialog.findChild<QCheckBox*>(QStringLiteral("NoPrintCheck"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    // The refusal comes before any dialog is shown: the answer is false, the handler has not run,
    // and one message has been recorded.
    EXPECT_FALSE(delegate.EditObject(*R3));
    EXPECT_EQ(shown, 0);
    // An ASSERT, because the next line reads the first message and must not run on an empty list.
    ASSERT_EQ(Messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(Messages->Shown[0].Text), "ロックされています");
    const int before = Done();
    EXPECT_TRUE(delegate.EditObject(*R1));
    EXPECT_TRUE(delegate.EditObject(*R2));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(R1->Flags().NoPrint);
    EXPECT_TRUE(R2->Flags().NoPrint);
    EXPECT_EQ(Done() - before, 2);
    // The handler ran twice, yet the owner has a single dialog as child: it is made once and used
    // again for the second object.
    EXPECT_EQ(owner.findChildren<TPropEditDlg*>().size(), 1u) << "one dialog for every call";
}

} // namespace
