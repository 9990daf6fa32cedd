#pragma once
// Qt's own texts (the standard dialogs' labels and buttons, the text boxes' context menus) in
// Japanese, whatever the desktop's language: the program speaks Japanese throughout.

// Installs Qt's Japanese translations into the running application and makes Japanese the
// default locale of Qt's texts; false (with a warning in the log) when Debian's translation
// files are not there, and Qt's dialogs then speak English.
bool InstallQtTranslations();
