#pragma once
// What the print job tests share: a document that tells which pages and sides were asked
// for, and the fake printer's last job as a PDF file.

#include "PrintingTestSupport.h"
#include "platform/Canvas.h"
#include "printing/PrintCommander.h"
#include "printing/PrintingInfo.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"
#include "support/PrintQueueSupport.h"

#include <QTemporaryDir>
#include <functional>
#include <string>

// Pages of A4; logs "F<n>" or "B<n>" for every page graphic asked for, which holds what
// Draw records (nothing without one).
class TLoggingDocument : public TSimplePrintDocument {
public:
    TLoggingDocument(TPrintingInfo& settings, int32_t pages) : TSimplePrintDocument(settings, {210, 297}, pages) {}

    std::shared_ptr<TGraphicsRecorder> GetPageGraphic(TPageSide side) override
    {
        Log += (side == TPageSide::Front ? "F" : "B") + std::to_string(m_currentPage + 1);
        auto recorder = std::make_shared<TGraphicsRecorder>();
        if (Draw)
            Draw(*recorder, m_currentPage, side);
        if (OnPage)
            OnPage(m_currentPage);
        return recorder;
    }
    bool SourceAsRead() override { return true; }

    std::string Log;
    std::function<void(TGraphicsRecorder&, int32_t page, TPageSide side)> Draw;
    std::function<void(int32_t page)> OnPage;
};

class PrintJobTest : public PrintingTest {
protected:
    // The questions asked, without their common ending, each followed by "|".
    std::string SideQuestions() const
    {
        const std::string ending = "\r" + SjisToUtf8(Sjis("を印刷します。よろしいですか？"));
        std::string all;
        for (const auto& shown : messages->Shown) {
            std::string text = SjisToUtf8(shown.Text);
            if (text.size() > ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
                text.resize(text.size() - ending.size());
            all += text + "|";
        }
        return all;
    }

    // The last job's PDF as a file, for the PDF tools.
    QString LastJobFile()
    {
        if (backend->Jobs.empty())
            return {};
        const QString path = files.filePath(QStringLiteral("job%1.pdf").arg(backend->Jobs.size()));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(backend->Jobs.back().Pdf);
        return path;
    }

    // The process's printer at a low resolution, so that rendered pages stay small; its
    // printing offset and printable area keep their size in mm.
    void PrintAtDpi(int dpi)
    {
        TPrinterDeviceCaps& caps = backend->Find(PlatformPrinter().Name())->Caps;
        const auto scaled = [&](int pixels) { return pixels * dpi / caps.ResolutionX; };
        caps.OffsetX = scaled(*caps.OffsetX);
        caps.OffsetY = scaled(*caps.OffsetY);
        caps.PrintableWidth = scaled(caps.PrintableWidth);
        caps.PrintableHeight = scaled(caps.PrintableHeight);
        caps.ResolutionX = caps.ResolutionY = dpi;
        TDeviceSettings settings = PlatformPrinter().Settings();
        settings.PrintQuality = static_cast<int16_t>(dpi);
        settings.YResolution = static_cast<int16_t>(dpi);
        PlatformPrinter().SetPrinter(PlatformPrinter().Name(), settings);
    }

    QTemporaryDir files;
};
