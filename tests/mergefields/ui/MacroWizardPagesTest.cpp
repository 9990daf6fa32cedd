// The twenty wizard pages of the program's registry, driven as a user drives them in the
// wizard panel over a CSV binding: the macro and the parameters each writes, what the macro
// gives for the record, the inputs they need, the settings they show again, and their OK.

#include "MacroWizardTestSupport.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyVirtualComboBox.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/YubinCache.h"
#include "mergedata/YubinDictionary.h"
#include "mergefields/macro/StrFilter.h"
#include "mergefields/ui/PutinControlText.h"
#include "mergefields/ui/SelectFieldForm.h"
#include "mergefields/ui/wizard/WizardPageControls.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace {

// One record of every field the rows use; the last field's name holds a double quote.
const char* const kCsv = "姓,名,住所1,住所2,郵便番号,旧郵便番号,金額,会社コード,支店コード,出荷コード,氏名,"
                         "電話番号,住所,商品番号,梱包タイプ,企業コード,登録日,出勤時刻,\"型\"\"式\"\r\n"
                         "山田,太郎,東京都千代田区,千代田１－１,1000001,100,-1234.5,A01,23,SHIP-12345,ﾔﾏﾀﾞ ﾀﾛｳ,"
                         "(03)1234-5678,東京都千代田区千代田1-1,12345,1,4912345678901,2024/01/15,9:05:00,X-1\r\n";

// Each kind leads to one private method of TPageDriver through the switch in Act. That switch has
// no default, so a kind added here without a case there would do nothing and the rows using it
// would test less than they say.
enum class TActKind { Choose, Type, Click, Number };

// What a user does to one control of the page: chooses an entry, types a text, clicks a
// button (a group's by its number), types a number and leaves the field.
struct TAct {
    TActKind Kind;
    // The control's Qt object name, read as Latin-1 and looked up below the page. For a combo box
    // it is the name of the placeholder, not of the real QComboBox.
    const char* Control;
    // UTF-8 text whose meaning depends on Kind: the whole entry, the typed text, the typed number,
    // or the number of a group's button. A click on a single button ignores it, which is why such
    // rows pass "".
    const char* Value;
};

// These short names let the tables write {Choose, "control", "entry"} without the enum's scope,
// which a scoped enum would otherwise demand in each row.
constexpr TActKind Choose = TActKind::Choose;
constexpr TActKind Type = TActKind::Type;
constexpr TActKind Click = TActKind::Click;
constexpr TActKind Number = TActKind::Number;

// Acts on the page shown.
class TPageDriver {
public:
    // The page is borrowed, never deleted here, so a driver is good only as long as the page it
    // was made for.
    explicit TPageDriver(QWidget* page) : m_page(page) {}

    // Searches all descendants of the page. A missing control is recorded as a failure and null
    // comes back. ASSERT_NE cannot be used because it returns void, so a caller that dereferences
    // the result at once relies on the control being there.
    template <class T> T* Find(const char* name) const
    {
        auto* control = m_page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The object name belongs to a TMyVirtualComboBox, and the QComboBox to act on is the one its
    // RealComboBox gives at this moment. Ask again after acts that may change the page instead of
    // keeping the pointer.
    QComboBox* Combo(const char* name) const
    {
        auto* placeholder = Find<TMyVirtualComboBox>(name);
        return placeholder ? placeholder->RealComboBox() : nullptr;
    }
    // An ASSERT that fails inside one of the four helpers ends only that helper. The row's
    // remaining acts and checks still run, so the first failure reported for a row is the one to
    // read.
    void Act(const TAct& act) const
    {
        const QString value = QString::fromUtf8(act.Value);
        switch (act.Kind) {
        case Choose:
            return ChooseEntry(act.Control, value);
        case Type:
            return TypeText(act.Control, value);
        case Click:
            return ClickButton(act.Control, value);
        case Number:
            return TypeNumber(act.Control, value);
        }
    }

private:
    void ChooseEntry(const char* name, const QString& entry) const
    {
        QComboBox* combo = Combo(name);
        ASSERT_NE(combo, nullptr) << name << " is realized while its page is shown";
        // The entry must match as a whole. findText gives -1 when nothing matches, and the next
        // check then lists the entries that do exist, which helps when a caption has changed.
        const int index = combo->findText(entry, Qt::MatchExactly);
        ASSERT_GE(index, 0) << name << " has no entry " << entry.toStdString() << " among "
                            << Entries(*combo).join(QStringLiteral("|")).toStdString();
        combo->setCurrentIndex(index);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so it is
        // sent by hand. It comes after the index is set so that a slot reads the new entry, and it
        // is sent even if that entry was already current.
        emit combo->activated(index);
    }
    // The name may belong to a plain line edit or to an editable combo box. The line edit is
    // sought with findChild directly, because Find would record a failure for each combo box.
    void TypeText(const char* name, const QString& text) const
    {
        if (auto* edit = m_page->findChild<QLineEdit*>(QString::fromLatin1(name))) {
            TypeInto(edit, text);
            return;
        }
        QComboBox* combo = Combo(name);
        // lineEdit() is null for a combo box that only offers a list, so a row that types into
        // such a control fails here instead of crashing below.
        ASSERT_TRUE(combo && combo->lineEdit()) << name << " takes typing";
        combo->setEditText(text);
        // Changing the text from code does not emit textEdited, which Qt keeps for typing, so it
        // is sent by hand once the new text is in place.
        emit combo->lineEdit()->textEdited(text);
    }
    // Tries a radio group first, where the value is the number of the button to press, then a
    // single button or check box. click() toggles a check box, so one act turns on a box that was
    // off, and it has no effect on a disabled button.
    void ClickButton(const char* name, const QString& button) const
    {
        if (auto* group = m_page->findChild<TWizardRadioGroup*>(QString::fromLatin1(name)))
            group->Button(button.toInt())->click();
        else if (auto* single = Find<QAbstractButton>(name))
            single->click();
    }
    void TypeNumber(const char* name, const QString& text) const
    {
        // Stays null when neither kind of spin edit has this name. The second lookup goes through
        // Find and so reports the missing control before the ASSERT below ends the helper.
        QLineEdit* edit = nullptr;
        if (auto* spin = m_page->findChild<TMySpinEdit*>(QString::fromLatin1(name)))
            edit = spin->Edit();
        else if (auto* fraction = Find<TFracSpinEdit>(name))
            edit = fraction->Edit();
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        // setText alone is not the end of an entry. A QLineEdit reports editingFinished when it
        // loses the focus, so a focus-out event with the Tab reason plays the user leaving the
        // field. Sending it directly needs no active window, and sendEvent returns only after it
        // has been handled.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &leave);
    }

    QWidget* m_page;
};

// Macro parameters and results are Shift-JIS strings while the tables are UTF-8. Turning both into
// QStringList, here and in Texts, lets them be compared line by line.
QStringList Utf8(const TStrings& lines)
{
    QStringList texts;
    for (const AnsiString& line : lines)
        texts << SjisToQString(line);
    return texts;
}

// The counterpart of Utf8 for expected values written in the source. An empty list gives an empty
// QStringList, which differs from a list holding one empty line.
QStringList Texts(std::initializer_list<const char*> lines)
{
    QStringList texts;
    for (const char* line : lines)
        texts << QString::fromUtf8(line);
    return texts;
}

// Gives each test its own CSV file, open binding, wizard registry and panel host. A test opens a
// page with Open, acts on it through the returned driver, then reads the outcome from the host's
// memo, its parameters and the OK button.
class MacroWizardPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The postal conversions are shared by the whole process. They are saved before the
        // fixture's dictionary is installed so that TearDown can put back what other tests expect.
        m_postal = PostalConversions();
        // The ZIP7 rows depend on this dictionary: with it 東京都千代田区千代田 is found as 1000001 even
        // when the macro passes no code.
        InstallPostalDictionary([] { return QStringLiteral(RM_YUBIN_FIXTURE); });
        QFile csv(m_folder.filePath(QStringLiteral("list.csv")));
        // A fatal failure in SetUp makes the test framework skip the test body but still run
        // TearDown, which therefore has to cope with a host that was never created.
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        // The file is written in Shift-JIS, and closed before the binding opens it so that no
        // buffered line is missing.
        csv.write(Sjis(kCsv).c_str());
        csv.close();
        // With the text driver the folder stands where a database would and the file name where
        // its table would, so both are passed apart.
        binding = CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)",
                                                QStringToSjis(m_folder.path()), "list.csv");
        // Open returns a message, and an empty one means success. Comparing the text instead of
        // testing a flag puts the reason in the test output.
        ASSERT_EQ(SjisToUtf8(binding->Open()), "");
        host = std::make_unique<TPanelHost>(registry, binding.get());
        // The size matters to EveryPageFitsItsPanel, which checks that the texts fit a window of
        // this size.
        host->Window.resize(560, 420);
    }
    void TearDown() override
    {
        // An empty handler takes away whatever a test may have set for modal dialogs, so it cannot
        // answer dialogs of a later test.
        SetModalHandler({});
        // The host was built on the registry and on a raw pointer to the binding, so it goes
        // first, while both still exist.
        host.reset();
        PostalConversions() = m_postal;
    }

    TMacroWizard& Wizard(const QString& page) const
    {
        for (TMacroWizard* wizard : registry.GeneralList())
            if (wizard->Page()->objectName() == page)
                return *wizard;
        // A reference has to be returned, so there is no null to give back for an unknown page.
        // The exception ends the test with the wrong name in its message.
        throw std::runtime_error("no wizard page " + page.toStdString());
    }
    // Opens the page as a user does: its category's tab, then its entry in the combo box.
    TPageDriver Open(const char* page, uint8_t barcodeType = 0)
    {
        TMacroWizard& wizard = Wizard(QString::fromLatin1(page));
        // A table test runs its rows through one host. Parameters and memo left by the row before
        // must go before Refresh, or the panel would open with that row's settings instead of an
        // empty start.
        host->Params.clear();
        host->Memo->clear();
        host->Refresh(false, barcodeType);
        // The tab's position is not the category's number, since the barcode list shows fewer
        // tabs, so the category kept in tabData is compared. If none matches, the index ends at
        // count(), setCurrentIndex ignores it, and the check on Current() below reports the page.
        int tab = 0;
        while (tab < host->Tab->count() && host->Tab->tabData(tab).toInt() != static_cast<int>(wizard.Category()))
            ++tab;
        host->Tab->setCurrentIndex(tab);
        // The combo box lists the wizards of the current tab only, so the tab has to be set before
        // the title is looked up.
        host->Combo->setCurrentIndex(host->Combo->findText(SjisToQString(wizard.Title())));
        EXPECT_EQ(host->Current(), &wizard) << page;
        host->Changes = 0;
        return TPageDriver(wizard.Page());
    }
    QString Macro() const { return host->Memo->toPlainText(); }
    bool OkEnabled() const { return host->Wizards->OkButton()->isEnabled(); }
    // What the memo's macro gives for the record.
    QStringList Value() const
    {
        // Result lines stay separate: FLD("住所1")&FLD("住所2") gives two items, while the same macro
        // with + gives one.
        TStrings result;
        const TStrings lines = TakeMemoLines(*host->Memo);
        try {
            EvaluateMacro(binding.get(), lines, result);
        } catch (const EStrFilterException& error) {
            // A macro that cannot be evaluated becomes an ordinary value, so the comparison with
            // the expected value shows the message and the following rows still run. Other
            // exception types are not caught here.
            return {QStringLiteral("error: ") + SjisToQString(error.Message())};
        }
        return Utf8(result);
    }

    // Declared before the host, and so destroyed after it, because the host works on the wizards
    // held here.
    TMacroWizardForm registry{MacroWizardRows()};
    std::unique_ptr<TPutinInfo> binding;
    std::unique_ptr<TPanelHost> host;

