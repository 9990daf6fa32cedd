/*
 * Offers and carries out changes to one column of a data sheet. The menu only emits the tag of the
 * chosen entry; RunDataSheetColumnCommand turns a tag into the change and tells whether the sheet
 * was altered, so that its caller can skip further work after a refusal. The format table's order
 * ties three things together: the submenu's actions, their tags and the lookup by index. Captions
 * carry meaning too, as their first word decides the kind a field gets.
 */
#include "mergefields/ui/DataGridColumnMenu.h"

#include "mergedata/DataSheet.h"
#include "mergedata/ValueConversion.h"
#include "mergedata/ui/ChangeFieldNameDlg.h"
#include "mergedata/ui/FieldPropDlg.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"

#include <QAction>

namespace {

// Number formats are lines separated by CR: separators, decimals, negative form, zero text,
// text before, text after.
constexpr std::array<TColumnFormatEntry, ColumnFormatEntryCount> kFormats{{
    {"標準 ", ""},
    {"数値 1234", "\r0\r0\r<SHOW>\r\r"},
    {"数値 1,234", "<COMMA>\r0\r0\r<SHOW>\r\r"},
    // The format's 0x5C is the yen sign of Shift-JIS; the caption shows it as one.
    {"金額 ¥1,234", "<COMMA>\r0\r0\r\r\\\r"},
    {"金額 1,234円", "<COMMA>\r0\r0\r\r\r円"},
    {"日付 yyyy/m/d", "yyyy/m/d"},
    {R"~(日付 yyyy"年"m"月"d"日")~", R"~(yyyy"年"m"月"d"日")~"},
    {R"~(日付 yy"年"m"月"d"日")~", R"~(yy"年"m"月"d"日")~"},
    {R"~(日付 gge"年"m"月"d"日")~", R"~(gge"年"m"月"d"日")~"},
    {R"~(日付 rge"年"m"月"d"日")~", R"~(rge"年"m"月"d"日")~"},
    {"日付 rge/m/d", "rge/m/d"},
    {"時刻 hh:nn:ss", "hh:nn:ss"},
    {"時刻 hh:nn", "hh:nn"},
    {R"~(時刻 ampm hh"時"nn"分")~", R"~(ampm hh"時"nn"分")~"},
    {"時刻 AM/PM hh:nn", "AM/PM hh:nn"},
}};

// The part before the first space: "数値 1,234" gives "数値". A caption without a space would be
// returned whole and match no category.
QString CaptionWord(const TColumnFormatEntry& entry)
{
    return QString::fromUtf8(entry.Caption).section(QLatin1Char(' '), 0, 0);
}


bool InsertField(TDataSheet& sheet, int field)
{
    // The name is tried from the field's index, so an insert at field 0 starts with "項目0". When no
    // name is free the sheet is left untouched.
    auto def = std::make_unique<TDataSheetFieldDef>();
    def->Name = FreeDataSheetFieldName(sheet, field);
    if (def->Name.empty())
        return false;
    sheet.InsertField(field, std::move(def), AnsiString());
    return true;
}

bool DeleteField(TDataSheet& sheet, int field)
{
    if (!Confirmed("この項目を削除します\rよろしいですか？"))
        return false;
    sheet.DeleteField(field);
    return true;
}

} // namespace

bool Confirmed(const char* question)
{
    return MessageService().Show(Sjis(question), TMsgIcon::Information, TMsgButtons::OkCancel) == TMsgResult::Ok;
}

const std::array<TColumnFormatEntry, ColumnFormatEntryCount>& ColumnFormatEntries()
{
    return kFormats;
}

uint8_t ColumnFormatKind(const TColumnFormatEntry& entry)
{
    const QString word = CaptionWord(entry);
    if (word == QStringLiteral("数値") || word == QStringLiteral("金額"))
        return dfkNumber;
    if (word == QStringLiteral("日付"))
        return dfkDate;
    if (word == QStringLiteral("時刻"))
        return dfkTime;
    return dfkText;
}

QString ColumnFormatCaption(const TColumnFormatEntry& entry, TDateTime now)
{
    const uint8_t kind = ColumnFormatKind(entry);
    if (kind != dfkDate && kind != dfkTime)
        return QString::fromUtf8(entry.Caption);
    // A format that cannot be rendered falls back to the fixed caption, so an error does not keep
    // the menu from opening.
    try {
        const auto mode = kind == dfkDate ? TDateTimeValueMode::Date : TDateTimeValueMode::Time;
        return CaptionWord(entry) + QLatin1Char(' ') +
               SjisToDisplayText(FormatDateTimeValue(Sjis(entry.Format), mode, now));
    } catch (const Exception&) {
        return QString::fromUtf8(entry.Caption);
    }
}

