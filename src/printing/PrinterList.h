#pragma once
// The installed printers as the back end lists them, with the names in the model's text.

#include "platform/AnsiString.h"
#include "platform/PlatformPrinters.h"

#include <bitset>

// Printer attributes, bit n of the Windows attribute word as member n. The back end tells only
// which printer is the default.
enum class TPrinterAttribute { Queued = 0, Direct = 1, Default = 2, Shared = 3, Network = 4 };
constexpr int PrinterAttributeCount = 13;
using TPrinterAttributes = std::bitset<PrinterAttributeCount>;

class TPrinterList;

// One entry of the list, read through the list.
class TPrinterIndirect {
public:
    TPrinterIndirect(const TPrinterList& list, int index) : m_list(list), m_index(index) {}
    AnsiString GetDeviceName() const;
    AnsiString GetDriverName() const;
    AnsiString GetPortName() const;
    TPrinterAttributes GetAttributes() const;

private:
    const TPrinterList& m_list;
    int m_index;
};

class TPrinterList {
public:
    // Enumerates the printers.
    TPrinterList();

    int Count() const { return static_cast<int>(m_entries.size()); }
    TPrinterIndirect GetItem(int index) const { return {*this, index}; }
    // Out-of-range indexes raise EListError.
    AnsiString GetDeviceName(int index) const;
    AnsiString GetDriverName(int index) const;
    // CUPS queues have no port: always empty.
    AnsiString GetPortName(int index) const;
    TPrinterAttributes GetAttributes(int index) const;
    // Shown beside the printer: where it stands and what it is.
    AnsiString GetLocation(int index) const;
    AnsiString GetComment(int index) const;

    // The first entry of these names; an empty driver matches any driver. -1 when none.
    int IndexOf(const AnsiString& device, const AnsiString& driver, const AnsiString& port) const;
    // The system's default, else the first printer; -1 without printers.
    int GetDefaultIndex() const;
    // Enumerates again; true when a printer came, went, or changed its name or attributes.
    bool Refresh();

private:
    struct TEntry {
        AnsiString Device;
        AnsiString Driver;
        AnsiString Location;
        AnsiString Comment;
        bool IsDefault = false;

        bool SameListing(const TEntry& other) const { return Device == other.Device && IsDefault == other.IsDefault; }
    };
    static std::vector<TEntry> Enumerate();
    const TEntry& Entry(int index) const;

    std::vector<TEntry> m_entries;
};

// A text shown to the user in the model's Shift-JIS: characters without a Shift-JIS form are
// left out, since such a text is never stored or compared.
AnsiString DisplayText(const QString& text);