private:
    TPostalConversions m_postal;
    QTemporaryDir m_folder;
};

// One run of a page: the acts in order, then the macro, the saved parameters and the value they
// must lead to. The same table serves the reopening test, so a new row is checked in both
// directions.
struct TWizardRow {
    const char* Why;
    const char* Page;
    std::vector<TAct> Acts;
    // Compared character for character, blanks included. The pages differ in their spacing, as in
    // FLD( "出荷コード" )|LT( 1 , 5 ) beside FLD("氏名") | ZEN(), so a tidier spacing in a page counts as
    // a change here.
    const char* Macro;
    // The first line is the wizard's id, the others are key and value parted by a colon, with the
    // value left empty where nothing was given. An initializer_list does not own its items. They
    // live as long as the table because each row is initialised in place as an aggregate, so a row
    // must not be built through a constructor or a temporary.
    std::initializer_list<const char*> Params;
    // One item for each line the macro gives for the single record in kCsv. A change to that
    // record has to be followed here.
    std::initializer_list<const char*> Value;
};

// The macros as the examples give them, and variants of them.
const TWizardRow kWizardRows[] = {
    {"names with a full-width blank and an honorific",
     "ConcatNameBox",
     {{Choose, "ConcatName_FamilyCombo", "姓"},
      {Choose, "ConcatName_NameCombo", "名"},
      {Choose, "ConcatName_BetweenCombo", "空白(全角)"},
      {Choose, "ConcatName_SuccCombo", "　様"}},
     "FLD(\"姓\") + \"　\" + FLD(\"名\") + \"　様\"",
     {"CONCAT_NAME", "1:姓", "2:名", "3:空白(全角)", "4:　様"},
     {"山田　太郎　様"}},
    {"names with a half-width blank",
     "ConcatNameBox",
     {{Choose, "ConcatName_FamilyCombo", "姓"},
      {Choose, "ConcatName_NameCombo", "名"},
      {Choose, "ConcatName_BetweenCombo", "空白(半角)"}},
     "FLD(\"姓\") + \" \" + FLD(\"名\")",
     {"CONCAT_NAME", "1:姓", "2:名", "3:空白(半角)", "4:"},
     {"山田 太郎"}},
    {"addresses on one line",
     "ConcatAddressBox",
     {{Type, "ConcatAddr_FieldNamesEdit", "住所1, 住所2"}},
     "FLD(\"住所1\")+FLD(\"住所2\")",
     {"CONCAT_ADDRESS", "1:住所1, 住所2", "2:+"},
     {"東京都千代田区千代田１－１"}},
    {"addresses one line each",
     "ConcatAddressBox",
     {{Type, "ConcatAddr_FieldNamesEdit", "住所1, 住所2"}, {Click, "ConcatAddr_MultipleLines", ""}},
     "FLD(\"住所1\")&FLD(\"住所2\")",
     {"CONCAT_ADDRESS", "1:住所1, 住所2", "2:&"},
     {"東京都千代田区", "千代田１－１"}},
    {"seven digits with hyphen and mark",
     "Zip7Box",
     {{Choose, "Zip7_ZipCombo", "郵便番号"}, {Click, "Zip7_Format", "1"}, {Click, "Zip7_Mark", "1"}},
     "\"〒\" + (FLD(\"郵便番号\") | LT(1,3)) + \"-\" + (FLD(\"郵便番号\") | RT(1,4))",
     {"FORMAT_ZIP7", "1:郵便番号", "2:7-", "3:Y"},
     {"〒100-0001"}},
    {"seven digits as they are",
     "Zip7Box",
     {{Choose, "Zip7_ZipCombo", "郵便番号"}},
     "FLD(\"郵便番号\")",
     {"FORMAT_ZIP7", "1:郵便番号", "2:7", "3:N"},
     {"1000001"}},
    {"the first three digits with the mark",
     "Zip7Box",
     {{Choose, "Zip7_ZipCombo", "郵便番号"}, {Click, "Zip7_Format", "2"}, {Click, "Zip7_Mark", "1"}},
     "\"〒\" + (FLD(\"郵便番号\") | LT(1,3))",
     {"FORMAT_ZIP7", "1:郵便番号", "2:3", "3:Y"},
     {"〒100"}},
    {"the last four digits drop the mark",
     "Zip7Box",
     {{Choose, "Zip7_ZipCombo", "郵便番号"}, {Click, "Zip7_Mark", "1"}, {Click, "Zip7_Format", "3"}},
     "FLD(\"郵便番号\") | RT(1,4)",
     {"FORMAT_ZIP7", "1:郵便番号", "2:4", "3:N"},
     {"0001"}},
    {"addresses converted with their code",
     "Zip57Box",
     {{Type, "Zip57_FieldNamesCombo", "住所1,住所2"}, {Choose, "Zip57_ZipCombo", "郵便番号"}},
     "FLD(\"住所1\") + FLD(\"住所2\") | ZIP7(FLD(\"郵便番号\"))",
     {"CONVERT_ZIP5TO7", "1:郵便番号", "2:住所1,住所2", "3:7", "4:N"},
     {"1000001"}},
    {"addresses converted without a code field",
     "Zip57Box",
     {{Type, "Zip57_FieldNamesCombo", "住所1,住所2"}},
     "FLD(\"住所1\") + FLD(\"住所2\") | ZIP7(\"\")",
     {"CONVERT_ZIP5TO7", "1:", "2:住所1,住所2", "3:7", "4:N"},
     {"1000001"}},
    {"an old five-digit code converted, with hyphen and mark",
     "Zip57Box",
     {{Type, "Zip57_FieldNamesCombo", "住所1,住所2"},
      {Choose, "Zip57_ZipCombo", "旧郵便番号"},
      {Click, "Zip57_Format", "1"},
      {Click, "Zip57_Mark", "1"}},
     "\"〒\" + (FLD(\"住所1\") + FLD(\"住所2\") | ZIP7(FLD(\"旧郵便番号\")) | LT(1,3)) +\"-\" + "
     "(FLD(\"住所1\") + FLD(\"住所2\") | ZIP7(FLD(\"旧郵便番号\")) | RT(1,4))",
     {"CONVERT_ZIP5TO7", "1:旧郵便番号", "2:住所1,住所2", "3:7-", "4:Y"},
     {"〒100-0001"}},
    {"the whole converted code with the mark",
     "Zip57Box",
     {{Type, "Zip57_FieldNamesCombo", "住所1,住所2"}, {Click, "Zip57_Mark", "1"}},
     "\"〒\" + (FLD(\"住所1\") + FLD(\"住所2\") | ZIP7(\"\"))",
     {"CONVERT_ZIP5TO7", "1:", "2:住所1,住所2", "3:7", "4:Y"},
     {"〒1000001"}},
    {"a text before",
     "PrecSuccBox",
     {{Type, "PrecSucc_FieldNamesCombo", "金額"}, {Choose, "PrecSucc_PrecCombo", "￥"}},
     "\"￥\"+FLD(\"金額\")",
     {"PREC_SUCC_STR", "1:金額", "2:￥", "3:"},
     {"￥-1234.5"}},
    {"two fields and an honorific after",
     "PrecSuccBox",
     {{Type, "PrecSucc_FieldNamesCombo", "姓,名"}, {Choose, "PrecSucc_SuccCombo", "　様"}},
     "FLD(\"姓\") +FLD(\"名\")+\"　様\"",
     {"PREC_SUCC_STR", "1:姓,名", "2:", "3:　様"},
     {"山田太郎　様"}},
    {"a text between two fields",
     "Insert_Group",
     {{Type, "Insert_Edit1", "会社コード"}, {Choose, "Insert_InsCombo1", "-"}, {Type, "Insert_Edit2", "支店コード"}},
     "FLD(\"会社コード\") + \"-\" + FLD(\"支店コード\")",
     {"INSERT_STR", "F1:会社コード", "F2:支店コード", "F3:", "I1:-", "I2:", "I3:"},
     {"A01-23"}},
    {"an inserted text alone",
     "Insert_Group",
     {{Choose, "Insert_InsCombo1", "-"}},
     "\"-\"",
     {"INSERT_STR", "F1:", "F2:", "F3:", "I1:-", "I2:", "I3:"},
     {"-"}},
    {"the start of a field",
     "ExpChar_Group",
     {{Choose, "Exp_Fields", "出荷コード"}, {Number, "Exp_Length", "5"}},
     "FLD( \"出荷コード\" )|LT( 1 , 5 )",
     {"EXP_CHAR", "1:出荷コード", "2:LT", "3:1", "4:5"},
     {"SHIP-"}},
    {"the end of a field",
     "ExpChar_Group",
     {{Choose, "Exp_Fields", "出荷コード"}, {Click, "Exp_TopOrLast", "1"}, {Number, "Exp_Length", "5"}},
     "FLD( \"出荷コード\" )|RT( 1 , 5 )",
     {"EXP_CHAR", "1:出荷コード", "2:RT", "3:1", "4:5"},
     {"12345"}},
    {"to full width",
     "HanToZen_Group",
     {{Type, "HanToZen_Fields", "氏名"}},
     "FLD(\"氏名\") | ZEN()",
     {"HAN_TO_ZEN", "1:氏名"},
     {"ヤマダ　タロウ"}},
    {"characters replaced",
     "Replace_Group",
     {{Type, "Replace_Fields", "電話番号"}, {Type, "Replace_Before", "()"}, {Type, "Replace_After", "--"}},
     "FLD(\"電話番号\") | REP( \"()\" , \"--\" )",
     {"REPLACE_CHAR", "1:電話番号", "2:()", "3:--"},
     {"-03-1234-5678"}},
    {"the prefecture removed",
     "AAT_Group",
     {{Type, "AAT_Fields", "住所"}},
     "FLD(\"住所\") | AAT()",
     {"AAT_STRING", "1:住所"},
     {"千代田区千代田1-1"}},
    {"kanji digits, hyphens kept",
     "ToZenNum_Group",
     {{Type, "ToZenNum_Fields", "住所"}},
     "FLD(\"住所\") | ZNUM( \"\")",
     {"TO_ZEN_NUM", "1:住所", "2:0"},
     {"東京都千代田区千代田一-一"}},
    {"kanji digits, hyphens for vertical text",
     "ToZenNum_Group",
     {{Type, "ToZenNum_Fields", "住所"}, {Choose, "ToZenNum_RepChar", "縦書き用に「｜」に置き換える"}},
     "FLD(\"住所\") | ZNUM( \"－\")",
     {"TO_ZEN_NUM", "1:住所", "2:1"},
     {"東京都千代田区千代田一－一"}},
    {"kanji digits joined by の",
     "ToZenNum_Group",
     {{Type, "ToZenNum_Fields", "住所"}, {Choose, "ToZenNum_RepChar", "「の」に置き換える"}},
     "FLD(\"住所\") | ZNUM( \"の\")",
     {"TO_ZEN_NUM", "1:住所", "2:2"},
     {"東京都千代田区千代田一の一"}},
    {"customer barcode data",
     "CustomerBox",
     {{Type, "Customer_FieldNamesCombo", "住所1,住所2"}, {Choose, "Customer_ZipCombo", "郵便番号"}},
     "FLD(\"住所1\") +FLD(\"住所2\") |JPC(FLD(\"郵便番号\"))",
     {"MAKE_CUSTOMER_BARCODE", "1:郵便番号", "2:住所1,住所2"},
     {"10000011-1"}},
    {"JAN-8 data",
     "Jan8Box",
     {{Type, "Jan8_MakerEdit", "0000"}, {Choose, "Jan8_ItemCombo", "商品番号"}},
     "\"490000\" + FLD(\"商品番号\")",
     {"MAKE_JAN", "1:49", "2:0000", "3:商品番号"},
     {"49000012345"}},
    {"JAN-13 data",
     "Jan13Box",
     {{Type, "Jan13_CountryEdit", "45"}, {Type, "Jan13_MakerEdit", "12345"}, {Choose, "Jan13_ItemCombo", "商品番号"}},
     "\"4512345\" + FLD(\"商品番号\")",
     {"MAKE_JAN", "1:45", "2:12345", "3:商品番号"},
     {"451234512345"}},
    {"an identifier and its fields",
     "Ean128_Group",
     {{Choose, "Ean128_AI1", "(01)  出荷コンテナコード"}, {Type, "Ean128_Fields1", "梱包タイプ,企業コード"}},
     "\"(01)\" + FLD(\"梱包タイプ\")+FLD(\"企業コード\")",
     {"EAN128", "AI_1:2", "FLD_1:梱包タイプ,企業コード", "AI_2:0", "FLD_2:", "AI_3:0", "FLD_3:", "AI_4:0", "FLD_4:"},
     {"(01)14912345678901"}},
    {"an identifier alone",
     "Ean128_Group",
     {{Choose, "Ean128_AI1", "(01)  出荷コンテナコード"}},
     "\"(01)\"",
     {"EAN128", "AI_1:2", "FLD_1:", "AI_2:0", "FLD_2:", "AI_3:0", "FLD_3:", "AI_4:0", "FLD_4:"},
     {"(01)"}},
    {"two rows, a three-digit identifier",
     "Ean128_Group",
     {{Type, "Ean128_Fields1", "梱包タイプ"}, {Choose, "Ean128_AI2", "(400) 業務管理番号(顧客の発注番号)"},
      {Choose, "Ean128_Fields2", "会社コード"}},
     "FLD(\"梱包タイプ\") + \"(400)\" + FLD(\"会社コード\")",
     {"EAN128", "AI_1:0", "FLD_1:梱包タイプ", "AI_2:8", "FLD_2:会社コード", "AI_3:0", "FLD_3:", "AI_4:0", "FLD_4:"},
     {"1(400)A01"}},
    {"a date in the first example's format",
     "DateFormat_Group",
     {{Choose, "DateFormat_Field", "登録日"}},
     "FLD( \"登録日\" )|DTFMT( \"yyyy'年'm'月'd'日'\" )",
     {"DATE_FORMAT", "1:登録日", "2:yyyy'年'm'月'd'日'"},
     {"2024年1月15日"}},
    {"a time in a chosen example's format",
     "TimeFormat_Group",
     {{Choose, "TimeFormat_Field", "出勤時刻"}, {Choose, "TimeFormat_FormatList", "時刻 hh:nn"}},
     "FLD( \"出勤時刻\" )|TMFMT( \"hh:nn\" )",
     {"TIME_FORMAT", "1:出勤時刻", "2:hh:nn"},
     {"09:05"}},
    {"a time in a typed format",
     "TimeFormat_Group",
     {{Choose, "TimeFormat_Field", "出勤時刻"}, {Type, "TimeFormat_Format", "h'時'"}},
     "FLD( \"出勤時刻\" )|TMFMT( \"h'時'\" )",
     {"TIME_FORMAT", "1:出勤時刻", "2:h'時'"},
     {"9時"}},
    {"five days later",
     "AddDate_Group",
     {{Choose, "AddDate_Field", "登録日"}, {Choose, "AddDate_FormatList", "日付 yyyy/mm/dd"}, {Number, "AddDate_Day", "5"}},
     "FLD( \"登録日\" ) | DTCALC( \"0\" , \"0\" , \"5\" ) | DTFMT( \"yyyy/mm/dd\" )",
     {"ADD_DATE", "1:登録日", "2:yyyy/mm/dd", "3:0", "4:0", "5:5"},
     {"2024/01/20"}},
    {"a year and a month later",
     "AddDate_Group",
     {{Choose, "AddDate_Field", "登録日"}, {Number, "AddDate_Year", "1"}, {Number, "AddDate_Month", "1"}},
     "FLD( \"登録日\" ) | DTCALC( \"1\" , \"1\" , \"0\" ) | DTFMT( \"yyyy'年'm'月'd'日'\" )",
     {"ADD_DATE", "1:登録日", "2:yyyy'年'm'月'd'日'", "3:1", "4:1", "5:0"},
     {"2025年2月15日"}},
    {"a number with separators after a yen sign",
     "NumFormat_Group",
     {{Choose, "NumFormat_Field", "金額"}, {Click, "NumFormat_NumKanmaCheck", ""},
      {Choose, "NumFormat_NumAppendBeforeCombo", "\\"}},
     "FLD( \"金額\" ) | NUMFMT( \"1\", \"0\", \"0\", \"ORG\", \"\\\", \"\" )",
     {"NUM_FORMAT", "1:金額", "2:C", "3:0", "4:0", "5:0を表示", "6:\\", "7:"},
     {"-\\1,235"}},
    {"two decimals, a negative form and a unit",
     "NumFormat_Group",
     {{Choose, "NumFormat_Field", "金額"}, {Click, "NumFormat_NumKanmaCheck", ""},
      {Number, "NumFormat_NumFracEdit", "2"}, {Choose, "NumFormat_NumMinaCombo", "▲1,234.57"},
      {Choose, "NumFormat_NumZeroCombo", "ゼロ"}, {Choose, "NumFormat_NumAppendAfterCombo", "円"}},
     "FLD( \"金額\" ) | NUMFMT( \"1\", \"2\", \"3\", \"ゼロ\", \"\", \"円\" )",
     {"NUM_FORMAT", "1:金額", "2:C", "3:2", "4:3", "5:ゼロ", "6:", "7:円"},
     {"▲1,234.50円"}},
    {"a hundred added first",
     "AddNum_Group",
     {{Choose, "AddNumFormat_Field", "金額"}, {Click, "AddNumFormat_NumKanmaCheck", ""},
      {Choose, "AddNumFormat_NumAppendBeforeCombo", "\\"}, {Number, "AddNumFormat_CalcNum", "100"}},
     "FLD( \"金額\" ) | NUMCALC( \"100.000\" ) | NUMFMT( \"1\", \"0\", \"0\", \"ORG\", \"\\\", \"\" )",
     {"CALC_NUM", "1:金額", "2:C", "3:0", "4:0", "5:0を表示", "6:\\", "7:", "8:100.000"},
     {"-\\1,135"}},
    {"a fraction taken away",
     "AddNum_Group",
     {{Choose, "AddNumFormat_Field", "金額"}, {Number, "AddNumFormat_NumFracEdit", "3"},
      {Number, "AddNumFormat_CalcNum", "-0.25"}},
     "FLD( \"金額\" ) | NUMCALC( \"-0.250\" ) | NUMFMT( \"0\", \"3\", \"0\", \"ORG\", \"\", \"\" )",
     {"CALC_NUM", "1:金額", "2:N", "3:3", "4:0", "5:0を表示", "6:", "7:", "8:-0.250"},
     {"-1234.750"}},
    {"a field name with double quotes, doubled",
     "ConcatNameBox",
     {{Choose, "ConcatName_FamilyCombo", "型\"式"}, {Choose, "ConcatName_NameCombo", "名"}},
     "FLD(\"型\"\"式\") + FLD(\"名\")",
     {"CONCAT_NAME", "1:型\"式", "2:名", "3:なし", "4:"},
     {"X-1太郎"}},
    {"a field name written as it stands has its quotes doubled too",
     "ExpChar_Group",
     {{Choose, "Exp_Fields", "型\"式"}},
     "FLD( \"型\"\"式\" )|LT( 1 , 1 )",
     {"EXP_CHAR", "1:型\"式", "2:LT", "3:1", "4:1"},
     {"X"}},
    {"an inserted text with a double quote",
     "Insert_Group",
     {{Type, "Insert_InsCombo1", "a\"b"}},
     "\"a\"\"b\"",
     {"INSERT_STR", "F1:", "F2:", "F3:", "I1:a\"b", "I2:", "I3:"},
     {"a\"b"}},
    {"a replacement with a double quote",
     "Replace_Group",
     {{Type, "Replace_Fields", "電話番号"}, {Type, "Replace_Before", "()"}, {Type, "Replace_After", "\"'"}},
     "FLD(\"電話番号\") | REP( \"()\" , \"\"\"'\" )",
     {"REPLACE_CHAR", "1:電話番号", "2:()", "3:\"'"},
     {"\"03'1234-5678"}},
    {"a typed date format with double quotes",
     "DateFormat_Group",
     {{Choose, "DateFormat_Field", "登録日"}, {Type, "DateFormat_Format", "yyyy\"年\""}},
     "FLD( \"登録日\" )|DTFMT( \"yyyy\"\"年\"\"\" )",
     {"DATE_FORMAT", "1:登録日", "2:yyyy\"年\""},
     {"2024年"}},
    {"a number's texts with double quotes",
     "NumFormat_Group",
     {{Choose, "NumFormat_Field", "金額"}, {Type, "NumFormat_NumZeroCombo", "\"0\""}},
     "FLD( \"金額\" ) | NUMFMT( \"0\", \"0\", \"0\", \"\"\"0\"\"\", \"\", \"\" )",
     {"NUM_FORMAT", "1:金額", "2:N", "3:0", "4:0", "5:\"0\"", "6:", "7:"},
     {"-1235"}},
};

