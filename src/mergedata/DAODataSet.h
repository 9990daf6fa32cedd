#pragma once
// DAO tables as read-only datasets. A record's bookmark is its number in the table. Memo
// values lose the address part of a hyperlink ("text#http://…#rest" reads "textrest") and
// are cut to 65,536 bytes on a character boundary. Editing raises plain exceptions.

#include "mergedata/DAODatabase.h"
#include "platform/DataSet.h"

// One record buffer: the values, one per field, and the bookmark.
class TRecBuffer : public TRecordBuffer {
public:
    std::vector<TDataValue> Values;
    AnsiString Bookmark;
};

// The platform type of an engine field type (ftUnknown: the field is not made).
TFieldType DAOFieldType(const TDAOField& field);
// A memo's text without the address of a hyperlink.
AnsiString WithoutHyperlinkAddress(AnsiString text);

class TDAODataSet : public TDataSet {
public:
    TDAODataSet() = default;
    // Closes and leaves its database.
    ~TDAODataSet() override;

    TDAODatabase* Database() const { return m_database; }
    // Only while closed.
    virtual void SetDatabase(TDAODatabase* database);

protected:
    // The reader of the dataset's records, on a connected database.
    virtual std::unique_ptr<TDAOTableReader> CreateRecordset() = 0;

    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override { return std::make_unique<TRecBuffer>(); }
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck) override;
    void InternalFirst() override { m_position = -1; }
    void InternalLast() override { m_position = GetRecordCount(); }
    // "Databaseの指定がありません" without a database, "Databaseが未接続です" on one that is
    // not connected.
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return m_recordset != nullptr; }
    void InternalInitFieldDefs() override;
    void InternalSetToRecord(TRecordBuffer& buffer) override;
    bool GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value) override;
    int GetRecordCount() override { return m_recordset ? m_recordset->RecordCount() : 0; }
    AnsiString GetBookmarkStr(const TRecordBuffer& buffer) override;
    void InternalGotoBookmark(const AnsiString& bookmark) override;
    void InternalAddRecord(const std::vector<TDataValue>& values, bool append) override;
    void InternalDelete() override;
    void InternalPost() override;
    // Nothing can reach the source: "SetFieldData Not Supported".
    void SetFieldData(const TField& field, const TDataValue& value) override;

private:
    friend class TDAODatabase;
    bool FillBuffer(TRecordBuffer& buffer);
    bool TryFillBuffer(TRecordBuffer& buffer);

    TDAODatabase* m_database = nullptr;
    std::unique_ptr<TDAOTableReader> m_recordset; // while open
    int m_position = -1;
};

class TDAOTable : public TDAODataSet {
public:
    const AnsiString& TableName() const { return m_tableName; }
    // Only while closed.
    void SetTableName(const AnsiString& name);

protected:
    // "テーブル名が指定されていません" for an empty name; a name the database does not list
    // raises "テーブル「…」がありません".
    std::unique_ptr<TDAOTableReader> CreateRecordset() override;

private:
    AnsiString m_tableName;
};
