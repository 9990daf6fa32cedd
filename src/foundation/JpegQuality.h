#pragma once
// The program's one JPEG quality (1 to 100, 100 at start), which every conversion of an
// image to JPEG uses: the one-face output, the image editor and the resize dialog. Only the
// JPEG quality dialog's OK changes it; it is not kept between runs.

int GetJpegQuality();
// Clamped to 1..100.
void SetJpegQuality(int quality);
