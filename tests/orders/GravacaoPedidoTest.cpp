// Saving an order: the checks before it, the rows written in one transaction, and faults
// at every statement leaving nothing behind.
#include "PedidoFixture.h"

#include "Formato.h"
#include "GravacaoPedido.h"
#include "LatencyProxy.h"
#include "MessageRecorder.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The success text; a save succeeded exactly when this is the last message.
const QString kGravado = QString::fromUtf8("Pedido gravado com sucesso!");

// An order typed and ready to save: its payment and the boxes the header page fills.
EstadoPedido paraGravar(EstadoPedido e)
{
    // The payment fields are filled as the header page would fill them, so the save checks for
    // them pass.
    e.CbFormaPagamento = QStringLiteral("Boleto");
    e.DbPrazo = 2;
    e.CodigoPrazo = QStringLiteral("2");
    e.DbPrazoTexto = QStringLiteral("30 DIAS");
    e.MemoObservacao = QStringLiteral("entregar pela manhã");
    e.EdCodigoPedidoFornecedor = QStringLiteral("PF-9");
    e.EdEmailNFe = QStringLiteral("nfe@revenda.com.br");
    return e;
}

// Every row as its values in column order; empty when nothing matches. Used so whole result sets
// can be compared with ==.
QList<QVariantList> linhas(Database& db, const QString& sql, const SqlParams& p = {})
{
    QList<QVariantList> out;
    QSqlQuery q = db.query(sql, p);
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < q.record().count(); ++i)
            l.append(q.value(i));
        out.append(l);
    }
    return out;
}

// Starts and ends each test with empty gift and exchange tables, because these tests count and
// compare them.
class GravacaoTest : public PedidoFixture {
protected:
    void SetUp() override
    {
        PedidoFixture::SetUp();
        limpa();
    }
    void TearDown() override
    {
        // Drops every fault trigger the fault test may create, with "if exists", so a test that
        // stops midway does not leave a trigger that breaks later saves.
        for (const char* gatilho : {"falha_pedido", "falha_itens", "falha_troca", "falha_brinde", "falha_limpa_itens",
                                    "falha_limpa_brindes", "falha_limpa_trocas"})
            db.execute(QStringLiteral("drop trigger if exists %1").arg(QString::fromLatin1(gatilho)));
        limpa();
        PedidoFixture::TearDown();
    }
    void limpa()
    {
        db.execute(QStringLiteral("delete from temp_brinde"));
        db.execute(QStringLiteral("delete from temp_troca"));
    }
    // Working gift and exchange rows as their pages append them.
    void brindeETroca()
    {
        db.execute(QStringLiteral("insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor, UsaTTD) "
                                  "values (7, 506, 'Brinde 506', 2, 4.75, 0)"));
        db.execute(QStringLiteral("insert into temp_troca (codigo, produto, motivo, quantidade, id_representante) "
                                  "values (1201, 'Troca 1201', 2, 3, 7)"));
    }
    // 501 x3 at 30,00 and 503 x2 at its calculated price, plus one gift and one exchange for
    // representative 7. Returned on the heap so the order can be handed back from the helper.
    std::unique_ptr<PedidoAberto> digitado(const Cabecalho& c = {})
    {
        auto p = std::make_unique<PedidoAberto>(db, sessao, paraGravar(estadoPara(c)));
        p->digita(501, QStringLiteral("3"), QStringLiteral("30,00"));
        p->digita(503, QStringLiteral("2"));
        brindeETroca();
        return p;
    }
    // Every working row of the representative, for comparing before and after a failure.
    QList<QVariantList> trabalho()
    {
        QList<QVariantList> out = linhasTemp();
        out += linhas(db, QStringLiteral("select * from temp_brinde order by id"));
        out += linhas(db, QStringLiteral("select * from temp_troca order by id"));
        return out;
    }
    // Saved orders of representative 7 with status "G"; tests compare it before and after a save.
    int pedidos() { return db.scalar(QStringLiteral("select count(*) from pedido where id_representante = 7 and status = 'G'")).toInt(); }
};
}  // namespace