// All rows share one host, so this also shows that nothing of one row leaks into the next. The
// checks are EXPECTs, which lets the later rows run after a failed one.
TEST_F(MacroWizardPagesTest, EachPageWritesItsMacroAndParametersAndTheMacroWorks)
{
    for (const TWizardRow& row : kWizardRows) {
        // Adds the row's description to each failure below, also to those raised inside the
        // driver's helpers, whose own line numbers would not tell the rows apart.
        SCOPED_TRACE(row.Why);
        const TPageDriver page = Open(row.Page);
        // The order of the acts is part of the case. In "the last four digits drop the mark" the
        // mark is clicked first and the format afterwards, and the saved parameter has to end as
        // 3:N.
        for (const TAct& act : row.Acts)
            page.Act(act);
        // Double quotes in names and texts must arrive doubled in the macro: the field 型"式 is
        // written as FLD("型""式"). The parameters checked next keep the single quote, as they are
        // not macro text.
        EXPECT_EQ(Macro(), QString::fromUtf8(row.Macro));
        EXPECT_EQ(Utf8(host->Params), Texts(row.Params));
        EXPECT_TRUE(OkEnabled());
        EXPECT_EQ(host->LastSender, host->Memo) << "the host is told";
        // Some values need working out. RT(1,4) counts from the right, so 1000001 gives 0001.
        // NUMFMT without decimals turns -1234.5 into -\1,235, rounding the half away from zero and
        // putting the sign before the yen sign; with 100 added first, -1134.5 gives -\1,135. REP
        // pairs characters by position, so "()" and "--" turn (03)1234-5678 into -03-1234-5678.
        EXPECT_EQ(Value(), Texts(row.Value));
    }
}


