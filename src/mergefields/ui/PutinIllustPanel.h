#pragma once
// The merge tab's image page (controls named "PI_..."): the aspect and transparency of the
// newest selected merge image, written back through the card editor's image commands, and the
// button that shows the merge binding pop-up.

#include "app/ui/MainPanels.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class TCardEditor;
class TDrawPutinIllust;

class TPutinIllustPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPutinIllustPanel(TCardEditor& editor, QWidget* parent = nullptr);

    // Shows the object (nullptr: both checks cleared and disabled); the binding button is
    // enabled while there is a design.
    void Fill(const TDrawPutinIllust* object, bool hasDesign);

    QCheckBox* PI_IllustNoSaveAspectCheck;
    QCheckBox* PI_IllustTransparentCheck;
    QPushButton* PI_PutinSetBtn;

private:
    void AspectClick(bool checked);
    void TransparentClick(bool checked);
    void ShowBindingPopup();

    TCardEditor& m_editor;
};

// The page as the main window hosts it at the place MergeImage.
std::unique_ptr<I_MainPanel> MakePutinIllustPanel(const TMainPanelHost& host, QWidget* parent);
