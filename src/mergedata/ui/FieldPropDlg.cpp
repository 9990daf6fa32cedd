/*
 * Edits one field definition of a data sheet on a copy, m_field, through controls grouped by the
 * field's kind. Show methods fill the controls from the copy, and change handlers write what the
 * user enters back into it, rebuilding the whole display format from the visible page. m_showing
 * separates the two directions: while it is set, handlers of programmatic changes return at once.
 * Changing the kind resets the settings that depend on it and shows the matching page.
 * EditDataSheetFieldProperties runs the dialog and, only after acceptance, assigns the copy to the
 * sheet and updates its records.
 */
#include "mergedata/ui/FieldPropDlg.h"

#include "document/numbering/Numbering.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyRadioGroup.h"
#include "mergedata/ValueConversion.h"
#include "mergedata/ui/FieldDisplaySpec.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ui/TypedTextBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The kinds of the kind group's items, in order.
constexpr std::array<uint8_t, 6> kKinds{dfkText, dfkNumber, dfkDateTime, dfkDate, dfkTime, dfkMemo};

// Gives the position of a kind in kKinds, which is also its radio item. A kind outside the table
// gives -1, which ShowPage and EnableOptions treat as a field without an editable format.
int KindItem(uint8_t kind)
{
    for (size_t k = 0; k < kKinds.size(); ++k) {
        if (kKinds[k] == kind)
            return static_cast<int>(k);
    }
    return -1;
}

// The result is an item index of the input mode group: 1 is its kanji and hiragana item, 4 its
// half-width alphanumeric item. Reordering that group's items changes what these numbers mean.
uint8_t DefaultInputMode(uint8_t kind)
{
    return kind == dfkText || kind == dfkMemo ? 1 : 4;
}

// The options a kind may have, by tag.
std::array<bool, TFieldPropDlg::OptionCount> UsableOptions(uint8_t kind)
{
    // Positions are the button ids given in CreateKindAndOptions, so both orders must agree. A
    // number field, for example, gets true at 0 and 3: no option, or the serial number option.
    switch (kind) {
    case dfkText:
    case dfkMemo:
        return {true, true, true, true, false, true};
    case dfkNumber:
        return {true, false, false, true, false, false};
    case dfkDateTime:
    case dfkDate:
    case dfkTime:
        return {true, false, false, true, true, false};
    default:
        return {true, false, false, false, false, false};
    }
}

// The label of the format table's rows a date or time kind offers.
AnsiString FormatCategory(uint8_t kind)
{
    // ShowDatePage compares this text with each table row's Category, so it has to match the
    // table's spelling exactly; a mismatch would leave the list empty.
    switch (kind) {
    case dfkDateTime:
        return Sjis("日時");
    case dfkDate:
        return Sjis("日付");
    default:
        return Sjis("時刻");
    }
}

// The box is made without a parent; the form layout of the page that receives it gives it one, and
// with it an owner.
QComboBox* EditableCombo(const std::vector<AnsiString>& items)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    for (const AnsiString& item : items)
        combo->addItem(SjisToQString(item));
    return combo;
}

// An entry equal to an item selects it; any other becomes the box's text.
void ShowEntry(QComboBox* combo, const AnsiString& entry)
{
    // Selecting by index matters beyond the look of the box, because NumberChanged also reads the
    // zero box's index. setEditText replaces the text alone and leaves the current index as it
    // was.
    const QString text = SjisToQString(entry);
    const int index = combo->findText(text, Qt::MatchExactly);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
}

AnsiString EntryOf(QComboBox* combo)
{
    return TakeTypedBoxText(*combo, combo->currentText());
}

// Pads the caption with middle dots to 16 characters, so a leader runs towards the button beside
// it. "オプションなし" has 7 characters and gets 9 dots; a caption of 16 or more would stay as it is.
QString OptionCaption(const char* utf8)
{
    QString caption = QString::fromUtf8(utf8);
    while (caption.size() < 16)
        caption += QStringLiteral("・");
    return caption;
}

} // namespace

