#pragma once
// A delimited text file as the CSV tables read it: kept open while its table is open, read
// once from start to end in blocks to find its lines, and later read at the offset of one
// line when that record is fetched, so that memory holds where lines are, not the lines.
// A line ends at CR, LF or CR LF; offsets are 64-bit, so files beyond 4 GB read alike. A file
// in UTF-16 is read as model text a block at a time, its offsets the file's own, so that it
// takes no more memory or time than the pass's limits let any file take.

#include "platform/AnsiString.h"
#include "platform/Utf16Text.h"
#include "platform/FileIdentity.h"

#include <optional>

#include <cstdint>
#include <string_view>
#include <vector>

// The platform's limit on one line, and on one record of lines.
constexpr size_t kCSVMaxLineBytes = size_t{64} << 20;

// The name after the last "/".
AnsiString FileNamePart(const AnsiString& path);

enum class TCSVEncoding {
    Sjis,  // the bytes are the model's text as they stand
    Utf8,  // UTF-8: the file begins with the byte-order mark, or its first bytes are UTF-8 throughout
    EucJp, // EUC-JP, as its first bytes show (CSVEncoding.h)
    Utf16, // UTF-16, which the file reads as model text (Utf16Text.h)
    Western, // Windows' Western code page 1252 (Latin-1), as its first bytes show
};

using TCSVFileIdentity = TFileIdentity;
class TReadProgressScope;

class TCSVFile {
public:
    // Raises EFOpenError with the unreadable-file message.
    explicit TCSVFile(const AnsiString& fileName);
    ~TCSVFile();
    TCSVFile(const TCSVFile&) = delete;
    TCSVFile& operator=(const TCSVFile&) = delete;

    const AnsiString& FileName() const { return m_fileName; }
    // The file as it was when opened.
    const TCSVFileIdentity& Identity() const { return m_identity; }
    // The file begins with the UTF-8 byte-order mark, which the pass skips.
    bool HasUtf8Mark() const { return m_utf8Mark; }
    // The encoding of the file's text: UTF-8 after a UTF-8 mark, UTF-16 after its mark or as
    // its zero bytes show, else as its bytes from the offset show (CSVEncoding.h). decided: they
    // held a byte to tell by (ASCII reads alike in every encoding, so a file whose first
    // bytes are all ASCII is decided at its first line that is not).
    TCSVEncoding TextEncoding(uint64_t from, bool& decided);
    // "「name」の" + line number + the rest, for what is wrong on one line.
    AnsiString LineMessage(int64_t lineNumber, const char* restUtf8) const;

    // The pass: the next line in file order (its offset, and its bytes without the line
    // break, valid until the next call), false after the last. A line longer than the
    // platform's limit raises EDatabaseError naming the file and the line.
    bool NextLine(uint64_t& start, std::string_view& line);
    // 1-based number of the line NextLine gave last, and its line break (empty at the end).
    int64_t LineNumber() const { return m_lineNumber; }
    std::string_view LineBreak() const { return m_lineBreak; }
    // Of a UTF-16 file, beside that line byte for byte, 1 at each character that took a near
    // form or the substitute, else 0; empty for other files, whose lines are converted later.
    std::string_view LineChanges() const { return m_lineChanges; }
    // The offset after the last line given, with its line break.
    uint64_t PassEnd() const { return m_passEnd; }
    // The pass goes on from an offset it gave as a PassEnd, the line there numbered after
    // lineNumber.
    void RestartPassAt(uint64_t offset, int64_t lineNumber);
    // Frees what the pass needed.
    void EndPass();
    // The file's size when opened, and where the pass tells how far it has read (none: nowhere).
    uint64_t Size() const { return m_fileSize; }
    void ReportPassTo(TReadProgressScope* progress) { m_progress = progress; }

    // The bytes [offset, offset + count) as bytes, a view of the file's window valid up to the
    // next read; a UTF-16 file's decoded as model text into decoded, changes getting its marks
    // as LineChanges gives them when asked. False when the file no longer holds them all (it
    // was cut short while open).
    bool ReadAt(uint64_t offset, size_t count, std::string_view& bytes, std::string& decoded,
                std::string* changes = nullptr);

private:
    size_t ReadInto(char* buffer, size_t count, uint64_t offset);
    void FillPassBuffer();
    // Appends the next bytes of a UTF-16 file to the pass's block as model text; the file's
    // bytes read.
    size_t DecodeNextBlock();
    // Of a UTF-16 file, the landmarks of the line taken from the block at lineAt: its changed
    // characters, and where it ends in the file.
    void TakeLandmarks(size_t lineAt, size_t lineSize, size_t breakSize);
    // A line of a UTF-16 file whose changed characters can join others, read again from the
    // file by the characters the user sees (Utf16AsSjis), as a record's read gives it; its
    // changes become LineChanges.
    std::string_view LineByCharactersSeen(uint64_t start, size_t breakSize);
    [[noreturn]] void FailRead(int errorCode) const;

    AnsiString m_fileName;
    int m_fd = -1;
    uint64_t m_fileSize = 0; // when opened
    TCSVFileIdentity m_identity;
    bool m_utf8Mark = false;
    std::optional<TUtf16ToSjis> m_utf16; // a UTF-16 file's decoder

    // The pass: m_block holds file bytes from m_blockOffset; [m_begin, m_have) is unread.
    std::vector<char> m_block;
    uint64_t m_blockOffset = 0; // of m_block[0]; of a UTF-16 file, where the next block is read
    size_t m_begin = 0;
    size_t m_have = 0;
    size_t m_scanned = 0; // bytes from m_begin that hold no line break
    bool m_eof = false;
    int64_t m_lineNumber = 0;
    std::string_view m_lineBreak;
    uint64_t m_passEnd = 0;
    TReadProgressScope* m_progress = nullptr;
    // Of a UTF-16 file: the line breaks its decoder met, the first not taken yet, the marks of
    // changed characters beside m_block, and those of the line given last.
    TUtf16BreakEnds m_breakEnds;
    size_t m_nextBreak = 0;
    std::vector<char> m_changes;
    std::string_view m_lineChanges;
    std::vector<char> m_rawLine; // a line that changed, its file bytes and its text
    std::string m_seenLine;
    std::string m_seenChanges;

    // The last bytes read at an offset, which serve the lines after it.
    std::vector<char> m_window;
    uint64_t m_windowOffset = 0;
    size_t m_windowSize = 0;
    std::vector<char> m_raw; // a UTF-16 file's bytes before the pass decodes them
};
