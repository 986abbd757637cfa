#include "Screenshot.h"

#include "Login.h"
#include "UnitBrindes.h"
#include "UnitLogin.h"
#include "UnitMenu.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>

#include <cstdio>

namespace {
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
        if (auto* inicio = tela.findChild<QDateEdit*>(QLatin1String(c.inicioPeriodo ? c.inicioPeriodo : "")))
            inicio->setDate(QDate::currentDate().addMonths(-3).addDays(1 - QDate::currentDate().day()));
        auto* botao = tela.findChild<QPushButton*>(QLatin1String(c.botao));
        if (!botao)
            return false;
        botao->click();
        return true;
    }
    return false;
}
}  // namespace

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

    menu.setLoginAoMostrar(false);
    menu.resize(1280, 800);
    menu.show();
    menu.PreenchePromocao();
    ok &= salva(menu, dir.filePath(QStringLiteral("menu.png")));

    QStringList classes = menu.telasRegistradas();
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
