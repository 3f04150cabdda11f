#pragma once

#include <QString>

class TMainForm;

// Process-wide values, set once by the start-up tick.
extern TMainForm *MainForm;
extern QString ServerPath;    // code-server base address
extern QString CoderPath;     // ServerPath + "\coder"; each "\" is "/" in an address
extern QString BrudelAddress; // framework web application's base address
