// The order screen while the server stalls: the window keeps running, the modal wait comes
// after a second and Cancelar ends the action as a lost connection, leaving nothing half-written
// and the typed order as it was. The command-line tool gives up within its connect timeout.
#include "AtualizacaoFundo.h"
#include "LatencyProxy.h"
#include "MessageRecorder.h"
#include "PedidoTelaFixture.h"
#include "PulsoDoLaco.h"
#include "QtPrinters.h"
#include "WidgetTestSupport.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A COMMIT cut off may have been carried out: the message says the outcome is unknown.
const QString kConfirmacaoPerdida =
    QString::fromUtf8("A conexão com o servidor foi perdida na confirmação da transação; não foi possível saber se ela "
                      "foi gravada. Confira antes de repetir. Espera pelo servidor cancelada pelo usuário.");
const QString kPerdida = QString::fromUtf8("A conexão com o servidor foi perdida; a transação foi desfeita. "
                                           "Espera pelo servidor cancelada pelo usuário.");

// When the server wait shows, how long it took; Cancelar is clicked `depoisMs` later. The
// event loop's pulse is taken from its first turn, inside the wait, until Cancelar.
struct Espera {
    QElapsedTimer relogio;
    PulsoDoLaco pulso;
    QTimer vigia;
    qint64 maiorIntervalo = -1;
    qint64 apareceu = -1;
    qint64 cancelou = -1;
    QString texto;
    // Runs just before Cancelar, still inside the wait.
    std::function<void()> antesDeCancelar;

    // The longest gap through the wait; with no wait (nothing ran during the action), the
    // action's whole time.
    qint64 intervalo() { return cancelou >= 0 ? maiorIntervalo : pulso.maiorIntervalo(); }

    void cancelaDepois(int depoisMs)
    {
        relogio.start();
        QTimer::singleShot(0, &pulso, [this] { pulso.zera(); });
        vigia.callOnTimeout(&pulso, [this, depoisMs] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != QLatin1String("EsperaServidor"))
                return;
            vigia.stop();
            apareceu = relogio.elapsed();
            texto = acha<QLabel>(w, "LbEspera")->text();
            QTimer::singleShot(depoisMs, w, [this, w] {
                cancelou = relogio.elapsed();
                maiorIntervalo = pulso.maiorIntervalo();
                if (antesDeCancelar)
                    antesDeCancelar();
                QTest::mouseClick(acha<QPushButton>(w, "btnCancelarEspera"), Qt::LeftButton);
            });
        });
        vigia.start(10);
    }
};

class EsperaPedidoTelaTest : public PedidoTelaFixture {
protected:
    void SetUp() override
    {
        PedidoTelaFixture::SetUp();
        conectaPeloProxy(viaProxy, proxy.port());
    }
    void TearDown() override
    {
        proxy.release();
        QTest::qWait(0);
        if (tela)
            tela->hide();
        tela.reset();
        db.execute(QStringLiteral("delete from pedido where id_representante = 7"));
        PedidoTelaFixture::TearDown();
    }
    void abreTela() { PedidoTelaFixture::abreTela(viaProxy); }
    // Customer 1001, term "30 DIAS" by boleto, then product 503 x 3 on the items page.
    void digitaPedido()
    {
        cabecalho();
        w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
        ASSERT_EQ(focado(), QStringLiteral("EdCodigoProduto")) << recorder.texts().join('|').toStdString();
        item(QStringLiteral("503"), QStringLiteral("3"));
        ASSERT_EQ(linhas(), 1);
    }
    int conta(const QString& sql) { return db.scalar(sql).toInt(); }
    // The wait is over: the event loop takes its turn and, a moment later, the link answers
    // again. What it held of a session the client dropped meanwhile is lost with that session.
    void servidorVolta()
    {
        QTest::qWait(200);
        proxy.release();
    }

    LatencyProxy proxy{s_db->profile().host, quint16(s_db->profile().port), 0};
    Database viaProxy{QStringLiteral("espera-pedido")};
    MessageRecorder recorder;
    Espera espera;
};
}  // namespace

