#pragma once
// One Paradox table read through pxlib: its fields, its live records (deleted ones left
// out) and their values. Memos and blobs are read here from their head in the record and
// the .MB file (pxlib's own blob reader overruns its stack on valid files); every offset and
// length is checked against the file. Texts are read in the DOS code page the header names,
// as ForeignText.h converts (code page 932 as it is); nothing is ever written.

#include "mergedata/dao/DAOSource.h"
#include "mergedata/dao/MappedFile.h"

#include <span>

#include <QString>
#include <memory>

struct px_doc;

class TParadoxTable : public TDAOTableReader {
public:
    // Raises EDatabaseError "name - データベースをオープンできません" for a file pxlib refuses.
    TParadoxTable(const QString& path, const QString& blobPath, AnsiString name);
    TParadoxTable(const TParadoxTable&) = delete;
    TParadoxTable& operator=(const TParadoxTable&) = delete;

    int RecordCount() const override { return static_cast<int>(m_records.size()); }
    void ReadRecord(int n, std::vector<TDataValue>& values) override;

private:
    struct TColumn {
        char Type;
        int Offset;
        int Length;
        int Decimals; // of a BCD number
    };
    px_doc* Doc() const { return m_doc.get(); }
    void ReadCodePage();
    // The iconv name of the table's code page; null for the model's own.
    const char* CodePage() const;
    void ReadFields();
    TDataValue Value(const TColumn& column, char* data) const;
    TDataValue BlobValue(const TColumn& column, const char* data) const;
    [[noreturn]] void Fail(const char* reasonUtf8) const;

    struct TCloseDocument {
        void operator()(px_doc* doc) const;
    };

    AnsiString m_name;
    std::unique_ptr<px_doc, TCloseDocument> m_doc; // freed also when the constructor fails
    std::vector<TColumn> m_columns;
    std::string m_codePageName;
    std::vector<int> m_records; // record numbers of the live records
    std::vector<char> m_buffer;
    TMappedFile m_blobFile;
};

// The header's sizes, its record count and the chain of data blocks fit the file (pxlib walks
// the chain as it finds it, a loop in it forever, and the count as the header claims it).
bool ParadoxBlocksFit(std::span<const uint8_t> file);
// The bytes of a blob whose field (its head, then offset, length and modifier) is given,
// in the record or in the .MB file's bytes; empty when the field points outside them.
std::span<const uint8_t> ParadoxBlobBytes(std::span<const uint8_t> field, std::span<const uint8_t> blobFile);
// The text of a formatted memo as Paradox for Windows keeps it (a head naming the text's
// length, the text, then its styles); a blob of another layout is given back whole.
std::span<const uint8_t> ParadoxFormattedMemoText(std::span<const uint8_t> blob);
