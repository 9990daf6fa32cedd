#include "platform/ui/KeysBehindHeldClicks.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <xcb/xcb.h>

namespace {

// Longer than a busy window manager takes; a button held down elsewhere holds keys no longer.
constexpr int HoldLimitMs = 3000;
constexpr int PollMs = 10;
constexpr uint16_t ButtonMasks = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3 |
                                 XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5;
constexpr uint8_t SentFlag = 0x80;

// A key release has the same layout.
using TKeyEvent = xcb_key_press_event_t;
static_assert(sizeof(TKeyEvent) == 32, "an X event is 32 bytes");

uint8_t KindOf(const TKeyEvent& key)
{
    return key.response_type & ~SentFlag;
}

// An event sent again comes back with the sent flag and a sequence number of the server's.
bool SameKey(const TKeyEvent& a, const TKeyEvent& b)
{
    constexpr size_t from = offsetof(TKeyEvent, time);
    return KindOf(a) == KindOf(b) && a.detail == b.detail &&
           std::memcmp(reinterpret_cast<const char*>(&a) + from, reinterpret_cast<const char*>(&b) + from,
                       sizeof(TKeyEvent) - from) == 0;
}

class TKeyHolder final : public QObject, public QAbstractNativeEventFilter {
public:
    TKeyHolder(xcb_connection_t* connection, QObject* parent) : QObject(parent), m_connection(connection)
    {
        m_poll.setInterval(PollMs);
        connect(&m_poll, &QTimer::timeout, this, &TKeyHolder::Poll);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto& key = *static_cast<const TKeyEvent*>(message);
        const uint8_t kind = KindOf(key);
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        if (TakeBackSentAgain(key))
            return false;
        // Behind the keys waiting already, in their order.
        if (m_held.empty() && m_sentAgain.empty() && (kind != XCB_KEY_PRESS || !ClickHeldByServer(key.root)))
            return false;
        Hold(key);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The click has come and moved the focus before the keys sent again are back.
        if (event->type() == QEvent::MouseButtonPress && !m_held.empty() && m_sentAgain.empty())
            SendHeld();
        return QObject::eventFilter(watched, event);
    }

private:
    // The server has a button down that no mouse event has told the program of yet.
    bool ClickHeldByServer(xcb_window_t root) const
    {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return false;
        xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, root), nullptr);
        const bool down = pointer && (pointer->mask & ButtonMasks) != 0;
        std::free(pointer);
        return down;
    }

    void Hold(const TKeyEvent& key)
    {
        if (m_held.empty())
            m_holding.start();
        m_held.push_back(key);
        m_poll.start();
    }

    bool TakeBackSentAgain(const TKeyEvent& key)
    {
        if (!(key.response_type & SentFlag) || m_sentAgain.empty() || !SameKey(m_sentAgain.front(), key))
            return false;
        m_sentAgain.pop_front();
        return true;
    }

    void Poll()
    {
        if (!m_sentAgain.empty()) {
            if (m_sent.elapsed() < HoldLimitMs)
                return;
            m_sentAgain.clear(); // their window is gone
        }
        if (m_held.empty()) {
            m_poll.stop();
            return;
        }
        if (m_holding.elapsed() < HoldLimitMs && ClickHeldByServer(m_held.front().root))
            return;
        SendHeld();
    }

    // Through the server, so that they come after the click it let through before.
    void SendHeld()
    {
        for (const TKeyEvent& key : m_held) {
            const uint32_t mask = KindOf(key) == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
            xcb_send_event(m_connection, 0, key.event, mask, reinterpret_cast<const char*>(&key));
            m_sentAgain.push_back(key);
        }
        m_held.clear();
        m_sent.start();
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    std::deque<TKeyEvent> m_held;
    std::deque<TKeyEvent> m_sentAgain;
    QTimer m_poll;
    QElapsedTimer m_holding;
    QElapsedTimer m_sent;
};

} // namespace

void KeepKeysBehindHeldClicks()
{
    static QPointer<TKeyHolder> holder;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (holder || !x11 || !x11->connection())
        return;
    holder = new TKeyHolder(x11->connection(), qGuiApp);
    qGuiApp->installNativeEventFilter(holder);
    qGuiApp->installEventFilter(holder);
}
