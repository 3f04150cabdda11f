#pragma once

#include <QString>

// Process-wide addresses, set once by the start-up tick.
extern QString ServerPath;    // code-server base address
extern QString CoderPath;     // ServerPath + "\coder"; each "\" is "/" in an address
extern QString BrudelAddress; // framework web application's base address
