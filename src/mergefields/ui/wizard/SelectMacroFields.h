#pragma once
// The field chooser of the wizards' "選択..." buttons: "連結フィールドの選択" over the
// binding's fields a wizard may use.

#include "platform/AnsiString.h"

class QWidget;
class TPutinInfo;

// fieldNames: comma-separated, in and out. True with the chosen list after OK; false with
// fieldNames as given after "ｷｬﾝｾﾙ". Without a binding nothing can be chosen.
bool SelectMacroFields(const TPutinInfo* binding, AnsiString& fieldNames, QWidget* parent = nullptr);
