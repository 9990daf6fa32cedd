#pragma once
// A radio group without a caption area: one TGroupButton per item, arranged in Columns
// filled top to bottom first. ItemIndex is the checked item, -1 for none.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class TGroupButton;

class TMyRadioGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxColumns = 16;

    explicit TMyRadioGroup(QWidget* parent = nullptr);
    ~TMyRadioGroup() override;

    const QStringList& Items() const { return m_items; }
    // Every change of the items: ItemIndex stays inside them, the buttons follow.
    void SetItems(const QStringList& items);
    void AddItem(const QString& item);
    void InsertItem(int index, const QString& item);
    void DeleteItem(int index);

    int ItemIndex() const { return m_itemIndex; }
    // Clamped to -1 .. buttons - 1.
    void SetItemIndex(int index);
    int Columns() const { return m_columns; }
    // Clamped to 1..16.
    void SetColumns(int columns);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool ctl3D);

    // Whether the buttons may change the selection; a group that says no ignores clicks,
    // Space and Backspace.
    virtual bool CanModify() const { return true; }

    const std::vector<TGroupButton*>& Buttons() const { return m_buttons; }
    // Places the buttons: column width (width - 10) / Columns, row height (height - 5) / rows.
    void ArrangeButtons();

    std::function<void(TMyRadioGroup* sender)> OnClick;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TGroupButton;
    void ItemsChange();
    void UpdateButtons();
    void SetButtonCount(int count);
    void ButtonClick(TGroupButton* button);
    void CheckButton(int index, bool checked);

    QStringList m_items;
    std::vector<TGroupButton*> m_buttons;
    int m_itemIndex = -1;
    int m_columns = 1;
    bool m_ctl3D = true;
    bool m_updating = false; // the group itself checks buttons
};
