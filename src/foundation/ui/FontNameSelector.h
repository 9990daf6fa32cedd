#pragma once
// Turns a form's combo box into the font-name chooser: the recently used fonts first (the
// font history, most recent first, at most ten), then every usable font, each drawn with a
// sample of itself in the open list. The form owns the combo box.

#include "platform/AnsiString.h"

#include <QObject>
#include <functional>

class QComboBox;
class TEnviron;

class TFontNameSelector : public QObject {
    Q_OBJECT
public:
    static constexpr int ListExtraWidth = 200;

    TFontNameSelector(QComboBox* combo, TEnviron& environ);

    // Selects the item of that name, none when absent.
    void SetFontName(const QString& name);
    QString GetFontName() const;
    void SetEnabled(bool enabled);
    QComboBox* Combo() const { return m_combo; }
    int HistoryCount() const;

    // The sample drawn beside a name: kana and kanji for a Japanese name.
    static QString SampleText(const QString& fontName);

    std::function<void(TFontNameSelector* sender)> OnChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillItems();
    void ComboChange(int index);

    QComboBox* m_combo;
    TEnviron& m_environ;
};