TEST_F(GravacaoTest, ASavedOrderHoldsTheHeaderItemsGiftsAndExchangesAndEmptiesTheWorkingTables)
{
    Cabecalho c;
    c.descBoleto = 2;
    auto p = digitado(c);
    // Marks 503 as a bonus in the grid and reloads it, so the save must turn "X" into 1.
    db.execute(QStringLiteral("update temp_itens_pedido set BONIFICADO = 'X' where CODIGO = 503"));
    p->temp.CarregaTempItensPedido();
    p->e.EdDesconto = QStringLiteral("6,00");
    const QList<QVariantList> itens =
        linhas(db, QStringLiteral("select CODIGO, QUANTIDADE, VALOR from temp_itens_pedido order by CODIGO"));
    const int antes = pedidos();

    MessageRecorder recorder;
    quint64 inicioGrava = 0;
    quint64 statementsGrava = 0;
    // The hook runs before each step of the save. Step 0 records the start count, and at step 9
    // the count so far plus one for the COMMIT gives the statements of the transaction, at most
    // 10. The whole click, with the confirmation and reloads, is at most 20.
    p->gravacao.AntesDoPasso = [&](int passo) {
        if (passo == 0)
            inicioGrava = db.statementCount();
        if (passo == 9)
            statementsGrava = db.statementCount() - inicioGrava + 1;  // and the COMMIT
    };
    const quint64 inicio = db.statementCount();
    ASSERT_TRUE(p->gravacao.Grava()) << recorder.texts().join(u'|').toStdString();
    const quint64 clique = db.statementCount() - inicio;
    EXPECT_EQ(recorder.last(), kGravado);
    EXPECT_EQ(recorder.entries.last().icon, MsgIcon::Information);
    EXPECT_EQ(recorder.entries.first().text, QStringLiteral("Deseja Gravar Pedido?"));
    EXPECT_LE(statementsGrava, 10u);
    EXPECT_LE(clique, 20u);

    ASSERT_EQ(pedidos(), antes + 1);
    // The highest id is the order just saved, since each test saves one.
    const qint64 id = db.scalar(QStringLiteral("select max(id) from pedido")).toLongLong();
    QSqlQuery h = db.query(QStringLiteral("select * from pedido where id = :i"), {{"i", id}});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value("id_cliente").toLongLong(), 1001);
    EXPECT_EQ(h.value("desconto").toDouble(), 6);
    // The net value is the total minus the header discount of 6.
    EXPECT_NEAR(h.value("liquido").toDouble(), h.value("total").toDouble() - 6, 1e-9);
    EXPECT_EQ(h.value("tipo_pagamento").toInt(), 2);
    EXPECT_EQ(h.value("codigo_prazo").toInt(), 2);
    EXPECT_EQ(h.value("status").toString(), QStringLiteral("G"));
    EXPECT_EQ(h.value("observacao").toString(), QString::fromUtf8("entregar pela manhã"));
    EXPECT_EQ(h.value("codigo_pedido_fornecedor").toString(), QStringLiteral("PF-9"));
    EXPECT_EQ(h.value("data_emissao").toDate(), QDate::currentDate());
    EXPECT_GT(h.value("comissao").toDouble(), 0);

    const QList<QVariantList> salvos = linhas(
        db, QStringLiteral("select codigo_produto, quantidade, valor, bonificado, desconto, valor_desconto from itens_pedido "
                           "where id_pedido = :i order by codigo_produto"),
        {{"i", id}});
    ASSERT_EQ(salvos.size(), 2);
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(salvos[n][0], itens[n][0]);
        EXPECT_EQ(salvos[n][1].toDouble(), itens[n][1].toDouble());
        EXPECT_EQ(salvos[n][2].toDouble(), itens[n][2].toDouble());
        // valor_desconto is the unit value less the item's discount per unit: for example, value
        // 30, quantity 3 and discount 3 give 30 - 3/3 = 29.
        EXPECT_NEAR(salvos[n][5].toDouble(), salvos[n][2].toDouble() - salvos[n][4].toDouble() / salvos[n][1].toDouble(),
                    1e-9);
    }
    // Row 0 is 501, typed with "0", and row 1 is 503, marked "X".
    EXPECT_EQ(salvos[0][3].toInt(), 0);
    EXPECT_EQ(salvos[1][3].toInt(), 1) << "the grid mark X saves as a bonus item";
    EXPECT_EQ(linhas(db, QStringLiteral("select codigo_produto, quantidade, valor, UsaTTD from brinde where id_pedido = :i"),
                     {{"i", id}}),
              (QList<QVariantList>{{506, 2.0, 4.75, 0}}));
    // The exchange's motivo is saved as motivo_troca, with the quantity as a double.
    EXPECT_EQ(linhas(db, QStringLiteral("select codigo_produto, motivo_troca, quantidade from troca where id_pedido = :i"),
                     {{"i", id}}),
              (QList<QVariantList>{{1201, 2, 3.0}}));
    // After a save the working tables are empty and the screen starts a new order: code cleared,
    // discount reset to "0,00", grid empty.
    EXPECT_TRUE(trabalho().isEmpty());
    EXPECT_EQ(p->e.IdPedidoGravado, id);
    EXPECT_EQ(p->e.EdCodigo, QString());
    EXPECT_EQ(p->e.EdDesconto, QStringLiteral("0,00"));
    EXPECT_EQ(p->temp.itens().RecordCount(), 0);
}

