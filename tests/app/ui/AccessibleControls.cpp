/*
 * Reads which controls the programs on a private D-Bus session show, by way of the AT-SPI
 * accessibility bus. TSessionBus runs a dbus-daemon, and AddTo writes its address into an
 * environment that the programs must be started with. ShownControls takes the address from that
 * same environment, asks the session for its accessibility bus and walks the tree of each program
 * connected there. The flat list it returns is what the search functions work on; they return
 * pointers into it, so the list has to outlive them and stay unchanged.
 */
#include "AccessibleControls.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSet>
#include <QStandardPaths>

namespace {

constexpr int CallTimeout = 3000; // ms; a busy program answers once it is back at its events
constexpr const char* Accessible = "org.a11y.atspi.Accessible";
constexpr const char* RootPath = "/org/a11y/atspi/accessible/root";
constexpr uint StateShowing = 25; // AT-SPI's ATSPI_STATE_SHOWING, a bit of the first word

// An object on the bus is known only by service and path together, since programs can use the same
// paths.
struct TNode {
    QString Service;
    QString Path;
};

// The reply's first value, or an invalid one when the call failed.
QVariant FirstValue(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

// Blocks until the reply or the timeout. A failure does not throw but comes back as a message of
// type ErrorMessage, which FirstValue turns into an invalid value.
QDBusMessage Call(const QDBusConnection& bus, const TNode& node, const char* interface, const char* method,
                  const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.Service, node.Path, QString::fromLatin1(interface),
                                                       QString::fromLatin1(method));
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, CallTimeout);
}

// The accessibility bus is a bus of its own, whose address the session bus hands out. Connections
// are named after their address, so a repeated look uses the open connection again, while another
// bus gets a new one. Without an address the result is an unconnected object, which the caller
// tests for.
QDBusConnection AccessibilityBus(const QString& sessionAddress)
{
    const QDBusConnection session =
        QDBusConnection::connectToBus(sessionAddress, QStringLiteral("rm-session ") + sessionAddress);
    const QDBusMessage reply = Call(session, {QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus")},
                                    "org.a11y.Bus", "GetAddress");
    const QString address = FirstValue(reply).toString();
    if (address.isEmpty())
        return QDBusConnection(QString());
    return QDBusConnection::connectToBus(address, QStringLiteral("rm-accessibility ") + address);
}

// One look at the programs' trees. A program that does not answer in time is busy: the look
// leaves it at that, rather than waiting again for each of its controls.
class TAccessibleWalk {
public:
    explicit TAccessibleWalk(QDBusConnection bus) : m_bus(std::move(bus)) {}

    // Gives the shown top windows one running number across all services; hidden ones use up none.
    // Each window is followed in the list by its shown descendants, which carry the same number.
    std::vector<TAccessibleControl> ShownBy(const QStringList& services)
    {
        std::vector<TAccessibleControl> controls;
        int window = 0;
        for (const QString& service : services) {
            for (const TNode& top : Children({service, QString::fromLatin1(RootPath)})) {
                if (!Showing(top))
                    continue;
                controls.push_back(ControlOf(top, window));
                // The increment takes effect after the old number is passed, so the descendants
                // get the number that their window was just listed with.
                CollectShown(top, window++, controls);
            }
        }
        return controls;
    }

private:
    // Every question of the walk goes through here. For a service marked silent it returns an
    // invalid value at once, which the callers read as not showing, no name, no place or no
    // children.
    QVariant Value(const TNode& node, const char* interface, const char* method, const QVariantList& arguments = {})
    {
        if (m_silent.contains(node.Service))
            return {};
        const QDBusMessage reply = Call(m_bus, node, interface, method, arguments);
        // Only a missing reply marks the whole service. Other errors, such as an interface that
        // the object lacks, concern this one node. A busy program thus costs one wait of 3 seconds
        // and not one for each control.
        if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply"))
            m_silent.insert(node.Service);
        return FirstValue(reply);
    }

    bool Showing(const TNode& node)
    {
        // The states come as an array of 32-bit words. If the call failed, the list stays empty
        // and the node counts as not shown.
        const QVariant value = Value(node, Accessible, "GetState");
        QList<uint> words;
        if (value.canConvert<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            argument.beginArray();
            while (!argument.atEnd()) {
                uint word = 0;
                argument >> word;
                words << word;
            }
            argument.endArray();
        }
        // The first word holds the states 0 to 31, so bit 25 is looked up there and the other
        // words are not needed.
        return !words.isEmpty() && (words[0] & (1u << StateShowing)) != 0;
    }

    TAccessibleControl ControlOf(const TNode& node, int window)
    {
        // The name is a property, so it arrives wrapped in a variant that has to be opened. The
        // role name comes from a method and is a plain string.
        const QVariant name = Value(node, "org.freedesktop.DBus.Properties", "Get",
                                    {QString::fromLatin1(Accessible), QStringLiteral("Name")});
        return {name.value<QDBusVariant>().variant().toString(), Value(node, Accessible, "GetRoleName").toString(),
                ScreenPlace(node), window};
    }

    QRect ScreenPlace(const TNode& node)
    {
        // 0 asks for screen coordinates, not ones relative to the window. It has to be unsigned,
        // as D-Bus matches arguments by their exact type.
        const QVariant value = Value(node, "org.a11y.atspi.Component", "GetExtents", {QVariant::fromValue(0u)});
        if (!value.canConvert<QDBusArgument>())
            return {};
        // const chooses the overloads of beginStructure and endStructure that read; the others are
        // for writing.
        const auto argument = value.value<QDBusArgument>();
        int x = 0, y = 0, width = 0, height = 0;
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
        return {x, y, width, height};
    }

    // Each child is a pair of service and path. The service is taken from the reply, not from the
    // parent, because a child may live in another program.
    std::vector<TNode> Children(const TNode& node)
    {
        std::vector<TNode> children;
        const QVariant value = Value(node, Accessible, "GetChildren");
        if (!value.canConvert<QDBusArgument>())
            return children;
        const auto argument = value.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString service;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> service >> path;
            argument.endStructure();
            children.push_back({service, path.path()});
        }
        argument.endArray();
        return children;
    }

    // The node's shown descendants, depth first; what is hidden is not looked into.
    void CollectShown(const TNode& node, int window, std::vector<TAccessibleControl>& controls)
    {
        for (const TNode& child : Children(node)) {
            if (!Showing(child))
                continue;
            controls.push_back(ControlOf(child, window));
            CollectShown(child, window, controls);
        }
    }

    QDBusConnection m_bus;
    QSet<QString> m_silent; // the services that did not answer in time
};

} // namespace