TFieldPropDlg::TFieldPropDlg(TDataSheet& sheet, int fieldIndex, TDateTime now, QWidget* parent)
    : QDialog(parent), m_sheet(sheet), m_fieldIndex(fieldIndex), m_now(now)
{
    // From here on the handlers change this copy, so cancelling needs no undo: the sheet's own
    // definition has not been touched.
    m_field.Assign(sheet.FieldDefs().GetFieldDef(fieldIndex));
    setWindowTitle(QStringLiteral("項目の詳細設定"));
    SetStandardFormFont(this);

    m_nameEdit = new QLineEdit;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("項目名")));
    nameRow->addWidget(m_nameEdit);

    // Pages are added in the order of TPage, since Page() casts the stack's index to that enum.
    // The blank widget at index 0 serves TPage::None.
    m_pages = new QStackedWidget;
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(CreateTextPage());
    m_pages->addWidget(CreateNumberPage());
    m_pages->addWidget(CreateDatePage());
    m_formatGroup = new QGroupBox(QStringLiteral("表示書式"));
    (new QVBoxLayout(m_formatGroup))->addWidget(m_pages);

    m_defaultEdit = new QLineEdit;
    m_defaultGroup = new QGroupBox(QStringLiteral("既定値"));
    (new QVBoxLayout(m_defaultGroup))->addWidget(m_defaultEdit);

    m_okButton = new QPushButton(QStringLiteral("OK"));
    m_okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(CreateKindAndOptions());
    layout->addWidget(m_formatGroup);
    layout->addWidget(m_defaultGroup);
    layout->addLayout(buttons);

    // textEdited reports typing only, not setText, so filling the box in ShowField does not raise
    // m_nameEdited. TryAccept relies on that to tell a typed name from the original one.
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_nameEdited = true;
        m_field.Name = TakeTypedBoxText(*m_nameEdit, text, QStringLiteral("項目名"));
    });
    connect(m_defaultEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_field.DefaultValue = TakeTypedBoxText(*m_defaultEdit, text); });
    connect(m_okButton, &QPushButton::clicked, this, &TFieldPropDlg::TryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes to controls of every group and page, which must all exist by
    // now.
    ShowField();
}

QWidget* TFieldPropDlg::CreateKindAndOptions()
{
    m_kindGroup = new TMyRadioGroup;
    // The items follow the order of kKinds. KindItem and KindClicked translate between kind and
    // item by position, so the two lists have to change together.
    m_kindGroup->SetItems({QStringLiteral("文字"), QStringLiteral("数値"), QStringLiteral("日付と時刻"),
                           QStringLiteral("日付"), QStringLiteral("時刻"), QStringLiteral("メモ")});
    m_kindGroup->SetColumns(2);
    m_kindGroup->setMinimumSize(220, 80);
    m_kindGroup->OnClick = [this](TMyRadioGroup*) { KindClicked(); };
    auto* kindBox = new QGroupBox(QStringLiteral("項目の種類"));
    (new QVBoxLayout(kindBox))->addWidget(m_kindGroup);

    // A caption's position becomes its button's id, and OptionClicked stores that id unchanged as
    // the field's option.
    static const char* const captions[OptionCount] = {"オプションなし", "郵便番号フィールド", "住所フィールド",
                                                      "連番フィールド", "日時埋め込みフィールド",
                                                      "フリガナ埋め込みフィールド"};
    m_optionGroup = new QButtonGroup(this);
    auto* optionBox = new QGroupBox(QStringLiteral("オプション"));
    auto* options = new QGridLayout(optionBox);
    for (int k = 0; k < OptionCount; ++k) {
        auto* button = new QRadioButton(OptionCaption(captions[k]));
        auto* setting = new QPushButton(QStringLiteral("設定.."));
        m_optionGroup->addButton(button, k);
        options->addWidget(button, k, 0);
        options->addWidget(setting, k, 1);
        m_optionButtons[static_cast<size_t>(k)] = button;
        m_settingButtons[static_cast<size_t>(k)] = setting;
    }
    // idClicked comes from clicks and not from setChecked, so ShowOption can check a button
    // without calling back into OptionClicked.
    connect(m_optionGroup, &QButtonGroup::idClicked, this, &TFieldPropDlg::OptionClicked);

    m_inputModeGroup = new TMyRadioGroup;
    m_inputModeGroup->SetItems({QStringLiteral("なし"), QStringLiteral("漢字・ひらがな入力"),
                                QStringLiteral("全角カタカナ入力"), QStringLiteral("半角カタカナ入力"),
                                QStringLiteral("半角英数字入力")});
    m_inputModeGroup->setMinimumSize(180, 110);
    // The item index itself is stored as the input mode, so the order of the five items is part of
    // the field's data.
    m_inputModeGroup->OnClick = [this](TMyRadioGroup* group) {
        m_field.InputMode = static_cast<uint8_t>(group->ItemIndex());
    };
    auto* inputBox = new QGroupBox(QStringLiteral("入力モード"));
    (new QVBoxLayout(inputBox))->addWidget(m_inputModeGroup);

    auto* area = new QWidget;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(kindBox, 0, 0);
    grid->addWidget(inputBox, 1, 0);
    grid->addWidget(optionBox, 0, 1, 2, 1);
    return area;
}