// Has no expected fields, as one outcome holds for the whole table: no macro, no parameters, OK
// off.
struct TRefusedRow {
    const char* Why;
    const char* Page;
    // Where the acts first complete the input and then take a part away, as with the given name
    // emptied again, the row shows that an already written macro is removed and not merely left
    // unwritten. Rows that type a field name need a page that accepts only a chosen one; the
    // address pages do accept typed names.
    std::vector<TAct> Acts;
};

// Inputs a wizard needs and does not have: it writes nothing and OK stays off.
const TRefusedRow kRefusedRows[] = {
    {"a given name emptied again",
     "ConcatNameBox",
     {{Choose, "ConcatName_FamilyCombo", "姓"}, {Choose, "ConcatName_NameCombo", "名"},
      {Type, "ConcatName_NameCombo", ""}}},
    {"no family name", "ConcatNameBox", {{Choose, "ConcatName_NameCombo", "名"}}},
    {"no address fields", "ConcatAddressBox", {{Click, "ConcatAddr_MultipleLines", ""}}},
    {"replacement texts of different lengths",
     "Replace_Group",
     {{Type, "Replace_Fields", "電話番号"}, {Type, "Replace_Before", "ab"}, {Type, "Replace_After", "c"}}},
    {"an inserted text taken out again", "Insert_Group", {{Type, "Insert_Edit1", "会社コード"}, {Type, "Insert_Edit1", ""}}},
    {"a field name typed, not chosen", "ExpChar_Group", {{Type, "Exp_Fields", "出荷コード"}}},
    {"a date field typed, not chosen", "DateFormat_Group", {{Type, "DateFormat_Field", "登録日"}}},
    {"no date format", "DateFormat_Group", {{Choose, "DateFormat_Field", "登録日"}, {Type, "DateFormat_Format", ""}}},
    {"a number field typed, not chosen", "NumFormat_Group", {{Type, "NumFormat_Field", "金額"}}},
    {"a one-digit country code",
     "Jan13Box",
     {{Type, "Jan13_CountryEdit", "4"}, {Type, "Jan13_MakerEdit", "12345"}, {Choose, "Jan13_ItemCombo", "商品番号"}}},
    {"a four-digit maker code on the JAN-13 page",
     "Jan13Box",
     {{Type, "Jan13_MakerEdit", "1234"}, {Choose, "Jan13_ItemCombo", "商品番号"}}},
    {"a full-width digit as the country code: two bytes, but no digit",
     "Jan8Box",
     {{Type, "Jan8_CountryEdit", "４"}, {Type, "Jan8_MakerEdit", "0000"}, {Choose, "Jan8_ItemCombo", "商品番号"}}},
    {"full-width digits as the maker code",
     "Jan8Box",
     {{Type, "Jan8_MakerEdit", "００"}, {Choose, "Jan8_ItemCombo", "商品番号"}}},
    {"no address for the customer barcode", "CustomerBox", {{Choose, "Customer_ZipCombo", "郵便番号"}}},
    {"no postal-code field", "Zip7Box", {{Type, "Zip7_ZipCombo", ""}}},
    {"no address to convert", "Zip57Box", {{Choose, "Zip57_ZipCombo", "郵便番号"}}},
};

