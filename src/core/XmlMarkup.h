#pragma once

#include <QStringView>

// Where markup that holds no elements ends: a comment, a CDATA section, a
// processing instruction or a declaration (a DOCTYPE with its internal subset)
// starting at text[i]; -1 when none starts there. Unclosed markup runs to the end.
qsizetype skipNonElement(QStringView text, qsizetype i);
