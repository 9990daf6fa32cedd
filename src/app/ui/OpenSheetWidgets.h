#pragma once
// What the main window shows of the open designs: the combo box of titles and the designs'
// entries at the end of the window menu, kept in step with the open-designs list.

#include "app/MainControl.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QMenu;

// The titles of the open designs in list order, as the user reads them.
QStringList SheetTitles(const TOpenSheetList& list);

// Refills the combo only when its items differ from the titles; without an editor shown it
// is emptied and disabled. The current design's title is selected.
void FillSheetCombo(const TOpenSheetList& list, TEditorState state, QComboBox& combo);

// "&1:" .. "&9:", then "&A:", "&B:" .. for the design at index (counting from 0); an "&" of
// the title shows as itself.
QString WindowMenuCaption(int index, const QString& title);

// The designs' entries from the end of a menu on. They are rebuilt only when the titles they
// were made from differ from the list's (compared with the titles kept, not read back from
// the captions, which may hold ":" or "&"); the current design's entry is checked.
class TSheetWindowMenu {
public:
    // choose gets the index of the chosen design.
    TSheetWindowMenu(QMenu& menu, std::function<void(int index)> choose);
    ~TSheetWindowMenu();
    TSheetWindowMenu(const TSheetWindowMenu&) = delete;
    TSheetWindowMenu& operator=(const TSheetWindowMenu&) = delete;

    void Fill(const TOpenSheetList& list, TEditorState state);
    const std::vector<QAction*>& Entries() const { return m_entries; }
    // How often the entries were made anew.
    int Rebuilds() const { return m_rebuilds; }

private:
    void Rebuild(const QStringList& titles, TEditorState state);

    QMenu& m_menu;
    std::function<void(int)> m_choose;
    std::vector<QAction*> m_entries;
    QStringList m_titles;
    bool m_built = false;
    TEditorState m_state = TEditorState::None;
    int m_rebuilds = 0;
};