TEST_F(MacroWizardPagesTest, WithoutWhatItNeedsAWizardWritesNothingAndOkStaysOff)
{
    for (const TRefusedRow& row : kRefusedRows) {
        SCOPED_TRACE(row.Why);
        const TPageDriver page = Open(row.Page);
        for (const TAct& act : row.Acts)
            page.Act(act);
        // The memo must be empty, not just unchanged, and the parameters with it. Either one left
        // behind would describe settings the page no longer shows.
        EXPECT_EQ(Macro(), QString());
        EXPECT_TRUE(host->Params.empty());
        EXPECT_FALSE(OkEnabled());
    }
}

// Goes the way round: acts give parameters, the parameters alone fill the page again, and the page
// writes from what it shows. A setting that is saved but not shown again, or shown but not saved,
// breaks the comparison at the end.
TEST_F(MacroWizardPagesTest, SavedSettingsReopenTheirPageAndWriteTheSameMacroAgain)
{
    for (const TWizardRow& row : kWizardRows) {
        SCOPED_TRACE(row.Why);
        const TPageDriver page = Open(row.Page);
        for (const TAct& act : row.Acts)
            page.Act(act);
        // Taken as copies, because the panel is refreshed below and the reopened page writes into
        // the host's parameters and memo again.
        const TStrings saved = host->Params;
        const QString macro = Macro();
        host->Params = saved;
        // Emptied so that the later check on an empty macro can tell whether showing the settings
        // wrote something.
        host->Memo->clear();
        host->Refresh();
        TMacroWizard* reopened = host->Current();
        ASSERT_NE(reopened, nullptr);
        // Both JAN pages save one id; the later one shows it.
        const QString expectedPage = row.Page == std::string("Jan8Box") ? QStringLiteral("Jan13Box")
                                                                        : QString::fromLatin1(row.Page);
        EXPECT_EQ(reopened->Page()->objectName(), expectedPage);
        EXPECT_EQ(Macro(), QString()) << "showing settings writes nothing";
        // The round trip cannot go on for a JAN-8 row. Its page takes a four-digit maker code such
        // as 0000, while the JAN-13 page that opens needs five digits and would write nothing.
        if (expectedPage != QString::fromLatin1(row.Page))
            continue;
        // Makes the page write from its controls without any of them having changed, so the macro
        // can only come from the restored settings.
        reopened->Change(nullptr);
        EXPECT_EQ(Macro(), macro);
        EXPECT_EQ(Utf8(host->Params), Utf8(saved));
    }
}

