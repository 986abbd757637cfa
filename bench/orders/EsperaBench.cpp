// How long the window goes without a turn of its event loop while "Gravar Pedido" saves a
// 20-item order: at 20 ms and 300 ms added each way on the link, and with the server stalled
// for 30 s in the middle of the save (it answers again afterwards). Each also with the blocking
// wait the program had before, as the reference.
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own database.
#include "CabecalhoPedido.h"
#include "ContextoPedido.h"
#include "Database.h"
#include "EntradaItem.h"
#include "EsperaServidor.h"
#include "GravacaoPedido.h"
#include "LatencyProxy.h"
#include "MedidaPedidos.h"
#include "MessageRecorder.h"
#include "PulsoDoLaco.h"
#include "Session.h"
#include "TestDatabase.h"
#include "TotaisPedido.h"
#include "Udm.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace {
constexpr int kItens = 20;
constexpr int kParadaMs = 30000;

// The order screen's working objects on one connection.
struct Tela {
    Tela(Database& db, const Sessao& s, ContextoPedido& ctx)
        : preco(e, s, ctx), temp(db, s.codigoRep), totais(e, s, preco, temp, db),
          entrada(e, s, preco, temp, totais, db), cab(e, s, db), gravacao(e, s, cab, temp, totais, db)
    {
        e.EdCodigo = QStringLiteral("1008");
        e.EdEstado = QStringLiteral("PR");
        e.CodigoTabela = 9;
        e.DbJuros = e.JurosPrazo = 1.5;
        e.CbFormaPagamento = QStringLiteral("Boleto");
        e.DbPrazo = 2;
        e.CodigoPrazo = QStringLiteral("2");
        e.DbPrazoTexto = QStringLiteral("30 DIAS");
    }
    EstadoPedido e;
    PrecoItem preco;
    ItensTemp temp;
    TotaisPedido totais;
    EntradaItem entrada;
    CabecalhoPedido cab;
    GravacaoPedido gravacao;
};

// Types the order's items on the direct connection (typing is measured by the items benchmark).
void digita(Database& db, const Sessao& s, ContextoPedido& ctx)
{
    db.execute(QStringLiteral("delete from temp_itens_pedido"));
    Tela t(db, s, ctx);
    t.temp.CarregaTempItensPedido();
    for (int i = 1; i <= kItens; ++i) {
        t.e.EdCodigoProduto = QString::number(20000 + i);
        t.preco.CarregaProduto(20000 + i, false);
        t.e.EdQuantidade = QStringLiteral("3");
        t.entrada.EntraEdPorc();
    }
}

struct Resultado {
    qint64 maiorIntervalo = 0;
    Medida gravar;
    bool gravado = false;
};

// "Gravar Pedido" on `db` (through the proxy), with the event loop's pulse beside it.
Resultado grava(Database& db, const Sessao& s, ContextoPedido& ctx, bool esperaComLaco)
{
    if (esperaComLaco)
        InstalaEsperaServidor();
    else
        RemoveEsperaServidor();
    Tela t(db, s, ctx);
    t.temp.CarregaTempItensPedido();
    Resultado r;
    PulsoDoLaco pulso;
    r.gravar = mede(db, [&] { r.gravado = t.gravacao.Grava(); });
    r.maiorIntervalo = pulso.maiorIntervalo();
    InstalaEsperaServidor();
    return r;
}

void linha(const char* caso, const char* espera, const Resultado& r)
{
    std::printf("%-28s %-10s %8s %12.1f %10.1f %14lld\n", caso, espera, r.gravado ? "yes" : "NO", r.gravar.statements,
                r.gravar.ms, static_cast<long long>(r.maiorIntervalo));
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
    CarregaProdutosLista(banco, kItens);

    Sessao s;
    s.codigoRep = 7;
    s.LibVendeFracao = s.LibPreco = QStringLiteral("S");
    s.PorcPromotor = 2;

    Database direto(QStringLiteral("bench-espera-direto"));
    direto.setProfile(banco.profile());
    direto.afterConnect = MyConnection1AfterConnect;
    direto.open();
    ContextoCarregado ctxDireto(direto, 9, 1008);

    std::printf("Saving a %d-item order: the longest gap between two turns of the GUI thread's event loop\n", kItens);
    std::printf("%-28s %-10s %8s %12s %10s %14s\n", "link", "wait", "saved", "statements", "ms", "longest gap ms");
    Resultado figuras[3];
    int caso = 0;
    for (int latencia : {20, 300}) {
        LatencyProxy proxy(banco.profile().host, quint16(banco.profile().port), latencia);
        Database db(QStringLiteral("bench-espera-%1").arg(latencia));
        db.setProfile(PeloProxy(banco, proxy));
        db.afterConnect = MyConnection1AfterConnect;
        db.open();
        ContextoCarregado ctx(db, 9, 1008);
        const QByteArray nome = QStringLiteral("%1 ms each way").arg(latencia).toUtf8();
        for (bool comLaco : {true, false}) {
            digita(direto, s, ctxDireto);
            const Resultado r = grava(db, s, ctx, comLaco);
            linha(nome.constData(), comLaco ? "event loop" : "blocking", r);
            if (comLaco)
                figuras[caso] = r;
            else
                std::printf("figure: longest event-loop gap saving %d items at %d ms, blocking wait (before) = %lld ms\n",
                            kItens, latencia, static_cast<long long>(r.maiorIntervalo));
        }
        ++caso;
    }

    // The server stops answering once the header is written and answers again 30 s later.
    {
        LatencyProxy proxy(banco.profile().host, quint16(banco.profile().port), 0);
        Database db(QStringLiteral("bench-espera-parado"));
        db.setProfile(PeloProxy(banco, proxy));
        db.afterConnect = MyConnection1AfterConnect;
        db.open();
        ContextoCarregado ctx(db, 9, 1008);
        for (bool comLaco : {true, false}) {
            digita(direto, s, ctxDireto);
            proxy.holdOn("insert into itens_pedido");
            // Blocked, the GUI thread cannot run a timer: the proxy's own thread lets go.
            std::thread volta([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kParadaMs));
                proxy.release();
            });
            const Resultado r = grava(db, s, ctx, comLaco);
            volta.join();
            linha("stalled 30 s, resumed", comLaco ? "event loop" : "blocking", r);
            if (comLaco)
                figuras[2] = r;
            else
                std::printf("figure: longest event-loop gap with the server stalled 30 s, blocking wait (before) = %lld ms\n",
                            static_cast<long long>(r.maiorIntervalo));
        }
    }
    std::printf("figure: longest event-loop gap saving %d items at 20 ms = %lld ms\n", kItens,
                static_cast<long long>(figuras[0].maiorIntervalo));
    std::printf("figure: longest event-loop gap saving %d items at 300 ms = %lld ms\n", kItens,
                static_cast<long long>(figuras[1].maiorIntervalo));
    std::printf("figure: longest event-loop gap with the server stalled 30 s = %lld ms\n",
                static_cast<long long>(figuras[2].maiorIntervalo));
    std::printf("figure: GravaPedido statements at 300 ms, %d items = %.0f statements\n", kItens, figuras[1].gravar.statements);
    return 0;
}
