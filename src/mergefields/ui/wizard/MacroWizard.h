#pragma once
// A macro wizard: a page of controls that writes a macro for one common task (joining
// fields, a postal code, barcode data, a date...) into a host's memo. It keeps nothing of
// its own between uses: each attach hands it the binding, the memo, the OK button and the
// parameter list, it shows the settings saved there, and every change of a control writes
// the macro and the parameters anew and evaluates the macro to enable OK.

#include "mergefields/MacroWizardSupport.h"

#include <QGroupBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QObject;
class QPlainTextEdit;
class QWidget;
class TMyVirtualComboBox;
class TPutinInfo;

// What the registry gives a wizard it creates.
struct TMacroWizardEntry {
    const char* PageName;
    const char* Title; // UTF-8
    TMacroWizardCategory Category;
};

// Where a wizard writes while it is attached.
struct TMacroWizardHost {
    TPutinInfo* Binding = nullptr;
    QPlainTextEdit* Memo = nullptr;
    // The host's barcode type, set by the wizards whose OK decides one.
    uint8_t* ResultType = nullptr;
    // Enabled only while the macro written evaluates without error.
    QAbstractButton* OkButton = nullptr;
    TStrings* Params = nullptr;
    // The host's handler of memo changes, told after every rewrite with the memo as sender.
    std::function<void(QObject* sender)> MemoChanged;
};

class TMacroWizard {
public:
    // The page is made on owner, where it stays while no host borrows it.
    TMacroWizard(const TMacroWizardEntry& entry, const char* id, QWidget* owner);
    virtual ~TMacroWizard();
    TMacroWizard(const TMacroWizard&) = delete;
    TMacroWizard& operator=(const TMacroWizard&) = delete;

    TMacroWizardCategory Category() const { return m_category; }
    const AnsiString& Title() const { return m_title; }
    // Line 0 of the parameters it writes.
    const AnsiString& Id() const { return m_id; }
    QGroupBox* Page() const { return m_page.data(); }
    // The binding's fields a wizard may use, as of the last attach.
    const TStrings& FieldNames() const { return m_fieldNames; }

    // Set by a host while it attaches the wizard: a change meanwhile writes nothing.
    bool Loading = false;

    // The change or click of any of the wizard's controls. The frame every wizard shares:
    // nothing while loading; a chooser button runs the field chooser on the box beside it;
    // then the memo and the parameters are cleared and, when Generate gives a macro, it is
    // written as the memo's one line with the id and keys as parameters, and evaluated.
    // A wizard that reacts to a control itself does so before calling this.
    virtual void Change(QObject* sender);
    // OK of the host was pressed.
    virtual void OkPressed() {}
    // Takes over the host and the binding's fields, and realizes the page's combo boxes;
    // wizards then show their defaults and the saved settings. Never writes the memo.
    virtual void Attach(const TMacroWizardHost& host);
    // Forgets the host and the fields and takes the page back from its host.
    virtual void Detach();

    // Fills a combo box's list with the fields, after an empty entry when withEmpty.
    void FillFieldItems(TMyVirtualComboBox& combo, bool withEmpty) const;
    // The saved value of key; empty when there is none.
    AnsiString ReadParam(const AnsiString& key) const;
    // True when the parameters hold this wizard's settings (its id and at least one key).
    bool HasSavedSettings() const;
    void ClearResult();
    // OK follows whether the memo's macro is sound for the binding, then the host is told.
    void Evaluate();

protected:
    // The macro and the key lines for the current settings; false while an input the
    // wizard needs is missing. The base writes nothing.
    virtual bool Generate(AnsiString& macro, TStrings& keys) const;

    // Makes button a field chooser for the box whose text is read and written by the two.
    void AddFieldChooser(QAbstractButton* button, std::function<QString()> text,
                         std::function<void(const QString&)> setText);
    // OK follows whether the memo's macro is sound, without telling the host.
    void UpdateOkButton();

    const TMacroWizardHost& Host() const { return m_host; }

private:
    struct TFieldChooser {
        QAbstractButton* Button;
        std::function<QString()> Text;
        std::function<void(const QString&)> SetText;
    };
    void RunFieldChooser(const TFieldChooser& chooser);

    TMacroWizardCategory m_category;
    AnsiString m_title;
    AnsiString m_id;
    QWidget* m_owner;
    QPointer<QGroupBox> m_page;
    TStrings m_fieldNames;
    TMacroWizardHost m_host;
    std::vector<TFieldChooser> m_choosers;
};
