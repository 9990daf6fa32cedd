/*
 * Builds the tabs of the formatting kinds and makes the editor that runs a given tab. Each page
 * function creates its widgets, notes them in that page's control struct and lays them out through
 * Page. CreateEditor then hands the struct to an editor, which fills the controls from the item
 * and listens to them. The pages themselves hold no settings: lists that depend on the item or the
 * moment, such as field names, date rows and negative samples, stay empty until an editor fills
 * them.
 */
#include "mergefields/ui/PutinFormatPages.h"

#include "mergefields/PutinFormatItems.h"
#include "mergefields/ui/PutinFormatFieldSettingsEditorToBarcode.h"
#include "mergefields/ui/PutinFormatFieldSettingsEditorToDateTime.h"
#include "mergefields/ui/PutinFormatFieldSettingsEditorToNumber.h"
#include "mergefields/ui/SelectFieldForm.h"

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
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Matches the ten fractional digits of the number editor's sample value, so each allowed decimal
// place can show a digit of its own.
constexpr int kMaxDecimals = 10;

QComboBox* FieldCombo(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    // Sizes the box by the minimum length below and not by its longest entry, so long field names
    // don't widen the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(16);
    return combo;
}

QComboBox* EditableCombo(const char* name, std::initializer_list<const char*> choices)
{
    QComboBox* combo = FieldCombo(name);
    combo->setEditable(true);
    // Without this, pressing Enter would add the typed text to the choices.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Replaces the 16 characters set by FieldCombo.
    combo->setMinimumContentsLength(10);
    for (const char* choice : choices)
        combo->addItem(QString::fromUtf8(choice));
    return combo;
}

QCheckBox* Check(const char* name, const char* caption)
{
    // Captions hold Japanese text and are read as UTF-8; object names are plain ASCII.
    auto* check = new QCheckBox(QString::fromUtf8(caption));
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

QPushButton* Button(const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A captioned group of radio buttons, ids in the items' order.
QGroupBox* RadioGroup(const char* name, const char* caption, std::initializer_list<const char*> items,
                      QButtonGroup*& group, Qt::Orientation orientation = Qt::Vertical)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                                     : static_cast<QBoxLayout*>(new QHBoxLayout(box));
    // The group is no widget and no layout owns it, so the box is made its parent and deletes it.
    // The caller gets it through the reference parameter.
    group = new QButtonGroup(box);
    int id = 0;
    for (const char* item : items) {
        auto* button = new QRadioButton(QString::fromUtf8(item));
        // The ids count from 0 and editors turn them straight into settings, so moving a caption
        // changes what its button stores.
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    layout->addStretch();
    return box;
}

// The page's rows, the target field first.
QWidget* Page(QComboBox* target, const std::function<void(QFormLayout&)>& rows)
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // The barcode page passes null, because its field box sits inside the postal part.
    if (target)
        form->addRow(QStringLiteral("対象フィールド"), target);
    // Runs at once, before Page returns, so the callbacks may capture the caller's local pointers.
    // Adding a row also gives its widgets to the page.
    rows(*form);
    // Takes up the spare height, which keeps the rows together at the top.
    form->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return page;
}

} // namespace

// The picker can be replaced through the public member. Each barcode editor receives it by value
// when it is made, so a replacement reaches only editors made afterwards.
TPutinFormatPages::TPutinFormatPages(QWidget* parent) : QTabWidget(parent), SelectFields(&SelectJoinedFields)
{
    setObjectName(QStringLiteral("FormatPageControl"));
    // Creating the pages here fills all the control structs, so CreateEditor can be called as soon
    // as the constructor is done. It selects by kind and not by tab index.
    addTab(CreateNonePage(), QStringLiteral("書式なし"));
    addTab(CreateCharPage(), QStringLiteral("文字書式"));
    addTab(CreateZipPage(), QStringLiteral("郵便番号書式"));
    addTab(CreateNumberPage(), QStringLiteral("数値書式"));
    addTab(CreateDateTimePage(), QStringLiteral("日付・時刻書式"));
    addTab(CreateBarcodePage(), QStringLiteral("ﾊﾞｰｺｰﾄﾞ書式"));
}

std::unique_ptr<TPutinFormatFieldSettingsEditor> TPutinFormatPages::CreateEditor(TPutinFieldKind kind,
                                                                                 const AnsiString& item,
                                                                                 const TStrings& fieldNames,
                                                                                 TDateTime now)
{
    // The editors keep pointers to widgets owned by the pages, so this object must outlive them.
    // Making an editor refills its page's controls, so a page shows one item at a time.
    switch (kind) {
    case TPutinFieldKind::Char:
        return std::make_unique<TPutinFormatFieldSettingsEditorToChar>(m_char, item, fieldNames);
    case TPutinFieldKind::Zip:
        return std::make_unique<TPutinFormatFieldSettingsEditorToZip>(m_zip, item, fieldNames);
    case TPutinFieldKind::Number:
        return std::make_unique<TPutinFormatFieldSettingsEditorToNumber>(m_number, item, fieldNames);
    case TPutinFieldKind::DateTime:
        return std::make_unique<TPutinFormatFieldSettingsEditorToDateTime>(m_dateTime, item, fieldNames, now);
    case TPutinFieldKind::Barcode:
        return std::make_unique<TPutinFormatFieldSettingsEditorToBarcode>(m_barcode, item, fieldNames, SelectFields);
    case TPutinFieldKind::None:
        // None, like a value outside the enumeration, goes on to the plain editor below, so the
        // result is never null.
        break;
    }
    return std::make_unique<TPutinFormatFieldSettingsEditorToNone>(m_none, item, fieldNames);
}

