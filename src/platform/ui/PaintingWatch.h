#pragma once
// Tells the message service and the modal dialogs when a widget paints (platform/ShowingOnly.h),
// and notes a window that opens while the program only draws, whatever opened it.

void WatchForAskingWhilePainting();
