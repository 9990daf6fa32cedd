#pragma once
// Whether a clipboard manager runs on the display: only then do the program's clipboard data
// outlive it (the X clipboard is served by its owner).
bool ClipboardManagerRuns();
