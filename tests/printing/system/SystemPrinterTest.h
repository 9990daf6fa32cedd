#pragma once
// What the tests on the system's printers share: each starts from the platform's printers
// afresh with a recording message box service, and chooses a printer by its name.

#include "document/SheetTestSupport.h"
#include "platform/PlatformPrinters.h"
#include "printing/PrinterControl.h"

class TSystemPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreePrinterControl();
        PlatformPrinter().Reset();
        SetMessageService(std::make_unique<TRecordingMessageService>());
    }
    void TearDown() override
    {
        FreePrinterControl();
        PlatformPrinter().Reset();
        SetMessageService(nullptr);
    }
    static void Select(const QString& printer)
    {
        TPrinterControl& control = PrinterControl();
        control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(printer), "", ""));
        ASSERT_EQ(CurrentPrinter()->GetDeviceName(), QStringToSjis(printer));
    }
};
