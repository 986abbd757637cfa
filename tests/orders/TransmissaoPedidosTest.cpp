// Transmitting saved orders: all or one, refusals, a second press, a link cut before the
// COMMIT, and the screen's buttons with the back office down.
#include "PedidoFixture.h"

#include "ListaPedidos.h"
#include "MessageRecorder.h"
#include "TransmissaoPedidos.h"
#include "UdmE.h"
#include "UnitPedido.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {
// Success and already-sent texts, compared whole against what the recorder catches.
const QString kEnviado = QString::fromUtf8("Registro enviado com sucesso!");
const QString kJaEnviado = QString::fromUtf8("Pedido já foi enviado, impossível prosseguir!");

// Representative 43: two saved orders and one transmitted earlier; representative 44 has one
// saved order too.
const char* const kPedidos =
    "INSERT INTO pedido (id, id_cliente, status, id_representante, codigo_prazo, liquido, data_transmissao, versao) "
    "VALUES (4301, 1001, 'G', 43, 2, 100, NULL, NULL), (4302, 1001, 'G', 43, 2, 200, NULL, NULL), "
    "(4303, 1001, 'E', 43, 2, 300, '2025-01-02', 'D 0.9'), (4304, 1001, 'G', 44, 2, 400, NULL, NULL);"
    "INSERT INTO itens_pedido (id_pedido, codigo_produto, tabela, quantidade, valor) VALUES "
    "(4301, 501, 1, 1, 100), (4302, 501, 1, 2, 100), (4303, 501, 1, 3, 100), (4304, 501, 1, 4, 100);";

// Each test starts from the four fixture orders, with the session as representative 43 at version
// 1.2.3. A transmitted order is expected to store status E, today's date and the version prefixed
// with "D ".
class TransmissaoTest : public PedidoFixture {
protected:
    void SetUp() override
    {
        PedidoFixture::SetUp();
        // Leftovers from an aborted earlier run are removed first so the fixed ids can be inserted
        // again; the script is split on semicolons and run one statement at a time.
        limpa();
        for (const QString& sql : QString::fromUtf8(kPedidos).split(u';', Qt::SkipEmptyParts))
            db.execute(sql);
        sessao.codigoRep = 43;
        sessao.versaoAtual = QStringLiteral("1.2.3");
    }
    void TearDown() override
    {
        limpa();
        PedidoFixture::TearDown();
    }
    void limpa()
    {
        // Items are deleted before their orders, so no item is left pointing at a removed order.
        db.execute(QStringLiteral("delete from itens_pedido where id_pedido between 4300 and 4399"));
        db.execute(QStringLiteral("delete from pedido where id between 4300 and 4399"));
    }
    // "id status date version" of every fixture order, in id order.
    QStringList pedidos()
    {
        // A null date or version prints as "-", so a saved order reads like "4302 G - -".
        QStringList out;
        QSqlQuery q = db.query(QStringLiteral("select id, status, data_transmissao, versao from pedido where id "
                                              "between 4300 and 4399 order by id"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.value(0).toString(), q.value(1).toString(),
                            q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toDate().toString(Qt::ISODate),
                            q.value(3).isNull() ? QStringLiteral("-") : q.value(3).toString());
        return out;
    }
    // Today's date in ISO form, the date a transmission is expected to stamp.
    QString hoje() const { return QDate::currentDate().toString(Qt::ISODate); }
};
}  // namespace

