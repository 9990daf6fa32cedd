#pragma once
// The data grid's column menu over the design's data sheet: insert, delete and rename the
// current field, and "書式設定" with ready-made kinds and display formats, whose date and time
// entries show the moment the menu opened in their own formats.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

#include <QMenu>
#include <array>
#include <cstdint>
#include <functional>

class TDataSheet;
class TDataSheetFieldDef;

// Tags of the column menu's entries (QAction::data); a format entry's tag is
// FirstFormat + its index.
struct TColumnMenuTag {
    static constexpr int InsertField = 5000;
    static constexpr int DeleteField = 5001;
    static constexpr int RenameField = 5002;
    static constexpr int Format = 5003;
    static constexpr int FirstFormat = 5100;
    static constexpr int FormatDetails = 5115;
};

// A ready-made format: the caption (UTF-8, as the menu shows it before it opens) and the
// display format it sets; the kind follows from the caption's first word.
struct TColumnFormatEntry {
    const char* Caption;
    const char* Format;
};
constexpr int ColumnFormatEntryCount = TColumnMenuTag::FormatDetails - TColumnMenuTag::FirstFormat;
const std::array<TColumnFormatEntry, ColumnFormatEntryCount>& ColumnFormatEntries();

// Asks an OK/キャンセル question (UTF-8); true on OK.
bool Confirmed(const char* question);

// "数値" and "金額" make numbers, "日付" dates, "時刻" times, anything else text.
uint8_t ColumnFormatKind(const TColumnFormatEntry& entry);
// The date and time entries show now in their format after the category word; the others
// their caption.
QString ColumnFormatCaption(const TColumnFormatEntry& entry, TDateTime now);
// Gives the field the entry's kind (when it differs) and display format; true when the
// field changed.
bool ApplyColumnFormat(const TColumnFormatEntry& entry, TDataSheetFieldDef& field);

// "項目" + number, or with "(k)" for the first k from 2 to 999 that no field has; empty when
// every one is taken.
AnsiString FreeDataSheetFieldName(const TDataSheet& sheet, int number);

// Runs the column menu's command on the field: the questions and dialogs it needs are shown
// over parent. True when the sheet changed; raises what the sheet raises.
bool RunDataSheetColumnCommand(int tag, TDataSheet& sheet, int field, QWidget* parent);

class TDataGridColumnMenu : public QMenu {
    Q_OBJECT
public:
    explicit TDataGridColumnMenu(QWidget* parent);

    // Read once each time the menu opens.
    std::function<TDateTime()> Clock;
    QMenu* FormatMenu() const { return m_formatMenu; }
    // The date and time entries show the moment.
    void ShowMoment(TDateTime now);

signals:
    // An entry was chosen (its tag); "書式設定" itself chooses nothing.
    void CommandChosen(int tag);

private:
    QAction* AddEntry(QMenu& menu, const QString& caption, int tag);

    QMenu* m_formatMenu = nullptr;
};
