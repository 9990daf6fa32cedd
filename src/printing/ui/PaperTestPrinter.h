#pragma once
// The paper editors' printer: "テスト印刷" confirms the paper through the program's current
// printer and prints its one page as a job of its own (asking for the file first on a printer
// that writes files); "ﾌﾟﾘﾝﾀｰ設定" opens the printer set-up.

#include "paper/PaperType.h"

class TPaperTestPrinter : public I_PaperPrinter {
public:
    bool ConfirmPaper(double widthMM, double heightMM) override;
    // A failed job shows its message and answers false.
    bool PrintPage(const AnsiString& title, const std::function<void(TCanvas&)>& draw) override;
    void ShowSetupDialog() override;
};
