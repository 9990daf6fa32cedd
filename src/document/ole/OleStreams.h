#pragma once
// The records inside an embedded object's storage that the program reads and writes, each
// reader beside its writer (little-endian throughout):
//   "\001CompObj": long FFFE0001, long version, 20 reserved bytes (long -1 and the class
//     id), the user type as a counted text (long length with its NUL, the text, NUL), the
//     clipboard format (long 0: none), the program id as a counted text.
//   "\002OlePres000".."\002OlePres999": the clipboard format (long -1 or -2 and the format
//     number; long 0 for none; else the length of a format name and the name), long size of
//     the target device with itself (4: none) and the rest of it, long aspect, long lindex,
//     long advise flags, long reserved, long width and long height in HIMETRIC (0.01 mm),
//     long size, the picture's bytes.
//   "\001Ole10Native": long size, then a package: word 2, label, original file name (both
//     NUL-terminated), long 00030000, long length and the temporary path (NUL-terminated),
//     long size and the file's bytes.

#include "document/ole/OleStorage.h"
#include "platform/AnsiString.h"

#include <optional>

constexpr uint32_t OleFormatMetafilePict = 3;
constexpr uint32_t OleFormatDib = 8;
constexpr uint32_t OleFormatEnhMetafile = 14;
constexpr uint32_t OleAspectContent = 1;
constexpr uint32_t OleAspectIcon = 4;

inline const std::string OleCompObjStream = "\001CompObj";
inline const std::string OleNativeStream = "\001Ole10Native";
// "\002OlePres000" for index 0.
std::string OlePresentationStreamName(int index);

AnsiString ReadCompObjUserType(const TOleBytes& stream);
TOleBytes WriteCompObj(const TOleClassId& classId, const AnsiString& userType, const AnsiString& programId);

struct TOlePresentation {
    uint32_t Format = 0; // 0 for a named or missing format
    uint32_t Aspect = OleAspectContent;
    int32_t Width = 0;   // HIMETRIC
    int32_t Height = 0;
    TOleBytes Data;
};
// None when the stream is cut short or a size runs past it.
std::optional<TOlePresentation> ReadPresentation(const TOleBytes& stream);
TOleBytes WritePresentation(const TOlePresentation& presentation);

struct TOlePackage {
    AnsiString Label;
    AnsiString FileName;
    TOleBytes Contents;
};
// None when the stream is not a package's native data or a size runs past it.
std::optional<TOlePackage> ReadPackage(const TOleBytes& stream);
TOleBytes WritePackage(const TOlePackage& package);

// The package class id {0003000C-0000-0000-C000-000000000046} as stored.
const TOleClassId& OlePackageClassId();
// The class id as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string OleClassIdText(const TOleClassId& classId);
