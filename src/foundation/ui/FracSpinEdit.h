#pragma once
// A fixed-point entry: Value is an integer in units of the last decimal place shown
// (Fraction places, Scale = 10^Fraction), shown as (Value - Offset) / Scale. Up to four
// arrow buttons step by one unit of the whole number, of the first, second or third
// decimal place; a unit label may stand at the right.

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/MyEdit.h"
#include "foundation/ui/MySpinButton.h"
#include "platform/AnsiString.h"

#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

// Which arrow buttons exist: the whole-number one and one per decimal place.
enum class TFracSpinOption : uint8_t { fsBaseSpin, fsFrac1Spin, fsFrac2Spin, fsFrac3Spin };

class TFracSpinOptions {
public:
    constexpr TFracSpinOptions() = default;
    constexpr TFracSpinOptions(std::initializer_list<TFracSpinOption> options)
    {
        for (TFracSpinOption o : options)
            m_bits |= Bit(o);
    }
    constexpr bool Contains(TFracSpinOption o) const { return (m_bits & Bit(o)) != 0; }
    constexpr void Include(TFracSpinOption o) { m_bits |= Bit(o); }
    friend constexpr bool operator==(TFracSpinOptions, TFracSpinOptions) = default;

private:
    static constexpr uint8_t Bit(TFracSpinOption o) { return uint8_t(1u << uint8_t(o)); }
    uint8_t m_bits = 0;
};

class TFracSpinEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int SpinCount = 4;
    static constexpr int MaxFraction = 9;

    explicit TFracSpinEdit(QWidget* parent = nullptr);

    int32_t Value() const { return m_value; }
    // Stores without clamping or change event and shows it.
    void SetValue(int32_t value);
    int32_t Offset() const { return m_offset; }
    void SetOffset(int32_t offset);
    int32_t MinValue() const { return m_minValue; }
    // Drags MaxValue along when it would lie below, then clamps Value.
    void SetMinValue(int32_t value);
    int32_t MaxValue() const { return m_maxValue; }
    void SetMaxValue(int32_t value);
    int Fraction() const { return m_fraction; }
    // Frees the arrow buttons finer than the new number of places.
    void SetFraction(int fraction);
    int64_t Scale() const { return m_scale; }
    TFracSpinOptions SpinOptions() const;
    // Creates the wanted buttons (raising Fraction to a button's place first) and frees
    // the others.
    void SetSpinOptions(TFracSpinOptions options);
    const QString& UnitLabel() const { return m_unitText; }
    void SetUnitLabel(const QString& text);
    TAlignment Alignment() const { return m_edit->Alignment(); }
    void SetAlignment(TAlignment alignment);
    // True: Enter moves on to the next control. False: Enter applies the text and, when it
    // was accepted, reaches the dialog's default button.
    bool NextByReturn() const { return m_nextByReturn; }
    void SetNextByReturn(bool next) { m_nextByReturn = next; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    // Applies the typed text: false (after the error box, with the old value shown again)
    // when it is not a number or too large for the scale.
    virtual bool ApplyText();
    // Shows (Value - Offset) / Scale with Fraction decimal places.
    void UpdateText();
    // Room for the longest value of the range, the arrows and the unit label.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }
    // Clamps Value to MinValue..MaxValue and shows it.
    void ClampValue();

    // The step of a button: 10^(Fraction - place), 1 from the last place on.
    int64_t StepOf(int place) const;
    void SpinUp(int place);
    void SpinDown(int place);
    // The arrow keys' button: the existing one of lowest place, or -1.
    int FirstSpinButton() const;

    TMyEdit* Edit() const { return m_edit; }
    TMySpinButton* SpinButton(int place) const { return m_spins[place]; }
    QLabel* UnitLabelControl() const { return m_label; }

    std::function<void(TFracSpinEdit* sender)> OnChange;
    std::function<void(TFracSpinEdit* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void ShowTextError(const AnsiString& message);

private:
    void ArrangeControls();
    void CreateSpinButton(int place);
    void SpinTo(int64_t value);
    void SpinByKey(bool up);
    void EditKeyDown(int& key, Qt::KeyboardModifiers shift);
    bool EditReturn();
    void EditExit();
    void SetValueShown(int32_t value);
    QString TextOf(int32_t value) const;
    int SpinButtonWidth() const;

    TMyEdit* m_edit;
    std::array<TMySpinButton*, SpinCount> m_spins{};
    QLabel* m_label = nullptr;
    QString m_unitText;
    int32_t m_value = 0;
    int32_t m_minValue = 0;
    int32_t m_maxValue = 0;
    int32_t m_offset = 0;
    int m_fraction = 0;
    int64_t m_scale = 1;
    bool m_nextByReturn = true;
    bool m_enabled = true;
};
