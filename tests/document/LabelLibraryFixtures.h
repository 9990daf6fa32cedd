#pragma once
// Label-library records made from their layout, and a library table in memory that holds
// them, for the tests of the library reader and of the faces linked to it.

#include "document/LabelLibrary.h"
#include "foundation/BinaryRecords.h"
#include "foundation/Coordinate.h"
#include "support/TestSupport.h"

#include <optional>
#include <string>
#include <vector>

// The parts of a record that the tests vary; the face is written by the face's own writer.
struct TLibraryRecordSpec {
    std::string Signature = "VRK-LB";
    uint16_t Version = 400;
    int32_t Flags = 0; // bit 0 is set when a bleed is given
    TCoordPoint Size{5000, 3000};
    std::optional<TCoordPoint> Bleed;
};

inline Bytes LabelLibraryRecord(const TCardData& face, const TLibraryRecordSpec& spec = {})
{
    return Written([&](TStream& s) {
        s.WriteBuffer(spec.Signature.data(), static_cast<int64_t>(spec.Signature.size()));
        WriteWord(s, spec.Version);
        WriteLong(s, spec.Flags | (spec.Bleed ? 1 : 0));
        spec.Size.SaveToStream(s);
        if (spec.Bleed)
            spec.Bleed->SaveToStream(s);
        TRecordSharedList shared;
        face.WriteFaceRecord(s, shared);
    });
}

// Rows of a library table: record id, link key, printed count and the stored record.
class TMemoryLabelTable : public I_LabelLibraryTable {
public:
    struct TRow {
        int32_t Id;
        AnsiString Key;
        int32_t Printed;
        Bytes Record;
    };

    std::vector<TRow> Rows;
    int Lookups = 0;

    bool FindId(int32_t id) override
    {
        return Find([id](const TRow& row) { return row.Id == id; });
    }
    bool FindKey(const AnsiString& key) override
    {
        return Find([&key](const TRow& row) { return row.Key == key; });
    }
    int32_t CurrentId() const override { return Rows.at(m_current).Id; }
    int32_t CurrentPrinted() const override { return Rows.at(m_current).Printed; }
    std::unique_ptr<TStream> OpenRecord() override
    {
        return std::make_unique<TMemoryStream>(Rows.at(m_current).Record);
    }

private:
    template <class F>
    bool Find(F match)
    {
        ++Lookups;
        for (size_t i = 0; i < Rows.size(); ++i)
            if (match(Rows[i])) {
                m_current = i;
                return true;
            }
        return false;
    }

    size_t m_current = 0;
};

// A service over such a table, made the process's for the test's length.
class TLabelDBScope {
public:
    TLabelDBScope()
    {
        auto db = std::make_unique<TLabelDB>();
        auto table = std::make_unique<TMemoryLabelTable>();
        Table = table.get();
        db->DataSource = std::move(table);
        DB = db.get();
        SetLabelDB(std::move(db));
    }
    ~TLabelDBScope() { SetLabelDB(nullptr); }
    TLabelDBScope(const TLabelDBScope&) = delete;
    TLabelDBScope& operator=(const TLabelDBScope&) = delete;

    TLabelDB* DB;
    TMemoryLabelTable* Table;
};
