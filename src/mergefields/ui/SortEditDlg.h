#pragma once
// "並べ替え設定": the sort keys of a query setting in two lists. On the left the fields that
// can sort (text, integers, real numbers, dates and times, Booleans) and are no key, in
// field order; on the right the keys in order, each "昇順:" or "降順:" and its field name.

#include "mergedata/SQLSetting.h"

#include <QDialog>
#include <vector>

class QListWidget;
class QPushButton;

class TSortEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSortEditDlg(const TEasySQL& setting, QWidget* parent = nullptr);

    // The keys of the right-hand list, in its order.
    std::vector<TEasySQL::TSortKey> SortKeys() const;

    QListWidget* NonKeyList() const { return m_nonKeys; }
    QListWidget* KeyList() const { return m_keys; }
    QPushButton* AscendingBtn() const { return m_ascending; }
    QPushButton* DescendingBtn() const { return m_descending; }
    QPushButton* RemoveBtn() const { return m_remove; }
    QPushButton* ClearBtn() const { return m_clear; }
    QPushButton* OkBtn() const { return m_ok; }
    QPushButton* CancelBtn() const { return m_cancel; }

private:
    QLayout* CreateButtonColumn();
    // The fields that can sort and are no key, in field order.
    void FillNonKeys();
    // "昇順 >" and "降順 >": the selected fields to the end of the keys.
    void MoveToKeys(bool descending);
    // "<": the selected keys back among the fields, each before the first that comes later
    // in the field list.
    void MoveBack();
    // "<<": no keys, every field that can sort on the left.
    void ClearKeys();
    int FieldOrder(const QString& name) const;

    TFieldList m_fields;
    QListWidget* m_nonKeys;
    QListWidget* m_keys;
    QPushButton* m_ascending = nullptr;
    QPushButton* m_descending = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The sort-key dialog on the setting; true, with its keys rebuilt, after OK.
bool EditSortKeys(TEasySQL& setting, QWidget* parent = nullptr);
