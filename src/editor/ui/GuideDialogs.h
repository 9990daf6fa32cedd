#pragma once
// The grid and guide-bar dialogs as the face editor calls them; the main window installs them
// on its editor. Without them the settings commands do nothing.

#include "foundation/Coordinate.h"
#include "platform/Types.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class TSheetObject;

// The single-guide dialog's answers.
enum class TGuideLineAnswer : uint8_t { Changed = 1, Cancelled = 2, Deleted = 3 };

class I_GuideDialogs {
public:
    virtual ~I_GuideDialogs() = default;
    // The grid settings of the sheet; true when changed.
    virtual bool ExecGridSettings(TSheetObject& sheet) = 0;
    // The sheet's guide lists for a face of that size and bleed; true when changed.
    virtual bool ExecGuideSettings(TSheetObject& sheet, const TPoint& faceSize, const TPoint& bleed) = 0;
    // One guide, shown near the screen point; position is edited in place.
    virtual TGuideLineAnswer ExecGuideLine(const QPoint& screenPoint, TCoordValue& position, int32_t faceLength,
                                           int32_t bleed) = 0;
};

// The program's dialogs: "グリッドの設定", "ｶﾞｲﾄﾞﾊﾞｰの設定" and "ガイドバー設定", each made for one
// call over the parent window.
class TGuideDialogs : public I_GuideDialogs {
public:
    explicit TGuideDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    bool ExecGridSettings(TSheetObject& sheet) override;
    bool ExecGuideSettings(TSheetObject& sheet, const TPoint& faceSize, const TPoint& bleed) override;
    TGuideLineAnswer ExecGuideLine(const QPoint& screenPoint, TCoordValue& position, int32_t faceLength,
                                   int32_t bleed) override;

private:
    QPointer<QWidget> m_parent;
};
