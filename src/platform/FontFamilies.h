#pragma once

#include <QString>

// Fontconfig, and Qt over it, name a font family in the session's language: "IPAゴシック" under
// ja_JP, "IPAGothic" under C. Names the program stores, shows or compares are the English ones,
// so that a design and its font choices read the same in every locale.

// The English name of an installed family known by any of its names; other names unchanged.
QString CanonicalFontFamily(const QString& family);

// Whether two names name one installed family (or are the same name, case aside).
bool SameFontFamily(const QString& a, const QString& b);
