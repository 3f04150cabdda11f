#include "shell/main.h"

TMainForm *MainForm = nullptr;
QString ServerPath;
QString CoderPath;
QString BrudelAddress;
