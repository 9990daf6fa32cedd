/*
 * Builds, fills and paints one cell of the chain, and reports what the user does through signals
 * that carry the cell itself, so one receiver can serve many cells. The cell holds no item and
 * changes none. SetKind has to come before ShowText, because it empties the combo box and loads
 * the entries that ShowText selects from. Both raise m_filling meanwhile, so only the user's own
 * changes leave as ValueChanged. The frame look is plain state that paintEvent turns into pen and
 * brush.
 */
#include "mergefields/ui/FieldDefInfo.h"

#include "mergefields/ui/PutinControlText.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kFramePen(0, 128, 255);
const QColor kCurrentBrush(208, 232, 255);
const QColor kEmptyPen(128, 128, 128);

} // namespace

const QStringList& TFieldDefInfo::FixedTextChoices()
{
    // Built on the first call and shared by all cells afterwards.
    static const QStringList choices = {
        QStringLiteral("〒"),   QStringLiteral("￥"),     QStringLiteral("\\"),   QStringLiteral("＄"),
        QStringLiteral("$"),    QStringLiteral("No."),    QStringLiteral("№"),    QStringLiteral("ID"),
        QStringLiteral("Tel"),  QStringLiteral("Fax"),    QStringLiteral("℡"),    QStringLiteral("E-Mail"),
        QStringLiteral("-"),    QStringLiteral("+"),      QStringLiteral("様"),   QStringLiteral("殿"),
        QStringLiteral("御中"), QStringLiteral("先生"),   QStringLiteral("君"),   QStringLiteral("円"),
        QStringLiteral("ドル"), QStringLiteral("ユーロ"), QStringLiteral("（"),   QStringLiteral("）"),
        QStringLiteral("<改行>"), QStringLiteral("<全角の空白>"), QStringLiteral("<半角の空白>")};
    return choices;
}

TFieldDefInfo::TFieldDefInfo(QWidget* parent) : QWidget(parent), m_frame(new QWidget), m_combo(new QComboBox)
{
    m_fieldButton = TagButton(FieldTag, QStringLiteral("項目"), "データの項目名を選択します。");
    m_fixedButton = TagButton(FixedTag, QStringLiteral("固定"), "固定の文字をしています。");
    // Auto-exclusive works among buttons with the same parent; both end up in m_frame, so checking
    // one releases the other.
    for (QToolButton* kind : {m_fieldButton, m_fixedButton}) {
        kind->setCheckable(true);
        kind->setAutoExclusive(true);
    }
    m_left = TagButton(MoveLeftTag, QString(), "項目を左に移動します。");
    m_left->setArrowType(Qt::LeftArrow);
    m_delete = TagButton(DeleteTag, QStringLiteral("×"), "項目を削除します。");
    m_right = TagButton(MoveRightTag, QString(), "項目を右に移動します。");
    m_right->setArrowType(Qt::RightArrow);
    m_combo->setToolTip(QStringLiteral("項目名または固定文字を選びます。"));
    // The width follows a fixed count of 12 characters instead of the longest entry, so a long
    // field name does not widen the cell.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(12);
    m_combo->installEventFilter(this);
    m_plus = new QLabel(QStringLiteral("＋"));

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_fieldButton);
    kinds->addWidget(m_fixedButton);
    kinds->addStretch();
    auto* moves = new QHBoxLayout;
    moves->addWidget(m_left);
    moves->addStretch();
    moves->addWidget(m_delete);
    moves->addStretch();
    moves->addWidget(m_right);
    auto* inside = new QVBoxLayout(m_frame);
    inside->setContentsMargins(6, 6, 6, 6);
    inside->addLayout(kinds);
    inside->addWidget(m_combo);
    inside->addLayout(moves);
    // The widgets were created without a parent; the layouts on m_frame and on the cell adopt
    // them, so they are deleted with the cell.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    layout->addWidget(m_plus);

    connect(m_combo, &QComboBox::currentTextChanged, this, [this] {
        if (!m_filling)
            emit ValueChanged(this);
    });
}

QToolButton* TFieldDefInfo::TagButton(int tag, const QString& caption, const char* hint)
{
    auto* button = new QToolButton;
    button->setText(caption);
    button->setToolTip(QString::fromUtf8(hint));
    button->setProperty("Tag", tag);
    connect(button, &QToolButton::clicked, this, [this, tag] { emit Clicked(this, tag); });
    return button;
}

void TFieldDefInfo::SetKind(bool fixedText, const TStrings& fieldNames)
{
    m_filling = true;
    m_fixedText = fixedText;
    m_combo->clear();
    m_combo->setEditable(fixedText);
    if (fixedText) {
        // Text typed into a fixed-text cell stays in the edit line and is not added to the choices
        // on Enter.
        m_combo->setInsertPolicy(QComboBox::NoInsert);
        m_combo->addItems(FixedTextChoices());
        // The line edit exists only while the combo box is editable, and it takes the focus in its
        // place, so it needs the filter too. Installing the same filter again does not double it.
        m_combo->lineEdit()->installEventFilter(this);
    } else {
        for (const AnsiString& name : fieldNames)
            m_combo->addItem(SjisToQString(name));
    }
    // A combo box selects the first entry added to it when empty; this undoes that, so the cell
    // shows nothing until ShowText.
    m_combo->setCurrentIndex(-1);
    (fixedText ? m_fixedButton : m_fieldButton)->setChecked(true);
    m_filling = false;
}

void TFieldDefInfo::ShowText(const AnsiString& text)
{
    m_filling = true;
    ShowComboEntry(m_combo, text);
    m_filling = false;
}

void TFieldDefInfo::SetFrameLook(TFrameLook look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

QRect TFieldDefInfo::FrameRect() const
{
    return m_frame->geometry();
}

void TFieldDefInfo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(m_look == TFrameLook::Empty ? kEmptyPen : kFramePen, 1, Qt::SolidLine));
    painter.setBrush(m_look == TFrameLook::Current ? QBrush(kCurrentBrush) : QBrush(Qt::NoBrush));
    // A one-pixel pen draws one pixel past the rectangle's width and height: a frame 100 wide is
    // drawn as 99 and covers pixels 0 to 99.
    painter.drawRect(FrameRect().adjusted(0, 0, -1, -1));
}

void TFieldDefInfo::mousePressEvent(QMouseEvent* event)
{
    // The "＋" lies outside the frame, so a press on it does not select the cell.
    if (FrameRect().contains(event->position().toPoint()))
        emit Pressed(this);
    QWidget::mousePressEvent(event);
}

bool TFieldDefInfo::eventFilter(QObject* watched, QEvent* event)
{
    // Reaching the combo box by Tab selects the cell just as a press does. The event is only
    // observed and still goes on to its widget.
    if (event->type() == QEvent::FocusIn && (watched == m_combo || watched == m_combo->lineEdit()))
        emit Pressed(this);
    return QWidget::eventFilter(watched, event);
}
