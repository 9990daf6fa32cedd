/*
 * Provides the controls for a label's outline and its pictures, shared by the paper editors. The
 * constructor builds two boxes of widgets, and Bind points them at one label's shape data or at
 * none. From then on, choices are written straight into that data and reported through OnChange.
 * The data is only borrowed, so the user of this class must bind something else before it goes
 * away.
 */
#include "paper/ui/LabelShapeControls.h"

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/CoordEditor.h"
#include "paper/PaperBackImageChooser.h"
#include "paper/PaperType.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The pages of the shape list: nothing more for a rectangle or an ellipse.
enum TShapePage { NoPage = 0, RadiusPage = 1, ImagePage = 2 };

// Only a rounded rectangle and a picture shape have a setting of their own; other values get the
// empty page.
TShapePage PageOf(uint8_t shape)
{
    return shape == lsRoundRect ? RadiusPage : shape == lsShapeImage ? ImagePage : NoPage;
}

QHBoxLayout* Row(QWidget* owner)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

} // namespace

TCoordEditor* NewPaperCoordEditor(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    auto* editor = new TCoordEditor(panel);
    const QFontMetrics metrics(editor->Edit()->font());
    const QFontMetrics unit(editor->UnitLabel()->font());
    // Room for "99999.99" in the edit, the two arrow pairs and "mm".
    const int width = metrics.horizontalAdvance(QStringLiteral("99999.99")) + 14 + 2 * TCoordEditor::SpinWidth + 2 +
                      unit.horizontalAdvance(QStringLiteral("mm"));
    panel->setFixedSize(width, editor->Edit()->sizeHint().height());
    // Comes after the panel has been given its fixed size, which leaves room for the edit, the
    // arrows and the unit.
    editor->Layout();
    return editor;
}

TLabelShapeControls::TLabelShapeControls(QWidget* parent) : QObject(parent)
{
    m_shapeBox = MakeShapeBox();
    m_guideBox = MakeGuideBox();
    // Needs the widgets of both boxes, so it comes after them. Everything starts disabled until a
    // label is bound.
    Bind(nullptr);
}

QWidget* TLabelShapeControls::MakeShapeBox()
{
    auto* box = new QWidget;
    auto* row = Row(box);
    m_shapeList = new QComboBox;
    // The position in this list is stored as the shape and used to show it again, so the entries
    // must keep the order of the shape constants.
    m_shapeList->addItems({QStringLiteral("矩形"), QStringLiteral("円形"), QStringLiteral("角丸"), QStringLiteral("任意")});
    // QComboBox emits activated only for a choice by the user, so setting the index in Bind does
    // not come back as an edit.
    connect(m_shapeList, &QComboBox::activated, this, &TLabelShapeControls::ShapeChosen);
    row->addWidget(m_shapeList);

    m_pages = new QStackedWidget;
    // Pages are added in the order of TShapePage, whose values serve as their indices; the first
    // is the empty one.
    m_pages->addWidget(new QWidget);
    auto* radiusPage = new QWidget;
    auto* radiusRow = Row(radiusPage);
    radiusRow->addWidget(new QLabel(QStringLiteral("角の丸み")));
    m_radius = NewPaperCoordEditor(radiusPage);
    m_radius->OnChange = [this](TCoordEditor*) { Changed(); };
    radiusRow->addWidget(m_radius->Panel());
    radiusRow->addStretch();
    m_pages->addWidget(radiusPage);
    auto* imagePage = new QWidget;
    auto* imageRow = Row(imagePage);
    imageRow->addWidget(new QLabel(QStringLiteral("形状ｲﾒｰｼﾞ")));
    m_shapeImage = new QPushButton(QStringLiteral("設定..."));
    connect(m_shapeImage, &QPushButton::clicked, this, [this] { ChoosePicture(m_shapeImage); });
    imageRow->addWidget(m_shapeImage);
    imageRow->addStretch();
    m_pages->addWidget(imagePage);
    row->addWidget(m_pages, 1);
    return box;
}

QWidget* TLabelShapeControls::MakeGuideBox()
{
    auto* box = new QWidget;
    auto* row = Row(box);
    m_front = new QPushButton(QStringLiteral("表設定..."));
    m_back = new QPushButton(QStringLiteral("裏設定..."));
    for (QPushButton* button : {m_front, m_back}) {
        connect(button, &QPushButton::clicked, this, [this, button] { ChoosePicture(button); });
        row->addWidget(button);
    }
    row->addStretch();
    return box;
}

void TLabelShapeControls::Bind(TLabelShapeData* shape)
{
    // Set first, because ShowShapePage at the end reads it to choose the page.
    m_shape = shape;
    const bool bound = shape != nullptr;
    m_shapeList->setEnabled(bound);
    SetFieldColour(m_shapeList, bound);
    m_radius->SetValue(bound ? &shape->CornerRadius : nullptr);
    // The pictures come from the image library's chooser; without one they cannot be set.
    const bool pictures = bound && HasPaperBackImageChooser();
    for (QPushButton* button : {m_shapeImage, m_front, m_back})
        button->setEnabled(pictures);
    if (bound)
        m_shapeList->setCurrentIndex(shape->Shape);
    ShowShapePage();
}

void TLabelShapeControls::ShowShapePage()
{
    m_pages->setCurrentIndex(m_shape ? PageOf(m_shape->Shape) : NoPage);
    // Without a label the whole stack is hidden, not just switched to the empty page.
    m_pages->setVisible(m_shape != nullptr);
}

void TLabelShapeControls::ShapeChosen(int shape)
{
    // The range is tested before the cast to uint8_t, where an index of -1 would turn into 255.
    if (!m_shape || shape < lsRectangle || shape > lsShapeImage)
        return;
    m_shape->Shape = static_cast<uint8_t>(shape);
    ShowShapePage();
    Changed();
}

void TLabelShapeControls::ChoosePicture(QPushButton* button)
{
    if (!m_shape)
        return;
    // One method serves the three buttons: the one pressed decides which picture is replaced, and
    // any button other than the first two tested means the back.
    TPaperPictureRef& picture = button == m_shapeImage ? m_shape->ShapeImage
                                : button == m_front    ? m_shape->FrontImage
                                                       : m_shape->BackImage;
    TPaperPictureChoice chosen = SelectPaperBackImage(picture);
    // Neither a picture nor Cleared means that nothing was decided, and the old picture stays.
    // When Cleared comes without a picture, the empty one is moved in and removes the old.
    if (!chosen.Picture && !chosen.Cleared)
        return;
    picture = std::move(chosen.Picture);
    Changed();
}

void TLabelShapeControls::Changed()
{
    // The callback is optional, and calling an empty std::function would throw.
    if (OnChange)
        OnChange();
}
