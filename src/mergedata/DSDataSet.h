#pragma once
// A read-only dataset over a data sheet, read live: a value edited in the data grid, a record
// added or deleted there, shows at the next fetch without reopening. String fields give the
// display text of each value (at most 255 bytes, cut on a character boundary), integer fields
// the stored number, memo fields their text and image fields the image's stored bytes, both
// also through blob streams. A record's bookmark is its id in decimal.

#include "mergedata/DSDatabase.h"
#include "platform/DataSet.h"

class TDataSheetRecord;
class TDataSheetRecordset;

enum class TDSOpenResult { Found, NothingToOpen, WrongFormat, Missing };

// The dataset type of a data-sheet field kind (its low seven bits): memo, blob, 32-bit
// integer, nothing for kinds from 10 on, else a string of 255 bytes.
TFieldType DataSheetFieldType(uint8_t kind);

class TDSDataSet : public TDataSet {
public:
    ~TDSDataSet() override;

    TDSDatabase* Database() const { return m_database; }
    // Only while closed. Not owned.
    void SetDatabase(TDSDatabase* database);
    // The sheet read while open; none while closed.
    TDataSheetRecordset* Source() const { return m_source; }
    // -1 before the first record, the record count after the last.
    int32_t Cursor() const { return m_cursor; }

protected:
    // Finds the sheet to read and sets it with SetSource.
    virtual TDSOpenResult OpenSource() = 0;
    void SetSource(TDataSheetRecordset* source) { m_source = source; }

    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override;
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck) override;
    void InternalFirst() override { m_cursor = -1; }
    void InternalLast() override { m_cursor = GetRecordCount(); }
    // A sheet that is not there raises EDatabaseError "ファイルがありません。", one of another
    // format "ファイル形式が不正です。".
    void InternalOpen() override;
    void InternalClose() override { m_source = nullptr; }
    bool IsCursorOpen() const override { return m_source != nullptr; }
    void InternalInitFieldDefs() override;
    void InternalSetToRecord(TRecordBuffer& buffer) override;
    bool GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value) override;
    int GetRecordCount() override;
    AnsiString GetBookmarkStr(const TRecordBuffer& buffer) override;
    // An id not among the records raises Exception "InternalGotoBookmark Not seek record".
    void InternalGotoBookmark(const AnsiString& bookmark) override;
    void InternalAddRecord(const std::vector<TDataValue>& values, bool append) override;
    void InternalDelete() override;
    void InternalPost() override;
    void SetFieldData(const TField& field, const TDataValue& value) override;

private:
    // The buffer's record, found again by its id: the grid may have deleted or moved it.
    TDataSheetRecord* BufferRecord(const TRecordBuffer& buffer) const;
    int PositionOfId(int32_t id, int hint) const;
    void FillBuffer(TRecordBuffer& buffer);
    TDataValue ReadValue(const TField& field, const TDataSheetRecord& record) const;

    TDSDatabase* m_database = nullptr;
    TDataSheetRecordset* m_source = nullptr;
    int32_t m_cursor = -1;
};
