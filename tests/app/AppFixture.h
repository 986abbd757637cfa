#pragma once

#include "Database.h"
#include "MessageRecorder.h"
#include "Session.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "UdmE.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

class TFormLogin;

// Representatives of the login and promotion tests (order database):
//   1 ana@x.com    "Segredo1"  active, one carrier
//   2 bruno@x.com  "Outra2"    active, representante.PermiteFreteFobCliente = 1 but no carrier
//   3 carlos@x.com "Inativo3"  inactive
//   4 aldo@x.com   "Aldo4"     active
//   5 dani@x.com   "Dani5"     active
extern const char* const kRepresentantes;

// Suites on an order database holding kRepresentantes, shared by the suite's tests.
class RepresentantesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static TestDatabase* order;
};

// Suites on the program's own data modules, pointed at the order database and at a
// back-office database holding the suite's rows (its SetUpTestSuite calls criaBancos).
class ModulosTest : public RepresentantesTest {
protected:
    static void criaBancos(const char* linhasErp);
    static void TearDownTestSuite();
    void SetUp() override;

    static TestDatabase* erp;
    Tdm modulo;
    Tdme moduloExterno;
    Database& principal = modulo.MyConnection1;
    Database& externo = moduloExterno.ConExt;
};

// The executable's folder with its settings file; the update downloads from `urlAtualizacao`
// (plain http allowed, as the stub server speaks it); `atualizacao` sets more keys of [update].
class PastaPrograma {
public:
    explicit PastaPrograma(const QString& urlAtualizacao = QStringLiteral("http://127.0.0.1:9/instalador/"),
                           const QVariantMap& atualizacao = {});
    QString arquivo(const QString& nome) const { return dir.filePath(nome); }
    void escreve(const QString& nome, const QByteArray& conteudo) const;
    QByteArray le(const QString& nome) const;
    bool existe(const QString& nome) const;

    QTemporaryDir dir;
};

// Types the credentials as the user does and presses "Entrar".
void Entra(TFormLogin& login, const QString& email, const QString& senha);
// Shows the dialog and waits until it is the active window.
void Mostra(QWidget& w);
// Presses keys from the event loop as the keyboard does: each goes to the widget that has
// the focus at that moment, and the next one is on its way before one is handled, so a key
// that opens a modal window does not hold back the rest. "\n" is Return, any other item is typed.
void Pressiona(QStringList teclas);