// The stall comes after the header row went in: the server drops the session with it.
TEST_F(EsperaPedidoTelaTest, GravarPedidoOnAStalledServerIsCancelledWithNothingHalfWritten)
{
    abreTela();
    digitaPedido();
    const QList<QVariantList> digitadas = linhasTemp();
    const QString total = w("EdValorTotal")->text();
    const int pedidos = conta(QStringLiteral("select count(*) from pedido"));
    const int itens = conta(QStringLiteral("select count(*) from itens_pedido"));
    // The keep-alive ticks every second; while the save waits it asks the background for nothing.
    AtualizacaoFundo& fundo = tela->atualizacaoFundo();
    const auto livre = [&] {
        return !fundo.ocupado(AtualizacaoFundo::Conexao) && !fundo.ocupado(AtualizacaoFundo::Tabelas)
            && !fundo.ocupado(AtualizacaoFundo::Itens);
    };
    ASSERT_TRUE(QTest::qWaitFor(livre));
    QSignalSpy batidas(tela->findChild<QTimer*>(QStringLiteral("Timer2")), &QTimer::timeout);
    bool fundoLivre = false;
    espera.antesDeCancelar = [&] { fundoLivre = livre(); };
    proxy.holdOn("insert into itens_pedido");
    recorder.clear();

    const EsperaComoPrograma comoPrograma;
    espera.cancelaDepois(300);
    QTest::mouseClick(w<QPushButton>("btnGravarPedido"), Qt::LeftButton);
    const qint64 fim = espera.relogio.elapsed();
    EXPECT_LT(espera.intervalo(), 200) << "the window stopped while waiting";
    EXPECT_GE(espera.apareceu, 900);
    EXPECT_LT(espera.apareceu, 1500);
    EXPECT_EQ(espera.texto, QString::fromUtf8("Aguardando o servidor…\nGravação em itens_pedido"));
    ASSERT_GE(espera.cancelou, 0) << "no modal wait";
    EXPECT_LT(fim - espera.cancelou, 1000);
    EXPECT_EQ(recorder.texts().filter(kPerdida).size(), 1) << recorder.texts().join('|').toStdString();
    EXPECT_GE(batidas.size(), 1);
    EXPECT_TRUE(fundoLivre) << "a timer started background work in the middle of the save";
    EXPECT_FALSE(recorder.texts().contains(QString::fromUtf8("Pedido gravado com sucesso!")));

    servidorVolta();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from pedido")), pedidos);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from itens_pedido")), itens);
    EXPECT_EQ(linhasTemp(), digitadas);
    EXPECT_EQ(w("EdCodigo")->text(), QStringLiteral("1001"));
    EXPECT_EQ(w("EdValorTotal")->text(), total);
    EXPECT_EQ(linhas(), 1);
    EXPECT_TRUE(w<QPushButton>("btnGravarPedido")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The typed order is saved once the server answers again.
    recorder.clear();
    QTest::mouseClick(w<QPushButton>("btnGravarPedido"), Qt::LeftButton);
    EXPECT_EQ(recorder.last(), QString::fromUtf8("Pedido gravado com sucesso!")) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from pedido")), pedidos + 1);
}

