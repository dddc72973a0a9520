// The host's texts in the user's language.
#pragma once

class QCoreApplication;

// Installs quarvel_<locale>.qm from the application's translations folder and Qt's own
// qtbase_<locale>.qm (the standard dialogs and the command line help) from Qt's translations
// folder, for QLocale::system(). The translators belong to application; a missing file leaves
// those texts in English.
void install_translations(QCoreApplication& application);
