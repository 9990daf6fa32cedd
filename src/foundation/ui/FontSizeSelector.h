#pragma once
// Turns a form's combo box into the font-size field (1 to 999 points): typed sizes are
// checked when the field is left or a size is chosen in its list. TFontSizeSelectorEx adds
// one or two up-down buttons stepping by 10 and by 1.

#include <QObject>
#include <functional>
#include <vector>

class QComboBox;
class TMySpinButton;

class TFontSizeSelector : public QObject {
    Q_OBJECT
public:
    explicit TFontSizeSelector(QComboBox* combo);

    int FontSize() const { return m_fontSize; }
    // No event; 0 or less shows an empty field.
    void SetFontSize(int size);
    virtual void SetEnabled(bool enabled);
    QComboBox* Combo() const { return m_combo; }

    // The sizes offered in the list.
    virtual std::vector<int> GetSizeList() const;
    // Checks the typed text (leaving the field, choosing in the list).
    void ApplyText();

    std::function<void(TFontSizeSelector* sender)> OnEnter;
    std::function<void(TFontSizeSelector* sender)> OnChange;
    std::function<void(TFontSizeSelector* sender)> OnApply;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FillSizes();
    void StoreSize(int size);

    QComboBox* m_combo;
    int m_fontSize = 0;

private:
    void RestoreText();
};

class TFontSizeSelectorEx : public TFontSizeSelector {
    Q_OBJECT
public:
    TFontSizeSelectorEx(QComboBox* combo, TMySpinButton* upDown, TMySpinButton* secondUpDown, bool useSecond);

    void SetEnabled(bool enabled) override;
    // An arrow of one of the up-downs was pressed.
    void UpDownChangingEx(TMySpinButton* upDown, bool up);

private:
    TMySpinButton* m_upDown;
    TMySpinButton* m_secondUpDown;
    bool m_useSecond;
};
