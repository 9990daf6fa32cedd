/*
 * Builds macro texts for barcodes from what the user picks on a wizard page. Attach resets a page,
 * lists the fields and then, if there are saved settings, puts those back; Generate reads the
 * controls and returns the macro with "id:value" keys. The ids written by Generate are the ones
 * Attach reads, so the two must change together. Generate returns false when the page lacks what
 * its macro needs. For the customer and JAN pages, OkPressed also reports the barcode type to the
 * host.
 */
#include "mergefields/ui/wizard/BarcodeMacroWizards.h"

#include "foundation/CsvUtils.h"
#include "foundation/ui/MyVirtualComboBox.h"
#include "mergefields/ui/wizard/WizardPageControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// The barcode records' type codes.
constexpr uint8_t kJan8Type = 0;
constexpr uint8_t kJan13Type = 1;
constexpr uint8_t kCustomerBarcodeType = 9;

constexpr int kCountryLength = 2;

// Two blanks after a two-digit identifier, one after a three-digit one.
const QStringList kApplicationIdentifiers = {
    QString(),
    QStringLiteral("(00)  標準カートンID"),
    QStringLiteral("(01)  出荷コンテナコード"),
    QStringLiteral("(10)  ﾊﾞｯﾁﾅﾝﾊﾞｰ／ﾛｯﾄﾅﾝﾊﾞｰ"),
    QStringLiteral("(11)  製造年月日(YYMMDD)"),
    QStringLiteral("(13)  包装日(YYMMDD)"),
    QStringLiteral("(15)  品質保持期限(YYMMDD)"),
    QStringLiteral("(17)  販売期限"),
    QStringLiteral("(400) 業務管理番号(顧客の発注番号)"),
    QStringLiteral("(411) ﾛｹｰｼｮﾝﾅﾝﾊﾞｰ(請求先企業ｺｰﾄﾞ)"),
    QStringLiteral("(410) ﾛｹｰｼｮﾝﾅﾝﾊﾞｰ(出荷先ｺｰﾄﾞ)"),
    QStringLiteral("(420) ﾛｹｰｼｮﾝﾅﾝﾊﾞｰ(出荷先郵便ｺｰﾄﾞ)"),
};

// Exactly length ASCII digits: a full-width digit takes two bytes but is no digit of a code.
bool IsDigitCode(const AnsiString& text, int length)
{
    // The length is in bytes, so with length 2 "49" passes while "4" and "4a" fail.
    return static_cast<int>(text.size()) == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The validator is given a byte limit and nothing about digits; IsDigitCode checks those when the
// macro is generated. The Latin-1 copy of the name lives until the call returns, which is as long
// as the pointer into it may be used.
QLineEdit* NewCodeEdit(QGroupBox* page, const QString& name, int maxBytes)
{
    QLineEdit* edit = NewWizardEdit(page, name.toLatin1().constData());
    edit->setValidator(new TSjisLengthValidator(maxBytes, edit));
    return edit;
}

void SetResultType(const TMacroWizardHost& host, uint8_t type)
{
    // A host that wants no barcode type leaves this pointer null.
    if (host.ResultType)
        *host.ResultType = type;
}

} // namespace

TCustomerMacroWizard::TCustomerMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TLeftRightComboMacroWizard(entry, "MAKE_CUSTOMER_BARCODE", owner, QStringLiteral("Customer_FieldNamesCombo"),
                                 QStringLiteral("Customer_FieldSelectBtn")),
      m_zip(NewWizardCombo(Page(), "Customer_ZipCombo", true))
{
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("住所フィールド(複数可)"), FieldsCombo(), FieldSelectBtn());
    grid.AddRow(QStringLiteral("郵便番号ﾌｨｰﾙﾄﾞ（5/7桁）"), m_zip);
    // Only the postal code box is hooked here; the address box and its chooser belong to the base
    // class.
    HookWizardChanges(*this, {m_zip});
}