TEST_F(TransmissaoTest, OneOrderAllOrdersAndASecondPressSendOnlySavedOrders)
{
    TransmissaoPedidos t(db, sessao);
    int atualizacoes = 0;
    // Counts calls to the list refresh hook; each transmission attempt is expected to call it
    // once.
    t.Atualiza = [&] { ++atualizacoes; };

    // F5 on 4301: asked first, No preselected; the other saved order stays "G".
    {
        MessageRecorder recorder;
        const quint64 antes = db.statementCount();
        EXPECT_EQ(t.EnviarPedidoIndividual(4301, QStringLiteral("G")), TransmissaoPedidos::Resultado::Enviado);
        // One transmission is a transaction of exactly three statements: start, the update and
        // commit.
        EXPECT_EQ(db.statementCount() - antes, 3u) << "START, UPDATE, COMMIT";
        ASSERT_EQ(recorder.entries.size(), 2);
        EXPECT_TRUE(recorder.entries[0].question);
        EXPECT_EQ(recorder.entries[0].caption, QStringLiteral("Pedido Individual"));
        EXPECT_EQ(recorder.entries[0].text, QStringLiteral("Deseja enviar pedido Individual"));
        // The question comes first, with No as its default button, and the success notice follows
        // under the caption Atenção.
        EXPECT_EQ(recorder.entries[0].defaultButton, MsgDefault::No);
        EXPECT_EQ(recorder.entries[1].text, kEnviado);
        EXPECT_EQ(recorder.entries[1].caption, QString::fromUtf8("Atenção"));
    }
    EXPECT_EQ(pedidos(), (QStringList{"4301 E " + hoje() + " D 1.2.3", "4302 G - -", "4303 E 2025-01-02 D 0.9",
                                      "4304 G - -"}));
    EXPECT_EQ(atualizacoes, 1);

    // "E. Pedidos": the representative's remaining saved order; the earlier ones keep their date
    // and version, the other representative's order is not touched.
    sessao.versaoAtual = QStringLiteral("2.0");
    {
        MessageRecorder recorder;
        const quint64 antes = db.statementCount();
        // Sending all takes the same three statements however many orders qualify. Only 4302 is
        // still saved for representative 43; 4303 keeps its old date and version, and 4304 of
        // representative 44 stays saved.
        EXPECT_EQ(t.TransmitePedidos(0), TransmissaoPedidos::Resultado::Enviado);
        EXPECT_EQ(db.statementCount() - antes, 3u);
        EXPECT_EQ(t.enviados(), 1);
        EXPECT_EQ(recorder.texts(), QStringList{kEnviado});
    }
    EXPECT_EQ(pedidos(), (QStringList{"4301 E " + hoje() + " D 1.2.3", "4302 E " + hoje() + " D 2.0",
                                      "4303 E 2025-01-02 D 0.9", "4304 G - -"}));

    // Pressed again with nothing left: nothing changes, and it still reports success.
    sessao.versaoAtual = QStringLiteral("3.0");
    // Snapshot taken after the second send; a press with nothing left, under version 3.0, must
    // stamp nothing.
    const QStringList depois = pedidos();
    {
        MessageRecorder recorder;
        EXPECT_EQ(t.TransmitePedidos(0), TransmissaoPedidos::Resultado::Enviado);
        EXPECT_EQ(t.enviados(), 0);
        EXPECT_EQ(recorder.texts(), QStringList{kEnviado});
    }
    EXPECT_EQ(pedidos(), depois);
    // Three refreshes: one per call, including the call that sent nothing.
    EXPECT_EQ(atualizacoes, 3);
}