QWidget* TFieldPropDlg::CreateTextPage()
{
    const TFieldSpecLists& lists = FieldSpecLists();
    // The order before, after, empty, removal is repeated in ShowTextPage and TextChanged, which
    // address the boxes by index.
    m_textCombos = {EditableCombo(lists.TextBefore), EditableCombo(lists.TextAfter), EditableCombo(lists.TextEmpty),
                    EditableCombo(lists.TextRemoval)};
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("前に付ける文字"), m_textCombos[0]);
    form->addRow(QStringLiteral("後に付ける文字"), m_textCombos[1]);
    form->addRow(QStringLiteral("空の時の表示"), m_textCombos[2]);
    form->addRow(QStringLiteral("取り除く文字"), m_textCombos[3]);
    // One handler serves all four boxes, because a change in any of them means composing the whole
    // text format again.
    for (QComboBox* combo : m_textCombos)
        connect(combo, &QComboBox::currentTextChanged, this, &TFieldPropDlg::TextChanged);
    return page;
}

QWidget* TFieldPropDlg::CreateNumberPage()
{
    const TFieldSpecLists& lists = FieldSpecLists();
    m_commaCheck = new QCheckBox(QStringLiteral("カンマ区切り"));
    m_decimalsSpin = new QSpinBox;
    // setValue clamps to this range, so a format with more than 10 decimals is shown as 10. The
    // stored format keeps its own number until a control on this page changes.
    m_decimalsSpin->setRange(0, 10);
    // Left empty and not editable: FillNegativeSamples supplies the items, and the index of the
    // chosen one is the negative form.
    m_negativeCombo = new QComboBox;
    m_zeroCombo = EditableCombo(lists.NumberZero);
    m_numberBeforeCombo = EditableCombo(lists.NumberBefore);
    m_numberAfterCombo = EditableCombo(lists.NumberAfter);
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(m_commaCheck);
    form->addRow(QStringLiteral("小数点以下の桁数"), m_decimalsSpin);
    form->addRow(QStringLiteral("ﾏｲﾅｽの形式"), m_negativeCombo);
    form->addRow(QStringLiteral("ｾﾞﾛの形式"), m_zeroCombo);
    form->addRow(QStringLiteral("前に付ける文字"), m_numberBeforeCombo);
    form->addRow(QStringLiteral("後に付ける文字"), m_numberAfterCombo);
    // The samples are redrawn first because they show the comma setting. Refilling raises
    // m_showing, so its own signals rebuild nothing, and the format is then composed once with the
    // negative form still selected.
    connect(m_commaCheck, &QCheckBox::toggled, this, [this] {
        FillNegativeSamples();
        NumberChanged();
    });
    connect(m_decimalsSpin, &QSpinBox::valueChanged, this, [this] {
        FillNegativeSamples();
        NumberChanged();
    });
    for (QComboBox* combo : {m_negativeCombo, m_zeroCombo, m_numberBeforeCombo, m_numberAfterCombo})
        connect(combo, &QComboBox::currentTextChanged, this, &TFieldPropDlg::NumberChanged);
    return page;
}

