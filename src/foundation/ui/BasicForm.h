#pragma once
// Window helpers shared by the forms: the base form, the panel others paint on, enabling a
// group of controls, the standard dialog font and placing a pop-up near a point.

#include "platform/Types.h"

#include <QFrame>
#include <QWidget>
#include <functional>

// Base of the program's main form. Palettes are realised by the window system here, so a
// palette change has nothing to select; the form only answers that it handled it.
class TBasicForm : public QWidget {
    Q_OBJECT
public:
    explicit TBasicForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    virtual bool PaletteChanged(bool foreground);
};

// A panel whose owner draws on it after the panel's own painting (the face viewer, the
// sheet editor, the preview). OnPaint runs inside the paint event, so a TCanvas may be
// made on the panel there.
class TPaintablePanel : public QFrame {
    Q_OBJECT
public:
    explicit TPaintablePanel(QWidget* parent = nullptr);
    std::function<void(TPaintablePanel* sender)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Enables or disables every child control of parent, recursively: edits and combo boxes
// take the window colour when enabled and the button-face colour when disabled; a check box
// that ends disabled is unchecked; a radio group (a group box of radio buttons) that ends
// disabled selects its first button.
void SetControlsEnabled(QWidget* parent, bool enabled);
// The system's general font at 9 points.
void SetStandardFormFont(QWidget* form);
// Puts the form centred below p (10 pixels down), kept inside the screen: moved left at the
// right edge, above p at the bottom edge, never beyond the top-left corner.
void PlaceFormNearPoint(QWidget* form, const TPoint& p);
// The position PlaceFormNearPoint gives a form of this size on a screen of this size.
TPoint FormPositionNearPoint(const TPoint& p, int formWidth, int formHeight, int screenWidth, int screenHeight);
