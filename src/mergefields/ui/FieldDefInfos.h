#pragma once
// The chain of items in the merge-field settings dialog: one cell per format item of the
// working list, then an empty field cell for adding one. It moves and deletes items itself;
// what a kind or a value change makes of an item is for its owner to say.

#include "platform/AnsiString.h"

#include <QObject>
#include <functional>
#include <vector>

class QBoxLayout;
class QWidget;
class TFieldDefInfo;

class TFieldDefInfos : public QObject {
    Q_OBJECT
public:
    using TCellEvent = std::function<void(TFieldDefInfos& chain, int cell)>;

    // items: the working list (not owned); cells go into the container's horizontal layout.
    TFieldDefInfos(TStrings& items, QWidget* container, const TStrings& fieldNames);
    ~TFieldDefInfos() override;

    int Count() const { return static_cast<int>(m_cells.size()); }
    TFieldDefInfo* Cell(int i) const { return m_cells.at(static_cast<size_t>(i)); }
    int Current() const { return m_current; }
    // Makes cell i current and lays the chain out; nothing is reported.
    void SetCurrent(int i);

    // One cell per item and the empty one after them, each showing its item; then the layout.
    void Rebuild();
    // The current cell's combo box takes the focus.
    void FocusCurrent();

    TCellEvent OnCurrentChanged;
    TCellEvent OnModeChanged;
    TCellEvent OnValueChanged;

private:
    void SetCellCount(int count);
    void LayOut();
    int IndexOf(const TFieldDefInfo* cell) const;
    void Clicked(TFieldDefInfo* cell, int tag);
    // Moves item i to target, appending an empty item where one of them lies beyond the list.
    void MoveItem(int i, int target);
    void DeleteItem(int i);
    void ChangeKind(int i, bool fixedText);
    void ValueChanged(TFieldDefInfo* cell);
    void Pressed(TFieldDefInfo* cell);
    void Fire(const TCellEvent& event, int cell);

    TStrings& m_items;
    QWidget* m_container;
    QBoxLayout* m_layout;
    const TStrings& m_fieldNames;
    std::vector<TFieldDefInfo*> m_cells;
    int m_current = 0;
};
