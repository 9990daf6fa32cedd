#pragma once
// One combo box as a selection among strings, each with an object beside it. The combo
// becomes a drop-down list; the user's choice is a change.

#include "foundation/ui/CtrlInterf.h"

#include <QComboBox>
#include <QPointer>

class TComboBoxStringsSelection : public TCtrlInterf, public I_CtrlStringsSelection {
public:
    explicit TComboBoxStringsSelection(QComboBox* combo);

    bool GetVisible() const override;
    void SetVisible(bool visible) override;
    bool GetEnabled() const override;
    // Nothing when unchanged; otherwise also the field colour.
    void SetEnabled(bool enabled) override;

    int GetItemIndex() const override;
    void SetItemIndex(int index) override;
    int GetCount() const override;

    void Clear() override;
    QString GetString(int index) const override;
    QVariant GetObject(int index) const override;
    void SetString(int index, const QString& text) override;
    void SetObject(int index, const QVariant& object) override;
    void AddObject(const QString& text, const QVariant& object) override;
    void InsertObject(int index, const QString& text, const QVariant& object) override;
    void Delete(int index) override;

private:
    QPointer<QComboBox> m_combo;
};
