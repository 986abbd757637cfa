/*
 * Provides the shared test scaffolding. RepresentantesTest seeds one order database per suite from
 * kRepresentantes. ModulosTest adds a back-office database through criaBancos and points the
 * program's data modules at both databases in SetUp. PastaPrograma creates a temporary program
 * folder whose settings file is written and loaded before use. The free functions drive widgets
 * the way a user would.
 */
#include "AppFixture.h"

#include "Settings.h"
#include "UnitLogin.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

// The single config row starts with no published digest; the update tests overwrite sha256_desktop
// before each login.
const char* const kRepresentantes = R"SQL(
INSERT INTO representante (id, nome, senha, email, ativo, lib_desconto, lib_pedido_bonificado,
  lib_venda_abaixo_tabela, vende_fracao, libera_id, calcula_verba, filial, FilialRJ, filialSPPrecoDiferente,
  porc_salario_promotor, porc_comissao_subordinada, validaClienteEstadoTabelaPreco, PermiteIsentarCustoPromotor,
  PermiteFreteFobCliente, ManterPorcentagemFrete, UFRep, PedidoMinimo, GeraTabelaZFM) VALUES
 (1, 'ANA', SHA1('Segredo1'), 'ana@x.com', 'S', 'S', 'N', 'S', 'N', 'S', 'N', 'S', 'N', 2, 2.5, 0.75, 1, 1, 0, 3.5, 'SC', 300.5, 1),
 (2, 'BRUNO', SHA1('Outra2'), 'bruno@x.com', 'S', 'N', 'S', 'N', 'S', 'N', 'S', 'N', 'S', 0, 1.5, 0, 0, 0, 1, 0, 'PR', 500, 0),
 (3, 'CARLOS', SHA1('Inativo3'), 'carlos@x.com', 'N', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 0, 0, 0, 0, 0, 0, 0, 'SP', 0, 0),
 (4, 'ALDO', SHA1('Aldo4'), 'aldo@x.com', 'S', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 0, 0, 0, 0, 0, 0, 0, 'SC', 0, 0),
 (5, 'DANI', SHA1('Dani5'), 'dani@x.com', 'S', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 0, 0, 0, 0, 0, 0, 0, 'SC', 0, 0);
INSERT INTO PessoaRepresentanteTransportadora (fk_PessoaRepresentante_id, fk_PessoaTransportadora_id) VALUES (1, 7);
INSERT INTO config (id, versao_desktop, sha256_desktop, ValorMinimoBoleto) VALUES (1, '1.357', NULL, 0);
)SQL";

// Static, so every test of a suite uses the same database. Null outside SetUpTestSuite and
// TearDownTestSuite.
TestDatabase* RepresentantesTest::order = nullptr;
TestDatabase* ModulosTest::erp = nullptr;

void RepresentantesTest::SetUpTestSuite()
{
    order = new TestDatabase("order");
    order->run(kRepresentantes);
}

void RepresentantesTest::TearDownTestSuite()
{
    delete order;
    order = nullptr;
}

void ModulosTest::criaBancos(const char* linhasErp)
{
    // Creates the order database as well, so ModulosTest::TearDownTestSuite releases both, erp
    // first.
    RepresentantesTest::SetUpTestSuite();
    erp = new TestDatabase("erp");
    erp->run(linhasErp);
}

void ModulosTest::TearDownTestSuite()
{
    delete erp;
    erp = nullptr;
    RepresentantesTest::TearDownTestSuite();
}

void ModulosTest::SetUp()
{
    // Reads both static databases, so the suite's SetUpTestSuite must have called criaBancos
    // first.
    principal.setProfile(order->profile());
    externo.setProfile(erp->profile());
}

PastaPrograma::PastaPrograma(const QString& urlAtualizacao, const QVariantMap& atualizacao)
{
    const QString ini = dir.filePath(QStringLiteral("vortan.ini"));
    {
        // Scoped and synced, so the file is complete on disk before Settings::load reads it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("update/url"), urlAtualizacao);
        s.setValue(QStringLiteral("update/timeout"), 10);
        s.setValue(QStringLiteral("update/allow_http"), true);
        // Written after the defaults, so a key such as allow_http=false or url="" in atualizacao
        // replaces them.
        for (auto it = atualizacao.begin(); it != atualizacao.end(); ++it)
            s.setValue(QStringLiteral("update/") + it.key(), it.value());
        s.sync();
    }
    Settings::load(ini);
}

void PastaPrograma::escreve(const QString& nome, const QByteArray& conteudo) const
{
    QFile f(arquivo(nome));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + nome.toStdString());
    f.write(conteudo);
}

QByteArray PastaPrograma::le(const QString& nome) const
{
    QFile f(arquivo(nome));
    // An unreadable file yields "<missing>" rather than an empty array, so equality checks fail
    // with readable output.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool PastaPrograma::existe(const QString& nome) const { return QFile::exists(arquivo(nome)); }

void Mostra(QWidget& w)
{
    w.show();
    w.activateWindow();
    // Records a non-fatal failure; the test continues with an inactive window.
    if (!QTest::qWaitForWindowActive(&w))
        ADD_FAILURE() << "window did not become active";
}

void Entra(TFormLogin& login, const QString& email, const QString& senha)
{
    // Cleared first so text left from an earlier attempt is not prepended to the new credentials.
    login.EdEmail->clear();
    login.EdSenha->clear();
    QTest::keyClicks(login.EdEmail, email);
    QTest::keyClicks(login.EdSenha, senha);
    QTest::mouseClick(login.BitBtn1, Qt::LeftButton);
}

void Pressiona(QStringList teclas)
{
    if (teclas.isEmpty())
        return;
    const QString tecla = teclas.takeFirst();
    // The rest is scheduled before this key is sent. If this key opens a modal loop, the timer
    // still fires inside it. Example: {"abc", "\n"} types abc now, sends Return 30 ms later, then
    // an empty call ends the chain.
    QTimer::singleShot(30, [teclas] { Pressiona(teclas); });
    QWidget* foco = QApplication::focusWidget();
    // With no focused widget this key is dropped, but the already-scheduled chain goes on.
    if (!foco)
        return;
    if (tecla == QLatin1String("\n"))
        QTest::keyClick(foco, Qt::Key_Return);
    else
        QTest::keyClicks(foco, tecla);
}