TEST_F(GravacaoTest, TheChecksBeforeSavingStopIt)
{
    const QString semItens = QString::fromUtf8("Pedido não pode ser gravado pois não possui itens digitados!");
    {
        // An order with no item is refused before any other check.
        PedidoAberto p(db, sessao, paraGravar(estadoPara({})));
        MessageRecorder recorder;
        EXPECT_FALSE(p.gravacao.Grava());
        EXPECT_EQ(recorder.last(), semItens);
    }
    {
        auto p = digitado();
        const int antes = pedidos();
        // Changed after the order was built, so Grava reads the session's minimum when it runs; it
        // is reset so the next checks are reached.
        sessao.PedidoMinimo = 100000;
        MessageRecorder recorder;
        EXPECT_FALSE(p->gravacao.Grava());
        EXPECT_EQ(recorder.last(), QString::fromUtf8("Pedido Mínimo permitido no valor de 100000,00"));
        sessao.PedidoMinimo = 0;

        p->e.CBFreteContaCliente = true;
        p->e.DBLTransportadora = 0;
        recorder.clear();
        EXPECT_FALSE(p->gravacao.Grava());
        EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("Pedido com frete por conta do cliente sem transportadora")));
        p->e.CBFreteContaCliente = false;

        // Every check passes here, so the confirmation is reached; answering No saves nothing.
        recorder.answers.enqueue(false);
        recorder.clear();
        EXPECT_FALSE(p->gravacao.Grava()) << "No to the confirmation";
        EXPECT_EQ(pedidos(), antes);

        // A boleto whose installment is below the minimum; another term saves it.
        p->e.DbPrazo = 3;
        recorder.clear();
        EXPECT_FALSE(p->gravacao.Grava());
        EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8("O valor mínimo permitido por boleto é de 500")));
        p->e.DbPrazo = 2;
        recorder.clear();
        EXPECT_TRUE(p->gravacao.Grava());
        EXPECT_EQ(recorder.last(), kGravado);
    }
}

TEST_F(GravacaoTest, AFreeZoneOrderIsSavedWithoutDiscount)
{
    Cabecalho c;
    c.cliente = 1009;
    c.estado = QStringLiteral("SP");
    auto p = std::make_unique<PedidoAberto>(db, sessao, paraGravar(estadoPara(c)));
    // A free-zone customer: the 9,00 discount typed is dropped from the header and from every
    // item, and PedidoZFM is saved as 1.
    p->e.CliZFM = true;
    p->digita(501, QStringLiteral("3"), QStringLiteral("30,00"));
    p->e.EdDesconto = QStringLiteral("9,00");
    MessageRecorder recorder;
    ASSERT_TRUE(p->gravacao.Grava()) << recorder.texts().join(u'|').toStdString();
    QSqlQuery h = db.query(QStringLiteral("select desconto, PedidoZFM, id from pedido order by id desc limit 1"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toDouble(), 0);
    EXPECT_EQ(h.value(1).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select sum(desconto) from itens_pedido where id_pedido = :i"),
                        {{"i", h.value(2)}}).toDouble(),
              0);
}

