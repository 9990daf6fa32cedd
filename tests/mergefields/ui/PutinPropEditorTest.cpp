// The merge-field page of merge objects, driven through its controls offscreen.

#include "../MergeFieldsTestSupport.h"
#include "foundation/ui/MyRadioGroup.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/ui/PutinPropEditor.h"
#include "mergefields/ui/wizard/GuideMacroWizard.h"
#include "mergefields/ui/wizard/OnPanelMacroWizard.h"
#include "paper/PaperType.h"
#include "platform/MessageService.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

// Runs the property editor on bare controls, without a form around them, against a sheet whose
// binding lists four fields. Attach points the editor at a binding, the controls write into it,
// and the counter records the change notices.
class PutinPropEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // The plain pointer is taken before the move, because the message service owns the object
        // afterwards. It is usable until TearDown removes the service.
        messages = service.get();
        SetMessageService(std::move(service));
        // A label sheet whose cells fit the page: 2 * 8640 = 17280 of 21000 across and 6 * 4230 =
        // 25380 of 29700 down. It is in place before a test asks for Face().
        auto grid = std::make_unique<TFixedPaperType>();
        grid->Size = TCoordPoint(21000, 29700);
        grid->LabelSize = TCoordPoint(8640, 4230);
        grid->Columns = 2;
        grid->Rows = 6;
        sheet->NewType(std::move(grid), TSheetLayout());
        auto binding = std::make_unique<TRecordsBinding>(); // no current record
        // The unchecked cast relies on a new records binding starting out with a TEasySQL setting.
        auto& list = static_cast<TEasySQL&>(*binding->SQLSetting).FieldList;
        // Text, number, picture and unknown type: enough variety to tell from the listed names
        // which kinds a binding accepts. Their order is the row order in the list, so row 0 is 氏名
        // and row 1 is 金額.
        list.Add(Sjis("氏名"), ftString, nullptr);
        list.Add(Sjis("金額"), ftInteger, nullptr);
        list.Add(Sjis("写真"), ftGraphic, nullptr);
        list.Add(Sjis("謎"), ftUnknown, nullptr);
        sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(std::move(binding));
        // The order matters: entry 0 is the field choice and entry 1 the macro, and each brings up
        // the notebook page of the same index.
        mode.SetItems({QStringLiteral("フィールド"), QStringLiteral("マクロ")});
        notebook.addWidget(new QWidget);
        notebook.addWidget(new QWidget);
        editor = std::make_unique<TPutinPropEditor>(
            TPutinPropControls{.Mode = &mode, .Memo = &memo, .Fields = &fields, .Notebook = &notebook});
        editor->OnChange = [this](TPropEditor&) { ++changes; };
    }
    void TearDown() override
    {
        // The editor works on controls that belong to the fixture. A derived fixture's own
        // controls are destroyed before this class's members, so the editor has to go here, while
        // they all still exist.
        editor.reset();
        SetMessageService(nullptr);
    }

    TCardObject* Face() { return sheet->FrontCards().GetItem(0); }
    // Reads the names in display order, so a comparison checks the order as well as the selection
    // of fields.
    QStringList Listed() const
    {
        QStringList names;
        for (int i = 0; i < fields.count(); ++i)
            names << fields.item(i)->text();
        return names;
    }

    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    TRecordingMessageService* messages = nullptr;
    TMyRadioGroup mode;
    QPlainTextEdit memo;
    QListWidget fields;
    QStackedWidget notebook;
    std::unique_ptr<TPutinPropEditor> editor;
    int changes = 0;
};

TEST_F(PutinPropEditorTest, ListsTheDesignsFieldsTheBindingAccepts)
{
    TDrawPutin text;
    text.Putin().FieldName = Sjis("金額");
    // Attaching fills the list and selects the stored field. None of this may count as an edit, so
    // the flag and the counter are checked at once.
    editor->Attach(&text.Putin(), Face(), nullptr);
    EXPECT_EQ(Listed(), (QStringList{"氏名", "金額"})) << "no image, no field of another kind";
    ASSERT_EQ(fields.selectedItems().size(), 1);
    EXPECT_EQ(fields.selectedItems().front()->text(), QStringLiteral("金額"));
    EXPECT_EQ(mode.ItemIndex(), 0);
    EXPECT_EQ(notebook.currentIndex(), 0);
    EXPECT_FALSE(editor->Modified()) << "showing the binding is no edit";
    EXPECT_EQ(changes, 0);

    // A bare property is enough, as the editor needs no merge object around it. The field name is
    // not in the design, which must leave the list without a selection.
    TPutinProperty image;
    image.AcceptedCategories = TPutinProperty::ImageCategories;
    image.FieldName = Sjis("無い");
    editor->Attach(&image, Face(), nullptr);
    EXPECT_EQ(Listed(), QStringList{"写真"});
    EXPECT_TRUE(fields.selectedItems().isEmpty());

    TPutinProperty any;
    // Sets eight category bits, and still 謎 with its unknown type is left out: its category is 0,
    // so there is no bit that a mask could match.
    any.AcceptedCategories = 0xFF;
    editor->Attach(&any, Face(), nullptr);
    EXPECT_EQ(Listed(), (QStringList{"氏名", "金額", "写真"})) << "category 0 never";
}