// The orders were updated on the server; their COMMIT never arrives, so they stay saved ("G").
TEST_F(EsperaPedidoTelaTest, TransmittingOnAStalledServerIsCancelledAndNothingIsTransmitted)
{
    db.execute(QStringLiteral(
        "INSERT INTO pedido (id, id_cliente, status, id_representante, total, desconto, liquido, tipo_pagamento, "
        "codigo_prazo, verba, comissao, porcentagem_comissao, data_emissao) VALUES "
        "(7001, 1001, 'G', 7, 100, 0, 100, 1, 2, 0, 3, 3, '2026-03-10'), "
        "(7002, 1001, 'G', 7, 50, 0, 50, 1, 2, 0, 1.5, 3, '2026-03-11')"));
    abreTela();
    w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet1"));
    const QString salvos = QStringLiteral("select count(*) from pedido where id_representante = 7 and status = 'G'");
    const int antes = conta(salvos);
    ASSERT_GE(antes, 2);
    proxy.holdOn("COMMIT");
    recorder.clear();

    const EsperaComoPrograma comoPrograma;
    espera.cancelaDepois(300);
    QTest::mouseClick(w<QPushButton>("BitBtn7"), Qt::LeftButton);
    const qint64 fim = espera.relogio.elapsed();
    EXPECT_LT(espera.intervalo(), 200) << "the window stopped while waiting";
    EXPECT_GE(espera.apareceu, 900);
    EXPECT_LT(espera.apareceu, 1500);
    EXPECT_EQ(espera.texto, QString::fromUtf8("Aguardando o servidor…\nConfirmação da transação"));
    ASSERT_GE(espera.cancelou, 0) << "no modal wait";
    EXPECT_LT(fim - espera.cancelou, 1000);
    EXPECT_TRUE(recorder.texts().contains(QString::fromUtf8("Erro Função EnviarPedidos: ") + kConfirmacaoPerdida))
        << recorder.texts().join('|').toStdString();
    EXPECT_FALSE(recorder.texts().contains(QString::fromUtf8("Registro enviado com sucesso!")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    servidorVolta();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return conta(QStringLiteral("select count(*) from information_schema.innodb_trx t join "
                                    "information_schema.processlist p on p.id = t.trx_mysql_thread_id "
                                    "where p.db = database() and p.id <> connection_id()")) == 0;
    })) << "the server keeps the dropped session's transaction";
    EXPECT_EQ(conta(salvos), antes);
}

TEST_F(EsperaPedidoTelaTest, OpeningTheOrderScreenOnAStalledServerIsCancelled)
{
    db.execute(QStringLiteral("insert into temp_itens_pedido (ID_REPRESENTANTE, CODIGO, PRODUTO, UN, QUANTIDADE, VALOR) "
                              "values (7, 503, 'Produto 503', 'CX', 2, 10)"));
    proxy.hold();

    const EsperaComoPrograma comoPrograma;
    espera.cancelaDepois(300);
    abreTela();
    const qint64 fim = espera.relogio.elapsed();
    EXPECT_LT(espera.intervalo(), 200) << "the program stopped while waiting";
    EXPECT_GE(espera.apareceu, 900);
    EXPECT_LT(espera.apareceu, 1500);
    EXPECT_EQ(espera.texto, QString::fromUtf8("Aguardando o servidor…\nExclusão em temp_itens_pedido"));
    ASSERT_GE(espera.cancelou, 0) << "no modal wait";
    EXPECT_LT(fim - espera.cancelou, 1000);
    ASSERT_FALSE(recorder.entries.isEmpty());
    EXPECT_TRUE(recorder.entries.first().text.contains(QString::fromUtf8("A conexão com o servidor foi perdida.")))
        << recorder.texts().join('|').toStdString();
    EXPECT_TRUE(tela->isVisible());

    servidorVolta();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from temp_itens_pedido where ID_REPRESENTANTE = 7")), 1);
    EXPECT_EQ(viaProxy.scalar(QStringLiteral("select 1")).toInt(), 1) << "the next statement reconnects";
}

// A server that takes the connection and never greets (stopped): the tool gives up within
// its connect timeout.
TEST(EsperaCliTest, TheCommandLineAnswersWithinTheConnectTimeoutWhenTheServerIsStalled)
{
    QTcpServer mudo;  // never accepts: the kernel completes the handshake, nobody greets
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    ConnectionProfile p = testServerProfile();
    p.port = mudo.serverPort();
    p.database = QStringLiteral("zovodozavu_");
    p.connectTimeoutSeconds = 2;
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("vortan.ini"));
    {
        QSettings s(config, QSettings::IniFormat);
        writeProfile(s, QStringLiteral("main"), p);
    }
    QElapsedTimer relogio;
    relogio.start();
    QProcess cli;
    cli.start(QStringLiteral(VORTAN_CLI), {QStringLiteral("--config"), config, QStringLiteral("preco")});
    ASSERT_TRUE(cli.waitForStarted());
    cli.write("{}");
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_LT(relogio.elapsed(), 2000 + 1000);
    EXPECT_EQ(cli.exitCode(), 2);
    EXPECT_TRUE(cli.readAllStandardError().contains("database"));
}
