#pragma once
// The menus of the data grid's object buttons: the field menu of the binding, the two menus
// that add fields or texts before and after an object's value, and the record selection; and
// the field menus of the main window's merge insert and convert menus. Each entry carries its
// tag in QAction::data; captions show exactly as given (a field name's "&" is no mnemonic).

#include "platform/AnsiString.h"

#include <QObject>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class TCardEditor;
class TDataGridManager;
class TPutinInfo;
class TPutinObjectCommands;

// Tags of the item menus' five entries; their sub-entries are 1000 + 100 x group + row index.
enum TPutinItemTag : int {
    kAddFieldTag = 1099,
    kAddBlankTag = 1199,
    kAddSignTag = 1299,
    kAddInputTag = 1399,
    kAddLineBreakTag = 1499,
    kFieldEntryTag = 2000, // + field index
    kFieldProcessingIndex = 999, // action tag x 1000 + this in the main window's menus
};
// Field menus stop here, so that no field's tag reaches the processing entry or the next range.
inline constexpr int MaxFieldMenuEntries = 998;

// One row of the sub-entry table: group 1 blanks, 2 signs and texts; flags "a" after, "b" before.
struct TPutinItemRow {
    int Group;
    const char* Flags;
    const char* Caption;
};
std::span<const TPutinItemRow> PutinItemRows();

enum class TInsertSide { Before, After };

// The five entries with their sub-entries (the field entry's own sub-menu stays empty).
void BuildPutinItemMenu(QMenu& menu, TInsertSide side);
// The field entry of an item menu, whose sub-menu lists the binding's fields.
QAction* FieldEntryOf(const QMenu& itemMenu);
// "全レコードのチェックをOFFにする" 0, "…ONにする" 1, "ON/OFFを反転する" 2.
void AddRecordSelectEntries(QMenu& menu);

struct TFieldMenuEntry {
    int Index; // in the binding's field list
    AnsiString Name;
};
// The binding's fields in order (only its picture fields, IsPictureField, when imagesOnly), at most
// MaxFieldMenuEntries; none without a binding.
std::vector<TFieldMenuEntry> FieldMenuEntries(const TPutinInfo* binding, bool imagesOnly);
// The main window's field menu of an action: empty without a binding; otherwise the fields
// with action tag x 1000 + index, and for texts and barcodes a separator and "項目の加工..."
// (action tag x 1000 + 999). Image menus list the image-link fields alone.
void FillMainFieldMenu(QMenu& menu, const TPutinInfo* binding, int actionTag, bool imagesOnly);

// The object buttons of a data grid with their menus: "差込項目の作成" and "項目の変更" open the
// field menu, the two insert buttons their item menus; a merge barcode the menus cannot bind
// shows its hint instead. The menus are refilled whenever the grid's fields may have changed.
class TPutinItemMenus : public QObject {
    Q_OBJECT
public:
    TPutinItemMenus(TDataGridManager& grid, TPutinObjectCommands& commands);

    QMenu* FieldMenu() const { return m_fieldMenu; }
    QMenu* InsertAfterMenu() const { return m_afterMenu; }
    QMenu* InsertBeforeMenu() const { return m_beforeMenu; }
    // The button's menu opens (or its hint shows); the field menu remembers which button.
    void Press(QPushButton* button);
    // A field entry (2000 + index) of the field menu, for the button pressed last: "差込項目の
    // 作成" hands the field to NewObjectAction and leaves the selection alone, the others bind
    // the object.
    void FieldChosen(int tag);
    void Refill();

    // The main window's new-object command: a merge object bound to the field (Shift-JIS).
    std::function<void(const AnsiString& field)> NewObjectAction;

private:
    QMenu* NewMenu(const char* name);
    void Connect(QMenu& menu, const std::function<void(int tag)>& run);
    void ConnectItemMenu(QMenu& menu, TInsertSide side);

    TDataGridManager& m_grid;
    TPutinObjectCommands& m_commands;
    QMenu* m_fieldMenu;
    QMenu* m_afterMenu;
    QMenu* m_beforeMenu;
    QPushButton* m_pressed = nullptr;
};
