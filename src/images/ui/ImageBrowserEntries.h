#pragma once
// The three ways into the image browser, and the slots of the lower layers they fill: the
// image objects' chooser, the face-background command and the paper editors' picture
// chooser.

#include "document/illust/Illust.h"
#include "images/ui/ImageBrowser.h"

enum class TImageBrowserEntry { ImageObject, PaperBackground, FaceBackground };

// The optional controls each way shows: the keep-aspect check for an image object, the
// clear button for the backgrounds, the no-print check and the colour for a face.
TImageBrowserOptions ImageBrowserEntryOptions(TImageBrowserEntry entry);

// The picture of an image object (none when cancelled) and the keep-aspect choice.
std::shared_ptr<I_Illust> SelectImageFile(const std::shared_ptr<I_Illust>& current, bool& keepAspect,
                                          QWidget* parent = nullptr);
// A paper's picture: the answer as the browser gives it.
TImageBrowserAnswer SelectPaperBackImageInBrowser(const std::shared_ptr<I_Illust>& current, QWidget* parent = nullptr);
// A face's background: colour, picture or cleared, and whether it stays off the print.
TImageBrowserAnswer SelectFaceBackground(TColor colour, const std::shared_ptr<I_Illust>& image, bool noPrint,
                                         QWidget* parent = nullptr);

// Lends the browser to the image objects, the face-background command and the paper editors.
void InstallImageBrowsers();