TEST_F(PutinPropEditorTest, ControlsWriteTheBinding)
{
    TDrawPutin text;
    text.Putin().Macro = true;
    // The macro is stored as separate lines and shown joined by line breaks. Typing goes the other
    // way, so a single typed line becomes a list of one.
    text.Putin().MacroLines = {"FLD(\"A\")", "+\"x\""};
    text.Putin().WizardParams = {"CONCAT_NAME"};
    editor->Attach(&text.Putin(), Face(), nullptr);
    EXPECT_EQ(mode.ItemIndex(), 1);
    EXPECT_EQ(notebook.currentIndex(), 1);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("FLD(\"A\")\n+\"x\""));

    memo.setPlainText(QStringLiteral("FLD(\"氏名\") + \"様\""));
    EXPECT_EQ(text.Putin().MacroLines, TStrings{Sjis("FLD(\"氏名\") + \"様\"")});
    // Typing into the plain memo keeps the wizard's parameters; it is the free-editing page of the
    // wizard panel that drops them.
    EXPECT_EQ(text.Putin().WizardParams, TStrings{"CONCAT_NAME"});
    EXPECT_TRUE(editor->Modified());
    // At least one notice is required, not an exact number, because replacing the text may notify
    // more than once.
    EXPECT_GE(changes, 1);

    // The index is set before the handler is called by hand, so that the handler finds the new
    // choice, as after a real click.
    mode.SetItemIndex(0);
    mode.OnClick(&mode);
    EXPECT_FALSE(text.Putin().Macro);
    EXPECT_EQ(notebook.currentIndex(), 0);
    fields.setCurrentRow(0);
    EXPECT_EQ(text.Putin().FieldName, Sjis("氏名"));
}

TEST_F(PutinPropEditorTest, ValidateBeforeClosing)
{
    // Replaces the evaluator with one that fails whenever it gets a binding, like a macro run
    // without a current record, and succeeds without one. The previous evaluator is kept, because
    // the setting is shared by the whole program.
    const TPutinMacroEvaluator saved = SetPutinMacroEvaluator([](TPutinInfo* binding, const TStrings&, TStrings& result) {
        if (binding)
            throw Exception(Sjis("「氏名」というフィールドがないかデータがありません"));
        result.clear();
    });
    TDrawPutin text;
    editor->Attach(&text.Putin(), Face(), nullptr);
    // A binding in field mode with no field chosen is refused with a message; choosing a row is
    // enough to make it pass.
    EXPECT_FALSE(editor->Validate());
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "フィールドを選択してください");
    fields.setCurrentRow(1);
    EXPECT_TRUE(editor->Validate());

    // Set on the property directly, while the mode control still stands at the field choice.
    // Validate therefore has to judge the binding and not the controls.
    text.Putin().Macro = true;
    text.Putin().MacroLines = {Sjis("FLD(\"氏名\")")};
    EXPECT_TRUE(editor->Validate()) << "the empty current record refuses nothing";
    // 住所 is not among the binding's fields. The replaced evaluator can complain about 氏名 alone, so
    // a message naming 住所 shows that the field names are checked separately.
    text.Putin().MacroLines = {Sjis("FLD(\"住所\")")};
    EXPECT_FALSE(editor->Validate());
    EXPECT_EQ(SjisToUtf8(messages->Shown.back().Text), "「住所」というフィールドがないかデータがありません");
    // Puts the shared evaluator back, so that tests which run later do not meet the failing one.
    SetPutinMacroEvaluator(saved);
}

} // namespace