// Starts from saved parameters instead of acts, so it can also use settings the pages would not
// write themselves, such as missing keys, stray blanks or texts in place of numbers.
class MacroWizardRestoreTest : public MacroWizardPagesTest {
protected:
    // Opens the panel over saved parameters.
    TPageDriver Reopen(std::initializer_list<const char*> params)
    {
        // Earlier parameters are dropped first, since a test may reopen several times on one host
        // and leftover lines would mix with the new ones.
        host->Params.clear();
        for (const char* line : params)
            host->Params.push_back(Utf8ToSjis(line));
        host->Memo->clear();
        host->Refresh();
        // An ASSERT is not possible in a function that returns a value. The failure is recorded
        // here, and the panel then takes the page's place below so that making the driver does not
        // dereference null.
        EXPECT_NE(host->Current(), nullptr);
        return TPageDriver(host->Current() ? host->Current()->Page() : host->Panel);
    }
    QString Shown() const { return host->Current() ? host->Current()->Page()->objectName() : QString(); }
    QString TabShown() const { return host->Tab->tabText(host->Tab->currentIndex()); }
};

// A missing key is not the same as a saved N: without a line "3:" the mark is shown as on, while
// "3:N" from the Zip7Box rows stands for off.
TEST_F(MacroWizardRestoreTest, PostalCodeSettingsOpenTheirTabAndAMissingMarkKeyTurnsTheMarkOn)
{
    const TPageDriver page = Reopen({"FORMAT_ZIP7", "1:郵便番号", "2:7-"});
    EXPECT_EQ(TabShown(), QStringLiteral("郵便番号"));
    EXPECT_EQ(host->Combo->currentText(), QStringLiteral("郵便番号(７桁)"));
    EXPECT_EQ(Shown(), QStringLiteral("Zip7Box"));
    EXPECT_EQ(page.Combo("Zip7_ZipCombo")->currentText(), QStringLiteral("郵便番号"));
    // The saved format is a code, not a position. The buttons in order stand for 7, 7-, 3 and 4,
    // so "7-" has to select number 1.
    EXPECT_EQ(page.Find<TWizardRadioGroup>("Zip7_Format")->ItemIndex(), 1);
    EXPECT_EQ(page.Find<TWizardRadioGroup>("Zip7_Mark")->ItemIndex(), 1);
    EXPECT_TRUE(page.Find<TWizardRadioGroup>("Zip7_Mark")->isEnabled());

    // The last four digits take no mark, whatever was saved.
    const TPageDriver last4 = Reopen({"CONVERT_ZIP5TO7", "1:郵便番号", "2:住所1", "3:4", "4:Y"});
    // The code 4 belongs to the button numbered 3. On this page the format is saved under key 3
    // and the mark under key 4, one place further on than on the Zip7 page.
    EXPECT_EQ(last4.Find<TWizardRadioGroup>("Zip57_Format")->ItemIndex(), 3);
    EXPECT_EQ(last4.Find<TWizardRadioGroup>("Zip57_Mark")->ItemIndex(), 0);
    // Resetting the mark is not enough. Its group is disabled too, so the saved Y cannot be
    // brought back while this format is chosen.
    EXPECT_FALSE(last4.Find<TWizardRadioGroup>("Zip57_Mark")->isEnabled());
    EXPECT_EQ(last4.Combo("Zip57_FieldNamesCombo")->currentText(), QStringLiteral("住所1"));
}

// "Back on" in the name means that the group can be used again. The mark itself is not remembered,
// and the user has to choose it once more.
TEST_F(MacroWizardRestoreTest, ChoosingTheLastFourDigitsTurnsTheMarkOffAndBackOn)
{
    const TPageDriver page = Open("Zip7Box");
    page.Act({Click, "Zip7_Mark", "1"});
    page.Act({Click, "Zip7_Format", "3"});
    auto* mark = page.Find<TWizardRadioGroup>("Zip7_Mark");
    EXPECT_EQ(mark->ItemIndex(), 0);
    EXPECT_FALSE(mark->isEnabled());
    page.Act({Click, "Zip7_Format", "2"});
    EXPECT_TRUE(mark->isEnabled());
    EXPECT_EQ(mark->ItemIndex(), 0) << "the mark stays as the format left it";
}

