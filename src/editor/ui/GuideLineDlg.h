#pragma once
// "ガイドバー設定": moves or deletes one guide bar, opened from its handle on the ruler. The
// position is shown from the bleed and kept on the face.

#include "editor/ui/GuideDialogs.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QWidget;
class TCoordEditor;

class TGuideLineDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGuideLineDlg(QWidget* parent = nullptr);
    ~TGuideLineDlg() override;

    // Edits position (1/100 mm from the face's edge, changed in place) within
    // [bleed, faceLength - bleed]; OK without a change answers Cancelled.
    TGuideLineAnswer Execute(TCoordValue& position, int32_t faceLength, int32_t bleed);

    QWidget* PosEdit() const { return m_panel; }
    TCoordEditor& Editor() const { return *m_editor; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* DeleteButton() const { return m_delete; }

private:
    QPushButton* NewButton(const char* name, const char* caption, TGuideLineAnswer answer);
    void ValueChanged();

    QWidget* m_panel = nullptr;
    std::unique_ptr<TCoordEditor> m_editor;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
    TCoordValue* m_position = nullptr;
    int32_t m_faceLength = 0;
    int32_t m_bleed = 0;
    bool m_modified = false;
};

// The dialog near the screen point, for one call.
TGuideLineAnswer ExecuteGuideLineDlg(const QPoint& screenPoint, TCoordValue& position, int32_t faceLength,
                                     int32_t bleed, QWidget* parent = nullptr);
