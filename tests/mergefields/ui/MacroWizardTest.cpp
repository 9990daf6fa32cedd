// The macro wizards' frame and their panel, over a registry of test wizards beside the
// free-editing page: tabs and combo, saved parameters, what a change writes, pages borrowed
// by one panel at a time, the field chooser buttons, and the free-editing page itself.

#include "../MergeFieldsTestSupport.h"
#include "DataGridTestSupport.h"
#include "MacroWizardTestSupport.h"
#include "mergedata/DataSheet.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyVirtualComboBox.h"
#include "mergefields/ui/PutinControlText.h"
#include "mergefields/ui/SelectFieldForm.h"
#include "mergefields/ui/wizard/GuideMacroWizard.h"
#include "mergefields/ui/wizard/LeftRightMacroWizard.h"
#include "mergefields/ui/wizard/MacroWizCommandForm.h"
#include "mergefields/ui/wizard/MacroWizardForm.h"
#include "mergefields/ui/wizard/OnPanelMacroWizard.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Joins the fields of its box and puts "様" behind them.
class TTestJoinWizard : public TLeftRightMacroWizard {
public:
    // The id is a constructor argument so that kTestRows can register this one class twice, as
    // TEST_JOIN and as TEST_SUFFIX. Saved parameters find their wizard by that id.
    TTestJoinWizard(const TMacroWizardEntry& entry, QWidget* owner, const char* id)
        : TLeftRightMacroWizard(entry, id, owner, QStringLiteral("Join_Fields"), QStringLiteral("Join_SelectBtn"))
    {
        auto* row = new QHBoxLayout(Page());
        row->addWidget(FieldsEdit(), 1);
        row->addWidget(FieldSelectBtn());
    }
    // Runs each time a panel takes this wizard on. ReadParam("1") gives back what Generate stored
    // behind "1:", so saved settings of "1:氏名, 金額" put "氏名, 金額" into the box. With the id alone
    // there is nothing to restore.
    void Attach(const TMacroWizardHost& host) override
    {
        TLeftRightMacroWizard::Attach(host);
        if (HasSavedSettings())
            FieldsEdit()->setText(SjisToQString(ReadParam("1")));
    }

protected:
    // Returning false means an input is missing. The panel then empties the memo and the
    // parameters and disables OK, without telling its host of a change.
    bool Generate(AnsiString& macro, TStrings& keys) const override
    {
        const AnsiString names = QStringToSjis(FieldsEdit()->text());
        if (names.empty())
            return false;
        // "氏名, 金額" becomes FLD("氏名")+FLD("金額") and, with the suffix, FLD("氏名")+FLD("金額")+"様". The
        // suffix is joined with "+" like the fields before it.
        macro = FieldListMacro(names) + Sjis("+\"様\"");
        // Only the wizard's own setting goes in here. The panel puts the id in front, so its
        // parameters end up as {"TEST_JOIN", "1:氏名, 金額"}. The number must match the one Attach
        // reads.
        keys = {"1:" + names};
        return true;
    }
};

// The first three characters of a field chosen in its combo box; its OK picks barcode 9.
class TTestZipWizard : public TLeftRightComboMacroWizard {
public:
    // The id is fixed here, so the constructor takes just an entry and an owner and the row can
    // use MakeMacroWizard. The join wizard needs a lambda in its row to pass its id.
    TTestZipWizard(const TMacroWizardEntry& entry, QWidget* owner)
        : TLeftRightComboMacroWizard(entry, "TEST_ZIP", owner, QStringLiteral("Zip_Field"),
                                     QStringLiteral("Zip_SelectBtn"))
    {
        auto* row = new QHBoxLayout(Page());
        row->addWidget(FieldsCombo(), 1);
        row->addWidget(FieldSelectBtn());
    }
    void Attach(const TMacroWizardHost& host) override
    {
        TLeftRightComboMacroWizard::Attach(host);
        if (HasSavedSettings())
            FieldsCombo()->SetText(SjisToQString(ReadParam("1")));
    }
    // Writes through the pointer in the attached host, which the panel reads back as
    // BarcodeType(). It may run only while a host that supplies ResultType is attached.
    void OkPressed() override { *Host().ResultType = 9; }

protected:
    // Follows the same contract as the join wizard: false for an empty choice, otherwise the macro
    // and one "1:" setting. 郵便番号 gives FLD("郵便番号")|LT(1,3) and "1:郵便番号".
    bool Generate(AnsiString& macro, TStrings& keys) const override
    {
        const AnsiString field = QStringToSjis(FieldsCombo()->Text());
        if (field.empty())
            return false;
        macro = FieldListMacro(field) + "|LT(1,3)";
        keys = {"1:" + field};
        return true;
    }
};

