#pragma once
// The one place that knows the installed printers, the default one and the one the program
// prints on with its settings. It follows printer changes made in the system while the
// program runs (polled), restores the printer stored with a design's print settings, and
// tells its listeners.

#include "foundation/Containers.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrinterList.h"

#include <QPointer>
#include <functional>
#include <memory>

class QTimer;

class I_PrinterListener {
public:
    virtual ~I_PrinterListener() = default;
    virtual void PrinterListChanged() = 0;
    virtual void CurrentPrinterChanged() = 0;
    virtual void DefaultPrinterChanged() = 0;
};

// A listener that does nothing, to override in part.
class TPrinterListenerAdapter : public I_PrinterListener {
public:
    void PrinterListChanged() override {}
    void CurrentPrinterChanged() override {}
    void DefaultPrinterChanged() override {}
};

class TPrinterControl {
public:
    // Builds the printer list at once.
    TPrinterControl();
    ~TPrinterControl();
    TPrinterControl(const TPrinterControl&) = delete;
    TPrinterControl& operator=(const TPrinterControl&) = delete;

    // Built on first use; then the default printer is selected and printer changes are
    // watched.
    TPrinterList& GetPrinterList();
    int GetDefaultIndex();
    int GetSelectedIndex() const { return m_selected; }
    // Made on first use from the selected printer with its driver's defaults; none when no
    // printer is installed. Replaced by SelectPrinter, RestorePrinter and printer changes.
    TCurrentPrinter* GetCurrentPrinter();

    // Makes the printer at index current with its driver's defaults; nothing when it is
    // already selected.
    void SelectPrinter(int index);
    // Makes the record's printer current with the record's settings. A printer no longer
    // there, or whose driver changed (then its defaults become current), raises Exception
    // with the message for the user.
    void RestorePrinter(const TPrinterRecord& record);
    void SetCurrentRecord(std::unique_ptr<TPrinterRecord> record);

    void AddListener(std::shared_ptr<I_PrinterListener> listener);
    void RemoveListener(const I_PrinterListener* listener);

    // The printer set-up dialog, where the user interface has installed one.
    void ShowSetupDialog();

    // Looks whether the system's printers changed and follows: the selection stays on its
    // printer while that is there, else falls back to the default. Listeners hear of the
    // list, then of the current and the default printer where they changed. Never raises.
    void CheckPrinterChanges();

private:
    struct TNames {
        AnsiString Device, Driver, Port;
        bool operator==(const TNames&) const = default;
    };
    TNames NamesAt(int index);
    void FollowChangedList(bool hadDefault, const TNames& oldDefault, bool& currentDue, bool& defaultDue);
    void SelectOnPlatform(int index);
    void StartWatching();
    template <typename F>
    void Notify(F&& tell);

    std::unique_ptr<TPrinterList> m_list;
    int m_selected = -1;
    TInterfaceList<I_PrinterListener> m_listeners;
    std::unique_ptr<TCurrentPrinter> m_current;
    QPointer<QTimer> m_watch;
};

// The process's printer control, made on first use.
TPrinterControl& PrinterControl();
TCurrentPrinter* CurrentPrinter();
// Frees the printer control (at the end, and in tests between back ends).
void FreePrinterControl();
// The printer set-up dialog the user interface offers (nullptr: none).
void SetPrinterSetupDialog(std::function<void()> dialog);