// Each case must leave no order and the working rows unchanged, and then a second save must give
// exactly one order.
TEST_F(GravacaoTest, AFaultAtAnyStatementKeepsNothingAndTheNextSaveGivesOneOrder)
{
    // Link cut before each statement of the transaction, then a server error at each write.
    struct Falha {
        // Steps 1 to 9 cover the statements of the transaction. -1 never matches, because the hook
        // receives steps from 0.
        int passoCorte;  // -1: none
        const char* gatilho;
    };
    QList<Falha> falhas;
    for (int passo = 1; passo <= 9; ++passo)
        falhas.append({passo, nullptr});
    const char* const gatilhos[] = {
        "create trigger falha_pedido before insert on pedido for each row signal sqlstate '45000' set message_text = 'x'",
        "create trigger falha_itens before insert on itens_pedido for each row signal sqlstate '45000' set message_text = 'x'",
        "create trigger falha_troca before insert on troca for each row signal sqlstate '45000' set message_text = 'x'",
        "create trigger falha_brinde before insert on brinde for each row signal sqlstate '45000' set message_text = 'x'",
        "create trigger falha_limpa_itens before delete on temp_itens_pedido for each row signal sqlstate '45000' set message_text = 'x'",
        "create trigger falha_limpa_brindes before delete on temp_brinde for each row signal sqlstate '45000' set message_text = 'x'",
        "create trigger falha_limpa_trocas before delete on temp_troca for each row signal sqlstate '45000' set message_text = 'x'"};
    for (const char* g : gatilhos)
        falhas.append({-1, g});

    // A second connection with the same profile creates the triggers and kills db's link, so
    // neither touches the saving session or its statement count.
    Database outra(QStringLiteral("orders-killer"));
    outra.setProfile(s_db->profile());
    outra.open();
    for (const Falha& f : falhas) {
        SCOPED_TRACE(f.gatilho ? f.gatilho : qPrintable(QStringLiteral("link cut at %1").arg(f.passoCorte)));
        // Empties the working items of every representative, so each case starts from exactly the
        // rows digitado writes.
        db.execute(QStringLiteral("delete from temp_itens_pedido"));
        limpa();
        auto p = digitado();
        p->e.EdDesconto = QStringLiteral("3,00");
        // Totals are recalculated before the snapshot, so the screen values compared after the
        // failure are the ones the save saw.
        p->totais.RecalculaPedido();
        const QList<QVariantList> antes = trabalho();
        const int nPedidos = pedidos();
        const EstadoPedido estado = p->e;
        if (f.gatilho)
            outra.execute(QString::fromLatin1(f.gatilho));
        // The link is cut just before the chosen step. The statement of that step then fails, and
        // the transaction is lost on the server.
        p->gravacao.AntesDoPasso = [&](int passo) {
            if (passo == f.passoCorte)
                outra.execute(QStringLiteral("KILL CONNECTION :id"), {{"id", db.serverConnectionId()}});
        };
        {
            MessageRecorder recorder;
            EXPECT_FALSE(p->gravacao.GravaPedido());
            EXPECT_NE(recorder.last(), kGravado);
        }
        p->gravacao.AntesDoPasso = {};
        if (f.gatilho)
            outra.execute(QStringLiteral("drop trigger %1").arg(QString::fromLatin1(f.gatilho).section(u' ', 2, 2)));
        EXPECT_EQ(pedidos(), nPedidos) << "no partial order";
        // Items whose order does not exist would mean an insert outside the rolled-back
        // transaction.
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido a left join pedido b on b.id = a.id_pedido "
                                           "where b.id is null")).toInt(),
                  0);
        EXPECT_EQ(trabalho(), antes) << "working rows intact";
        EXPECT_EQ(p->e.EdCodigo, estado.EdCodigo);
        EXPECT_EQ(p->e.EdDesconto, estado.EdDesconto);
        EXPECT_EQ(p->e.EdValorTotal, estado.EdValorTotal);

        MessageRecorder recorder;
        // The retry runs on the same Database whose connection may have been killed, so it passes
        // only if the save can reach the server again.
        EXPECT_TRUE(p->gravacao.GravaPedido()) << recorder.texts().join(u'|').toStdString();
        EXPECT_EQ(pedidos(), nPedidos + 1) << "exactly one order";
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido where id_pedido = :i"),
                            {{"i", p->e.IdPedidoGravado}}).toInt(),
                  2);
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from brinde where id_pedido = :i"),
                            {{"i", p->e.IdPedidoGravado}}).toInt(),
                  1);
    }
}

