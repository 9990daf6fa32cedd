#pragma once
// A placeholder that stands for a combo box on a form page and becomes a real combo box
// only while its group is shown (the macro wizard's pages hold dozens of them). What the
// user chose in the real combo box is kept when its group is hidden again.

#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class TMyVirtualComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TMyVirtualComboBox(QWidget* parent = nullptr);
    ~TMyVirtualComboBox() override;

    // The real combo box while realized.
    QComboBox* RealComboBox() const { return m_real; }

    bool Editable() const;
    void SetEditable(bool editable);
    int ItemHeight = 12;
    QStringList Items() const;
    void SetItems(const QStringList& items);
    void Clear();
    int ItemIndex() const;
    void SetItemIndex(int index);
    int TabOrder = 0;
    QString Text() const;
    void SetText(const QString& text);

    std::function<void(TMyVirtualComboBox* sender)> OnChange;

    void Realize();
    // Keeps the real combo box's items, choice and text, then frees it.
    void Unrealize();

    // Every placeholder, in the order they were made.
    static const std::vector<TMyVirtualComboBox*>& All();

    // Laid out as the combo box it stands for; the real one follows it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override {}
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StoreFromReal();
    // A combo box like the real one would be, to measure.
    std::unique_ptr<QComboBox> Probe() const;

    QPointer<QComboBox> m_real;
    bool m_editable = true;
    QStringList m_items;
    int m_itemIndex = -1;
    QString m_text;
};

// Realizes the placeholders whose parent is group and unrealizes all others.
void RealizeVirtualComboBoxes(QWidget* group);
