// The order screen's background refresh (20 working items) and its two timer ticks at 500 ms
// added each way: statements on the main connection, time to the answer, and the longest
// stall of the screen's thread, against the same statements run on the screen's thread.
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own database.
#include "AtualizacaoFundo.h"
#include "Database.h"
#include "ItensTemp.h"
#include "LatencyProxy.h"
#include "MedidaPedidos.h"
#include "MessageRecorder.h"
#include "Session.h"
#include "TestDatabase.h"
#include "TotaisPedido.h"
#include "Udm.h"
#include "UnitPedido.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int kLatenciaMs = 500;
constexpr int kItens = 20;

struct MedidaFundo {
    quint64 principal = 0;   // statements on the main connection
    quint64 fundo = 0;       // statements on the background connection
    double ms = 0;           // until the answer was on the screen
    double travaMs = 0;      // longest time the screen's thread did not serve its events
};

// Runs `inicia` from the event loop, serves events until `fim` is signalled, and watches the
// gaps between the ticks of a 2 ms timer on the screen's thread.
template <class Emissor, class Sinal>
MedidaFundo mede(Database& db, AtualizacaoFundo& fundo, const Emissor* emissor, Sinal fim, const std::function<void()>& inicia)
{
    MedidaFundo m;
    QEventLoop laco;
    QTimer vigia;
    vigia.setInterval(2);
    QElapsedTimer desde;
    qint64 maior = 0;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        maior = std::max(maior, desde.restart());
    });
    auto c = QObject::connect(emissor, fim, &laco, [&] { laco.quit(); }, Qt::QueuedConnection);
    const quint64 antesP = db.statementCount(), antesF = fundo.statements();
    QElapsedTimer relogio;
    relogio.start();
    desde.start();
    vigia.start();
    QTimer::singleShot(0, [&] { inicia(); });
    laco.exec();
    maior = std::max(maior, desde.elapsed());
    vigia.stop();
    QObject::disconnect(c);
    m.ms = double(relogio.elapsed());
    m.travaMs = double(maior);
    m.principal = db.statementCount() - antesP;
    m.fundo = fundo.statements() - antesF;
    return m;
}

// A signal-less stand-in for the screen's thread doing the work itself.
class Feito : public QObject {
    Q_OBJECT
signals:
    void pronto();
};

void linha(const char* acao, const MedidaFundo& m)
{
    std::printf("%-44s %6llu %6llu %10.0f %10.0f\n", acao, static_cast<unsigned long long>(m.principal),
                static_cast<unsigned long long>(m.fundo), m.ms, m.travaMs);
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageRecorder silencio;
    TestDatabase banco(QStringLiteral("order"));
    CarregaFixturesPedido(banco);

    Sessao s;
    s.codigoRep = 7;
    s.LibVendeFracao = s.LibPreco = QStringLiteral("S");
    s.PorcPromotor = 2;

    LatencyProxy proxy(banco.profile().host, quint16(banco.profile().port), kLatenciaMs);
    const ConnectionProfile lento = PeloProxy(banco, proxy);

    Database direto(QStringLiteral("bench-fundo-direto"));
    direto.setProfile(banco.profile());
    direto.afterConnect = MyConnection1AfterConnect;
    direto.open();

    // The screen is built on a direct link; its background connection and, from then on, the
    // main connection go through the slow one.
    Database db(QStringLiteral("bench-fundo"));
    db.setProfile(banco.profile());
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
    db.setProfile(lento);
    TFormPedido tela(db, s);
    tela.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    tela.findChild<QTimer*>(QStringLiteral("Timer2"))->stop();
    tela.show();
    app.processEvents();
    direto.execute(QStringLiteral(
                       "insert into temp_itens_pedido (CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, VERBA, VLSubTributaria, "
                       "VLIPI, ID_REPRESENTANTE, BONIFICADO, CODIGO_TABELA) select 20000 + seq, concat('Produto ', seq), "
                       "'CX', seq mod 5 + 1, 10 + seq, 0.5, 1.25, 0, 7, '0', 1 from seq_1_to_%1")
                       .arg(kItens));
    db.close();
    db.open();
    AtualizacaoFundo& fundo = tela.atualizacaoFundo();

    // The background connection's own opening is not a tick's cost.
    mede(db, fundo, &fundo, &AtualizacaoFundo::ConexaoVerificada, [&] { fundo.PedeConexao(); });

    std::printf("Order screen background work at %d ms added each way (%d working items)\n", kLatenciaMs, kItens);
    std::printf("%-44s %6s %6s %10s %10s\n", "action", "main", "bg", "ms", "stall ms");
    const MedidaFundo refresh = mede(db, fundo, &fundo, &AtualizacaoFundo::ItensLidos,
                                [&] { fundo.PedeItens(tela.itensTemp().geracao()); });
    linha("refresh (items and sums), background", refresh);
    const MedidaFundo t1 = mede(db, fundo, &fundo, &AtualizacaoFundo::TabelasLidas, [&] { tela.Timer1Timer(); });
    linha("Timer1 tick (empty combo), background", t1);
    const MedidaFundo t2 = mede(db, fundo, &fundo, &AtualizacaoFundo::ConexaoVerificada, [&] { tela.Timer2Timer(); });
    linha("Timer2 tick (keep-alive), background", t2);

    // The same statements on the screen's thread, as the timers and the refresh ran before.
    Feito feito;
    ItensTemp itens(db, s.codigoRep);
    const MedidaFundo refreshGui = mede(db, fundo, &feito, &Feito::pronto, [&] {
        itens.CarregaTempItensPedido();
        EstadoPedido e;
        MostraSoma(e, SomaLinhas(itens.itens()));
        emit feito.pronto();
    });
    linha("refresh (items and sums), screen's thread", refreshGui);
    const MedidaFundo t1Gui = mede(db, fundo, &feito, &Feito::pronto, [&] {
        int unico = 0;
        CarregaTabelasPrecos(db, s.codigoRep, unico);
        emit feito.pronto();
    });
    linha("Timer1 tick, screen's thread", t1Gui);
    const MedidaFundo t2Gui = mede(db, fundo, &feito, &Feito::pronto, [&] {
        db.query(QStringLiteral("select id from config"));
        emit feito.pronto();
    });
    linha("Timer2 tick, screen's thread", t2Gui);

    if (tela.itensTemp().itens().RecordCount() != kItens)
        std::printf("warning: the grid shows %d rows, not %d\n", tela.itensTemp().itens().RecordCount(), kItens);
    const double travaFundo = std::max({refresh.travaMs, t1.travaMs, t2.travaMs});
    const double travaGui = std::max({refreshGui.travaMs, t1Gui.travaMs, t2Gui.travaMs});
    std::printf("figure: main statements per background refresh = %llu statements\n",
                static_cast<unsigned long long>(refresh.principal));
    std::printf("figure: main statements per Timer1 tick = %llu statements\n",
                static_cast<unsigned long long>(t1.principal));
    std::printf("figure: main statements per Timer2 tick = %llu statements\n",
                static_cast<unsigned long long>(t2.principal));
    std::printf("figure: background refresh time at 500 ms, %d items = %.0f ms\n", kItens, refresh.ms);
    std::printf("figure: longest GUI stall in refresh and ticks at 500 ms = %.0f ms\n", travaFundo);
    std::printf("figure: longest GUI stall, same statements on the GUI thread at 500 ms = %.0f ms\n", travaGui);
    tela.hide();
    return 0;
}

#include "FundoBench.moc"
