#pragma once
// The notice shown while the catalogue is written, painted at once and closed afterwards.

class QWidget;

void ShowPaperSaveNotice();
void HidePaperSaveNotice();
// The notice while it is shown, else nullptr.
QWidget* PaperSaveNotice();

// Shows the notice for as long as it lives.
class TPaperSaveNoticeScope {
public:
    TPaperSaveNoticeScope() { ShowPaperSaveNotice(); }
    ~TPaperSaveNoticeScope() { HidePaperSaveNotice(); }
    TPaperSaveNoticeScope(const TPaperSaveNoticeScope&) = delete;
    TPaperSaveNoticeScope& operator=(const TPaperSaveNoticeScope&) = delete;
};