QWidget* TFieldPropDlg::CreateDatePage()
{
    m_formatList = new QListWidget;
    m_formatEdit = new QLineEdit;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("日付・時刻書式凡例")));
    layout->addWidget(m_formatList);
    layout->addWidget(m_formatEdit);
    connect(m_formatList, &QListWidget::currentRowChanged, this, &TFieldPropDlg::FormatRowChosen);
    // Accepts formats that are not in the list. FormatRowChosen's setText does not trigger this
    // handler, so it stores the format itself.
    connect(m_formatEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_field.DisplayFormat = TakeTypedBoxText(*m_formatEdit, text); });
    return page;
}

TFieldPropDlg::TPage TFieldPropDlg::Page() const
{
    return static_cast<TPage>(m_pages->currentIndex());
}

void TFieldPropDlg::ShowField()
{
    // The flag is a plain bool, not a counter. It is lowered before ShowPage, which raises and
    // lowers it for itself.
    m_showing = true;
    m_nameEdit->setText(SjisToQString(m_field.Name));
    m_kindGroup->SetItemIndex(KindItem(m_field.Kind));
    m_inputModeGroup->SetItemIndex(m_field.InputMode);
    m_defaultEdit->setText(SjisToQString(m_field.DefaultValue));
    m_showing = false;
    ShowOption();
    ShowPage();
}

void TFieldPropDlg::ShowPage()
{
    m_showing = true;
    // A kind outside kKinds gets the blank page with the format and default groups disabled, while
    // the name and kind controls are left alone, so another kind can still be chosen.
    const int item = KindItem(m_field.Kind);
    if (item < 0)
        m_pages->setCurrentIndex(static_cast<int>(TPage::None));
    else if (m_field.Kind == dfkText || m_field.Kind == dfkMemo)
        ShowTextPage();
    else if (m_field.Kind == dfkNumber)
        ShowNumberPage();
    else
        ShowDatePage();
    SetControlsEnabled(m_formatGroup, item >= 0);
    SetControlsEnabled(m_defaultGroup, item >= 0);
    EnableOptions();
    m_showing = false;
}

void TFieldPropDlg::ShowTextPage()
{
    // A stored format that cannot be split raises here while the dialog is being constructed.
    // After a change of kind the format has just been cleared, so the empty text is what gets
    // read.
    const TTextSpecParts parts = ReadTextSpec(m_field.DisplayFormat);
    ShowEntry(m_textCombos[0], parts.Before);
    ShowEntry(m_textCombos[1], parts.After);
    ShowEntry(m_textCombos[2], parts.Empty);
    ShowEntry(m_textCombos[3], parts.Removal);
    m_pages->setCurrentIndex(static_cast<int>(TPage::Text));
}

void TFieldPropDlg::ShowNumberPage()
{
    // The default goes into the copy, not just into the controls. Accepting without touching this
    // page therefore stores a number format where there was none.
    if (m_field.DisplayFormat.empty())
        m_field.DisplayFormat = DefaultNumberSpec();
    const TNumberSpecParts parts = ReadNumberSpec(m_field.DisplayFormat);
    m_commaCheck->setChecked(parts.Comma);
    m_decimalsSpin->setValue(parts.Decimals);
    // Called explicitly because the two setters above signal only when the value really changes.
    // With no comma and 0 decimals on a new page neither signals, and the box would have no items
    // to select from.
    FillNegativeSamples();
    m_negativeCombo->setCurrentIndex(parts.NegativeForm);
    // The "<SHOW>" tag is represented by the zero list's first item; NumberChanged turns that item
    // back into the tag.
    if (parts.Zero == "<SHOW>")
        m_zeroCombo->setCurrentIndex(0);
    else
        ShowEntry(m_zeroCombo, parts.Zero);
    ShowEntry(m_numberBeforeCombo, parts.Before);
    ShowEntry(m_numberAfterCombo, parts.After);
    m_pages->setCurrentIndex(static_cast<int>(TPage::Number));
}

