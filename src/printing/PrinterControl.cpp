/*
 * Keeps the printer list, the selected printer and its settings, and holds the platform printer to
 * the same choice. The list is loaded on construction, which also starts a timer; the timer and
 * each return of the program to the foreground look for changes in the system. A changed list is
 * first worked into the selection, and only then are the listeners told, so they find the new
 * state. The one instance is made on first use and lives until it is freed.
 */
#include "printing/PrinterControl.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

namespace {

// How often the system's printers are looked at while the program runs.
constexpr int PrinterWatchIntervalMs = 5000;

std::unique_ptr<TPrinterControl>& Instance()
{
    static std::unique_ptr<TPrinterControl> instance;
    return instance;
}

std::function<void()>& SetupDialog()
{
    static std::function<void()> dialog;
    return dialog;
}

AnsiString MissingPrinterMessage(const TPrinterRecord& record)
{
    return Sjis("プリンタ ") + record.DeviceName + " " + record.PortName + Sjis(" が見つかりません。") + "\r" +
           Sjis("[印刷]から[プリンタ設定]を行ってプリンタを選び直してください。");
}

AnsiString ChangedDriverMessage(const TPrinterRecord& record)
{
    return Sjis("前回、印刷に使用したプリンタ ") + record.DeviceName + " " + record.PortName +
           Sjis(" のドライバが以前とは異なるか、あるいは状態が異なるため、同じ設定にすることができません。\r"
                "[印刷]から[プリンタ設定]を行ってプリンタを選び直すか、プロパティを設定し直してください。");
}

} // namespace

TPrinterControl::TPrinterControl()
{
    GetPrinterList();
}

TPrinterControl::~TPrinterControl()
{
    // The timer is the context of both connections that call this object, so deleting it ends them
    // too.
    delete m_watch.data();
}

TPrinterList& TPrinterControl::GetPrinterList()
{
    if (!m_list) {
        // Has to be set before the default is asked for: GetDefaultIndex calls back into this
        // method and would otherwise recurse without end.
        m_list = std::make_unique<TPrinterList>();
        m_selected = GetDefaultIndex();
        StartWatching();
    }
    return *m_list;
}

int TPrinterControl::GetDefaultIndex()
{
    TPrinterList& list = GetPrinterList();
    return list.Count() == 0 ? -1 : list.GetDefaultIndex();
}

// The record is built on first request from the selected entry's names; the result is null while
// there is no printer or no selection.
TCurrentPrinter* TPrinterControl::GetCurrentPrinter()
{
    TPrinterList& list = GetPrinterList();
    if (!m_current && list.Count() > 0 && m_selected >= 0) {
        const TNames names = NamesAt(m_selected);
        m_current = std::make_unique<TCurrentPrinter>(
            std::make_unique<TPrinterRecord>(names.Device, names.Driver, names.Port, true));
    }
    return m_current.get();
}

TPrinterControl::TNames TPrinterControl::NamesAt(int index)
{
    const TPrinterIndirect item = GetPrinterList().GetItem(index);
    return {item.GetDeviceName(), item.GetDriverName(), item.GetPortName()};
}

void TPrinterControl::SelectPrinter(int index)
{
    // Selecting the same printer again keeps its settings and tells no listener.
    if (index == m_selected)
        return;
    const TNames names = NamesAt(index);
    m_selected = index;
    auto record = std::make_unique<TPrinterRecord>(names.Device, names.Driver, names.Port, true);
    // Uses the record before it is moved away in the next step. The listeners come last, when
    // platform and current record agree.
    PlatformPrinter().SetPrinter(PrinterQName(record->DeviceName), record->SettingsForJob());
    SetCurrentRecord(std::move(record));
    Notify([](I_PrinterListener& l) { l.CurrentPrinterChanged(); });
}

// Brings back a saved printer with its settings. A missing printer leaves the selection as it was.
// One whose driver differs is still selected, without the saved settings, before the exception
// tells the user, so the caller must not take an exception to mean that nothing changed.
void TPrinterControl::RestorePrinter(const TPrinterRecord& record)
{
    const int index = GetPrinterList().IndexOf(record.DeviceName, record.DriverName, record.PortName);
    if (index < 0)
        throw Exception(MissingPrinterMessage(record));
    if (!record.IsSameDriver()) {
        SelectPrinter(index);
        throw Exception(ChangedDriverMessage(record));
    }
    // Done even if this printer is already selected, since the saved settings may differ from the
    // present ones.
    m_selected = index;
    PlatformPrinter().SetPrinter(PrinterQName(record.DeviceName), record.SettingsForJob());
    SetCurrentRecord(record.Clone());
    Notify([](I_PrinterListener& l) { l.CurrentPrinterChanged(); });
}

void TPrinterControl::SetCurrentRecord(std::unique_ptr<TPrinterRecord> record)
{
    m_current = std::make_unique<TCurrentPrinter>(std::move(record));
}

