#pragma once
// What the image browser and the thumbnail grids do with files in the user's image folder:
// register a file there (asking before a name is taken), write a picture there under a typed
// name, and move a file to the desktop's trash. Every typed name is a file name only: one
// that could name another place is asked for again.

#include "document/illust/Illust.h"
#include "platform/AnsiString.h"

#include <QString>

class QWidget;

// The texts a caller shows after a registration, each following "「" and the file name, and
// the prompt for another name: PromptOpen, the current name, PromptClose.
struct TRegistrationTexts {
    AnsiString Overwritten;  // "」を上書きして登録しました"
    AnsiString Registered;   // "」を登録しました"
    AnsiString PromptOpen;   // "現在のファイル名：["
    AnsiString PromptClose;  // "]"
};
// The image browser's texts.
TRegistrationTexts BrowserRegistrationTexts();

enum class TFileActionResult { Done, Cancelled, Failed };

// A typed name that can be a file's name in a folder: not empty, no "." or "..", none of the
// characters a file name cannot hold.
bool IsPlainFileName(const QString& name);

// Copies the file into the folder under its own name. When that name is taken it asks
// (Yes/No/Cancel): Yes overwrites, No asks for another name until a free one is typed.
TFileActionResult RegisterImageFile(const QString& source, const QString& folder, const TRegistrationTexts& texts,
                                    QWidget* parent = nullptr);

// Asks for a name and saves the picture under it in the folder, with the picture's extension
// when the name has none; a taken name is overwritten only when the user says so.
TFileActionResult OutputPictureFile(I_Illust& picture, const QString& folder, QWidget* parent = nullptr);

// Asks whether to delete the file and moves it to the trash; "削除エラー" when that fails.
TFileActionResult DeleteImageFile(const QString& path);