bool ApplyColumnFormat(const TColumnFormatEntry& entry, TDataSheetFieldDef& field)
{
    const uint8_t kind = ColumnFormatKind(entry);
    const AnsiString format = Sjis(entry.Format);
    // Choosing the format a field already has counts as no change, which spares the caller marking
    // the design modified and opening the binding again.
    if (field.Kind == kind && field.DisplayFormat == format)
        return false;
    field.Kind = kind;
    field.DisplayFormat = format;
    return true;
}

AnsiString FreeDataSheetFieldName(const TDataSheet& sheet, int number)
{
    // With "項目3" and "項目3(2)" taken, number 3 gives "項目3(3)".
    const AnsiString name = Sjis("項目") + std::to_string(number);
    if (sheet.IndexOfFieldName(name) < 0)
        return name;
    for (int k = 2; k <= 999; ++k) {
        const AnsiString numbered = name + "(" + std::to_string(k) + ")";
        if (sheet.IndexOfFieldName(numbered) < 0)
            return numbered;
    }
    return AnsiString();
}

bool RunDataSheetColumnCommand(int tag, TDataSheet& sheet, int field, QWidget* parent)
{
    switch (tag) {
    case TColumnMenuTag::InsertField:
        return InsertField(sheet, field);
    case TColumnMenuTag::DeleteField:
        return DeleteField(sheet, field);
    case TColumnMenuTag::RenameField:
        return RenameDataSheetField(field, sheet, parent);
    case TColumnMenuTag::FormatDetails:
        return EditDataSheetFieldProperties(field, sheet, parent);
    default:
        break;
    }
    // Tags 5100 to 5114 become indexes 0 to 14. The submenu's own tag, 5003, gives -97 and is
    // turned away below; 5115 was already handled in the switch.
    const int entry = tag - TColumnMenuTag::FirstFormat;
    if (entry < 0 || entry >= ColumnFormatEntryCount)
        return false;
    return ApplyColumnFormat(kFormats[static_cast<size_t>(entry)], sheet.FieldDefs().GetFieldDef(field));
}

// --- the menu

TDataGridColumnMenu::TDataGridColumnMenu(QWidget* parent) : QMenu(parent), Clock(&Now)
{
    setObjectName(QStringLiteral("ColumnMenu"));
    AddEntry(*this, QStringLiteral("新規項目の挿入"), TColumnMenuTag::InsertField);
    AddEntry(*this, QStringLiteral("項目の削除"), TColumnMenuTag::DeleteField);
    AddEntry(*this, QStringLiteral("項目名変更"), TColumnMenuTag::RenameField);
    m_formatMenu = addMenu(QStringLiteral("書式設定"));
    m_formatMenu->setObjectName(QStringLiteral("ColumnFormatMenu"));
    // The submenu's action carries a tag but is not connected to CommandChosen, unlike the entries
    // made by AddEntry.
    m_formatMenu->menuAction()->setData(TColumnMenuTag::Format);
    // The format entries must come first in the submenu and in table order, because ShowMoment
    // finds each action by its table index; further entries belong after them.
    for (int k = 0; k < ColumnFormatEntryCount; ++k)
        AddEntry(*m_formatMenu, QString::fromUtf8(kFormats[static_cast<size_t>(k)].Caption),
                 TColumnMenuTag::FirstFormat + k);
    AddEntry(*m_formatMenu, QStringLiteral("書式の詳細設定"), TColumnMenuTag::FormatDetails);
    // Connected to the outer menu, so the moment is taken once per opening and the captions are
    // ready before the submenu unfolds.
    connect(this, &QMenu::aboutToShow, this, [this] { ShowMoment(Clock()); });
}

QAction* TDataGridColumnMenu::AddEntry(QMenu& menu, const QString& caption, int tag)
{
    QAction* action = menu.addAction(caption);
    action->setData(tag);
    connect(action, &QAction::triggered, this, [this, tag] { emit CommandChosen(tag); });
    return action;
}

void TDataGridColumnMenu::ShowMoment(TDateTime now)
{
    const QList<QAction*> entries = m_formatMenu->actions();
    for (int k = 0; k < ColumnFormatEntryCount; ++k)
        entries[k]->setText(ColumnFormatCaption(kFormats[static_cast<size_t>(k)], now));
}
