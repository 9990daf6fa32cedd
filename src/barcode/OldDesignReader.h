#pragma once
// The reader behind ImportOldDesign: the two reading patterns (required keys in order,
// optional keys in any order), the sections of the file and the objects they make. Each
// deviation from the layout fails the import with the file's path.

#include "barcode/OldDesignFormat.h"
#include "foundation/Coordinate.h"
#include "foundation/TextLines.h"
#include "platform/AnsiString.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

class TCardObject;
class TDrawIllust;
class TDrawCharacter_Template;
class TDrawObject;
class TLineProperty;
class TPaperType;
class TSheetObject;
struct TSheetLayout;

// The values of one reading pattern by key.
class TOldKeyValues {
public:
    bool Has(const char* key) const { return m_values.count(key) != 0; }
    // Empty for a key that was not read.
    const AnsiString& operator[](const char* key) const;
    void Set(const AnsiString& key, const AnsiString& value) { m_values[key] = value; }

private:
    std::map<std::string, AnsiString> m_values;
};

class TOldDesignReader {
public:
    TOldDesignReader(TSheetObject& sheet, const AnsiString& path, TTextLines& lines);

    // Header, paper and body up to the closing "END".
    void ReadDesign();

private:
    struct TEntry {
        AnsiString Line;
        AnsiString Key;
        AnsiString Value;
        // The line without "=", blanks trimmed ("[Label]", "END").
        AnsiString Header() const;
    };

    [[noreturn]] void Fail() const;
    // The next entry; the end of the file fails.
    TEntry Next();
    void ExpectHeader(const char* header);
    TOldKeyValues Required(std::initializer_list<const char*> keys);
    TOldKeyValues Optional(std::initializer_list<const char*> keys);
    int32_t Integer(const AnsiString& text) const;
    // An integer within min..max.
    int32_t Count(const AnsiString& text, int32_t min, int32_t max) const;
    TCoordValue Length(const AnsiString& text) const;
    TCoordPoint Point(const AnsiString& x, const AnsiString& y) const;

    // Sections (OldDesignReader.cpp).
    void ReadHeader();
    void ReadPaper();
    std::unique_ptr<TPaperType> ReadGridPaper(TSheetLayout& layout);
    std::unique_ptr<TPaperType> ReadFreePaper(TSheetLayout& layout);
    void ReadBody();
    void ReadBinding();
    void ReadFaceBlocks();
    void ReadLooseObjects();
    // Objects up to "[Label Face]" or "END" (left unread), each at the front of its face:
    // front face faceNumber, or with none the face its "Face" flag names.
    void ReadObjects(const int32_t* faceNumber);
    TCardObject& FaceOf(int32_t faceFlag);

    // Objects (OldDesignObjects.cpp); none for a picture the user gave up.
    std::unique_ptr<TDrawObject> ReadObject(const AnsiString& header);
    std::unique_ptr<TDrawObject> ReadLabel();
    std::unique_ptr<TDrawObject> ReadLine();
    std::unique_ptr<TDrawObject> ReadShape();
    std::unique_ptr<TDrawObject> ReadImage();
    std::unique_ptr<TDrawObject> ReadJanCode();
    // "Non Print", "Lock" and "Face" in any order, the last of a repeated key counting;
    // answers the "Face" value.
    int32_t ReadFlags(TDrawObject* object);
    TCoordRect Frame(const TOldKeyValues& values) const;
    void SetCharSettings(TDrawCharacter_Template& object, const TOldKeyValues& values,
                         const TOldKeyValues& options) const;
    void SetLineSettings(TLineProperty& line, const TOldKeyValues& values) const;
    // Asks for another file while the picture cannot be read; false when the user gives up.
    bool LoadPicture(TDrawIllust& image, const AnsiString& value);

    TSheetObject& m_sheet;
    AnsiString m_path;
    TTextLines& m_lines;
};

// The text object's lines from a caption: its first and last characters are dropped (whole
// CP932 characters), the rest split at each ESC; under two characters give one empty line.
TStrings OldCaptionLines(const AnsiString& caption);
// A numbering format: the caption without surrounding double quotes, when it has both.
AnsiString OldNumberingFormat(const AnsiString& caption);

// The failure of the import of the file at path.
EOldFileException EOldFileExceptionFor(const AnsiString& path);