namespace {

// The page with the wizard controls: the free-editing page writes the binding's macro.
class PutinPropEditorWizardTest : public PutinPropEditorTest {
protected:
    void SetUp() override
    {
        // The base setup supplies the sheet, the binding and the plain controls; the editor it
        // made is then replaced by one that also has the wizard controls.
        PutinPropEditorTest::SetUp();
        editor = std::make_unique<TPutinPropEditor>(TPutinPropControls{.Mode = &mode,
                                                                       .Memo = &memo,
                                                                       .WizardPanel = &panel,
                                                                       .WizardCombo = &combo,
                                                                       .WizardTab = &tab,
                                                                       .Fields = &fields,
                                                                       .Notebook = &notebook});
        // The notice handler belonged to the replaced editor, so it has to be set again or the
        // counter would stay at zero.
        editor->OnChange = [this](TPropEditor&) { ++changes; };
    }
    // Looks up the current wizard at each call instead of keeping a pointer, and expects it to be
    // the guide, whose memo serves as the free-editing page.
    QPlainTextEdit& Sample() const
    {
        auto* guide = dynamic_cast<TGuideMacroWizard*>(editor->WizardPanel()->CurrentWizard());
        EXPECT_NE(guide, nullptr);
        return *guide->SampleMemo();
    }

    QTabBar tab;
    QComboBox combo;
    QWidget panel;
};

TEST_F(PutinPropEditorWizardTest, AttachingShowsTheFreeEditingPageAndLeavesTheBindingAlone)
{
    TDrawPutin text;
    text.Putin().Macro = true;
    text.Putin().MacroLines = {Sjis("FLD(\"氏名\")"), Sjis("+\"様\"")};
    // No wizard goes by this name, so the parameters cannot be read back into a wizard and the
    // free-editing page opens.
    text.Putin().WizardParams = {"NO_SUCH_WIZARD", Sjis("1:姓")};
    editor->Attach(&text.Putin(), Face(), nullptr);
    ASSERT_NE(editor->WizardPanel(), nullptr);
    EXPECT_EQ(tab.tabText(tab.currentIndex()), QStringLiteral("ﾏｸﾛ編集"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("マクロ編集(ガイド)"));
    EXPECT_EQ(Sample().toPlainText(), QStringLiteral("FLD(\"氏名\")\n+\"様\""));
    EXPECT_TRUE(editor->WizardPanel()->OkButton()->isEnabled());
    EXPECT_FALSE(editor->Modified()) << "showing the macro is no edit";
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(text.Putin().WizardParams, (TStrings{"NO_SUCH_WIZARD", Sjis("1:姓")}))
        << "settings no wizard reads open the free-editing page and stay";
    // Qt sends this signal when the tab really changes; it is emitted by hand for the same tab to
    // run the handler alone, which must not rewrite the binding.
    emit tab.currentChanged(tab.currentIndex());
    EXPECT_FALSE(editor->Modified()) << "nor is a tab switch";
    EXPECT_EQ(text.Putin().WizardParams, (TStrings{"NO_SUCH_WIZARD", Sjis("1:姓")}));
}

TEST_F(PutinPropEditorWizardTest, TypingOnTheFreeEditingPageWritesTheMacroWithoutParameters)
{
    TDrawPutin text;
    text.Putin().Macro = true;
    text.Putin().WizardParams = {"NO_SUCH_WIZARD", Sjis("1:姓")};
    editor->Attach(&text.Putin(), Face(), nullptr);
    // Typing here passes through the plain memo into the macro lines. The wizard parameters are
    // emptied, since they no longer describe the typed macro.
    Sample().setPlainText(QStringLiteral("FLD(\"金額\")|NUMCALC(\"1\")"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("FLD(\"金額\")|NUMCALC(\"1\")"));
    EXPECT_EQ(text.Putin().MacroLines, TStrings{Sjis("FLD(\"金額\")|NUMCALC(\"1\")")});
    EXPECT_TRUE(text.Putin().WizardParams.empty());
    EXPECT_TRUE(editor->Modified());
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(editor->Validate());

    // The emoji takes two UTF-16 units but has no Shift-JIS form; it must become one question
    // mark, and the half-width katakana after it must survive.
    Sample().setPlainText(QStringLiteral("\"😀ﾃｽﾄ\""));
    EXPECT_EQ(text.Putin().MacroLines, TStrings{Sjis("\"?ﾃｽﾄ\"")})
        << "a character the design cannot hold becomes \"?\", the rest is kept";
}

} // namespace
