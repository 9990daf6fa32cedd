#pragma once
// An integer entry with arrow buttons. Its change event waits until the user leaves the
// field or presses Enter after typing, but comes at once after an arrow click or arrow key
// that changed the number. A value set by code fires nothing.

#include "foundation/ui/MyEdit.h"
#include "foundation/ui/MySpinButton.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class TMySpinEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonWidth = 15;

    explicit TMySpinEdit(QWidget* parent = nullptr);

    // The text as an integer; a text that is none reads as MinValue (unclamped).
    int32_t Value() const;
    // Shows the clamped value; no change event.
    void SetValue(int32_t value);
    // Clamped to MinValue..MaxValue; unchanged when MaxValue < MinValue.
    int32_t CheckValue(int32_t value) const;

    int32_t MinValue() const { return m_minValue; }
    void SetMinValue(int32_t value);
    int32_t MaxValue() const { return m_maxValue; }
    void SetMaxValue(int32_t value);
    int32_t Increment() const { return m_increment; }
    void SetIncrement(int32_t value) { m_increment = value; }
    // False: the number can only be changed with the arrows.
    bool EditorEnabled() const { return m_editorEnabled; }
    void SetEditorEnabled(bool enabled) { m_editorEnabled = enabled; }
    // True: nothing changes the number; the arrows only beep.
    bool ReadOnly() const { return m_edit->isReadOnly(); }
    void SetReadOnly(bool readOnly) { m_edit->setReadOnly(readOnly); }

    void UpClick();
    void DownClick();

    TMyEdit* Edit() const { return m_edit; }
    TMySpinButton* Button() const { return m_button; }

    std::function<void(TMySpinEdit* sender)> OnChange;

    QSize sizeHint() const override { return minimumSizeHint().expandedTo({121, 22}); }
    // Room for the longest number of the range beside the arrows.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Spin(int64_t delta);
    void TextChanged();
    void EditExit();
    bool AcceptsCharacter(QChar c) const;

    TMyEdit* m_edit;
    TMySpinButton* m_button;
    int32_t m_minValue = 0;
    int32_t m_maxValue = 0;
    int32_t m_increment = 1;
    bool m_editorEnabled = true;
    bool m_spinClick = false;     // the coming text change comes from an arrow
    bool m_pendingChange = false; // typed, not yet announced
};
