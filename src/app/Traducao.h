#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own texts (standard dialogs, context menus, network and driver errors) in Brazilian
// Portuguese, and pt_BR as the default locale for display. The translation is looked up
// beside the executable first (where the Windows package ships it), then in Qt's own
// translations folder. Returns the installed translator, owned by `app`, or nullptr when
// no translation file was found (the program then runs with Qt's English texts).
QTranslator* InstalaTraducaoPortugues(QCoreApplication& app);
