// The GUI thread waiting for the server: the event loop runs, input is dropped, and after a
// second the modal wait offers Cancelar, which ends the statement as a lost connection.
#include "LatencyProxy.h"
#include "MessageRecorder.h"
#include "PulsoDoLaco.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
class EsperaServidorTest : public ::testing::Test {
protected:
    // The main connection goes through the proxy with 4-second read and write timeouts. Table t is
    // created while the proxy still passes traffic.
    void SetUp() override
    {
        ConnectionProfile p = schema.profile();
        p.port = proxy.port();
        p.readTimeoutSeconds = p.writeTimeoutSeconds = 4;
        dm.MyConnection1.setProfile(p);
        dm.MyConnection1.execute("CREATE TABLE t (id INT PRIMARY KEY)");
        // The line edit is shown and focused so keys typed during a wait have a target; the test
        // later checks that they were dropped.
        janela.setObjectName("janela");
        janela.show();
        janela.activateWindow();
        janela.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    EsperaComoPrograma comoPrograma;
    TestDatabase schema{"empty"};
    LatencyProxy proxy{schema.profile().host, quint16(schema.profile().port), 0};
    Tdm dm;
    MessageRecorder messages;
    QLineEdit janela;
};

// Counts rows through a new connection straight to the server, not through the proxy, so it sees
// only committed rows.
int linhasEm(const TestDatabase& schema)
{
    Database outra("outra");
    outra.setProfile(schema.profile());
    return outra.scalar("SELECT COUNT(*) FROM t").toInt();
}
}  // namespace

TEST_F(EsperaServidorTest, TheWindowRunsWhileAStatementWaitsAndCancelarEndsItAsALostConnection)
{
    Database& db = dm.MyConnection1;
    Transaction tx(db);
    db.execute("INSERT INTO t VALUES (1)");
    // The number of statements sent before the hold, used later to show that nothing is sent
    // again.
    const quint64 enviados = db.statementCount();
    // Holding the proxy stalls the next statement, so it waits on the server.
    proxy.hold();

    QElapsedTimer relogio;
    qint64 apareceu = -1, cancelou = -1;
    QString texto, tempo;
    // At 300 ms, before the wait dialog appears, a key is typed into the window; it must not
    // arrive.
    QTimer::singleShot(300, [&] { QTest::keyClicks(&janela, "a"); });
    // Called for each modal widget; only the wait dialog is handled.
    whenModal([&](QWidget* w) {
        if (w->objectName() != QLatin1String("EsperaServidor"))
            return;
        apareceu = relogio.elapsed();
        texto = acha<QLabel>(w, "LbEspera")->text();
        QTest::keyClicks(&janela, "b");
        QTest::keyClick(w, Qt::Key_Return);  // typed ahead: cancels nothing
        // The timer is started when the dialog shows up, which happens 0.9 to 1.5 s in, so the
        // elapsed-time label is read about 2.4 to 3 s into the statement and must read "2 s".
        QTimer::singleShot(1500, [&, w] {
            tempo = acha<QLabel>(w, "LbTempoEspera")->text();
            cancelou = relogio.elapsed();
            QTest::mouseClick(acha<QPushButton>(w, "btnCancelarEspera"), Qt::LeftButton);
        });
    });
    // PulsoDoLaco records the longest gap between event-loop turns, which must stay under 200 ms.
    PulsoDoLaco pulso;
    relogio.start();
    try {
        db.execute("INSERT INTO t VALUES (2)");
        FAIL() << "the wait must end as a lost connection";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.what();
        EXPECT_EQ(e.text(), QString::fromUtf8("A conexão com o servidor foi perdida; a transação foi desfeita. "
                                              "Espera pelo servidor cancelada pelo usuário."));
    }
    const qint64 fim = relogio.elapsed();
    EXPECT_LT(pulso.maiorIntervalo(), 200) << "the event loop stopped while waiting";
    EXPECT_GE(apareceu, 900);
    EXPECT_LT(apareceu, 1500);
    EXPECT_EQ(texto, QString::fromUtf8("Aguardando o servidor…\nGravação em t"));
    EXPECT_EQ(tempo, QStringLiteral("2 s"));
    ASSERT_GE(cancelou, 0);
    // After Cancelar is clicked, the statement must end within a second.
    EXPECT_LT(fim - cancelou, 1000);
    EXPECT_EQ(janela.text(), QString()) << "input reached the window during the wait";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    EXPECT_FALSE(db.inTransaction());
    EXPECT_FALSE(db.isOpen());
    // The cancelled wait counts as one lost connection.
    EXPECT_EQ(dm.ContConexao, 1);
    EXPECT_EQ(db.statementCount(), enviados + 1) << "nothing is sent again";
    // The proxy is released only afterwards. Row 2 was never committed and row 1 was rolled back,
    // so the table is empty.
    QTest::qWait(200);
    proxy.release();
    EXPECT_EQ(linhasEm(schema), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 0) << "the next statement reconnects";
    EXPECT_EQ(dm.ContConexao, 0);
}

// What the event loop runs during a wait cannot start a statement on the waiting connection:
// it fails at once, while another connection still works and the waiting statement goes on.
TEST_F(EsperaServidorTest, AStatementOnAWaitingConnectionFailsAtOnce)
{
    Database& db = dm.MyConnection1;
    Database outra("outra");
    outra.setProfile(schema.profile());
    bool esperando = false;
    QString recusa;
    QVariant daOutra;
    // At 200 ms, while SLEEP(0.6) is still running on db, this callback runs inside the event loop
    // that the wait keeps turning.
    QTimer::singleShot(200, [&] {
        esperando = Database::anyWaiting() && db.waiting();
        try {
            db.scalar("SELECT 1");
        } catch (const DbError& e) {
            recusa = e.text();
        }
        daOutra = outra.scalar("SELECT 2");
    });
    // SLEEP returns 0 when it runs to its end, so the waiting statement finishes normally despite
    // the refused one.
    EXPECT_EQ(db.scalar("SELECT SLEEP(0.6)").toInt(), 0);
    EXPECT_TRUE(esperando);
    EXPECT_EQ(recusa, QString::fromUtf8("A conexão ainda aguarda o servidor em outra operação; tente de novo em seguida."));
    EXPECT_EQ(daOutra.toInt(), 2);
    // Once its statement is done, the connection no longer waits and accepts new statements.
    EXPECT_FALSE(db.waiting());
    EXPECT_EQ(db.scalar("SELECT 3").toInt(), 3);
    EXPECT_TRUE(messages.entries.isEmpty());
}
