#pragma once

#include <QString>

class Database;
class TFormLogin;
class TFormMenu;

// Renders every screen the program has, filled from the database, to PNG files in `pasta`
// (a review aid and a smoke test). The session is the first active representative's.
// Returns the process exit code.
int TiraFotos(const QString& pasta, TFormMenu& menu, TFormLogin& login, Database& principal);
