#pragma once
// A mount table of the test's own, in place of the system's while the object lives.

#include "foundation/DriveList.h"

#include <memory>
#include <vector>

// The file system's root on the system disk and a USB stick "USBメモリ" mounted at stickRoot.
inline std::vector<TMountEntry> RootAndStick(const QString& stickRoot)
{
    return {{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), {}, false, true},
            {stickRoot, QStringLiteral("/dev/sdb1"), QStringLiteral("vfat"), QStringLiteral("USBメモリ"), true, true}};
}

class TFakeMountTable {
public:
    explicit TFakeMountTable(std::vector<TMountEntry> mounts)
    {
        auto table = std::make_unique<TTable>();
        m_table = table.get();
        m_table->Entries = std::move(mounts);
        SetMountTable(std::move(table));
    }
    ~TFakeMountTable() { SetMountTable(nullptr); }
    TFakeMountTable(const TFakeMountTable&) = delete;
    TFakeMountTable& operator=(const TFakeMountTable&) = delete;

    // Changed by a test, read on the next look-up.
    std::vector<TMountEntry>& Entries() { return m_table->Entries; }

private:
    struct TTable : I_MountTable {
        std::vector<TMountEntry> Mounts() const override { return Entries; }
        std::vector<TMountEntry> Entries;
    };
    TTable* m_table;
};
