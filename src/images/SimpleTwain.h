#pragma once
// Scanning over SANE, the scanner access of this platform: the scanner library is loaded
// when first needed, its scanners are the sources, and a scan runs the source's settings
// (a dialog the caller gives), then reads every frame into one bitmap while a progress
// report can cancel it. Every failure raises ETwainException with the program's texts.

#include "images/ScanFrameAssembler.h"
#include "platform/AnsiString.h"
#include "platform/Exceptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

RM_DECLARE_EXCEPTION(ETwainException, Exception);

// The text of a condition code: 0 "detailed error status returns success", 1 "TWAINエラー",
// 2 "メモリ不足", 3 "TWAINソースが見つかりません", 4 "TWAINソースは使用中です", 5 the text on
// a device that does not answer, 6 "ケイパビリティエラー", 9 "プロトコルエラー", 10 "設定でき
// ない値です", 11 "TWAINシーケンスが違います", -1 "エラー詳細を取得できません", any other
// "不明なエラー".
AnsiString TwainConditionText(int condition);

// Where a scanner status came from: opening a device names an unknown device differently.
enum class TScanStep { Open, Other };
// The condition code a scanner status stands for (the SANE_Status numbers); -2 for a
// cancelled scan, which is no error.
int ConditionOfScanStatus(int saneStatus, TScanStep step);

enum class TTwainOutcome { Transferred, Cancelled, Failed };

enum class TScanOptionType { Bool, Int, Fixed, String, Button, Group };

// One setting of an opened scanner.
struct TScanOption {
    // Within the range, or one of the listed values; any number when neither is given.
    bool Allows(double value) const;

    int Index = 0;
    QString Name;
    QString Title;
    TScanOptionType Type = TScanOptionType::Int;
    bool Active = true;
    bool Settable = true;
    QStringList Choices;          // a string option's values
    std::vector<double> Values;   // a number option's allowed values
    bool HasRange = false;
    double Min = 0;
    double Max = 0;
};

class TSaneApi;

// The scanner while a scan is set up: its settings by name. Numbers are whole for integer
// settings, in millimetres or dots per inch for fixed-point ones.
class TScanDevice {
public:
    TScanDevice(const TSaneApi& api, void* handle) : m_api(api), m_handle(handle) {}

    // The single-valued setting of that name, when the scanner has it.
    std::optional<TScanOption> Find(const QString& name) const;
    QString GetString(const QString& name) const;
    double GetNumber(const QString& name) const;
    // The value a settings dialog starts from. A fixed-point value outside what the option
    // allows whose stored word, read as a whole number, is allowed was stored unconverted
    // (the SANE test backend's own resolution: 50 as 50/65536 dpi) and counts as that number.
    double GetStartNumber(const TScanOption& option) const;
    void SetString(const QString& name, const QString& value);
    void SetNumber(const QString& name, double value);
    void SetBool(const QString& name, bool value);

private:
    TScanOption Require(const QString& name) const;
    void Control(const TScanOption& option, int action, void* value) const;

    const TSaneApi& m_api;
    void* m_handle;
};

class TSimpleTwain {
public:
    // The library's file is "lib" + name + ".so." + version.
    explicit TSimpleTwain(QString libraryName = QStringLiteral("sane"), int libraryVersion = 1);
    ~TSimpleTwain();
    TSimpleTwain(const TSimpleTwain&) = delete;
    TSimpleTwain& operator=(const TSimpleTwain&) = delete;

    // Loads the library ("libsane.so.1が見つかりません" when missing), starts it and lists
    // the scanners; nothing when open.
    void Open();
    void Close();
    bool IsOpen() const { return m_open; }
    // "vendor model (device)" for each scanner.
    const QStringList& SourceNames() const { return m_sourceNames; }

    // Scans with the source of that name (without regard to case; an unknown name takes the
    // first scanner) into target, which is changed only by a transfer. Raises "アクティブでは
    // ありません" when not open.
    TTwainOutcome Acquire(const QString& sourceName, TBitmap& target);

    // The source's own settings before the scan; false cancels it. Without one the scanner's
    // settings stay as they are.
    std::function<bool(TScanDevice& device)> OnSourceDialog;
    // Called between reads with the bytes read and those expected (-1 when not known);
    // false cancels the scan.
    std::function<bool(int64_t done, int64_t expected)> OnProgress;

private:
    QString DeviceNameOf(const QString& sourceName) const;
    TTwainOutcome Transfer(void* handle, TBitmap& target);
    TTwainOutcome ReadFrame(void* handle, TScanFrameAssembler& frames, int64_t expected, int64_t& done);

    QString m_libraryName;
    int m_libraryVersion;
    const TSaneApi* m_api = nullptr;
    bool m_open = false;
    QStringList m_sourceNames;
    QStringList m_deviceNames;
};