// Any failure here just leaves the address empty, and ShownControls then returns an empty list.
TSessionBus::TSessionBus(const QString& folder)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    // --nofork keeps the daemon the direct child of this process, so that the destructor can end
    // it. Its socket is made in the given folder, and the address is printed to standard output,
    // where it is read below.
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--address=unix:dir=") + folder});
    if (!m_daemon.waitForStarted(10000))
        return;
    // It names its address once it listens.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    // The wait above ends with a full line, or when 10 seconds pass without output or the daemon
    // ends. In the last two cases there may be nothing to read.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

TSessionBus::~TSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // Its end ends the accessibility bus it started, which watches it.
    m_daemon.terminate();
    // Asked politely first, then killed after 5 seconds, so that no daemon is left behind.
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

void TSessionBus::AddTo(QProcessEnvironment& environment) const
{
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // Qt otherwise offers its controls on the bus only when the desktop reports that accessibility
    // is in use, which nothing does on a private session.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
}

std::vector<TAccessibleControl> ShownControls(const QProcessEnvironment& environment)
{
    const QString session = environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (session.isEmpty())
        return {};
    const QDBusConnection bus = AccessibilityBus(session);
    if (!bus.isConnected())
        return {};
    // The registry is a service of the bus itself and not a program with windows. It is left out
    // by its unique name, the form in which the loop below sees it.
    const QString registry = bus.interface()->serviceOwner(QStringLiteral("org.a11y.atspi.Registry"));
    QStringList programs;
    // Each connection has one unique name beginning with a colon and may own further names. Taking
    // only the unique ones visits a program once, and the own connection is left out.
    for (const QString& service : bus.interface()->registeredServiceNames().value())
        if (service.startsWith(QLatin1Char(':')) && service != registry && service != bus.baseService())
            programs << service;
    return TAccessibleWalk(bus).ShownBy(programs);
}

// The name must match exactly, while an empty role accepts any. Controls without an area are
// passed over. Among several matches the one in the highest-numbered window wins, and within a
// window the first in the list. Returns null if there is none.
const TAccessibleControl* FindControl(const std::vector<TAccessibleControl>& controls, const QString& name,
                                      const QString& role)
{
    const TAccessibleControl* found = nullptr;
    for (const TAccessibleControl& control : controls)
        if (control.Name == name && (role.isEmpty() || control.Role == role) && !control.Place.isEmpty() &&
            (!found || control.Window > found->Window))
            found = &control;
    return found;
}

// A field belongs to a label if it is in the same window, begins at or beyond the label's right
// edge and has its vertical centre within the label's height. The leftmost such field is taken.
// For a label at 10,100 of 50x20, that means a left edge from 59 on and a centre between 100 and
// 119.
const TAccessibleControl* FieldBeside(const std::vector<TAccessibleControl>& controls, const QString& label)
{
    const TAccessibleControl* named = FindControl(controls, label, QStringLiteral("label"));
    if (!named)
        return nullptr;
    const TAccessibleControl* field = nullptr;
    for (const TAccessibleControl& control : controls) {
        const QRect& place = control.Place;
        const bool fieldRole = control.Role == QStringLiteral("text") || control.Role == QStringLiteral("spin button");
        if (!fieldRole || control.Window != named->Window || place.left() < named->Place.right() ||
            place.center().y() < named->Place.top() || place.center().y() > named->Place.bottom())
            continue;
        if (!field || place.left() < field->Place.left())
            field = &control;
    }
    return field;
}

// Writes one line for each control, such as: label "Width" at 10,100 50x20.
QString Described(const std::vector<TAccessibleControl>& controls)
{
    QStringList lines;
    for (const TAccessibleControl& control : controls) {
        const QRect& place = control.Place;
        lines << QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
                     .arg(control.Role, control.Name)
                     .arg(place.x())
                     .arg(place.y())
                     .arg(place.width())
                     .arg(place.height());
    }
    return lines.join(QLatin1Char('\n'));
}
