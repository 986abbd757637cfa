/*
 * Renders the login, the main menu, every registered screen and the extra dialogs to PNG files,
 * printing each saved path. Screens listed in kConsultas also have their main query button
 * clicked, and those in kOutrasVistas get extra pictures. The session comes from the first active
 * representative in the database. The exit code is 1 when any picture or step fails.
 */
#include "Screenshot.h"

#include "Login.h"
#include "UnitBrindes.h"
#include "UnitLogin.h"
#include "UnitMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>

#include <cstdio>

namespace {
// Processes pending events first, so layout and painting are up to date before the grab.
bool salva(QWidget& w, const QString& arquivo)
{
    QApplication::processEvents();
    if (!w.grab().save(arquivo)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qUtf8Printable(arquivo));
        return false;
    }
    std::printf("%s\n", qUtf8Printable(arquivo));
    return true;
}

// Screens shown once more after their main query, over the last months where a period is asked.
struct ConsultaDaTela {
    const char* classe;
    const char* botao;
    const char* inicioPeriodo;
};
// A null period name means the screen has no start-date field to move.
constexpr ConsultaDaTela kConsultas[] = {
    {"TFormFaturamento", "BitBtn1", "DtInicial"},  {"TFormComissoesReceber", "BitBtn1", nullptr},
    {"TFormComissoesPagas", "BitBtn1", "DtInicial"}, {"TFormBoletos", "BitBtn1", nullptr},
    {"TFormPedidosCarteira", "BitBtn1", nullptr},  {"TFormConsultaVerba", "btVerba", "DtInicio"},
};

bool consulta(QWidget& tela, const QString& classe)
{
    for (const ConsultaDaTela& c : kConsultas) {
        if (classe != QLatin1String(c.classe))
            continue;
        // The start date moves three months back and then back by today's day of the month minus
        // one.
        if (auto* inicio = tela.findChild<QDateEdit*>(QLatin1String(c.inicioPeriodo ? c.inicioPeriodo : "")))
            inicio->setDate(QDate::currentDate().addMonths(-3).addDays(1 - QDate::currentDate().day()));
        auto* botao = tela.findChild<QPushButton*>(QLatin1String(c.botao));
        if (!botao)
            return false;
        // True means the screen now shows its query result and earns a "-Consulta" picture.
        botao->click();
        return true;
    }
    return false;
}

// Shows the page of `controle` on every tab widget of the screen that holds it.
void mostraPagina(QWidget& tela, QWidget* controle)
{
    // Every tab page holding the control becomes current, so nested tab widgets all show it.
    for (QTabWidget* paginas : tela.findChildren<QTabWidget*>())
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->widget(i)->isAncestorOf(controle))
                paginas->setCurrentIndex(i);
}

// Further states of a screen worth a picture: the order screen's print list over the last
// years, the price list of the first table.
struct OutraVista {
    const char* classe;
    const char* sufixo;
    const char* controle;  // its page is shown
    const char* botao;
    const char* inicioPeriodo;
};
constexpr OutraVista kOutrasVistas[] = {
    {"TFormPedido", "-Impressao", "BitBtn10", "BitBtn10", "DTIni"},
    {"TFormTabelaPreco", "-Consulta", "BitBtn1", "BitBtn1", nullptr},
};

// A missing button ends the whole call with false. Otherwise the control's page is shown, the
// period start is set to a fixed early date, and the first price table is picked before the click
// and the picture.
bool outrasVistas(QWidget& tela, const QString& classe, const QDir& dir)
{
    bool ok = true;
    for (const OutraVista& v : kOutrasVistas) {
        if (classe != QLatin1String(v.classe))
            continue;
        auto* botao = tela.findChild<QPushButton*>(QLatin1String(v.botao));
        if (!botao)
            return false;
        mostraPagina(tela, tela.findChild<QWidget*>(QLatin1String(v.controle)));
        if (v.inicioPeriodo)
            if (auto* inicio = tela.findChild<QDateEdit*>(QLatin1String(v.inicioPeriodo)))
                inicio->setDate(QDate(2000, 1, 1));
        if (auto* tabela = tela.findChild<QComboBox*>(QStringLiteral("DbTabeladePreco")); tabela && tabela->count() > 0)
        {
            tabela->setCurrentIndex(0);
            // setCurrentIndex alone does not emit activated, so it is emitted by hand for handlers
            // that react to the user's choice.
            emit tabela->activated(0);  // as the user's pick
        }
        botao->click();
        ok &= salva(tela, dir.filePath(classe + QLatin1String(v.sufixo) + QStringLiteral(".png")));
    }
    return ok;
}
}  // namespace

// Returns 1 at once when the folder cannot be made, when no active representative exists, or on a
// database error; otherwise 0 only if every picture was saved.
int TiraFotos(const QString& pasta, TFormMenu& menu, TFormLogin& login, Database& principal,
              const QList<QPair<QString, QWidget*>>& dialogos)
{
    QDir dir(pasta);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "não foi possível criar a pasta %s\n", qUtf8Printable(pasta));
        return 1;
    }
    bool ok = true;
    login.show();
    ok &= salva(login, dir.filePath(QStringLiteral("login.png")));
    login.PageControl1->setCurrentWidget(login.TabSheet2);
    ok &= salva(login, dir.filePath(QStringLiteral("login-atualizacao.png")));
    login.PageControl1->setCurrentWidget(login.TabSheet1);
    login.hide();

    try {
        const QSqlRecord rep = TLogin(principal).PrimeiroRepresentanteAtivo();
        if (rep.isEmpty()) {
            std::fprintf(stderr, "nenhum representante ativo no banco\n");
            return 1;
        }
        login.CarregaSessao(rep);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.text()));
        return 1;
    }

    // The menu would otherwise ask for the login when shown; the session has already been loaded.
    menu.setLoginAoMostrar(false);
    menu.resize(1280, 800);
    menu.show();
    menu.PreenchePromocao();
    ok &= salva(menu, dir.filePath(QStringLiteral("menu.png")));

    QStringList classes = menu.telasRegistradas();
    // Sorting makes the order of files and messages the same from run to run.
    classes.sort();
    for (const QString& classe : classes) {
        try {
            QWidget* tela = menu.criaTela(classe);
            if (!tela)
                continue;
            tela->show();
            ok &= salva(*tela, dir.filePath(classe + QStringLiteral(".png")));
            if (auto* brindes = qobject_cast<TFormBrindes*>(tela)) {
                brindes->MostraConsulta();
                ok &= salva(*tela, dir.filePath(classe + QStringLiteral("-Consulta.png")));
            } else if (consulta(*tela, classe)) {
                ok &= salva(*tela, dir.filePath(classe + QStringLiteral("-Consulta.png")));
            }
            ok &= outrasVistas(*tela, classe, dir);
            tela->hide();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(classe), e.what());
            ok = false;
        }
    }
    for (const auto& [nome, janela] : dialogos) {
        janela->show();
        ok &= salva(*janela, dir.filePath(nome + QStringLiteral(".png")));
        janela->hide();
    }
    return ok ? 0 : 1;
}
