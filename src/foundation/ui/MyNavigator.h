#pragma once
// A row of record-navigation buttons tied to no data set: it only reports which button was
// clicked (the print preview shows the first four to move through its pages). Neighbouring
// buttons share a border line; Left and Right move the focus mark, Space clicks.

#include <QToolButton>
#include <QWidget>
#include <array>
#include <bitset>
#include <functional>

enum class TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int NavigateBtnCount = 10;
using TButtonSet = std::bitset<NavigateBtnCount>;

class TNavButton : public QToolButton {
    Q_OBJECT
public:
    TNavButton(TNavigateBtn kind, QWidget* parent);
    TNavigateBtn Kind() const { return m_kind; }
    bool FocusMark = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TNavigateBtn m_kind;
};

class TMyNavigator : public QWidget {
    Q_OBJECT
public:
    static constexpr int MinButtonWidth = 20;
    static constexpr int MinButtonHeight = 18;

    explicit TMyNavigator(QWidget* parent = nullptr);

    TButtonSet VisibleButtons() const { return m_visible; }
    void SetVisibleButtons(TButtonSet buttons);
    TButtonSet EnabledButtons() const { return m_enabled; }
    void SetEnabledButtons(TButtonSet buttons);
    QStringList Hints() const { return m_hints; }
    void SetHints(const QStringList& hints);
    // Filling its parent's width or height: spare pixels widen single buttons instead.
    bool Aligned = false;

    TNavButton* Button(TNavigateBtn kind) const { return m_buttons[static_cast<size_t>(kind)]; }
    int FocusedButton() const { return m_focused; }
    int ButtonWidth() const { return m_buttonWidth; }
    // Sets the size the buttons need (at least) and lays them out.
    void CalcMinSize(int& width, int& height);

    std::function<void(TMyNavigator* sender, TNavigateBtn button)> OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplySize();
    void BtnClick(TNavButton* button);
    void BtnMouseDown(TNavButton* button);
    void SetFocusedButton(int index);
    void UpdateFocusMark();

    std::array<TNavButton*, NavigateBtnCount> m_buttons{};
    TButtonSet m_visible;
    TButtonSet m_enabled;
    QStringList m_hints;
    int m_buttonWidth = MinButtonWidth;
    int m_focused = 0;
    bool m_sizing = false;
};
