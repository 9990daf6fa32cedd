#pragma once
// A wizard panel as a merge-field page holds it, for the wizards' tests: tabs, combo, panel
// and memo, the parameters it keeps and the changes it is told of.

#include "mergefields/ui/wizard/MacroWizardForm.h"
#include "mergefields/ui/wizard/OnPanelMacroWizard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

inline QStringList Tabs(const QTabBar& tab)
{
    QStringList captions;
    for (int i = 0; i < tab.count(); ++i)
        captions << tab.tabText(i);
    return captions;
}

inline QStringList Entries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

inline void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->textEdited(text);
}

// One wizard panel as a merge-field page holds it: tabs, combo, panel and memo.
struct TPanelHost {
    TPanelHost(TMacroWizardForm& registry, TPutinInfo* binding) : Binding(binding)
    {
        Tab = new QTabBar(&Window);
        Combo = new QComboBox(&Window);
        Panel = new QWidget(&Window);
        Panel->setObjectName(QStringLiteral("MacroWizPanel"));
        Memo = new QPlainTextEdit(&Window);
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Tab);
        layout->addWidget(Combo);
        layout->addWidget(Panel, 1);
        layout->addWidget(Memo);
        Window.resize(420, 300);
        Wizards = std::make_unique<TOnPanelMacroWizard>(Tab, &Params, Memo, Panel, Combo, &registry);
    }
    void Refresh(bool barcode = false, uint8_t barcodeType = 0)
    {
        Wizards->Refresh(
            Binding, barcode,
            [this](QObject* sender) {
                ++Changes;
                LastSender = sender;
            },
            barcodeType);
    }
    TMacroWizard* Current() const { return Wizards->CurrentWizard(); }
    bool Shows(const TMacroWizard* wizard) const { return wizard && wizard->Page()->parentWidget() == Panel; }

    QWidget Window;
    QTabBar* Tab;
    QComboBox* Combo;
    QWidget* Panel;
    QPlainTextEdit* Memo;
    TStrings Params;
    TPutinInfo* Binding;
    int Changes = 0;
    QObject* LastSender = nullptr;
    std::unique_ptr<TOnPanelMacroWizard> Wizards; // goes first: it gives its page back
};