void TPrinterControl::AddListener(std::shared_ptr<I_PrinterListener> listener)
{
    m_listeners.Add(std::move(listener));
}

void TPrinterControl::RemoveListener(const I_PrinterListener* listener)
{
    m_listeners.Remove(listener);
}

template <typename F>
void TPrinterControl::Notify(F&& tell)
{
    // A listener may leave while it is told.
    std::vector<std::shared_ptr<I_PrinterListener>> listeners;
    // The copies share ownership, so a listener removed during the round stays alive and is still
    // told.
    for (int i = 0; i < m_listeners.GetCount(); ++i)
        listeners.push_back(m_listeners.GetItem(i));
    for (const auto& listener : listeners)
        if (listener)
            tell(*listener);
}

void TPrinterControl::ShowSetupDialog()
{
    if (SetupDialog())
        SetupDialog()();
}

void TPrinterControl::CheckPrinterChanges()
{
    try {
        // The names are taken before the refresh, as an index into the old list may mean another
        // printer in the new one.
        const int oldDefaultIndex = GetDefaultIndex();
        const TNames oldDefault = oldDefaultIndex >= 0 ? NamesAt(oldDefaultIndex) : TNames{};
        if (!GetPrinterList().Refresh())
            return;
        bool currentDue = false;
        bool defaultDue = false;
        FollowChangedList(oldDefaultIndex >= 0, oldDefault, currentDue, defaultDue);
        Notify([](I_PrinterListener& l) { l.PrinterListChanged(); });
        if (currentDue)
            Notify([](I_PrinterListener& l) { l.CurrentPrinterChanged(); });
        if (defaultDue)
            Notify([](I_PrinterListener& l) { l.DefaultPrinterChanged(); });
    } catch (...) {
        // A failing look at the system must not disturb whatever the user is doing.
    }
}

void TPrinterControl::FollowChangedList(bool hadDefault, const TNames& oldDefault, bool& currentDue, bool& defaultDue)
{
    const int defaultIndex = GetDefaultIndex();
    // With no printer left, everything is cleared and both notices fall due.
    if (defaultIndex < 0) {
        m_selected = -1;
        m_current.reset();
        currentDue = defaultDue = true;
        PlatformPrinter().Reset();
        return;
    }
    // Compared by name, not by index: a printer added in front may move the default from 1 to 2
    // without changing it.
    defaultDue = !hadDefault || NamesAt(defaultIndex) != oldDefault;
    if (m_current) {
        const TPrinterRecord& record = m_current->GetRecord();
        m_selected = GetPrinterList().IndexOf(record.DeviceName, record.DriverName, record.PortName);
    } else {
        m_selected = -1;
    }
    if (m_selected >= 0) {
        // Still there: it keeps the settings the user chose; only the device is asked again.
        PlatformPrinter().InvalidateCaps();
        return;
    }
    m_selected = defaultIndex;
    // Dropped so that GetCurrentPrinter builds a new record for the default printer when next
    // asked.
    m_current.reset();
    currentDue = true;
    SelectOnPlatform(m_selected);
}

void TPrinterControl::SelectOnPlatform(int index)
{
    const QString name = PrinterQName(NamesAt(index).Device);
    // The platform already has this printer, so its settings stay and only the device's abilities
    // are asked again.
    if (PlatformPrinter().Name() == name) {
        PlatformPrinter().InvalidateCaps();
        return;
    }
    PlatformPrinter().SetPrinter(name, PrinterBackend().DefaultSettings(name).value_or(TDeviceSettings{}));
}

void TPrinterControl::StartWatching()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to serve a timer, so nothing is
    // watched.
    if (!app || m_watch)
        return;
    m_watch = new QTimer(app);
    QObject::connect(m_watch.data(), &QTimer::timeout, m_watch.data(), [this] { CheckPrinterChanges(); });
    m_watch->start(PrinterWatchIntervalMs);
    if (auto* gui = qobject_cast<QGuiApplication*>(app))
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, m_watch.data(), [this](Qt::ApplicationState state) {
            // Catches printers changed while the user was in another program, without waiting up
            // to 5 seconds for the timer.
            if (state == Qt::ApplicationActive)
                CheckPrinterChanges();
        });
}

TPrinterControl& PrinterControl()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<TPrinterControl>();
    return *instance;
}

TCurrentPrinter* CurrentPrinter()
{
    return PrinterControl().GetCurrentPrinter();
}

// Ends the watching along with the instance. Pointers from CurrentPrinter are invalid afterwards,
// and a later PrinterControl call makes a new instance.
void FreePrinterControl()
{
    Instance().reset();
}

void SetPrinterSetupDialog(std::function<void()> dialog)
{
    SetupDialog() = std::move(dialog);
}
