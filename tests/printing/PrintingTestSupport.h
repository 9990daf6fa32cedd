#pragma once
// What the printing tests share: fake printers installed as the system's, a printer control
// made afresh over them, and the message boxes recorded and answered.

#include "platform/MessageService.h"
#include "printing/PrinterControl.h"
#include "support/FakePrinterBackend.h"

#include <gtest/gtest.h>
#include <string>

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
        Install({FakePrinter(QStringLiteral("Laser")), FakePrinter(QStringLiteral("Inkjet"), QStringLiteral("Ink 20"))});
    }
    void TearDown() override
    {
        FreePrinterControl();
        SetPrinterBackend(nullptr);
        SetMessageService(nullptr);
        SetPrinterSetupDialog(nullptr);
    }

    // These printers from now on, with a printer control that has not seen others.
    void Install(std::vector<TFakePrinter> printers)
    {
        FreePrinterControl();
        backend = &InstallFakePrinters(std::move(printers));
    }

    std::string ShownTexts() const
    {
        std::string all;
        for (const auto& shown : messages->Shown)
            all += SjisToUtf8(shown.Text) + "|";
        return all;
    }

    TFakePrinterBackend* backend = nullptr;
    TRecordingMessageService* messages = nullptr;
};

// Records the notices in the order heard: "L" list, "C" current, "D" default.
class TRecordingListener : public I_PrinterListener {
public:
    void PrinterListChanged() override { Heard += "L"; }
    void CurrentPrinterChanged() override { Heard += "C"; }
    void DefaultPrinterChanged() override { Heard += "D"; }
    std::string Heard;
};
