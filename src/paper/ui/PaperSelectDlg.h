#pragma once
// "用紙設定": the dialog through which the user picks a paper, for a new design, to change the
// paper of a design, or for a template. Three pages: the finder (categories and product
// numbers), the list of papers with preview and information, and the layout (design mode and
// label order). Typing the maintenance code with Alt shows the catalogue maintenance.

#include "paper/ui/PaperDlgControl.h"
#include "paper/ui/PaperFinder.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TMyRadioButton;

enum class TPaperDialogPurpose { NewDesign, ChangePaper, SelectPaper };

class TPaperSelectDlg : public QDialog {
    Q_OBJECT
public:
    enum TPage { FinderPage = 0, ListPage = 1, LayoutPage = 2 };
    enum TDesignButton { OneByOne = 0, SameDesign = 1, UsePutin = 2 };

    explicit TPaperSelectDlg(TPaperDialogPurpose purpose, QWidget* parent = nullptr);
    ~TPaperSelectDlg() override;

    // Runs the dialog once through its controller (see TPaperDlgControl::Execute); layout then
    // holds all six bytes: the controller's, BackSideMirror and LabelOrder from the layout
    // state, and DoubleSided 0.
    std::unique_ptr<TPaperType> Run(const TPaperType* designPaper, const TSheetLayout& designLayout,
                                    std::optional<TCoordPoint> targetLabelSize, TSheetLayout& layout);

    TPaperLayoutState& LayoutState() { return m_state; }
    TPaperDlgControl& Control() { return *m_control; }
    TPaperFinder& Finder() { return *m_finder; }
    const TPaperDlgControls& Controls() const { return m_controls; }
    const TPaperFinder::TControls& FinderControls() const { return m_finderControls; }
    TPage CurrentPage() const;
    void ShowPage(TPage page);

    // The buttons of the pages.
    QPushButton* FinderBackButton() const { return m_finderBack; }
    QPushButton* FinderNextButton() const { return m_finderNext; }
    QPushButton* RefreshButton() const { return m_refreshButton; }
    QPushButton* ListBackButton() const { return m_listBack; }
    QPushButton* LayoutBackButton() const { return m_layoutBack; }
    QPushButton* LayoutOkButton() const { return m_layoutOk; }
    QPushButton* DesignButton(TDesignButton button) const { return m_designButtons[button]; }
    TMyRadioButton* OrderButton(TLabelOrder order) const { return m_orderButtons[static_cast<int>(order)]; }
    QLabel* OrderPicture(int index) const { return m_orderPictures[index]; }
    QPushButton* ImportButton() const { return m_importButton; }
    QWidget* MaintenancePanel() const { return m_maintenance; }
    bool InMaintenanceMode() const;

protected:
    // Sees the keys before the focused control does, as the maintenance code is typed
    // wherever the focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeFinderPage();
    QWidget* MakeListPage();
    QWidget* MakeLayoutPage();
    QWidget* MakeMaintenancePanel();
    QWidget* MakeInfoBox();
    QWidget* MakeRotationBox();
    void EnterLayoutPage();
    void DesignButtonClicked(TDesignButton button);
    void OrderButtonClicked(TLabelOrder order);
    void ShowLabelOrder();
    void UpdateOrderPicture();
    bool TypeMaintenanceLetter(const QKeyEvent& key);

    TPaperDialogPurpose m_purpose;
    TPaperLayoutState m_state;
    TPaperDlgControls m_controls;
    TPaperFinder::TControls m_finderControls;
    std::unique_ptr<TPaperFinder> m_finder;
    std::unique_ptr<TPaperDlgControl> m_control;
    TSheetLayout m_designLayout;
    QPushButton* m_finderBack = nullptr;
    QPushButton* m_finderNext = nullptr;
    QPushButton* m_refreshButton = nullptr;
    QPushButton* m_listBack = nullptr;
    QPushButton* m_layoutBack = nullptr;
    QPushButton* m_layoutOk = nullptr;
    QPushButton* m_designButtons[3] = {};
    TMyRadioButton* m_orderButtons[3] = {};
    QLabel* m_orderPictures[2] = {};
    QPushButton* m_importButton = nullptr;
    QWidget* m_maintenance = nullptr;
    QString m_typedLetters;
    bool m_layoutUpdating = false;
};

// A paper for a new design, or none. layout: the new design's six bytes.
std::unique_ptr<TPaperType> SelectPaperForNewDesign(TSheetLayout& layout);
// A new paper for a design of that paper and layout with frontFaces faces, or none. When the
// new paper leaves fewer faces the user is asked first. layout: the design's new six bytes.
std::unique_ptr<TPaperType> SelectPaperForChange(const TPaperType* designPaper, const TSheetLayout& designLayout,
                                                 int frontFaces, TSheetLayout& layout);
// A paper whose labels have that size (a template's), or none; the caller owns it. layout
// in: the template's; out: the six bytes chosen.
std::unique_ptr<TPaperType> ShowSelectPaperDialog(TCoordPoint targetLabelSize, TSheetLayout& layout);