TEST_F(TransmissaoTest, IndividualRefusalsSendNothing)
{
    TransmissaoPedidos t(db, sessao);
    const QStringList inicio = pedidos();
    struct Caso {
        const char* nome;
        qint64 id;
        const char* status;
        bool resposta;
        QStringList mensagens;
        quint64 statements;
    };
    // Each refusal must leave every order as it was and no transaction open. The statement limit
    // is 0 where the refusal comes before any database work, and 3 where the guarded update runs
    // and changes no row.
    const Caso casos[] = {
        {"transmitted in the list", 4303, "E", true, {kJaEnviado}, 0},
        {"answered No", 4301, "G", false, {QStringLiteral("Deseja enviar pedido Individual")}, 0},
        {"no order selected", 0, "", true, {}, 0},
        // The list still shows "G" but another session sent it: the guarded update changes
        // nothing and says so, never "sent".
        {"sent meanwhile", 4303, "G", true, {QStringLiteral("Deseja enviar pedido Individual"), kJaEnviado}, 3},
        {"another representative's", 4304, "G", true, {QStringLiteral("Deseja enviar pedido Individual"), kJaEnviado}, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MessageRecorder recorder;
        // Every question is answered with the case's reply.
        recorder.defaultAnswer = c.resposta;
        const quint64 antes = db.statementCount();
        const auto r = t.EnviarPedidoIndividual(c.id, QString::fromLatin1(c.status));
        EXPECT_NE(r, TransmissaoPedidos::Resultado::Enviado);
        EXPECT_EQ(recorder.texts(), c.mensagens);
        EXPECT_LE(db.statementCount() - antes, c.statements);
        EXPECT_EQ(pedidos(), inicio);
        EXPECT_FALSE(db.inTransaction());
    }
}

TEST_F(TransmissaoTest, ALinkCutBeforeTheCommitLeavesEveryOrderSavedAndIsNotRunAgain)
{
    // A second connection to the same server, used only to kill the first connection's server
    // session in the middle of a transaction.
    Database outra(QStringLiteral("orders-killer"));
    outra.setProfile(s_db->profile());
    outra.open();
    TransmissaoPedidos t(db, sessao);
    ListaPedidos lista(db, 43);
    QStringList statusLidos;
    t.Atualiza = [&] {
        lista.Abre();
        for (int r = 0; r < lista.pedidos().RecordCount(); ++r)
            statusLidos << lista.status(r);
    };
    int updates = 0;
    // The hook runs before each step. Step 1 is counted, and before step 2 the test connection is
    // killed on the server, so the open, uncommitted transaction dies with it.
    t.AntesDoPasso = [&](int passo) {
        if (passo == 1)
            ++updates;
        if (passo == 2)
            outra.execute(QStringLiteral("KILL CONNECTION :id"), {{"id", db.serverConnectionId()}});
    };
    const QStringList inicio = pedidos();
    MessageRecorder recorder;
    // The failure is reported once, as the prefix followed by a reason.
    EXPECT_EQ(t.TransmitePedidos(0), TransmissaoPedidos::Resultado::Falhou);
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8("Erro Função EnviarPedidos: "))) << recorder.last().toStdString();
    EXPECT_GT(recorder.last().size(), QString::fromUtf8("Erro Função EnviarPedidos: ").size()) << "with the reason";
    // The update ran only once: the failed transmission is not retried on a new connection.
    EXPECT_EQ(updates, 1) << "not run again";
    // No order changed, because the update was never committed.
    EXPECT_EQ(pedidos(), inicio) << "all still saved, no date, no version";
    // After the failure the refresh hook reads the list again and sees representative 43's orders
    // still as G, G and E.
    EXPECT_EQ(statusLidos, (QStringList{"G", "G", "E"})) << "the list read again after the failure";
    EXPECT_FALSE(db.inTransaction());

    // The next press works on the restored link.
    t.AntesDoPasso = {};
    recorder.clear();
    EXPECT_EQ(t.TransmitePedidos(0), TransmissaoPedidos::Resultado::Enviado);
    EXPECT_EQ(t.enviados(), 2);
}

