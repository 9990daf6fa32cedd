#pragma once
// Small services of the desktop: installed fonts, the keyboard state, the web browser.

#include "platform/AnsiString.h"

// The font families of the screen, without names starting with "@", "$" or "%", then the
// Windows faces that stand-in fonts draw ("ＭＳ ゴシック"). Built on first use and kept for the life of the process.
const TStrings& GetUsableFontNames();
// The Shift key is down at this moment.
bool IsShiftDown();
// Opens an http or https address in the user's browser. Any other address (file:, a path,
// a script) is refused: addresses can come from downloaded pages. A refusal or failure
// shows the error box "WEBブラウザを起動できませんでした。" and answers false.
bool OpenWebBrowser(const AnsiString& url);