TEST_F(MacroWizardRestoreTest, DateFormatsShowTheSavedFormatAndItsExampleWhenItIsOne)
{
    struct TCase {
        const char* Saved;
        const char* Shown;
        // Position in the list of examples. 0 is the first example and also what is shown for a
        // format that is none of them, as yy'/'m, so only the cases with 3 and 2 show that a match
        // is found.
        int Example;
    };
    const TCase cases[] = {
        {"2:yy'/'m", "yy'/'m", 0},
        {"2:yyyy/m/d", "yyyy/m/d", 3},
        {"2:yyyy.mm.dd", "yyyy.mm.dd", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Saved);
        const TPageDriver page = Reopen({"DATE_FORMAT", "1:登録日", c.Saved});
        EXPECT_EQ(Shown(), QStringLiteral("DateFormat_Group"));
        EXPECT_EQ(page.Combo("DateFormat_Field")->currentText(), QStringLiteral("登録日"));
        // The format box keeps the saved text even when no example matches. If the list's entry
        // were copied into it on reopening, a user's own format would be lost.
        EXPECT_EQ(page.Find<QLineEdit>("DateFormat_Format")->text(), QString::fromUtf8(c.Shown));
        EXPECT_EQ(page.Combo("DateFormat_FormatList")->currentIndex(), c.Example);
    }
}

// The order of the entries matters as well as their text, since the tests on saved formats refer
// to them by position and the first one is the preset.
TEST_F(MacroWizardRestoreTest, TheExamplesAreTheNumberingFormatsInDisplayForm)
{
    const TPageDriver date = Open("DateFormat_Group");
    EXPECT_EQ(Entries(*date.Combo("DateFormat_FormatList")),
              Texts({"日付 yyyy'年'm'月'd'日'", "日付 yyyy/mm/dd", "日付 yyyy.mm.dd", "日付 yyyy/m/d", "日付 yyyy.m.d"}));
    const TPageDriver time = Open("TimeFormat_Group");
    EXPECT_EQ(Entries(*time.Combo("TimeFormat_FormatList")),
              Texts({"時刻 ampm h'時'n'分'", "時刻 h'時'n'分'", "時刻 hh:nn:ss", "時刻 h:n:s", "時刻 hh:nn"}));
    EXPECT_EQ(time.Combo("TimeFormat_FormatList")->currentIndex(), 0);
    // A page opened without settings already has a usable format, the text of the first example
    // without its leading word. That is why the date row in the table only chooses a field.
    EXPECT_EQ(time.Find<QLineEdit>("TimeFormat_Format")->text(), QStringLiteral("ampm h'時'n'分'"));
}

// Year, month and day are read in that order, and reading ends at the first value that is not a
// whole number. What follows stays 0 even if it is valid.
TEST_F(MacroWizardRestoreTest, AddedAmountsStopAtTheFirstValueThatIsNoWholeNumber)
{
    struct TCase {
        const char* Year;
        const char* Month;
        const char* Day;
        std::array<int32_t, 3> Shown;
    };
    // With 2, x, 7 the year is kept and the day's 7 is not used, giving 2, 0, 0. 1.5 is no whole
    // number and stops at once. Blanks around a number do no harm, but an empty value stops the
    // reading like a text does.
    const TCase cases[] = {
        {"3:2", "4:3", "5:7", {2, 3, 7}},
        {"3:2", "4:x", "5:7", {2, 0, 0}},
        {"3:1.5", "4:3", "5:7", {0, 0, 0}},
        {"3: 4 ", "4:", "5:7", {4, 0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Year) + c.Month + c.Day);
        const TPageDriver page = Reopen({"ADD_DATE", "1:登録日", "2:yyyy/mm/dd", c.Year, c.Month, c.Day});
        const std::array<int32_t, 3> shown = {page.Find<TMySpinEdit>("AddDate_Year")->Value(),
                                              page.Find<TMySpinEdit>("AddDate_Month")->Value(),
                                              page.Find<TMySpinEdit>("AddDate_Day")->Value()};
        EXPECT_EQ(shown, c.Shown);
    }
}

TEST_F(MacroWizardRestoreTest, AnAddedNumberReopensWithItsValueAndFormat)
{
    struct TCase {
        const char* Saved;
        // The fraction edit holds its value as a whole number of thousandths, so 100.000 is 100000
        // and no floating-point comparison is needed.
        int32_t Thousandths;
    };
    // Digits beyond the third are cut off, not rounded: -12.3456 becomes -12345 and 0.0009 becomes
    // 0. A text that is no number, or an empty one, gives 0.
    const TCase cases[] = {{"8:100.000", 100000}, {"8:-12.3456", -12345}, {"8:0.0009", 0}, {"8:abc", 0}, {"8:", 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Saved);
        const TPageDriver page =
            Reopen({"CALC_NUM", "1:金額", "2:C", "3:2", "4:1", "5:ゼロ", "6:￥", "7:円", c.Saved});
        EXPECT_EQ(Shown(), QStringLiteral("AddNum_Group"));
        EXPECT_EQ(page.Find<TFracSpinEdit>("AddNumFormat_CalcNum")->Value(), c.Thousandths);
        EXPECT_EQ(page.Combo("AddNumFormat_Field")->currentText(), QStringLiteral("金額"));
        EXPECT_TRUE(page.Find<QCheckBox>("AddNumFormat_NumKanmaCheck")->isChecked());
        EXPECT_EQ(page.Find<TMySpinEdit>("AddNumFormat_NumFracEdit")->Value(), 2);
        // The settings save only the position of the negative form, here 1. Its text is made from
        // the separators and the two decimals, so this line also shows that the samples fit the
        // restored settings.
        EXPECT_EQ(page.Combo("AddNumFormat_NumMinaCombo")->currentText(), QStringLiteral("(1,234.57)"));
        EXPECT_EQ(page.Combo("AddNumFormat_NumZeroCombo")->currentText(), QStringLiteral("ゼロ"));
        EXPECT_EQ(page.Combo("AddNumFormat_NumAppendBeforeCombo")->currentText(), QStringLiteral("￥"));
        EXPECT_EQ(page.Combo("AddNumFormat_NumAppendAfterCombo")->currentText(), QStringLiteral("円"));
    }
}

// The id MAKE_JAN does not tell the two lengths apart, so settings with it open the thirteen-digit
// page. Here they also fit that page, with two digits for the country and five for the maker.
TEST_F(MacroWizardRestoreTest, JanSettingsReopenOnTheThirteenDigitPage)
{
    const TPageDriver page = Reopen({"MAKE_JAN", "1:45", "2:12345", "3:商品番号"});
    EXPECT_EQ(Shown(), QStringLiteral("Jan13Box"));
    EXPECT_EQ(TabShown(), QStringLiteral("ﾊﾞｰｺｰﾄﾞ"));
    EXPECT_EQ(page.Find<QLineEdit>("Jan13_CountryEdit")->text(), QStringLiteral("45"));
    EXPECT_EQ(page.Find<QLineEdit>("Jan13_MakerEdit")->text(), QStringLiteral("12345"));
    EXPECT_EQ(page.Combo("Jan13_ItemCombo")->currentText(), QStringLiteral("商品番号"));
}

