#pragma once
// The main control hands four of its concerns to replaceable extension objects, so that the
// product's main window can put in its own behaviour: the system state (settings and about
// commands), the mouse-position display, the application-message hook (file drops), the
// window procedure (AppMessage.h, WindowProcedure.h) and the list of open documents
// (OpenSheetList.h).

#include "foundation/ExtensionList.h"
#include "platform/AnsiString.h"
#include "platform/Types.h"

#include <memory>

class TMainControl;

class TMainExtension : public TObjectExtension {
    RM_OBJECT_EXTENSION(TMainExtension)
public:
    // Extensions of the main control are never copied.
    std::unique_ptr<TObjectExtension> Clone() const override { return nullptr; }
    // The main control's slot setters call it with the main control after installing the
    // extension and with nullptr before freeing it.
    virtual void Attach(TMainControl* owner) { m_owner = owner; }
    TMainControl* Owner() const { return m_owner; }

private:
    TMainControl* m_owner = nullptr;
};

class TSystemState : public TMainExtension {
    RM_OBJECT_EXTENSION(TSystemState)
public:
    // Abstract here (EAbstractError); the product's system state runs the dialogs.
    virtual void ShowSettings();
    virtual void ShowAbout();
};

// Where a text of the status bar goes.
class I_StatusPanel {
public:
    virtual ~I_StatusPanel() = default;
    virtual void SetText(const AnsiString& text) = 0;
};

// Which coordinates of the cursor an editor shows.
enum class TPositionDisplay { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// A length in 1/100 mm as millimetres with two decimals and "," between thousands:
// 123456 -> "1,234.56".
AnsiString FormatHundredthsMillimetres(int32_t value);

class TMousePosition : public TMainExtension {
    RM_OBJECT_EXTENSION(TMousePosition)
public:
    // Not owned; nullptr: nothing is shown.
    void SetPanel(I_StatusPanel* panel) { m_panel = panel; }
    I_StatusPanel* Panel() const { return m_panel; }
    // "↑　" and the shown coordinates (position in 1/100 mm relative to the face).
    void ShowPosition(const TPoint& position, TPositionDisplay display);

private:
    I_StatusPanel* m_panel = nullptr;
};
