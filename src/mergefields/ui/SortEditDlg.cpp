/*
 * Edits the sort keys of a query setting by moving fields between two lists. The right-hand list
 * is the sole store of the keys: KeyText writes direction and field name into an entry, and KeyOf
 * reads them back whenever the keys are needed. The left-hand list is derived from the field list
 * minus those keys. The setting itself changes once, in EditSortKeys, after OK.
 */
#include "mergefields/ui/SortEditDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"
#include "mergedata/PutinDatabase.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both prefixes are five bytes in Shift-JIS.
constexpr size_t kPrefixBytes = 5;

// Built on the first call and kept, since both KeyText and KeyOf need the same bytes.
const AnsiString& AscendingPrefix()
{
    static const AnsiString prefix = Sjis("昇順:");
    return prefix;
}

QString KeyText(const TEasySQL::TSortKey& key)
{
    return SjisToQString((key.Descending ? Sjis("降順:") : AscendingPrefix()) + key.FieldName);
}

// The inverse of KeyText, so a change to either prefix must keep both functions and kPrefixBytes
// in step. "昇順:" is 2+2+1 = 5 bytes; "降順:氏名" differs from it in those bytes, so it reads as
// descending with the name "氏名".
TEasySQL::TSortKey KeyOf(const QString& text)
{
    const AnsiString bytes = QStringToSjis(text);
    TEasySQL::TSortKey key;
    key.Descending = bytes.compare(0, kPrefixBytes, AscendingPrefix()) != 0;
    // A text no longer than the prefix gives an empty name instead of a substring past its end.
    key.FieldName = bytes.size() > kPrefixBytes ? bytes.substr(kPrefixBytes) : AnsiString();
    return key;
}

bool CanSort(uint8_t fieldType)
{
    switch (FieldCategory(fieldType)) {
    case TFieldCategory::Text:
    case TFieldCategory::Integer:
    case TFieldCategory::Real:
    case TFieldCategory::DateTime:
    case TFieldCategory::Boolean:
        return true;
    // A category not listed above can't be a key, so a newly added one stays out of the left-hand
    // list until it gets a case here.
    default:
        return false;
    }
}

// The selected items, taken out of the list in their order.
std::vector<QListWidgetItem*> TakeSelected(QListWidget& list)
{
    std::vector<QListWidgetItem*> taken;
    // The row advances only past entries that stay, because takeItem moves the next one into the
    // same place: with rows 0 and 1 selected, both are taken at row 0. The caller owns the items
    // returned and must delete them.
    for (int r = 0; r < list.count();) {
        if (list.item(r)->isSelected())
            taken.push_back(list.takeItem(r));
        else
            ++r;
    }
    return taken;
}

} // namespace

TSortEditDlg::TSortEditDlg(const TEasySQL& setting, QWidget* parent)
    : QDialog(parent), m_fields(setting.FieldList), m_nonKeys(MultiSelectList("NonKeyList")),
      m_keys(MultiSelectList("KeyList")),
      m_ok(new QPushButton(QStringLiteral("OK"))), m_cancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ")))
{
    setObjectName(QStringLiteral("SortEditDlg"));
    setWindowTitle(QStringLiteral("並べ替え設定"));
    SetStandardFormFont(this);
    for (const TEasySQL::TSortKey& key : setting.SortKeys)
        m_keys->addItem(KeyText(key));
    // Must follow the loop above, as it reads the keys back from the right-hand list to leave them
    // out.
    FillNonKeys();

    m_ok->setDefault(true);
    LayOutListPair(this, CaptionedBox(QStringLiteral("ソートキーとしない項目"), m_nonKeys), CreateButtonColumn(),
                   CaptionedBox(QStringLiteral("ソートキーとする項目"), m_keys), m_ok, m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLayout* TSortEditDlg::CreateButtonColumn()
{
    auto* column = new QVBoxLayout;
    const auto add = [this, column](QPushButton*& button, const char* name, const char* caption, auto handler) {
        button = new QPushButton(QString::fromUtf8(caption));
        button->setObjectName(QString::fromLatin1(name));
        // Buttons in a dialog are auto-default by default; turning this off keeps Enter on OK when
        // one of these has the focus.
        button->setAutoDefault(false);
        column->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
    };
    column->addStretch();
    add(m_ascending, "AscendingBtn", "昇順 >", [this] { MoveToKeys(false); });
    add(m_descending, "DescendingBtn", "降順 >", [this] { MoveToKeys(true); });
    add(m_remove, "RemoveBtn", "<", [this] { MoveBack(); });
    add(m_clear, "ClearBtn", "<<", [this] { ClearKeys(); });
    column->addStretch();
    return column;
}

// Rebuilds the whole left-hand list, so any selection there is lost. Names are compared as
// Shift-JIS bytes, the form in which both the field list and KeyOf give them.
void TSortEditDlg::FillNonKeys()
{
    m_nonKeys->clear();
    const std::vector<TEasySQL::TSortKey> keys = SortKeys();
    for (int i = 0; i < m_fields.Count(); ++i) {
        const AnsiString& name = m_fields.GetFieldName(i);
        const bool isKey = std::any_of(keys.begin(), keys.end(), [&](const auto& key) { return key.FieldName == name; });
        if (CanSort(m_fields.GetFieldType(i)) && !isKey)
            m_nonKeys->addItem(SjisToQString(name));
    }
}

std::vector<TEasySQL::TSortKey> TSortEditDlg::SortKeys() const
{
    std::vector<TEasySQL::TSortKey> keys;
    for (int r = 0; r < m_keys->count(); ++r)
        keys.push_back(KeyOf(m_keys->item(r)->text()));
    return keys;
}

void TSortEditDlg::MoveToKeys(bool descending)
{
    for (QListWidgetItem* item : TakeSelected(*m_nonKeys)) {
        // The text is read before the item is deleted in the next step. The entry is made anew
        // because the right-hand text carries the direction prefix.
        m_keys->addItem(KeyText({QStringToSjis(item->text()), descending}));
        delete item;
    }
}

void TSortEditDlg::MoveBack()
{
    for (QListWidgetItem* item : TakeSelected(*m_keys)) {
        const QString name = SjisToQString(KeyOf(item->text()).FieldName);
        delete item;
        const int order = FieldOrder(name);
        int row = 0;
        // With fields A,B,C,D and A,D on the left, C has order 2: A (0) is passed, D (3) stops the
        // search, and C goes in at row 1. A name missing from the field list has order -1 and runs
        // on to the end.
        while (row < m_nonKeys->count() && (order < 0 || FieldOrder(m_nonKeys->item(row)->text()) <= order))
            ++row;
        m_nonKeys->insertItem(row, name);
    }
}

void TSortEditDlg::ClearKeys()
{
    m_keys->clear();
    // The keys have to be cleared first, or the refill would still leave their fields out.
    FillNonKeys();
}

int TSortEditDlg::FieldOrder(const QString& name) const
{
    const AnsiString field = QStringToSjis(name);
    for (int i = 0; i < m_fields.Count(); ++i)
        if (m_fields.GetFieldName(i) == field)
            return i;
    // MoveBack takes -1 to mean that the field has no place of its own.
    return -1;
}

bool EditSortKeys(TEasySQL& setting, QWidget* parent)
{
    TSortEditDlg dialog(setting, parent);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return false;
    // Replaces all keys, and an empty list is accepted too, leaving the setting with no sort keys.
    setting.SortKeys = dialog.SortKeys();
    return true;
}
