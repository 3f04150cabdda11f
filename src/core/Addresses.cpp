#include "core/Addresses.h"

QString ServerPath;
QString CoderPath;
QString BrudelAddress;
