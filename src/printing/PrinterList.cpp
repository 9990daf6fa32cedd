/*
 * Takes a snapshot of the back end's printers, with their names turned into Shift-JIS, and answers
 * lookups by index or by name from it. Enumerate builds the snapshot at construction and again in
 * Refresh, which replaces it and tells whether the listing differs. An index therefore holds only
 * until the next Refresh, and a TPrinterIndirect, which keeps just the list and an index, reads
 * whatever entry stands there by then.
 */
#include "printing/PrinterList.h"

#include "foundation/Containers.h"

#include <QDebug>

AnsiString DisplayText(const QString& text)
{
    // The whole text is tried first; only when that fails is it converted character by character,
    // so that an unconvertible character costs just itself.
    try {
        return QStringToSjis(text);
    } catch (const EConvertError&) {
    }
    AnsiString shown;
    for (const QChar c : text) {
        // Half of a surrogate pair is no character on its own, so both halves are dropped.
        if (c.isSurrogate())
            continue;
        try {
            shown += QStringToSjis(QString(c));
        } catch (const EConvertError&) {
        }
    }
    return shown;
}

AnsiString TPrinterIndirect::GetDeviceName() const
{
    return m_list.GetDeviceName(m_index);
}

AnsiString TPrinterIndirect::GetDriverName() const
{
    return m_list.GetDriverName(m_index);
}

AnsiString TPrinterIndirect::GetPortName() const
{
    return m_list.GetPortName(m_index);
}

TPrinterAttributes TPrinterIndirect::GetAttributes() const
{
    return m_list.GetAttributes(m_index);
}

TPrinterList::TPrinterList() : m_entries(Enumerate()) {}

std::vector<TPrinterList::TEntry> TPrinterList::Enumerate()
{
    std::vector<TEntry> entries;
    for (const TPrinterEntry& printer : PrinterBackend().Printers()) {
        TEntry entry;
        try {
            // The name is stored with designs and compared: it must convert exactly.
            entry.Device = QStringToSjis(printer.Name);
        } catch (const EConvertError&) {
            qWarning() << "printer left out: its name has no Shift-JIS form:" << printer.Name;
            // Leaving a printer out moves the later ones up, so an index here need not be the back
            // end's.
            continue;
        }
        entry.Driver = DisplayText(printer.Driver);
        entry.Location = DisplayText(printer.Location);
        entry.Comment = DisplayText(printer.Description);
        entry.IsDefault = printer.IsDefault;
        entries.push_back(std::move(entry));
    }
    return entries;
}

const TPrinterList::TEntry& TPrinterList::Entry(int index) const
{
    CheckListIndex(index, Count());
    return m_entries[static_cast<size_t>(index)];
}

AnsiString TPrinterList::GetDeviceName(int index) const
{
    return Entry(index).Device;
}

AnsiString TPrinterList::GetDriverName(int index) const
{
    return Entry(index).Driver;
}

AnsiString TPrinterList::GetPortName(int index) const
{
    // Called only for its range check, so that a bad index raises here as in the other getters.
    Entry(index);
    return {};
}

TPrinterAttributes TPrinterList::GetAttributes(int index) const
{
    TPrinterAttributes attributes;
    attributes.set(static_cast<size_t>(TPrinterAttribute::Default), Entry(index).IsDefault);
    return attributes;
}

AnsiString TPrinterList::GetLocation(int index) const
{
    return Entry(index).Location;
}

AnsiString TPrinterList::GetComment(int index) const
{
    return Entry(index).Comment;
}

int TPrinterList::IndexOf(const AnsiString& device, const AnsiString& driver, const AnsiString& port) const
{
    for (int i = 0; i < Count(); ++i) {
        const TEntry& entry = m_entries[static_cast<size_t>(i)];
        // A non-empty port matches nothing, since no entry has one.
        if (entry.Device == device && (driver.empty() || entry.Driver == driver) && port.empty())
            return i;
    }
    return -1;
}

int TPrinterList::GetDefaultIndex() const
{
    for (int i = 0; i < Count(); ++i)
        if (m_entries[static_cast<size_t>(i)].IsDefault)
            return i;
    // CUPS often names no default printer; the first one stands in then.
    return Count() > 0 ? 0 : -1;
}

bool TPrinterList::Refresh()
{
    std::vector<TEntry> entries = Enumerate();
    // Entries are compared place by place, so the same printers in another order count as a
    // change. Differing sizes settle it at once and keep the loop from indexing past the old list.
    bool changed = entries.size() != m_entries.size();
    for (size_t i = 0; !changed && i < entries.size(); ++i)
        changed = !entries[i].SameListing(m_entries[i]);
    // Taken over even when the result is false, since a driver, location or comment may have
    // changed without counting as a change.
    m_entries = std::move(entries);
    return changed;
}