// Each row holds the page name, title and category, then the maker, then whether the wizard is on
// the barcode list too. The row with a null maker yields no wizard, although its flag is true. The
// two Text rows stand apart on purpose, with another category between them, to show that a tab
// collects its wizards from the whole table. The guide comes last, which is why tests reach it
// with GeneralList().back().
const TMacroWizardRow kTestRows[] = {
    {{"JoinBox", "フィールドの連結", TMacroWizardCategory::Text},
     [](const TMacroWizardEntry& e, QWidget* owner) -> std::unique_ptr<TMacroWizard> {
         // The same class as the SuffixBox row under another id, so the two differ to the panel
         // only by id, page name and title.
         return std::make_unique<TTestJoinWizard>(e, owner, "TEST_JOIN");
     },
     false},
    {{"UnbuiltBox", "まだない", TMacroWizardCategory::Number}, nullptr, true},
    {{"ZipBox", "郵便番号の前３桁", TMacroWizardCategory::PostalCode}, &MakeMacroWizard<TTestZipWizard>, true},
    {{"SuffixBox", "後ろに様", TMacroWizardCategory::Text},
     [](const TMacroWizardEntry& e, QWidget* owner) -> std::unique_ptr<TMacroWizard> {
         return std::make_unique<TTestJoinWizard>(e, owner, "TEST_SUFFIX");
     },
     false},
    {{"GuideBox", "マクロ編集(ガイド)", TMacroWizardCategory::MacroEdit}, &MakeMacroWizard<TGuideMacroWizard>, true},
};

// One registry of test wizards and one panel host over it. The registry owns the wizards and the
// host only borrows their pages, so the registry has to outlive the host. The member order and
// TearDown both keep to that.
class MacroWizardPanelTest : public ::testing::Test {
protected:
    // 写真 is a graphic field and is there to be left out: wizards may offer only 氏名, 郵便番号 and 金額.
    // 住所 is absent on purpose, since tests use it as the unknown field.
    void SetUp() override
    {
        binding.AddFields({{"氏名", ftString}, {"郵便番号", ftString}, {"写真", ftGraphic}, {"金額", ftInteger}});
        host = std::make_unique<TPanelHost>(registry, &binding);
    }
    // The modal handlers set by the tests capture their local variables by reference, so none may
    // stay installed after the test body. The host then goes while the registry is still there to
    // take its page back.
    void TearDown() override
    {
        SetModalHandler({});
        host.reset();
    }
    // Searches the general list, which holds every wizard built from kTestRows. An unknown id
    // gives nullptr, and Join() and Guide() dereference the result, so they depend on their ids
    // staying in the table.
    TMacroWizard* Wizard(const char* id) const
    {
        for (TMacroWizard* wizard : registry.GeneralList())
            if (wizard->Id() == id)
                return wizard;
        return nullptr;
    }
    // The cast is unchecked: the row with the id TEST_JOIN must go on making a TTestJoinWizard.
    TTestJoinWizard& Join() const { return static_cast<TTestJoinWizard&>(*Wizard("TEST_JOIN")); }
    TGuideMacroWizard& Guide() const { return static_cast<TGuideMacroWizard&>(*Wizard("GUIDE_EDIT")); }

    TMacroWizardForm registry{kTestRows};
    TRecordsBinding binding; // no current record
    std::unique_ptr<TPanelHost> host;
};

