#pragma once
// The template tab's chooser. "テンプレート" lists design templates as thumbnails; a chosen
// one replaces the design of the face being edited by its first face, fitted in (asking
// first when the face holds objects). "背景" gives the face no background, a single colour
// or a picture of the background folder, the picture centred ("中央") or over the whole
// label ("全体"). Every change is one undoable step; the controls follow the current face.

#include "app/ui/MainPanels.h"
#include "document/illust/Illust.h"

#include <QWidget>
#include <memory>

class I_ThumbnailGrid;
class QAbstractButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TCardObject;
class TImageGridSelector;
class TMyColorComboBox;

class TTemplateWithBackImageSelector : public QWidget {
    Q_OBJECT
public:
    TTemplateWithBackImageSelector(const TMainPanelHost& host, QWidget* parent = nullptr);

    // The controls show the current face's background; nothing is changed meanwhile.
    void ShowFaceBackground();
    void UpdateControls();
    // A control was changed by the user (ignored while the controls are being set).
    void ControlChange(QObject* control);
    // The background the control asks for, as one step on the current face.
    void ApplyBackground(QObject* control);
    // The chosen template's first face, fitted in, as the current face's design.
    void ApplyTemplateDesign();
    QString GetSelectedTemplate() const;
    std::shared_ptr<I_Illust> GetSelectedBackground() const;

    QTabWidget* PageControl() const { return m_pages; }
    TImageGridSelector* TemplateSelector() const { return m_templates; }
    TImageGridSelector* BackgroundSelector() const { return m_backgrounds; }
    QRadioButton* NoneRadio() const { return m_noneRadio; }
    QRadioButton* ColorRadio() const { return m_colorRadio; }
    QRadioButton* ImageRadio() const { return m_imageRadio; }
    TMyColorComboBox* ColorCombo() const { return m_colorCombo; }
    QToolButton* WholeButton() const { return m_wholeButton; }

private:
    QWidget* BuildTemplatePage();
    QWidget* BuildBackgroundPage();
    void BindControls();
    void ApplyChosen(I_ThumbnailGrid& grid);
    TCardObject* CurrentFace() const;
    // Runs the change with the main window's filling flag up, then refreshes the window.
    void ChangeFace(const std::function<void()>& change);

    TMainPanelHost m_host;
    bool m_settingControls = false;
    QTabWidget* m_pages = nullptr;
    TImageGridSelector* m_templates = nullptr;
    TImageGridSelector* m_backgrounds = nullptr;
    QRadioButton* m_noneRadio = nullptr;
    QRadioButton* m_colorRadio = nullptr;
    QRadioButton* m_imageRadio = nullptr;
    TMyColorComboBox* m_colorCombo = nullptr;
    QToolButton* m_centerButton = nullptr;
    QToolButton* m_wholeButton = nullptr;
};

// The template tab's panel of the main window (app/ui/MainPanels.h): the chooser, following
// the current face on every refresh.
std::unique_ptr<I_MainPanel> MakeTemplateChooserPanel(const TMainPanelHost& host, QWidget* parent);
