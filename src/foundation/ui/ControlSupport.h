#pragma once
// Small services the program's controls share: the enabled colour of entry fields, moving
// on to the next field the way Enter does in the dialogs, the warning beep of refused keys,
// and the text alignment the controls offer.

#include <QString>
#include <Qt>
#include <cstdint>
#include <initializer_list>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class QKeyEvent;
class QLayout;
class QPainter;
class QRect;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

Qt::Alignment ToQtAlignment(TAlignment alignment);

// Stepping a number to the next multiple of step (step > 0) above or below it: from 1234
// with step 10 up to 1240 and down to 1230, from -1234 up to -1230 and down to -1240, from
// 1230 up to 1240 and down to 1220.
int64_t NextMultipleAbove(int64_t value, int64_t step);
int64_t NextMultipleBelow(int64_t value, int64_t step);

// Widens the field, never narrowing it, until the text it shows fits whole (at most three
// quarters of the screen's width): paths the program puts there are read, not scrolled.
void WidenToText(QLineEdit* field);

// A group box captioned over the one control it holds.
QGroupBox* CaptionedBox(const QString& caption, QWidget* content);
// A list of which the user may select several items, as the two-list dialogs have.
QListWidget* MultiSelectList(const char* objectName);
// The two-list dialogs' arrangement: the captioned lists either side of their column of
// buttons, OK and the cancel button below on the right.
void LayOutListPair(QWidget* dialog, QWidget* left, QLayout* buttons, QWidget* right, QPushButton* ok,
                    QPushButton* cancel);

// Entry fields are white while enabled and take the button face while disabled.
void SetFieldColour(QWidget* field, bool enabled);

// The next control after from in its window's tab order that can take the focus now, or
// nullptr.
QWidget* NextTabStop(QWidget* from);
// Moves the focus from from to the next tab stop once the current event is done (Enter in
// the dialogs' fields): a queued call, so the key that asked for it is finished first.
void PostNextDialogControl(QWidget* from);

// Enter in each of the fields moves the focus on (PostNextDialogControl) instead of pressing
// the dialog's default button; the key goes no further.
void MoveOnWithEnter(std::initializer_list<QWidget*> fields);

// Entering the field, by a click or the Tab key, selects all it holds, so that what is typed
// replaces it.
void SelectAllOnEntry(QLineEdit* field);

// Enabled, shown, and in an enabled window: the focus may go there.
bool CanTakeFocus(const QWidget* widget);

// A control's place in its parent's tab order (among the parent's direct children), -1
// without a parent.
int TabOrderOf(const QWidget* control);

// The frame of the program's group boxes, which draw no caption: with Ctl3D a highlight
// frame moved by (1, 1) under a shadow frame, otherwise one window-frame line.
void PaintGroupFrame(QPainter& painter, const QRect& rect, bool ctl3D);

// The short warning sound of a refused key or action.
void Beep();

// A decimal number as the fields take it: blanks around it and a leading "+" allowed, "."
// as the decimal point whatever the locale, an exponent allowed; false for anything else,
// also for infinities and NaN.
bool TextToReal(const QString& text, long double& value);

// The character a key press types, or a null QChar for keys that type nothing (arrows,
// function keys, Delete) and for shortcut combinations. Backspace and other control
// characters are returned as they are.
QChar TypedCharacter(const QKeyEvent* event);

// The panels' rows: the widgets side by side, close together, flush left.
QHBoxLayout* ControlRow(std::initializer_list<QWidget*> widgets);

// The width an entry field needs to show text whole: the text, the field's own margins and
// frame. The number controls ask it for the longest value they take.
int FieldWidthFor(const QLineEdit& field, const QString& text);

// A combo box as wide as about that many characters, whatever its items: a font or format
// list in a narrow panel. The list that opens is as wide as its longest item all the same.
void SetComboWidthInCharacters(QComboBox& combo, int characters);

// A push button that may be as narrow as its caption: the style otherwise keeps every push
// button at least 80 pixels wide, too wide for the short buttons of the panels.
void LetButtonShrinkToCaption(QPushButton& button);
// A push button with an object name (the tests' and the form's own handle) that Enter presses
// only when it has the focus.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent = nullptr);