// Five rows give four wizards, because UnbuiltBox has no maker. Its barcode flag is set as well,
// so the barcode list of two shows that an unbuilt row is dropped there too.
TEST_F(MacroWizardPanelTest, RegistryMakesTheBuiltRowsInOrderAndListsTheBarcodeOnes)
{
    std::vector<AnsiString> general;
    for (const TMacroWizard* wizard : registry.GeneralList())
        general.push_back(wizard->Id());
    EXPECT_EQ(general, (TStrings{"TEST_JOIN", "TEST_ZIP", "TEST_SUFFIX", "GUIDE_EDIT"}));
    ASSERT_EQ(registry.BarcodeList().size(), 2u);
    EXPECT_EQ(registry.BarcodeList()[0]->Id(), "TEST_ZIP");
    EXPECT_EQ(registry.BarcodeList()[1]->Id(), "GUIDE_EDIT");
    EXPECT_EQ(Join().Page()->objectName(), QStringLiteral("JoinBox"));
    EXPECT_EQ(Join().Title(), Sjis("フィールドの連結"));
    EXPECT_FALSE(Join().Page()->isVisible());
}

TEST_F(MacroWizardPanelTest, TabsFollowTheCategoriesAndTheComboTheTab)
{
    // The window must be shown, since isVisible() on a page is true only when all its parents are
    // visible.
    host->Window.show();
    host->Refresh();
    // Four wizards make three tabs: the join and suffix wizards share 文字, and Number gets no tab
    // because its only row builds nothing.
    EXPECT_EQ(Tabs(*host->Tab), (QStringList{"文字", "郵便番号", "ﾏｸﾛ編集"}));
    EXPECT_EQ(host->Tab->currentIndex(), 2) << "no parameters: the free-editing page";
    EXPECT_EQ(Entries(*host->Combo), QStringList{"マクロ編集(ガイド)"});
    EXPECT_EQ(host->Current(), &Guide());
    EXPECT_TRUE(host->Shows(&Guide()));
    EXPECT_TRUE(Guide().Page()->isVisible());

    host->Tab->setCurrentIndex(0);
    EXPECT_EQ(Entries(*host->Combo), (QStringList{"フィールドの連結", "後ろに様"}));
    EXPECT_EQ(host->Combo->currentIndex(), 0);
    EXPECT_EQ(host->Current(), &Join());
    EXPECT_TRUE(host->Shows(&Join()));
    EXPECT_FALSE(host->Shows(&Guide())) << "the page shown before went back";
    // Counts the group boxes directly on the panel. A page left behind after a switch would make
    // it two.
    EXPECT_EQ(host->Panel->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly).size(), 1);

    host->Combo->setCurrentIndex(1);
    EXPECT_EQ(host->Current(), Wizard("TEST_SUFFIX"));
    host->Tab->setCurrentIndex(1);
    EXPECT_EQ(Entries(*host->Combo), QStringList{"郵便番号の前３桁"});
    EXPECT_EQ(host->Current(), Wizard("TEST_ZIP"));
    EXPECT_EQ(host->Changes, 0) << "choosing a wizard writes nothing";
    EXPECT_TRUE(host->Memo->toPlainText().isEmpty());
    EXPECT_TRUE(host->Params.empty());

    // Neither Text wizard is on the barcode list, so their tab disappears and index 0 now means
    // 郵便番号 instead of 文字.
    host->Refresh(true);
    EXPECT_EQ(Tabs(*host->Tab), (QStringList{"郵便番号", "ﾏｸﾛ編集"})) << "the barcode list";
    EXPECT_EQ(host->Current(), &Guide());
    host->Tab->setCurrentIndex(0);
    EXPECT_EQ(host->Current(), Wizard("TEST_ZIP"));
    // Lets the pending layout run before heights and text widths are measured.
    QApplication::processEvents();
    EXPECT_EQ(host->Tab->height(), host->Tab->sizeHint().height());
    EXPECT_TRUE(TextsFit(host->Window));
    SaveScreenshot(host->Window, "macro-wizard-panel");
}

