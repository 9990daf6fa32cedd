#pragma once
// A combo box that lists the numbers "1" to a count, for stepping through label faces or
// records. Its items are made when they are shown or asked for, and its list lays them out
// as rows of one size, so a count of a million costs a few bytes a row at most, not an item
// each.

#include <QAbstractListModel>
#include <QComboBox>

class TNumberListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int Count() const { return m_count; }
    void SetCount(int count);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int m_count = 0;
};

class TNumberCombo : public QComboBox {
public:
    explicit TNumberCombo(QWidget* parent = nullptr);

    // Lists "1" to count (refilled only when the count differs) and selects index current.
    void ShowNumbers(int count, int current);

private:
    TNumberListModel* m_numbers;
};
