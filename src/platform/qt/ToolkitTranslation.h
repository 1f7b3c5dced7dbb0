#pragma once

class QCoreApplication;

namespace vexa::platform::qt {

// The toolkit's own texts (the buttons and questions of its standard dialogs, context menus)
// in Portuguese, as the program shows them, when Qt's translation is installed; the dates and
// numbers that the toolkit formats in the Brazilian form.
void UseToolkitInPortuguese(QCoreApplication& application);

}  // namespace vexa::platform::qt
