#pragma once
// The controls of a label's outline and pictures that every paper editor has: "ﾗﾍﾞﾙ形状" with
// its page ("角の丸み" for rounded corners, "形状ｲﾒｰｼﾞ" with "設定..." for a shape picture),
// and "印刷柄" with "表設定..." and "裏設定..." for the guide pictures. They act on the label
// they are bound to; the picture buttons run the paper picture chooser.

#include <QObject>
#include <functional>

class QComboBox;
class QPushButton;
class QStackedWidget;
class QWidget;
class TCoordEditor;
struct TLabelShapeData;

class TLabelShapeControls : public QObject {
    Q_OBJECT
public:
    explicit TLabelShapeControls(QWidget* parent);

    // nullptr: none, and every control disabled.
    void Bind(TLabelShapeData* shape);
    TLabelShapeData* Bound() const { return m_shape; }

    // The shape list with its pages (captioned "ﾗﾍﾞﾙ形状") and the guide-picture buttons
    // (captioned "印刷柄"), for the editors' layouts.
    QWidget* ShapeBox() const { return m_shapeBox; }
    QWidget* GuideBox() const { return m_guideBox; }

    QComboBox* ShapeList() const { return m_shapeList; }
    QStackedWidget* ShapePages() const { return m_pages; }
    TCoordEditor* RadiusEditor() const { return m_radius; }
    QPushButton* ShapeImageButton() const { return m_shapeImage; }
    QPushButton* FrontImageButton() const { return m_front; }
    QPushButton* BackImageButton() const { return m_back; }

    // After the user changed the bound label.
    std::function<void()> OnChange;

private:
    QWidget* MakeShapeBox();
    QWidget* MakeGuideBox();
    void ShapeChosen(int shape);
    void ShowShapePage();
    void ChoosePicture(QPushButton* button);
    void Changed();

    TLabelShapeData* m_shape = nullptr;
    QWidget* m_shapeBox = nullptr;
    QWidget* m_guideBox = nullptr;
    QComboBox* m_shapeList = nullptr;
    QStackedWidget* m_pages = nullptr;
    TCoordEditor* m_radius = nullptr;
    QPushButton* m_shapeImage = nullptr;
    QPushButton* m_front = nullptr;
    QPushButton* m_back = nullptr;
};

// A panel for a length entry of the paper editors, as large as the entry needs at the
// dialog's font, with its editor.
TCoordEditor* NewPaperCoordEditor(QWidget* parent);