QWidget* TPutinFormatPages::CreateNonePage()
{
    // Set before the call to Page, which takes the pointer by value; the other pages keep the same
    // order.
    m_none.Target = FieldCombo("NonFormatTargetFieldCombo");
    return Page(m_none.Target, [](QFormLayout&) {});
}

QWidget* TPutinFormatPages::CreateCharPage()
{
    m_char.Target = FieldCombo("StrFormatTargetFieldCombo");
    // The entries are only suggestions, as other characters can be typed.
    m_char.Remove = EditableCombo("StrRemoveCombo", {"-", "+", "\\", ","});
    m_char.FullWidth = Check("StrZenConvertCheck", "全角に変換する");
    m_char.DropPrefecture = Check("StrSupTodoufukenCheck", "都道府県名を除去する");
    m_char.KanjiNumerals = Check("StrRepKansujiCheck", "数字を漢数字に変換する");
    return Page(m_char.Target, [this](QFormLayout& form) {
        form.addRow(QStringLiteral("除去する文字"), m_char.Remove);
        form.addRow(m_char.FullWidth);
        form.addRow(m_char.DropPrefecture);
        form.addRow(m_char.KanjiNumerals);
    });
}

QWidget* TPutinFormatPages::CreateZipPage()
{
    m_zip.Target = FieldCombo("ZipFormatTargetFieldCombo");
    // The position of a caption is the number the zip editor casts to TPutinZipFormat: the third
    // one, "前３桁", has id 2. The order must follow that enumeration.
    QGroupBox* formats =
        RadioGroup("ZipFormatGroup", "書式", {"7桁(-なし)", "７桁(-あり)", "前３桁", "後ろ４桁"}, m_zip.Format);
    m_zip.Mark = Check("ZipMarkCheck", "〒マークを付ける");
    return Page(m_zip.Target, [this, formats](QFormLayout& form) {
        form.addRow(formats);
        form.addRow(m_zip.Mark);
    });
}

QWidget* TPutinFormatPages::CreateNumberPage()
{
    m_number.Target = FieldCombo("NumFormatTargetFieldCombo");
    m_number.Comma = Check("NumCommaCheck", "カンマ区切り");
    m_number.Decimals = new QSpinBox;
    m_number.Decimals->setObjectName(QStringLiteral("NumFracEdit"));
    m_number.Decimals->setRange(0, kMaxDecimals);
    // Left empty here: the number editor adds the four samples, whose text depends on the
    // separators and decimals.
    m_number.Minus = FieldCombo("NumMinaCombo");
    m_number.Minus->setMinimumContentsLength(12);
    // "0を表示" must stay first and keep its wording, because the number editor selects index 0 for
    // an empty zero text and compares the entry with this caption when reading it back.
    m_number.Zero = EditableCombo("NumZeroCombo", {"0を表示", "", "ゼロ", "ｾﾞﾛ"});
    m_number.Before = EditableCombo("NumBeforeCombo", {"\\", "￥", "$", "＄"});
    // The empty first entry lets the user choose no unit at all.
    m_number.After = EditableCombo(
        "NumAfterCombo", {"",     "円",     "ドル", "k",  "キロ",   "㎞",     "キロメートル", "m",   "メートル",
                          "㎝",   "センチメートル", "センチ", "㎜", "ミリメートル", "ミリ", "㎏", "キログラム", "g",
                          "グラム", "㎎",    "ミリグラム", "リットル", "㍑", "℃",       "度",   "°",   "％",
                          "㏄",   "平方メートル", "畳",   "′",  "″",      "㎡",     "-",  "－"});
    // Both texts share one row of the form, each with its own short label.
    auto* texts = new QHBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("前")));
    texts->addWidget(m_number.Before);
    texts->addWidget(new QLabel(QStringLiteral("後")));
    texts->addWidget(m_number.After);
    texts->addStretch();
    return Page(m_number.Target, [this, texts](QFormLayout& form) {
        form.addRow(m_number.Comma);
        form.addRow(QStringLiteral("小数点以下桁数"), m_number.Decimals);
        form.addRow(QStringLiteral("ﾏｲﾅｽの形式"), m_number.Minus);
        form.addRow(QStringLiteral("ｾﾞﾛの形式"), m_number.Zero);
        form.addRow(QStringLiteral("付属文字"), texts);
    });
}

