/*
 * Mirrors the open-designs list in a combo box and in window menu entries. Both compare the
 * current titles with those they hold, make their items anew only on a difference, and then mark
 * the current design.
 */
#include "app/ui/OpenSheetWidgets.h"

#include "platform/ModelPath.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

QStringList SheetTitles(const TOpenSheetList& list)
{
    QStringList titles;
    for (int i = 0; i < list.Count(); ++i)
        titles << ModelPathToDisplay(list.GetSheet(i)->GetTitle());
    return titles;
}

void FillSheetCombo(const TOpenSheetList& list, TEditorState state, QComboBox& combo)
{
    const QStringList titles = SheetTitles(list);
    bool same = combo.count() == titles.size();
    for (int i = 0; same && i < titles.size(); ++i)
        same = combo.itemText(i) == titles[i];
    if (!same || combo.isEnabled() != (state != TEditorState::None)) {
        // Without this, clearing and refilling would signal index changes as if the user had
        // picked a design.
        const QSignalBlocker quiet(&combo);
        combo.clear();
        if (state == TEditorState::None) {
            combo.setEnabled(false);
            return;
        }
        combo.setEnabled(true);
        combo.addItems(titles);
    }
    const QSignalBlocker quiet(&combo);
    combo.setCurrentIndex(list.IndexOfSheet(list.GetCurrentSheet()));
}

QString WindowMenuCaption(int index, const QString& title)
{
    const int number = index + 1;
    // Index 8 gives the digit 9; index 9 gives 10 + 55 = 65, the letter A.
    const QChar key = number <= 9 ? QChar(u'0' + number) : QChar(number + 55);
    QString escaped = title;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + key + QLatin1Char(':') + escaped;
}

TSheetWindowMenu::TSheetWindowMenu(QMenu& menu, std::function<void(int index)> choose)
    : m_menu(menu), m_choose(std::move(choose))
{
}

TSheetWindowMenu::~TSheetWindowMenu() = default;

void TSheetWindowMenu::Fill(const TOpenSheetList& list, TEditorState state)
{
    const QStringList titles = SheetTitles(list);
    const bool shown = state != TEditorState::None;
    // Only a change to or from None matters here; moving between two other states keeps the
    // entries.
    if (!m_built || titles != m_titles || shown != (m_state != TEditorState::None))
        Rebuild(titles, state);
    m_state = state;
    const int current = list.IndexOfSheet(list.GetCurrentSheet());
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i]->setChecked(static_cast<int>(i) == current);
}

void TSheetWindowMenu::Rebuild(const QStringList& titles, TEditorState state)
{
    // Removes just the entries made here, so the menu's other items stay.
    for (QAction* entry : m_entries) {
        m_menu.removeAction(entry);
        delete entry;
    }
    m_entries.clear();
    m_titles = titles;
    m_built = true;
    ++m_rebuilds;
    if (state == TEditorState::None)
        return;
    for (int j = 0; j < titles.size(); ++j) {
        auto* entry = new QAction(WindowMenuCaption(j, titles[j]), &m_menu);
        entry->setCheckable(true);
        entry->setData(j);
        // The index is fixed when the entry is made; changed titles lead to new entries, which
        // keeps it matching the list position.
        QObject::connect(entry, &QAction::triggered, &m_menu, [this, j] { m_choose(j); });
        m_menu.addAction(entry);
        m_entries.push_back(entry);
    }
}
