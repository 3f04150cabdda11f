#include "project/UpdateTool.h"

// Placeholder until the self-update check is built: finds nothing newer.
bool CheckUpdate(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}
