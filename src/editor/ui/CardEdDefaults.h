#pragma once
// "既定値に設定" of the property panels: the first selected object's editable properties
// become the defaults of its class, so that objects of that class made later start with them.

class TCardEditor;

// False, changing nothing, with nothing selected or a class without defaults.
bool SetSelectionAsClassDefault(const TCardEditor& editor);