TEST_F(GravacaoTest, AnOrderBelowTheDirectDeliveryMinimumIsSavedAfterTheWarning)
{
    Cabecalho c;
    c.entregaDireta = true;
    auto p = digitado(c);
    // Far above the order's total, so the warning must show; it warns only, and the order is still
    // saved.
    p->e.ValorMinimoEntregaDireta = 100000;
    MessageRecorder recorder;
    EXPECT_TRUE(p->gravacao.Grava());
    EXPECT_TRUE(recorder.texts().contains(QString::fromUtf8(
        "Cliente com condição de Entrega Direta. Para acontecer o faturamento a soma dos pedidos para este cliente "
        "precisa ter valor mínimo de: 100000,00")));
    EXPECT_EQ(recorder.last(), kGravado);
}

TEST_F(GravacaoTest, ACommitWhoseAnswerIsLostIsConfirmedByTheOrderFoundAndNeverSavedTwice)
{
    // The client's link runs through a proxy that forwards the COMMIT and drops its answer.
    LatencyProxy proxy(s_db->profile().host, quint16(s_db->profile().port), 0, LatencyProxy::Mode::LoseCommitAnswer);
    Database viaProxy(QStringLiteral("orders-commit-perdido"));
    conectaPeloProxy(viaProxy, proxy.port());

    PedidoAberto p(viaProxy, sessao, paraGravar(estadoPara({})));
    p.digita(501, QStringLiteral("3"), QStringLiteral("30,00"));
    p.digita(503, QStringLiteral("2"));
    brindeETroca();
    const int antes = pedidos();
    {
        MessageRecorder recorder;
        EXPECT_TRUE(p.gravacao.Grava()) << recorder.texts().join(u'|').toStdString();
        EXPECT_EQ(recorder.last(), kGravado) << "the answer never came, but the order is on the server";
        // The lost answer must not reach the user as an error text; the save confirms itself by
        // finding the order.
        EXPECT_EQ(recorder.texts().filter(QStringLiteral("Exception message")), QStringList());
    }
    // The server answers a COMMIT only once it is done: the whole order is there, and the
    // working rows, emptied in the same transaction, are gone.
    ASSERT_EQ(pedidos(), antes + 1);
    const qint64 id = db.scalar(QStringLiteral("select max(id) from pedido where id_representante = 7")).toLongLong();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido where id_pedido = :i"), {{"i", id}}).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from brinde where id_pedido = :i"), {{"i", id}}).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from troca where id_pedido = :i"), {{"i", id}}).toInt(), 1);
    EXPECT_TRUE(trabalho().isEmpty());
    EXPECT_EQ(p.e.EdCodigo, QString()) << "the screen starts a new order";

    // The representative presses "Gravar" again, with a link that works: never a second order.
    MessageRecorder recorder;
    // A second screen on the direct link, with the state left by the first save. The working rows
    // are gone, so it stops at the no-items check instead of saving again.
    PedidoAberto outra(db, sessao, p.e);
    EXPECT_FALSE(outra.gravacao.Grava());
    EXPECT_EQ(recorder.last(), QString::fromUtf8(GravacaoPedido::kMsgSemItens));
    EXPECT_EQ(pedidos(), antes + 1) << recorder.texts().join(u'|').toStdString();
}
