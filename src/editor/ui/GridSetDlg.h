#pragma once
// "グリッドの設定": whether the face editor shows the sheet's grid and snaps to it, the grid's
// style and its spacing (at least 1 mm).

#include "foundation/Coordinate.h"

#include <QDialog>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QWidget;
class TCoordEditor;
class TSheetObject;

class TGridSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGridSetDlg(QWidget* parent = nullptr);
    ~TGridSetDlg() override;

    // Shows the sheet's grid settings modally; true when OK was pressed after a change, the
    // sheet's settings then written.
    bool Execute(TSheetObject& sheet);

    // Button 0 "on", 1 "off" (style: 0 dots, 1 dotted lines).
    QButtonGroup* DispGridSelect() const { return m_display; }
    QButtonGroup* AdjustGridSelect() const { return m_snap; }
    QButtonGroup* GridStyleSelect() const { return m_style; }
    QGroupBox* GridStyleBox() const { return m_styleBox; }
    QWidget* GridSizeEdit() const { return m_sizePanel; }
    TCoordEditor& SizeEditor() const { return *m_sizeEditor; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    QButtonGroup* NewChoice(const char* name, const char* caption, const char* on, const char* off,
                            QGroupBox** box = nullptr);
    // sender: the control that changed, none for the enabled states only.
    void SettingChange(const QObject* sender);
    void OkClick();

    QButtonGroup* m_display = nullptr;
    QButtonGroup* m_snap = nullptr;
    QButtonGroup* m_style = nullptr;
    QGroupBox* m_styleBox = nullptr;
    QWidget* m_sizePanel = nullptr;
    std::unique_ptr<TCoordEditor> m_sizeEditor;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    TCoordValue m_spacing;
    bool m_modified = false;
};
