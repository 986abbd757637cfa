#pragma once

#include <QList>
#include <QPair>
#include <QString>

class Database;
class QWidget;
class TFormLogin;
class TFormMenu;

// Renders every screen the program has, filled from the database, to PNG files in `pasta`
// (a review aid and a smoke test). The session is the first active representative's.
// Returns the process exit code.
// `dialogos`: further windows that live outside the menu (the lookups), by file name.
int TiraFotos(const QString& pasta, TFormMenu& menu, TFormLogin& login, Database& principal,
              const QList<QPair<QString, QWidget*>>& dialogos = {});