void TFieldPropDlg::ShowDatePage()
{
    // Clearing and selecting rows can signal currentRowChanged. ShowPage holds m_showing
    // meanwhile, so FormatRowChosen does not overwrite the stored format.
    m_formatList->clear();
    const AnsiString category = FormatCategory(m_field.Kind);
    int selected = -1;
    for (const TNumberingDateFormat& row : NumberingDateFormats()) {
        if (row.Category != category)
            continue;
        // Each row shows its format applied to m_now, the one moment given to the constructor, so
        // all samples agree with each other.
        TNumbering numbering(m_now);
        numbering.SetFormat(row.Format);
        auto* item = new QListWidgetItem(SjisToQString(row.Category + " " + numbering.FormatNumber(0)));
        // Rows of other categories are skipped, so a list row is not a table index. The item
        // carries its own format for FormatRowChosen.
        item->setData(Qt::UserRole, SjisToQString(row.Format));
        m_formatList->addItem(item);
        if (row.Format == m_field.DisplayFormat)
            selected = m_formatList->count() - 1;
    }
    // Stays -1 when the stored format is not in the table: no row is selected and the format
    // appears only in the edit box. Should two rows share the format, the later one is selected.
    m_formatList->setCurrentRow(selected);
    m_formatEdit->setText(SjisToQString(m_field.DisplayFormat));
    m_pages->setCurrentIndex(static_cast<int>(TPage::DateTime));
}

void TFieldPropDlg::FillNegativeSamples()
{
    // Restores the previous value instead of writing false, since this runs both inside ShowPage,
    // where the flag must stay up, and from the comma and decimals handlers, where it is down.
    const bool showing = m_showing;
    m_showing = true;
    // clear() loses the selection, so it is put back by index. An empty box reports -1, which
    // becomes form 0.
    const int kept = m_negativeCombo->currentIndex();
    m_negativeCombo->clear();
    // The loop number is both the negative form and the item index. The sample value has ten
    // decimals, enough to fill the largest setting of the decimals box.
    for (int form = 0; form < 4; ++form) {
        const AnsiString spec =
            BuildNumberSpec({m_commaCheck->isChecked(), m_decimalsSpin->value(), form, "<SHOW>", {}, {}});
        m_negativeCombo->addItem(SjisToQString(FormatNumberValue(spec, -1234.5678912345)));
    }
    m_negativeCombo->setCurrentIndex(kept < 0 ? 0 : kept);
    m_showing = showing;
}

void TFieldPropDlg::EnableOptions()
{
    const auto usable = UsableOptions(KindItem(m_field.Kind) < 0 ? 0xFF : m_field.Kind);
    for (int k = 0; k < OptionCount; ++k) {
        m_optionButtons[static_cast<size_t>(k)]->setEnabled(usable[static_cast<size_t>(k)]);
        // A setting button needs its option to be both usable and chosen. For a text field with
        // option 1, all radio buttons but 4 are enabled, yet only setting button 1 is.
        m_settingButtons[static_cast<size_t>(k)]->setEnabled(usable[static_cast<size_t>(k)] && m_field.Option == k);
    }
}

void TFieldPropDlg::ShowOption()
{
    // button() gives null for an option without a button, and the checked button then stays as it
    // was.
    if (QAbstractButton* button = m_optionGroup->button(m_field.Option))
        button->setChecked(true);
    EnableOptions();
}

