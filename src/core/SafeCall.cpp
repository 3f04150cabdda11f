#include "core/SafeCall.h"

#include "core/Dialogs.h"
#include "core/Errors.h"

bool runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        Dialogs::error(errorText(e));
    } catch (...) {
        Dialogs::error(QStringLiteral("未知错误"));
    }
    return false;
}
