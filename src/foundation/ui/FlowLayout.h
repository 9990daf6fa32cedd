#pragma once
// A row of controls that goes on in a new row where the width ends, as words wrap: a button
// bar in a narrow place keeps every caption whole instead of squeezing the buttons. Its
// minimum height is that of the rows at the width it was last given, so that a splitter or
// a layout without height-for-width still leaves room for every row.

#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // The widest single item (the narrowest the row can become), as high as the rows are at
    // the width last given.
    QSize minimumSize() const override;
    // Every item in one row.
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items inside rect (only measures unless place); answers the height used.
    int Arrange(const QRect& rect, bool place) const;
    int Spacing() const;

    QList<QLayoutItem*> m_items;
    int m_rowsHeight = 0;
};