QWidget* TPutinFormatPages::CreateDateTimePage()
{
    m_dateTime.Target = FieldCombo("DateTimeFormatTargetFieldCombo");
    // The date editor relies on id 0 for dates and id 1 for times.
    QGroupBox* group = RadioGroup("DateTimeFormatGroup", "種類", {"日付書式", "時刻書式"}, m_dateTime.Group,
                                  Qt::Horizontal);
    // Gets its rows from the date editor, which fills it again whenever the group is clicked.
    m_dateTime.Formats = new QListWidget;
    m_dateTime.Formats->setObjectName(QStringLiteral("DateTimeFormatList"));
    // Room for about six lines of text in the current font.
    m_dateTime.Formats->setMinimumHeight(m_dateTime.Formats->fontMetrics().height() * 6);
    m_dateTime.FormatEdit = new QLineEdit;
    m_dateTime.FormatEdit->setObjectName(QStringLiteral("FieldFormatEdit"));
    return Page(m_dateTime.Target, [this, group](QFormLayout& form) {
        form.addRow(group);
        form.addRow(m_dateTime.Formats);
        form.addRow(QStringLiteral("書式"), m_dateTime.FormatEdit);
    });
}

QWidget* TPutinFormatPages::CreateBarcodePage()
{
    // The type ids and the stacked pages below follow the same order, postal at 0 and UCC/EAN-128
    // at 1. Change both together.
    QGroupBox* type = RadioGroup("BarcodeTypeGroup", "種類", {"郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ用", "UCC/EAN128用"},
                                 m_barcode.Type, Qt::Horizontal);
    m_barcode.Notebook = new QStackedWidget;
    m_barcode.Notebook->setObjectName(QStringLiteral("BarcodeNotebook"));
    m_barcode.Notebook->addWidget(CreatePostalPart());
    m_barcode.Notebook->addWidget(CreateUccPart());
    // No common target row: the postal code box is the page's Target and belongs to the postal
    // part only.
    return Page(nullptr, [this, type](QFormLayout& form) {
        form.addRow(type);
        form.addRow(m_barcode.Notebook);
    });
}

QWidget* TPutinFormatPages::CreatePostalPart()
{
    m_barcode.Target = FieldCombo("ZipBarcodeZipFieldCombo");
    m_barcode.AddressFields = new QListWidget;
    m_barcode.AddressFields->setObjectName(QStringLiteral("ZipBarcodeAddressFieldList"));
    m_barcode.AddressFields->setMinimumHeight(m_barcode.AddressFields->fontMetrics().height() * 4);
    m_barcode.AddAddress = Button("ZipBarcodeAddressFieldAddBtn", "←項目を追加");
    m_barcode.DeleteAddress = Button("ZipBarcodeAddressFieldDeleteBtn", "項目を削除");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_barcode.AddAddress);
    buttons->addWidget(m_barcode.DeleteAddress);
    // Keeps the two buttons at the top beside the taller list.
    buttons->addStretch();
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(m_barcode.AddressFields);
    addresses->addLayout(buttons);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("JPC"));
    auto* form = new QFormLayout(page);
    // The part lies inside a page that has margins of its own; a second set would indent its rows.
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("郵便番号"), m_barcode.Target);
    form->addRow(QStringLiteral("住所"), addresses);
    return page;
}

QWidget* TPutinFormatPages::CreateUccPart()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EAN128"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("AI")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("項目")), 0, 1);
    // The slot number ends the object names, as in "EanBarcodeAICombo0", and indexes the three
    // control arrays, so the code box, field box and button of a slot are found under one index.
    for (size_t slot = 0; slot < TBarcodePageControls::SlotCount; ++slot) {
        const std::string n = std::to_string(slot);
        // The temporary string lives until the call returns, and the name has been copied into a
        // QString by then.
        QComboBox* codes = EditableCombo(("EanBarcodeAICombo" + n).c_str(), {});
        codes->setMinimumContentsLength(20);
        // These choices are Shift-JIS strings and need their own conversion, so they can't go
        // through EditableCombo, which expects UTF-8.
        for (const AnsiString& choice : PutinAICodeChoices())
            codes->addItem(SjisToQString(choice));
        auto* fields = new QLineEdit;
        fields->setObjectName(QString::fromStdString("EanBarcodeFieldEdit" + n));
        QPushButton* choose = Button(("EanBarcodeFieldRefBtn" + n).c_str(), "項目選択...");
        m_barcode.AICodes[slot] = codes;
        m_barcode.AIFields[slot] = fields;
        m_barcode.AIFieldButtons[slot] = choose;
        // Grid row 0 holds the headings, so slot 0 goes to row 1.
        const int row = static_cast<int>(slot) + 1;
        grid->addWidget(codes, row, 0);
        grid->addWidget(fields, row, 1);
        grid->addWidget(choose, row, 2);
    }
    // The row after the last slot takes the spare height: with four slots these are rows 1 to 4,
    // and row 5 stretches.
    grid->setRowStretch(TBarcodePageControls::SlotCount + 1, 1);
    return page;
}
