#pragma once
// The effect-colour form: a gradient (start and end colours, one of six kinds) or a hatch
// (colour and pattern) for a colour field.

#include "foundation/FillColor.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QComboBox;
class QTabWidget;
class QToolButton;
class TMyColorComboBox;

class TMyColCmbOtherForm : public QDialog {
    Q_OBJECT
public:
    // List item -> brush style (clear, 1, has no item).
    static constexpr std::array<int, 7> HatchItemStyles = {0, 2, 3, 4, 5, 6, 7};

    explicit TMyColCmbOtherForm(QWidget* parent = nullptr);

    // True on OK, with the fill written back; the fill stays as it was otherwise.
    bool Execute(TFillColor& fill);

    TMyColorComboBox* GradStartColorCombo() const { return m_gradStart; }
    TMyColorComboBox* GradEndColorCombo() const { return m_gradEnd; }
    TMyColorComboBox* HatchColorCombo() const { return m_hatchColor; }
    QComboBox* HatchKindCombo() const { return m_hatchKind; }
    QToolButton* GradButton(int i) const { return m_gradButtons[static_cast<size_t>(i)]; }
    QTabWidget* Pages() const { return m_pages; }
    // The fill as the controls have it now.
    const TFillColor& Current() const { return m_fill; }

private:
    QWidget* MakeGradientPage();
    QWidget* MakeHatchPage();
    void InitControls();
    void UpdateGradientButtons();
    void ChangeControls(QObject* sender);

    TFillColor m_fill;
    QTabWidget* m_pages = nullptr;
    TMyColorComboBox* m_gradStart = nullptr;
    TMyColorComboBox* m_gradEnd = nullptr;
    TMyColorComboBox* m_hatchColor = nullptr;
    QComboBox* m_hatchKind = nullptr;
    QButtonGroup* m_gradGroup = nullptr;
    std::array<QToolButton*, 6> m_gradButtons{};
    bool m_initializing = false;
};