namespace {
// Screen tests with the back office unreachable: reading the balance fails, while transmission,
// which goes through db, still works.
class TransmissaoTelaTest : public TransmissaoTest {
protected:
    void SetUp() override
    {
        TransmissaoTest::SetUp();
        // The back office is down: the balance cannot be read, sending still works.
        modulo.ConExt.setProfile(unreachableProfile(s_db->profile()));
        // dme points at this fixture's module for the screen's lifetime and is reset in TearDown.
        dme = &modulo;
        tela = std::make_unique<TFormPedido>(db, sessao);
        tela->resize(1000, 700);
        {
            MessageRecorder silencio;  // the balance's error on showing the screen
            tela->show();
            tela->activateWindow();
            // Keyboard clicks need the window active, so the test stops here if it never becomes
            // active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        }
        grade = tela->findChild<QTableView*>(QStringLiteral("DBGridPedidos"));
        ASSERT_NE(grade, nullptr);
        // The tester checks the grid's model on every change and aborts at the first
        // inconsistency, so each reload of the list is also a model check.
        tester = std::make_unique<QAbstractItemModelTester>(grade->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        // The tester is dropped first, then the screen that holds the grid; dme is cleared before
        // the base fixture removes the orders.
        tester.reset();
        tela->hide();
        tela.reset();
        dme = nullptr;
        TransmissaoTest::TearDown();
    }
    // Finds an order's row in the grid by the id in column 0; returns -1 when the order is absent.
    int linha(qint64 id)
    {
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            if (grade->model()->index(r, 0).data().toLongLong() == id)
                return r;
        return -1;
    }
    // Column 19 is the one whose header the test checks reads Status.
    QString status(qint64 id) { return grade->model()->index(linha(id), 19).data().toString(); }

    Tdme modulo;
    std::unique_ptr<TFormPedido> tela;
    QTableView* grade = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};
}  // namespace

TEST_F(TransmissaoTelaTest, F5SendsTheSelectedOrderAndTheButtonSendsTheRestWithTheBackOfficeDown)
{
    // Three rows are listed, only representative 43's orders; 4304 is not among them.
    ASSERT_EQ(grade->model()->rowCount(), 3);
    ASSERT_EQ(grade->model()->headerData(19, Qt::Horizontal).toString(), QStringLiteral("Status"));
    grade->setFocus();
    // Selects 4302 on column 4; F5 acts on the selected row, and the queued answer says Yes to the
    // question.
    grade->setCurrentIndex(grade->model()->index(linha(4302), 4));
    {
        MessageRecorder recorder;
        recorder.answers.enqueue(true);
        QTest::keyClick(grade, Qt::Key_F5);
        ASSERT_GE(recorder.entries.size(), 2) << recorder.texts().join(u'|').toStdString();
        EXPECT_EQ(recorder.entries[0].text, QStringLiteral("Deseja enviar pedido Individual"));
        EXPECT_EQ(recorder.entries[1].text, kEnviado);
    }
    EXPECT_EQ(pedidos().value(1), "4302 E " + hoje() + " D 1.2.3");
    EXPECT_EQ(pedidos().value(0), QStringLiteral("4301 G - -"));
    // The grid shows E for 4302, so the list was reloaded after the send, and the selection stays
    // on 4302.
    EXPECT_EQ(status(4302), QStringLiteral("E")) << "the list read again";
    EXPECT_EQ(tela->pedidoSelecionado(), 4302);
    // The transmitted row's cells are expected with this background colour.
    EXPECT_EQ(grade->model()->index(linha(4302), 4).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 255, 241));

    // F5 again on the now transmitted order: refused without a question.
    {
        MessageRecorder recorder;
        // F5 on the row that is now transmitted gives only the already-sent text, with no
        // question.
        QTest::keyClick(grade, Qt::Key_F5);
        EXPECT_EQ(recorder.texts(), QStringList{kJaEnviado});
    }

    {
        MessageRecorder recorder;
        // BitBtn7 sends the remaining saved order. Its success message comes before the error from
        // reading the balance on the unreachable back office.
        tela->findChild<QPushButton*>(QStringLiteral("BitBtn7"))->click();
        ASSERT_GE(recorder.entries.size(), 2) << recorder.texts().join(u'|').toStdString();
        EXPECT_EQ(recorder.entries[0].text, kEnviado) << "committed before the balance is read";
        EXPECT_NE(recorder.entries[1].text, kEnviado) << "then the balance's error";
    }
    EXPECT_EQ(pedidos().value(0), "4301 E " + hoje() + " D 1.2.3");
    EXPECT_EQ(status(4301), QStringLiteral("E"));
    // 4304 belongs to representative 44 and stays saved.
    EXPECT_EQ(pedidos().value(3), QStringLiteral("4304 G - -"));
    // No override cursor is left behind after the balance error.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
