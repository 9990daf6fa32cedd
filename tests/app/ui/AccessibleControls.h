#pragma once
// The controls of the programs on a whole-program test's display as a screen reader finds
// them: by their accessible names and roles over the accessibility bus, with their places on
// the screen. A step finds the control it clicks so, never by a point of the window, as the
// window's layout follows the fonts of the machine and the locale.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

// A private session bus for the programs of one test, which starts the accessibility bus as
// the program asks for it; stopped by its process id, and the accessibility bus with it.
class TSessionBus {
public:
    // Its socket and the accessibility bus's go into folder (the test home's runtime folder).
    explicit TSessionBus(const QString& folder);
    ~TSessionBus();
    TSessionBus(const TSessionBus&) = delete;
    TSessionBus& operator=(const TSessionBus&) = delete;

    // Empty when dbus-daemon did not start.
    const QString& Address() const { return m_address; }
    // The bus, and the programs show their controls on the accessibility bus.
    void AddTo(QProcessEnvironment& environment) const;

private:
    QProcess m_daemon;
    QString m_address;
};

struct TAccessibleControl {
    QString Name;
    QString Role; // AT-SPI's name of it: "push button", "check box", "page tab", "text"...
    QRect Place;  // on the screen
    int Window = 0; // its window's place in the order the windows were made
};

// The controls shown now by the programs on the session bus the environment names
// (DBUS_SESSION_BUS_ADDRESS), in the order of their windows' trees.
std::vector<TAccessibleControl> ShownControls(const QProcessEnvironment& environment);
// The first shown control of the name (and of the role, unless empty) in the newest window
// that has one, as a dialog is made after the window it is over; nullptr when none.
const TAccessibleControl* FindControl(const std::vector<TAccessibleControl>& controls, const QString& name,
                                      const QString& role = {});
// The field (a text or spin box) on the row of the label of the text, the nearest right of it
// in its window, as a form lays a field beside the label that names it; nullptr when none.
const TAccessibleControl* FieldBeside(const std::vector<TAccessibleControl>& controls, const QString& label);
// The shown controls, one a line, for a failure's message.
QString Described(const std::vector<TAccessibleControl>& controls);
