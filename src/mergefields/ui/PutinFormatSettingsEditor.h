#pragma once
// Page editors of the merge-field settings dialog: each binds one format item's settings to
// the controls of its page. Loading the item into the controls is never reported; every
// change the user makes goes into the settings and then to OnChange.

#include "mergefields/ui/PutinControlText.h"
#include "mergefields/ui/PutinFormatPages.h"

#include <QObject>
#include <functional>
#include <memory>

class TPutinFormatSettingsEditor {
public:
    virtual ~TPutinFormatSettingsEditor() = default;
    TPutinFormatSettingsEditor(const TPutinFormatSettingsEditor&) = delete;
    TPutinFormatSettingsEditor& operator=(const TPutinFormatSettingsEditor&) = delete;

    // Shows the settings in the controls.
    virtual void LoadControls() {}
    // A control of the page changed; the base tells OnChange.
    virtual void ControlChanged(QObject* sender);

    std::function<void()> OnChange;

protected:
    TPutinFormatSettingsEditor() = default;

    // control's signal reaches ControlChanged(control) for as long as the editor lives.
    template <class Control, class Signal>
    void Hook(Control* control, Signal signal)
    {
        QObject::connect(control, signal, &m_receiver, [this, control] { Reported(control); });
    }
    // Runs work on the controls without reporting what it changes.
    void Quietly(const std::function<void()>& work);
    // The context of connections that are no change of the settings; they end with the editor.
    QObject* Context() { return &m_receiver; }

private:
    void Reported(QObject* sender);

    QObject m_receiver; // the hooks' context: they end with the editor
    bool m_quiet = false;
};

class TPutinFormatFieldSettingsEditor : public TPutinFormatSettingsEditor {
public:
    TPutinFieldKind Kind() const { return m_kind; }
    // The item string of the settings, of this page's kind.
    AnsiString GetItemText() const { return m_settings->SaveToText(); }
    // Reads the item into fresh settings of this page's kind (keys of other kinds ignored,
    // missing ones at their defaults) and shows them.
    void SetItemText(const AnsiString& item);

    void LoadControls() override;
    void ControlChanged(QObject* sender) override;

protected:
    // Fills target with the names; the editor of a kind calls SetItemText once it has hooked
    // its own controls.
    TPutinFormatFieldSettingsEditor(QComboBox* target, const TStrings& fieldNames, TPutinFieldKind kind);

    template <class Settings>
    Settings& SettingsAs() const
    {
        return static_cast<Settings&>(*m_settings);
    }
    const TStrings& FieldNames() const { return m_fieldNames; }

private:
    QComboBox* m_target;
    TStrings m_fieldNames;
    TPutinFieldKind m_kind;
    std::unique_ptr<TPutinFormatFieldSettings> m_settings;
};

// "書式なし": the target field only.
class TPutinFormatFieldSettingsEditorToNone : public TPutinFormatFieldSettingsEditor {
public:
    TPutinFormatFieldSettingsEditorToNone(const TNonePageControls& controls, const AnsiString& item,
                                          const TStrings& fieldNames);
};

// "文字書式": characters to remove, full width, prefecture dropped, kanji numerals.
class TPutinFormatFieldSettingsEditorToChar : public TPutinFormatFieldSettingsEditor {
public:
    TPutinFormatFieldSettingsEditorToChar(const TCharPageControls& controls, const AnsiString& item,
                                          const TStrings& fieldNames);
    void LoadControls() override;
    void ControlChanged(QObject* sender) override;

private:
    TCharPageControls m_controls;
};

// "郵便番号書式": one of the four forms, with or without the mark.
class TPutinFormatFieldSettingsEditorToZip : public TPutinFormatFieldSettingsEditor {
public:
    TPutinFormatFieldSettingsEditorToZip(const TZipPageControls& controls, const AnsiString& item,
                                         const TStrings& fieldNames);
    void LoadControls() override;
    void ControlChanged(QObject* sender) override;

private:
    TZipPageControls m_controls;
};
