#pragma once
// A property editor: the logic behind the controls of one page group that edits one property
// object of a drawing object. It is attached to the property, reads it into its controls,
// writes them back, checks them before the dialog closes and reports each change.

#include "platform/AnsiString.h"

#include <cstdint>
#include <functional>

class QObject;
class TCardObject;
class TObjProperty;

class TPropEditor {
public:
    // className: the class of the properties this editor edits ("TPutinProperty").
    explicit TPropEditor(const char* className) : m_className(className) {}
    virtual ~TPropEditor() = default;
    TPropEditor(const TPropEditor&) = delete;
    TPropEditor& operator=(const TPropEditor&) = delete;

    // Sets the modified flag, then tells OnChange. Editors call it from their controls'
    // change events with the control that changed.
    virtual void Changed(QObject* sender);
    // Keeps the property, the face with its size and bleeds, and the host; clears modified.
    virtual void Attach(TObjProperty* property, TCardObject* face, QObject* host);
    // Writes the controls into the property (nothing here).
    virtual void Store() {}
    // The editor's page is about to be shown (nothing here).
    virtual void PageShown() {}
    // Checked before the dialog closes; false keeps it open.
    virtual bool Validate() { return true; }

    const char* PropertyClassName() const { return m_className; }
    TObjProperty* Property() const { return m_property; }
    TCardObject* Face() const { return m_face; }
    QObject* Host() const { return m_host; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // 1/100 mm.
    int32_t FaceWidth() const { return m_faceWidth; }
    int32_t FaceHeight() const { return m_faceHeight; }
    int32_t BleedX() const { return m_bleedX; }
    int32_t BleedY() const { return m_bleedY; }

    std::function<void(TPropEditor& sender)> OnChange;

private:
    const char* m_className;
    TCardObject* m_face = nullptr;
    int32_t m_faceWidth = 0;
    int32_t m_faceHeight = 0;
    int32_t m_bleedX = 0;
    int32_t m_bleedY = 0;
    bool m_modified = false;
    TObjProperty* m_property = nullptr;
    QObject* m_host = nullptr;
};
