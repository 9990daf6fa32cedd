#pragma once
// Keys typed right after a click go to what was clicked. A window manager that gives the focus
// on a click holds every click on a window until it has looked at it, then lets it through;
// the keys typed meanwhile it does not hold, so they would reach the control that had the keys
// before the click (Ctrl+A and a digit meant for a number box replacing a text's content).
// While the X server has a button down that the program has not been given, keys wait and go
// out again, in their order, once the click has come, the button is up or 3 s have passed.
// Only on X; elsewhere nothing is installed.

void KeepKeysBehindHeldClicks();
