#pragma once
// The length entry of the dialogs, built inside a panel the caller supplies: an edit for a
// length in millimetres (or with "in"/"pt" typed after the number), two arrow pairs that step
// by 0.1 mm and 1 mm, and the unit label "mm". It shows and changes a bound TCoordValue
// (1/100 mm) relative to an origin. The parts belong to the panel's form.

#include "foundation/Coordinate.h"
#include "foundation/ui/MyEdit.h"
#include "foundation/ui/MySpinButton.h"

#include <QFlags>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <functional>

enum class TCoordEditorOption : uint8_t {
    AllowNegative = 1,     // values below the origin stay; otherwise they become the origin
    OpaqueBackground = 2,  // a shape in the panel's colour lies behind the parts
};
Q_DECLARE_FLAGS(TCoordEditorOptions, TCoordEditorOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCoordEditorOptions)

class TCoordEditor : public QObject {
    Q_OBJECT
public:
    static constexpr int SpinWidth = 11;
    static constexpr int FineStep = 10;    // 0.1 mm
    static constexpr int CoarseStep = 100; // 1 mm

    TCoordEditor(QWidget* panel, TCoordEditorOptions options = {});

    // Binds a value (not owned; nullptr: none, which empties and disables the parts).
    // Binding a value gives the parts the editor's enabled state again.
    void SetValue(TCoordValue* value);
    TCoordValue* Value() const { return m_value; }
    // The length shown as 0, in 1/100 mm.
    void SetOrigin(int32_t origin);
    int32_t Origin() const { return m_origin; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Commits the text; false (after an error box, with the bound value shown again and the
    // focus in the edit) when it was refused. The bound value changes only on success.
    bool UpdateValue();
    // The panel or the edit has the focus.
    bool Focused() const;
    // Formats, then removes trailing "0"s and at most one "." after them: 12.50 -> "12.5",
    // 3.00 -> "3", 100.00 -> "100".
    static QString FormatValue(const char* format, double value);

    // The arrows: step is FineStep or CoarseStep.
    void SpinUp(int step);
    void SpinDown(int step);
    // Places the parts from the right edge of the panel: label, 0.1 mm arrows, 1 mm arrows,
    // then the edit up to 1 pixel before them.
    void Layout();

    QWidget* Panel() const { return m_panel; }
    TMyEdit* Edit() const { return m_edit; }
    TMySpinButton* FineSpin() const { return m_fineSpin; }
    TMySpinButton* CoarseSpin() const { return m_coarseSpin; }
    QLabel* UnitLabel() const { return m_label; }
    QWidget* Shape() const { return m_shape; }

    std::function<void(TCoordEditor* sender)> OnChange;
    std::function<void(TCoordEditor* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowValue();
    void SetPartsEnabled(bool enabled);
    void Refuse(const char* message);
    void Spin(int64_t moved);
    bool ParseLength(int64_t& length, const char*& error) const;

    QPointer<QWidget> m_panel;
    TCoordEditorOptions m_options;
    bool m_enabled = true;
    TMyEdit* m_edit;
    TMySpinButton* m_fineSpin;
    TMySpinButton* m_coarseSpin;
    QLabel* m_label;
    QWidget* m_shape = nullptr;
    TCoordValue* m_value = nullptr;
    int32_t m_origin = 0;
};