// One set of saved parameters and what it should open: tab and entry are the expected indexes in
// the tab bar and the combo, wizard the expected id. The shown text is not compared for the guide,
// which has no such box.
struct TReopenCase {
    const char* why;
    TStrings params;
    int tab;
    int entry;
    const char* wizard;
    QString shown; // the box of the test wizards
};

// All cases run on one host and registry, so each opens over the state the case before it left.
// FORMAT_ZIP7 is an id that kTestRows lacks; it falls back to the guide on tab 2, and its
// parameters must survive that.
TEST_F(MacroWizardPanelTest, SavedParametersOpenTheirWizardWithItsSettings)
{
    const TReopenCase cases[] = {
        {"the second wizard of its tab", {"TEST_SUFFIX", Sjis("1:氏名, 金額")}, 0, 1, "TEST_SUFFIX", "氏名, 金額"},
        {"a combo box wizard", {"TEST_ZIP", Sjis("1:郵便番号")}, 1, 0, "TEST_ZIP", "郵便番号"},
        {"the id alone restores nothing", {"TEST_JOIN"}, 0, 0, "TEST_JOIN", ""},
        {"an id of no wizard offered", {"FORMAT_ZIP7", "1:7"}, 2, 0, "GUIDE_EDIT", ""},
        {"empty parameters", {}, 2, 0, "GUIDE_EDIT", ""},
    };
    for (const TReopenCase& c : cases) {
        SCOPED_TRACE(c.why);
        host->Params = c.params;
        host->Memo->setPlainText(QStringLiteral("FLD(\"氏名\")"));
        host->Refresh();
        EXPECT_EQ(host->Tab->currentIndex(), c.tab);
        EXPECT_EQ(host->Combo->currentIndex(), c.entry);
        ASSERT_EQ(host->Current(), Wizard(c.wizard));
        // The id is a plain character pointer, so one side is made a std::string to compare the
        // text and not the addresses.
        if (c.wizard == std::string("TEST_ZIP")) {
            EXPECT_EQ(static_cast<TTestZipWizard*>(host->Current())->FieldsCombo()->Text(), c.shown);
        } else if (c.wizard != std::string("GUIDE_EDIT")) {
            EXPECT_EQ(static_cast<TTestJoinWizard*>(host->Current())->FieldsEdit()->text(), c.shown);
        }
        // Filling the box while attaching also changes its text. That must not count as an edit,
        // or merely opening the page would rewrite a saved design.
        EXPECT_EQ(host->Params, c.params) << "opening changes no parameter";
        EXPECT_EQ(host->Memo->toPlainText(), QStringLiteral("FLD(\"氏名\")")) << "nor the macro";
        EXPECT_EQ(host->Changes, 0);
    }
}

TEST_F(MacroWizardPanelTest, AChangeWritesTheMacroAndParametersAndOkFollowsTheCheck)
{
    // The id alone opens the join wizard with an empty box, so all that is written later comes
    // from the typing below.
    host->Params = {"TEST_JOIN"};
    host->Refresh();
    QPushButton* ok = host->Wizards->OkButton();
    EXPECT_FALSE(ok->isVisible()) << "it only stands in for OK";
    QLineEdit* box = Join().FieldsEdit();

    // setText alone does not emit textEdited, so TypeInto emits it by hand. Each call therefore
    // stands for one edit, and Changes rises by exactly one when the macro is written.
    TypeInto(box, QStringLiteral("氏名, 金額"));
    EXPECT_EQ(host->Memo->toPlainText(), QStringLiteral("FLD(\"氏名\")+FLD(\"金額\")+\"様\""));
    EXPECT_EQ(host->Params, (TStrings{"TEST_JOIN", Sjis("1:氏名, 金額")}));
    EXPECT_TRUE(ok->isEnabled()) << "no current record refuses nothing";
    EXPECT_EQ(host->Changes, 1);
    EXPECT_EQ(host->LastSender, host->Memo);

    // 住所 is not in the binding. The macro is still well formed, so it is written and the host is
    // told, but the check of its fields turns OK off.
    TypeInto(box, QStringLiteral("住所"));
    EXPECT_EQ(host->Memo->toPlainText(), QStringLiteral("FLD(\"住所\")+\"様\""));
    EXPECT_FALSE(ok->isEnabled()) << "no such field";
    EXPECT_EQ(host->Changes, 2);

    // An empty box makes Generate return false. The memo and parameters are emptied, yet Changes
    // stays at 2.
    TypeInto(box, QString());
    EXPECT_TRUE(host->Memo->toPlainText().isEmpty()) << "inputs missing: no macro";
    EXPECT_TRUE(host->Params.empty());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(host->Changes, 2) << "and the host is not told";

    // The memo is already empty from the step before, so any text in it afterwards could only come
    // from this change.
    Join().Loading = true;
    TypeInto(box, QStringLiteral("氏名"));
    Join().Loading = false;
    EXPECT_TRUE(host->Memo->toPlainText().isEmpty()) << "a change while loading writes nothing";
    EXPECT_EQ(host->Changes, 2);
}