// The entries are samples made anew when the separators or the decimals change. The choice must
// survive that by its position, because its text changes from △1235 to △1,234.57.
TEST_F(MacroWizardRestoreTest, NegativeSamplesFollowTheSeparatorsAndDecimalsKeepingTheChoice)
{
    const TPageDriver page = Open("NumFormat_Group");
    QComboBox* negative = page.Combo("NumFormat_NumMinaCombo");
    EXPECT_EQ(Entries(*negative), Texts({"-1235", "(1235)", "△1235", "▲1235"}));
    page.Act({Choose, "NumFormat_NumMinaCombo", "△1235"});
    page.Act({Click, "NumFormat_NumKanmaCheck", ""});
    page.Act({Number, "NumFormat_NumFracEdit", "2"});
    // Fetched again so that the check does not depend on the earlier QComboBox having outlived the
    // acts.
    negative = page.Combo("NumFormat_NumMinaCombo");
    EXPECT_EQ(Entries(*negative), Texts({"-1,234.57", "(1,234.57)", "△1,234.57", "▲1,234.57"}));
    EXPECT_EQ(negative->currentIndex(), 2);
    page.Act({Number, "NumFormat_NumFracEdit", "10"});
    // The samples are cut from one longer number, 1234.5678912345, rounded to the decimals asked
    // for: none gives 1235, two give 1,234.57, and ten show it whole.
    EXPECT_EQ(page.Combo("NumFormat_NumMinaCombo")->itemText(0), QStringLiteral("-1,234.5678912345"));
}

// The barcode list keeps the macro-editing tab but drops the other categories, so the barcode tab
// moves from the third place to the first. Code that needs a tab must therefore look for its
// category and not rely on a position.
TEST_F(MacroWizardRestoreTest, TheFullRegistryShowsItsCategoriesInOrderAndTheBarcodeListItsOwn)
{
    host->Refresh();
    EXPECT_EQ(Tabs(*host->Tab), Texts({"文字", "郵便番号", "ﾊﾞｰｺｰﾄﾞ", "数値", "日付", "ﾏｸﾛ編集"}));
    host->Refresh(true);
    EXPECT_EQ(Tabs(*host->Tab), Texts({"ﾊﾞｰｺｰﾄﾞ", "ﾏｸﾛ編集"}));
    host->Tab->setCurrentIndex(0);
    EXPECT_EQ(Entries(*host->Combo),
              Texts({"郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ", "JAN(8桁)ﾊﾞｰｺｰﾄﾞ", "JAN(13桁)ﾊﾞｰｺｰﾄﾞ", "EAN128ﾊﾞｰｺｰﾄﾞ"}));
}

struct TOkRow {
    const char* Page;
    std::vector<TAct> Acts;
    // The barcode kind expected after OK. Inside this struct the name hides the alias Type, but
    // the rows are written outside it, where Type still means the act.
    uint8_t Type;
};

TEST_F(MacroWizardRestoreTest, OkOfABarcodeWizardSetsTheBarcodeKind)
{
    // The rows hold only what turns OK on. The JAN rows give just the maker code: the country code
    // is preset and the item field may stay empty.
    const TOkRow rows[] = {
        {"CustomerBox", {{Type, "Customer_FieldNamesCombo", "住所1"}}, 9},
        {"Jan8Box", {{Type, "Jan8_MakerEdit", "0000"}}, 0},
        {"Jan13Box", {{Type, "Jan13_MakerEdit", "12345"}}, 1},
    };
    for (const TOkRow& row : rows) {
        SCOPED_TRACE(row.Page);
        // Opened with kind 5, which is none of the expected 9, 0 and 1, so a kind that OK did not
        // set cannot pass for the right one.
        const TPageDriver page = Open(row.Page, 5);
        for (const TAct& act : row.Acts)
            page.Act(act);
        // Clicking a disabled button has no effect. Without this stop the kind would stay 5 and
        // the last check would point to the wrong cause.
        ASSERT_TRUE(OkEnabled());
        EXPECT_EQ(host->Wizards->BarcodeType(), 5) << "only OK decides";
        host->Wizards->OkButton()->click();
        EXPECT_EQ(host->Wizards->BarcodeType(), row.Type);
    }
    // The other wizards leave the kind as it is.
    const TPageDriver ean = Open("Ean128_Group", 5);
    ean.Act({Choose, "Ean128_AI1", "(01)  出荷コンテナコード"});
    host->Wizards->OkButton()->click();
    EXPECT_EQ(host->Wizards->BarcodeType(), 5);
}

// The limits are in bytes, not characters: a full-width digit or a kanji takes two, a half-width
// kana one, so 漢字1 counts 5. The euro sign, which Shift-JIS does not have, counts two as well.
TEST(WizardCodeLimits, ShiftJisBytesAreCounted)
{
    struct TCase {
        const char* Text;
        int Bytes;
    };
    const TCase cases[] = {{"", 0}, {"49", 2}, {"４", 2}, {"ｱｲ", 2}, {"漢字1", 5}, {"€", 2}};
    for (const TCase& c : cases)
        EXPECT_EQ(SjisByteCount(QString::fromUtf8(c.Text)), c.Bytes) << c.Text;
    TSjisLengthValidator two(2, nullptr);
    struct TInput {
        const char* Text;
        QValidator::State State;
    };
    // The validator looks at length alone. ４ is acceptable with its two bytes although the JAN
    // pages refuse it later as no digit. Too long a text is Invalid and not Intermediate, which
    // makes a line edit reject the key.
    const TInput inputs[] = {{"49", QValidator::Acceptable},
                             {"４", QValidator::Acceptable},
                             {"491", QValidator::Invalid},
                             {"４9", QValidator::Invalid}};
    for (const TInput& input : inputs) {
        // validate takes the text and the cursor position by non-const reference, so both need to
        // be variables.
        QString text = QString::fromUtf8(input.Text);
        int position = 0;
        EXPECT_EQ(two.validate(text, position), input.State) << input.Text;
    }
}

TEST_F(MacroWizardRestoreTest, TheCodeBoxesTakeNoMoreBytesThanTheirCodes)
{
    struct TCase {
        const char* Page;
        const char* Edit;
        const char* Keys;
        const char* Kept;
    };
    const TCase cases[] = {
        {"Jan8Box", "Jan8_CountryEdit", "4912", "49"},
        {"Jan8Box", "Jan8_MakerEdit", "123456", "1234"},
        {"Jan13Box", "Jan13_MakerEdit", "123456", "12345"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Edit);
        const TPageDriver page = Open(c.Page);
        auto* edit = page.Find<QLineEdit>(c.Edit);
        // A box may open with a preset, as the country code does with 49. It would use up the
        // limit and no key would get in.
        edit->clear();
        // Real key events are needed, since QLineEdit applies its validator to typing but not to
        // setText. Each key beyond the limit is refused singly, so of 4912 the first two digits
        // stay.
        QTest::keyClicks(edit, QString::fromLatin1(c.Keys));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.Kept));
    }
}

TEST_F(MacroWizardPagesTest, EveryPageFitsItsPanel)
{
    // The window has to be visible for its layouts to take their real sizes before the texts are
    // measured.
    host->Window.show();
    // Runs over the registry's own rows, not a list kept here, so a newly registered page is
    // measured without a change to this test.
    for (const TMacroWizardRow& row : MacroWizardRows()) {
        if (std::string(row.Entry.PageName) == "GuideBox")
            continue;
        SCOPED_TRACE(row.Entry.PageName);
        Open(row.Entry.PageName);
        // Layout requests raised by switching the page wait in the event queue. They are handled
        // first so that the check and the screenshot see the final positions.
        QApplication::processEvents();
        EXPECT_TRUE(TextsFit(host->Window));
        SaveScreenshot(host->Window, QStringLiteral("macro-wizard-") + QString::fromLatin1(row.Entry.PageName));
    }
}

} // namespace
