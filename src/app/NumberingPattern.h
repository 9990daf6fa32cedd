#pragma once
// The format of the numbering panel: what its number settings build, or its chosen date and
// time preset. Reading a numbering object's format back into the panel's settings is
// DecodeNumberingFormat.

#include "document/numbering/NumberingFormatParts.h"

// A number: the digits from the right, "," before every fourth with grouping on, "0" with
// zero fill else "#", then the prefix and suffix as quoted literals with their double quotes
// doubled (empty ones left out, joined when no digit stands between them). A date and time:
// the preset's format; empty while no preset is chosen.
AnsiString NumberingPanelPattern(const TDecodedNumberingFormat& choice);