void TFieldPropDlg::KindClicked()
{
    const int item = m_kindGroup->ItemIndex();
    // Clicking the current kind again must not reach the resets below, which would discard the
    // format and default value.
    if (item < 0 || kKinds[static_cast<size_t>(item)] == m_field.Kind)
        return;
    m_field.Kind = kKinds[static_cast<size_t>(item)];
    // A format or default written for one kind does not carry over to another. The empty format
    // also makes ShowNumberPage supply its default.
    m_field.DisplayFormat.clear();
    m_field.DefaultValue.clear();
    m_field.InputMode = DefaultInputMode(m_field.Kind);
    m_field.Option = dfoNone;
    m_showing = true;
    m_defaultEdit->clear();
    m_formatEdit->clear();
    m_inputModeGroup->SetItemIndex(m_field.InputMode);
    m_showing = false;
    ShowOption();
    // Runs after the resets, because it picks the page from the new kind and fills it from the
    // cleared format.
    ShowPage();
}

void TFieldPropDlg::OptionClicked(int option)
{
    m_field.Option = option;
    EnableOptions();
}

void TFieldPropDlg::TextChanged()
{
    if (m_showing)
        return;
    m_field.DisplayFormat = BuildTextSpec(
        {EntryOf(m_textCombos[0]), EntryOf(m_textCombos[1]), EntryOf(m_textCombos[2]), EntryOf(m_textCombos[3])});
}

void TFieldPropDlg::NumberChanged()
{
    if (m_showing)
        return;
    TNumberSpecParts parts;
    parts.Comma = m_commaCheck->isChecked();
    parts.Decimals = m_decimalsSpin->value();
    parts.NegativeForm = m_negativeCombo->currentIndex();
    // Index and text are both checked because typing in an editable box leaves the index alone.
    // With item 0 selected and "none" typed over it, the index is still 0 but the text differs, so
    // the typed text is taken.
    parts.Zero = m_zeroCombo->currentIndex() == 0 && m_zeroCombo->currentText() == m_zeroCombo->itemText(0)
                     ? AnsiString("<SHOW>")
                     : EntryOf(m_zeroCombo);
    parts.Before = EntryOf(m_numberBeforeCombo);
    parts.After = EntryOf(m_numberAfterCombo);
    m_field.DisplayFormat = BuildNumberSpec(parts);
}

void TFieldPropDlg::FormatRowChosen(int row)
{
    // Row -1 means that no row is current, which must not wipe out a format typed by hand.
    if (m_showing || row < 0)
        return;
    const QString format = m_formatList->item(row)->data(Qt::UserRole).toString();
    m_formatEdit->setText(format);
    m_field.DisplayFormat = QStringToSjis(format);
}

void TFieldPropDlg::TryAccept()
{
    // Only a name typed in this dialog is checked, and finding the field itself is no clash. An
    // untouched name passes even if another field has it. On a clash the dialog stays open with
    // the focus in the name box.
    const int other = m_sheet.IndexOfFieldName(m_field.Name);
    if (m_nameEdited && other >= 0 && other != m_fieldIndex) {
        MessageService().Show(Sjis("このフィールド名はすでに使用されています。"), TMsgIcon::Information, TMsgButtons::Ok);
        m_nameEdit->setFocus();
        return;
    }
    accept();
}

bool EditDataSheetFieldProperties(int fieldIndex, TDataSheet& sheet, QWidget* parent)
{
    std::unique_ptr<TFieldPropDlg> dialog;
    // The constructor reads the stored format and may raise. The message is then shown and the
    // sheet is left as it was.
    try {
        dialog = std::make_unique<TFieldPropDlg>(sheet, fieldIndex, Now(), parent);
    } catch (const Exception& error) {
        ShowError(error.Message());
        return false;
    }
    if (ExecuteModal(*dialog) != QDialog::Accepted)
        return false;
    // The definition is assigned before the loop, so UpdateAutoFields sees the new settings for
    // each record.
    sheet.FieldDefs().GetFieldDef(fieldIndex).Assign(dialog->Field());
    for (int k = 0; k < sheet.RecordCount(); ++k)
        sheet.UpdateAutoFields(sheet.GetRecord(k));
    sheet.Modified = 1;
    return true;
}
