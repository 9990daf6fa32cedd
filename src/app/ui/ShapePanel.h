#pragma once
// The shape tab's panel: outline, corners, arrows and fill of the newest selected rectangle,
// ellipse or line, and the fill and aspect lock of a registered shape on the second page. It
// only shows; each control writes back through the face editor's shape extension, one
// undoable step per change. Filling it changes nothing in the design.
//
// The registered-shape page holds the thumbnail grid of the registered shapes' folder, which
// hands its choice to ChooseRegisteredShape.

#include <QWidget>
#include <memory>

class I_ThumbnailGrid;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QTabWidget;
class I_Illust;
class TCardEdRectExt;
class TCardEditor;
class TDrawLine;
class TDrawObject;
class TDrawObjList;
class TFillProperty;
class TFracSpinEdit;
class TLineProperty;
class TMyCheckBox;
class TMyColorComboBox;
class TMySpinEdit;
class TRoundProperty;

class TShapePanel : public QWidget {
    Q_OBJECT
public:
    TShapePanel(TCardEditor& editor, QWidget* parent);

    // Shows the newest selected shape; none (or an empty selection) empties and disables it.
    void Refresh(const TDrawObjList* selection);
    // The shape grid's choice: the one selected registered shape shows the picture (refitted
    // when it keeps its aspect), one undoable step. Nothing for any other selection.
    void ChooseRegisteredShape(std::shared_ptr<I_Illust> picture);

private:
    enum class TShown { None, Rectangle, Ellipse, Line, AutoShape };

    void BuildBasicPage(QWidget* page);
    void BuildRegisteredPage(QWidget* page);
    void BuildArrowRow(class QGridLayout& grid, int row);
    void BindControls();
    // The shape extension's command, unless the panel is being filled.
    template <class F>
    void Apply(F command);

    void EnableFor(TShown shown, bool oneSelected);
    void ShowLine(const TLineProperty& line);
    void ShowRound(const TRoundProperty& round);
    void ShowFill(const TFillProperty& fill);
    void ShowArrow(const TDrawLine& line);

    TCardEditor& m_editor;
    bool m_filling = false;
    QTabWidget* m_shapePage = nullptr; // basic shapes, registered shapes
    QComboBox* m_lineKind = nullptr;
    TFracSpinEdit* m_lineWidth = nullptr;
    TMyColorComboBox* m_lineColor = nullptr;
    TMyColorComboBox* m_fill = nullptr;
    TMyCheckBox* m_roundSame = nullptr;
    TFracSpinEdit* m_roundX = nullptr;
    TFracSpinEdit* m_roundY = nullptr;
    QPushButton* m_roundReset = nullptr;
    QButtonGroup* m_arrowKinds = nullptr;
    TFracSpinEdit* m_arrowSize = nullptr;
    TMySpinEdit* m_arrowAngle = nullptr;
    QPushButton* m_defaults[3] = {};
    QPushButton* m_defaultSet = nullptr;
    TMyColorComboBox* m_fill2 = nullptr;
    I_ThumbnailGrid* m_registeredGrid = nullptr;
    TMyCheckBox* m_aspectFree = nullptr;
};