void TCustomerMacroWizard::Attach(const TMacroWizardHost& host)
{
    TLeftRightComboMacroWizard::Attach(host);
    ListWizardFields(*this, *m_zip, true, -1);
    if (!HasSavedSettings())
        return;
    // Id 1 is the postal code and 2 the addresses, the reverse of the order on the page. Saved
    // settings depend on these numbers.
    SelectEntry(*m_zip, ReadParam("1"));
    ShowEntry(*FieldsCombo(), ReadParam("2"));
}

void TCustomerMacroWizard::OkPressed()
{
    SetResultType(Host(), kCustomerBarcodeType);
}

bool TCustomerMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString addresses = TakeComboText(*FieldsCombo());
    const AnsiString zip = TakeComboText(*m_zip);
    // At least one address field is required, and on refusal macro and keys are left untouched.
    // The postal code may be missing.
    if (addresses.empty())
        return false;
    // Without a postal code field the call gets an empty literal, so the macro still has its JPC
    // part.
    const AnsiString code = zip.empty() ? AnsiString("JPC(\"\")") : "JPC(" + FieldCall(zip) + ")";
    // Addresses "住所1,住所2" with the postal code field "郵便番号" give FLD("住所1") +FLD("住所2")
    // |JPC(FLD("郵便番号")).
    macro = FieldListMacro(addresses, " +") + " |" + code;
    keys = {"1:" + zip, "2:" + addresses};
    return true;
}

// Both symbols pass the same id to the base class, so saved settings don't record which page made
// them. The symbol decides the control names, the maker code's length and the type reported on OK.
TJanMacroWizard::TJanMacroWizard(const TMacroWizardEntry& entry, QWidget* owner, TJanSymbol symbol)
    : TMacroWizard(entry, "MAKE_JAN", owner), m_symbol(symbol)
{
    const QString prefix = symbol == TJanSymbol::Jan8 ? QStringLiteral("Jan8") : QStringLiteral("Jan13");
    m_country = NewCodeEdit(Page(), prefix + QStringLiteral("_CountryEdit"), kCountryLength);
    // MakerLength reads m_symbol, which the initializer list has already set.
    m_maker = NewCodeEdit(Page(), prefix + QStringLiteral("_MakerEdit"), MakerLength());
    m_item = NewWizardCombo(Page(), (prefix + QStringLiteral("_ItemCombo")).toLatin1().constData(), true);
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("国コード(２桁)"), m_country);
    grid.AddRow(symbol == TJanSymbol::Jan8 ? QStringLiteral("メーカーコード(４桁)")
                                           : QStringLiteral("メーカーコード(５桁)"),
                m_maker);
    grid.AddRow(QStringLiteral("アイテムコード"), m_item);
    HookWizardChanges(*this, {m_country, m_maker, m_item});
}

int TJanMacroWizard::MakerLength() const
{
    return m_symbol == TJanSymbol::Jan8 ? 4 : 5;
}

void TJanMacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    // A fresh page starts with this country code; saved settings replace it below.
    m_country->setText(QStringLiteral("49"));
    m_maker->clear();
    ListWizardFields(*this, *m_item, false, 0);
    if (!HasSavedSettings())
        return;
    m_country->setText(SjisToQString(ReadParam("1")));
    m_maker->setText(SjisToQString(ReadParam("2")));
    SelectEntry(*m_item, ReadParam("3"));
}

void TJanMacroWizard::OkPressed()
{
    // Taken from the page's own symbol, since the saved keys don't tell JAN-8 from JAN-13.
    SetResultType(Host(), m_symbol == TJanSymbol::Jan8 ? kJan8Type : kJan13Type);
}

bool TJanMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString country = TakeEditText(*m_country);
    const AnsiString maker = TakeEditText(*m_maker);
    const AnsiString item = TakeComboText(*m_item);
    // Both codes must be complete: 2+4 digits for JAN-8, 2+5 for JAN-13. Country "49" and maker
    // "0000" become the literal "490000" in front of the item field.
    if (!IsDigitCode(country, kCountryLength) || !IsDigitCode(maker, MakerLength()))
        return false;
    // An empty item gives FLD(), which the check refuses.
    macro = QuoteCsvField(country + maker) + " + " + FieldCall(item);
    keys = {"1:" + country, "2:" + maker, "3:" + item};
    return true;
}

