#pragma once

// Enter (or the keypad's Enter) on a focused push or tool button presses it,
// on the pages as in the dialogs; without it Qt presses only a dialog's
// default buttons.
void pressButtonsWithEnter();
