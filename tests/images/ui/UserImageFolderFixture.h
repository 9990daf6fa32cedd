#pragma once
// What the image dialogs' tests share: message boxes recorded, settings in a temporary folder
// with the user image folder "MyIllust" inside it, and a folder of sample pictures.

#include "images/ImageFolderFixture.h"
#include "platform/TempConfigHome.h"

#include "foundation/Environ.h"
#include "foundation/LBLEnviron.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

class UserImageFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
        AppEnviron = std::make_unique<TLBLEnviron>();
        user = QDir(config.Path()).filePath(QStringLiteral("MyIllust"));
        QDir().mkpath(user);
        AppEnviron->PathSettings().SetPath(1, QStringToSjis(user));
        ASSERT_TRUE(folder.isValid());
        image_folder::WriteSampleFolder(folder.path());
    }
    void TearDown() override
    {
        AppEnviron.reset();
        SetMessageService(nullptr);
    }

    TempConfigHome config;
    QTemporaryDir folder;
    QString user;
    TRecordingMessageService* messages = nullptr;
};