TEST_F(MacroWizardPanelTest, TheStandInOkRunsTheWizardsHook)
{
    host->Params = {"TEST_ZIP", Sjis("1:郵便番号")};
    host->Refresh();
    // Zero is the barcode type that Refresh was given by default.
    EXPECT_EQ(host->Wizards->BarcodeType(), 0);
    host->Wizards->OkButton()->click();
    EXPECT_EQ(host->Wizards->BarcodeType(), 9);
    // Tab 0 selects the join wizard, which does not override OkPressed, so the 9 written before
    // has to stay.
    host->Tab->setCurrentIndex(0);
    host->Wizards->OkButton()->click(); // the join wizard has no hook of its own
    EXPECT_EQ(host->Wizards->BarcodeType(), 9);
}

// With only the id saved there is no field to restore, so the combo has to start without a
// selection instead of on its first field. 写真 is missing from the list because it is a graphic
// field.
TEST_F(MacroWizardPanelTest, AComboBoxWizardListsTheUsableFieldsAndSelectsNone)
{
    host->Params = {"TEST_ZIP"};
    host->Window.show();
    host->Refresh();
    auto& zip = static_cast<TTestZipWizard&>(*Wizard("TEST_ZIP"));
    QComboBox* real = zip.FieldsCombo()->RealComboBox();
    ASSERT_NE(real, nullptr) << "realized while its page is shown";
    EXPECT_EQ(Entries(*real), (QStringList{"氏名", "郵便番号", "金額"}));
    EXPECT_EQ(real->currentIndex(), -1);
    EXPECT_TRUE(real->currentText().isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(real->geometry(), zip.FieldsCombo()->geometry()) << "where the layout put its placeholder";

    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice. The test emits it to stand for one.
    real->setCurrentIndex(1);
    emit real->activated(1);
    EXPECT_EQ(host->Memo->toPlainText(), QStringLiteral("FLD(\"郵便番号\")|LT(1,3)"));
    EXPECT_EQ(host->Params, (TStrings{"TEST_ZIP", Sjis("1:郵便番号")}));
}

// The saved list names 金額 and x, and x is no field of the binding, so the picker opens with one
// chosen field. Picking 氏名, the first one offered, appends it: the box becomes "金額,氏名", and the
// macro follows in that order.
TEST_F(MacroWizardPanelTest, TheChooserButtonPutsTheChosenFieldsIntoItsBox)
{
    host->Params = {"TEST_JOIN", Sjis("1:金額, x")};
    host->Refresh();
    QStringList offered;
    // Runs while the click below is still in progress, since the dialog is modal. The reference
    // cast throws if some other dialog opens, so a wrong dialog cannot pass unnoticed.
    SetModalHandler([&](QDialog& dialog) {
        auto& picker = dynamic_cast<TSelectFieldForm&>(dialog);
        for (int i = 0; i < picker.SrcListBox()->count(); ++i)
            offered << picker.SrcListBox()->item(i)->text();
        EXPECT_EQ(picker.DstListBox()->count(), 1) << "x is no usable field";
        picker.SrcListBox()->item(0)->setSelected(true);
        picker.SelectBtn()->click();
        picker.OkBtn()->click();
    });
    Join().FieldSelectBtn()->click();
    EXPECT_EQ(offered, (QStringList{"氏名", "郵便番号", "金額"}));
    EXPECT_EQ(Join().FieldsEdit()->text(), QStringLiteral("金額,氏名"));
    EXPECT_EQ(host->Memo->toPlainText(), QStringLiteral("FLD(\"金額\")+FLD(\"氏名\")+\"様\""));

    SetModalHandler([](QDialog& dialog) { dynamic_cast<TSelectFieldForm&>(dialog).CancelBtn()->click(); });
    Join().FieldSelectBtn()->click();
    EXPECT_EQ(Join().FieldsEdit()->text(), QStringLiteral("金額,氏名")) << "cancelled: the box stays";
}

TEST_F(MacroWizardPanelTest, APageIsShownByOnePanelAtATime)
{
    // Both hosts share one registry, and with it a single guide page that only one panel can hold
    // as a child.
    TPanelHost other(registry, &binding);
    host->Refresh();
    // The second Refresh moves the page to the other panel. The first host still names the guide
    // as its current wizard, so Current() and Shows() can disagree.
    other.Refresh();
    EXPECT_TRUE(other.Shows(&Guide()));
    EXPECT_FALSE(host->Shows(&Guide())) << "borrowed by the other panel";
    EXPECT_EQ(host->Current(), &Guide());

    Guide().SampleMemo()->setPlainText(QStringLiteral("FLD(\"氏名\")"));
    EXPECT_EQ(other.Memo->toPlainText(), QStringLiteral("FLD(\"氏名\")")) << "it writes for the panel showing it";
    EXPECT_TRUE(host->Memo->toPlainText().isEmpty());
    EXPECT_EQ(other.Changes, 1);
    EXPECT_EQ(host->Changes, 0);

    // By now the guide's page belongs to the other panel. A panel may give back only a page that
    // is still its own child.
    host->Tab->setCurrentIndex(0);
    EXPECT_TRUE(other.Shows(&Guide())) << "leaving a page another panel shows takes nothing from it";
    host.reset();
    EXPECT_TRUE(other.Shows(&Guide())) << "nor does going";

    other.Wizards.reset();
    // Join's page serves as the reference: the first host showed it after its tab change and
    // returned it when it was reset, so its parent is the registry's own.
    EXPECT_EQ(Guide().Page()->parentWidget(), Join().Page()->parentWidget()) << "back on the registry";
    EXPECT_FALSE(Guide().Page()->isVisible());
}

// --- the free-editing page

class GuideMacroWizardTest : public MacroWizardPanelTest {
protected:
    // The edit box on the guide's own page. host->Memo is the separate memo of the design, which
    // the panel writes.
    QPlainTextEdit& Sample() const { return *Guide().SampleMemo(); }
};

// The unknown id sends every case to the guide. OK needs a macro that parses and names existing
// fields: 住所 fails on the field, "FLD(" on the syntax.
TEST_F(GuideMacroWizardTest, AttachingShowsTheMacroAndChangesNothing)
{
    host->Params = {"NO_SUCH_WIZARD", "1:x"};
    const struct {
        const char* macro;
        bool ok;
    } cases[] = {{"FLD(\"氏名\")+\"様\"", true}, {"FLD(\"住所\")", false}, {"FLD(", false}};
    for (const auto& c : cases) {
        host->Memo->setPlainText(QString::fromUtf8(c.macro));
        host->Refresh();
        ASSERT_EQ(host->Current(), &Guide());
        EXPECT_EQ(Sample().toPlainText(), QString::fromUtf8(c.macro));
        EXPECT_EQ(host->Wizards->OkButton()->isEnabled(), c.ok) << c.macro;
        EXPECT_EQ(host->Params, (TStrings{"NO_SUCH_WIZARD", "1:x"})) << "the saved settings stay";
        EXPECT_EQ(host->Changes, 0);
    }
}

TEST_F(GuideMacroWizardTest, TypingWritesTheHostMemoEmptiesTheParametersAndSetsOk)
{
    host->Params = {"TEST_JOIN", "1:x"};
    host->Refresh();
    host->Tab->setCurrentIndex(2);
    ASSERT_EQ(host->Current(), &Guide());
    EXPECT_EQ(host->Params, (TStrings{"TEST_JOIN", "1:x"})) << "a tab switch is no edit";
    Sample().setFocus();
    // The typed piece FLD(" is unfinished, so OK goes off. The insertion below completes it at the
    // caret, across a line break.
    QTest::keyClicks(&Sample(), "FLD(\"");
    EXPECT_FALSE(host->Wizards->OkButton()->isEnabled());
    Sample().insertPlainText(QStringLiteral("氏名\")\n&\"様\""));
    EXPECT_EQ(host->Memo->toPlainText(), QStringLiteral("FLD(\"氏名\")\n&\"様\""));
    // Text typed by hand belongs to no wizard, so the join settings may not stay and reopen that
    // wizard over it.
    EXPECT_TRUE(host->Params.empty());
    EXPECT_TRUE(host->Wizards->OkButton()->isEnabled());
    EXPECT_GE(host->Changes, 1);
    EXPECT_EQ(host->LastSender, host->Memo);

    // The caret is at the end of the second line, so the insertion extends that line. The emoji
    // has no Shift-JIS form, and the macro with "?" in its place still passes the check.
    Sample().insertPlainText(QStringLiteral("&\"😀\""));
    EXPECT_EQ(TakeMemoLines(*host->Memo).back(), Sjis("&\"様\"&\"?\""))
        << "a character no design can hold becomes \"?\"";
    EXPECT_TRUE(host->Wizards->OkButton()->isEnabled());
}

TEST_F(GuideMacroWizardTest, ARightPressOpensTheReferenceAndItsPasteChangesNothing)
{
    host->Params = {"X", "1:x"};
    host->Memo->setPlainText(QStringLiteral("FLD(\"氏名\")"));
    host->Refresh();
    host->Window.show();
    // textCursor() returns a copy, so the moved caret has to be set back. Position 4 is just
    // behind "FLD(", a place that differs from both ends of the text.
    QTextCursor caret = Sample().textCursor();
    caret.setPosition(4);
    Sample().setTextCursor(caret);
    int opened = 0;
    SetModalHandler([&](QDialog& dialog) {
        auto& reference = dynamic_cast<TMacroWizCommandForm&>(dialog);
        ++opened;
        reference.ElemList->setCurrentRow(4);
        reference.OkBtn->click();
    });
    QTest::mouseClick(Sample().viewport(), Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Sample().toPlainText(), QStringLiteral("FLD(\"氏名\")")) << "the entries paste nothing";
    EXPECT_EQ(Sample().textCursor().position(), 4) << "the caret stays";
    EXPECT_EQ(host->Params, (TStrings{"X", "1:x"}));
    EXPECT_EQ(host->Changes, 0);
    EXPECT_EQ(Sample().contextMenuPolicy(), Qt::NoContextMenu) << "no toolkit menu in English";
    EXPECT_EQ(Sample().toolTip(), QStringLiteral("右クリックすると、マクロコマンドの説明を参照出来ます"));

    QTest::mouseClick(Sample().viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(opened, 1) << "only the right button";
}

// --- the fields a wizard offers, from real bindings

class MacroWizardFieldsTest : public DataGridTest {
protected:
    // Attaches the last wizard, the guide, to a host with nothing but a binding, which is enough
    // to build the list of field names.
    TStrings FieldsAtAttach()
    {
        TMacroWizard& guide = *registry.GeneralList().back();
        TMacroWizardHost attached;
        attached.Binding = Binding();
        guide.Attach(attached);
        return guide.FieldNames();
    }
    TMacroWizardForm registry{kTestRows};
};

TEST_F(MacroWizardFieldsTest, UsableFieldsAreRebuiltAtEachAttach)
{
    WriteCsv("list.csv", Sjis("氏名,住所,郵便番号\r\n山田,東京,1000001\r\n"));
    BindCsv("list.csv");
    EXPECT_EQ(FieldsAtAttach(), (TStrings{Sjis("氏名"), Sjis("住所"), Sjis("郵便番号")}));

    // The fields are added straight to the data sheet behind the binding, since a CSV file cannot
    // supply picture, memo or date kinds.
    TDataSheet& data = GetSheetDataSheet(*sheet);
    const struct {
        const char* name;
        uint8_t kind;
    } added[] = {{"写真", dfkImage}, {"備考", dfkMemo}, {"登録日", dfkDate}, {"数量", dfkInteger}};
    for (const auto& field : added) {
        auto def = std::make_unique<TDataSheetFieldDef>();
        def->Name = Sjis(field.name);
        def->Kind = field.kind;
        data.AddField(std::move(def));
    }
    BindDataSheet();
    // The expected names come from the sheet's own definitions, in their order. The size check
    // then makes sure that exactly one field, the picture, was left out.
    TStrings expected;
    for (int i = 0; i < data.FieldDefs().Count(); ++i)
        if (data.FieldDefs().GetFieldDef(i).Kind != dfkImage)
            expected.push_back(data.FieldDefs().GetFieldDef(i).Name);
    ASSERT_EQ(expected.size(), static_cast<size_t>(data.FieldDefs().Count() - 1));
    EXPECT_EQ(expected.back(), Sjis("数量"));
    EXPECT_EQ(FieldsAtAttach(), expected) << "memo, date and number fields too, never the picture";

    // Detaching must empty the list, so the attach after it proves that the names are built
    // afresh.
    registry.GeneralList().back()->Detach();
    EXPECT_TRUE(registry.GeneralList().back()->FieldNames().empty());
    EXPECT_EQ(FieldsAtAttach(), expected);
}

// --- the program's registry

TEST(MacroWizardRegistry, TheProgramsRowsAndTheFreeEditingPage)
{
    const std::span<const TMacroWizardRow> rows = MacroWizardRows();
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_STREQ(rows[0].Entry.PageName, "ConcatNameBox");
    EXPECT_STREQ(rows[0].Entry.Title, "姓･名ﾌｨｰﾙﾄﾞの連結");
    EXPECT_EQ(rows[2].Entry.Category, TMacroWizardCategory::PostalCode);
    EXPECT_EQ(rows[11].Entry.Category, TMacroWizardCategory::Date);
    EXPECT_EQ(rows[14].Entry.Category, TMacroWizardCategory::Number);
    EXPECT_STREQ(rows[18].Entry.PageName, "Jan13Box");
    // Rows 16 to 20, the last five of the 21, are also on the barcode list.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].OnBarcodeList, i >= 16) << i;
        EXPECT_NE(rows[i].Entry.Category, TMacroWizardCategory::Other) << "no wizard has it";
    }
    EXPECT_STREQ(rows[20].Entry.Title, "マクロ編集(ガイド)");
    EXPECT_EQ(rows[20].Entry.Category, TMacroWizardCategory::MacroEdit);

    TMacroWizardForm& form = GetMacroWizardForm();
    EXPECT_EQ(&form, &GetMacroWizardForm()) << "made once";
    // back() on an empty list is undefined, so the test stops here if the registry built nothing.
    ASSERT_FALSE(form.GeneralList().empty());
    TMacroWizard* guide = form.GeneralList().back();
    EXPECT_EQ(guide->Id(), "GUIDE_EDIT");
    EXPECT_EQ(guide->Page()->objectName(), QStringLiteral("GuideBox"));
    ASSERT_FALSE(form.BarcodeList().empty());
    EXPECT_EQ(form.BarcodeList().back(), guide);
}

} // namespace