TEan128MacroWizard::TEan128MacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TMacroWizard(entry, "EAN128", owner)
{
    auto* grid = new QGridLayout(Page());
    grid->addWidget(new QLabel(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ識別子"), Page()), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("ﾃﾞｰﾀのﾌｨｰﾙﾄﾞ(複数可)"), Page()), 0, 1);
    std::vector<QWidget*> controls;
    for (size_t i = 0; i < RowCount; ++i) {
        const std::string row = std::to_string(i + 1);
        TMyVirtualComboBox* identifier =
            NewWizardCombo(Page(), ("Ean128_AI" + row).c_str(), false, kApplicationIdentifiers);
        TMyVirtualComboBox* fields = NewWizardCombo(Page(), ("Ean128_Fields" + row).c_str(), true);
        QPushButton* chooser = NewFieldSelectButton(Page(), QString::fromStdString("Ean128_SelBtn" + row));
        // The handlers run long after this loop, so they capture the combo pointer by value; a
        // reference to the loop's local would dangle.
        AddFieldChooser(
            chooser, [fields] { return fields->Text(); }, [fields](const QString& text) { fields->SetText(text); });
        // Grid row 0 holds the two headings, so entry 0 goes into row 1.
        const int gridRow = static_cast<int>(i) + 1;
        grid->addWidget(identifier, gridRow, 0);
        grid->addWidget(fields, gridRow, 1);
        grid->addWidget(chooser, gridRow, 2);
        m_identifiers[i] = identifier;
        m_fields[i] = fields;
        controls.push_back(identifier);
        controls.push_back(fields);
    }
    grid->setColumnStretch(1, 1);
    grid->setAlignment(Qt::AlignTop);
    HookWizardChanges(*this, controls);
}

void TEan128MacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    // Every row is reset before anything is restored, so no entry from an earlier use of the page
    // remains.
    for (size_t i = 0; i < RowCount; ++i) {
        m_identifiers[i]->SetItemIndex(0);
        ListWizardFields(*this, *m_fields[i], true, 0);
    }
    if (!HasSavedSettings())
        return;
    for (size_t i = 0; i < RowCount; ++i) {
        const std::string row = std::to_string(i + 1);
        int32_t identifier = 0;
        // The identifier is saved as its place in kApplicationIdentifiers. A number outside 0 to
        // 11 selects nothing (-1); a text that isn't a number leaves the entry 0 set above.
        if (ReadWizardInteger(ReadParam("AI_" + row), identifier))
            m_identifiers[i]->SetItemIndex(identifier >= 0 && identifier < kApplicationIdentifiers.size() ? identifier
                                                                                                           : -1);
        ShowEntry(*m_fields[i], ReadParam("FLD_" + row));
    }
}

// Rows are independent: one may give an identifier, fields, both or nothing, and the pieces follow
// in row order. Unlike the other pages, macro and keys are overwritten even when the result is
// false.
bool TEan128MacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    macro.clear();
    keys.clear();
    for (size_t i = 0; i < RowCount; ++i) {
        const AnsiString identifier = TakeComboText(*m_identifiers[i]);
        const AnsiString fields = TakeComboText(*m_fields[i]);
        // The identifier's code: its text up to and including the first ")".
        const size_t close = identifier.find(')');
        // "(01)  出荷コンテナコード" has its ")" at 3, so the first 4 bytes, "(01)", are used; "(400) ..."
        // gives 5. The blank entry has no ")" and adds no piece.
        if (close != AnsiString::npos)
            AppendMacroPiece(macro, QuoteCsvField(identifier.substr(0, close + 1)));
        if (!fields.empty())
            AppendMacroPiece(macro, FieldListMacro(fields));
        const std::string row = std::to_string(i + 1);
        // Saving the place and not the code means that reordering kApplicationIdentifiers, or
        // inserting into it, would change what existing settings select.
        keys.push_back("AI_" + row + ":" + std::to_string(m_identifiers[i]->ItemIndex()));
        keys.push_back("FLD_" + row + ":" + fields);
    }
    // One piece from any row is enough.
    return !macro.empty();
}
