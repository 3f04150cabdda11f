#include "services/WebService.h"

void ShowMenuRegistrationPlaceholder(QWidget *)
{
}
