#pragma once
// A private folder of text files for the CSV tests, removed with the fixture.

#include "platform/AnsiString.h"

#include <QTemporaryDir>
#include <string_view>
#include <vector>

class TRecordingMessageService;

class TCSVFolder {
public:
    // The folder as a model path.
    AnsiString Path() const;
    // Writes the bytes as they stand and answers the file's model path.
    AnsiString Write(const AnsiString& name, std::string_view bytes) const;
    void Remove(const AnsiString& name) const;

private:
    QTemporaryDir m_dir;
};

// Every record of an open dataset, field texts joined by "|", a null field as "~".
AnsiString RecordsOf(class TDataSet& dataSet);

// The message service recording the boxes shown while it lives.
class TShownMessages {
public:
    TShownMessages();
    ~TShownMessages();
    TShownMessages(const TShownMessages&) = delete;
    TShownMessages& operator=(const TShownMessages&) = delete;

    std::vector<AnsiString> Texts() const;

private:
    TRecordingMessageService* m_service;
};
