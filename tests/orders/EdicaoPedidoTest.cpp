// Editing, deleting and duplicating a saved order: the rows each leaves, the refusals of an
// order transmitted meanwhile, failures leaving everything as it was, and the screen.
#include "EdicaoFixture.h"

#include "BrindesTrocas.h"
#include "EdicaoPedido.h"
#include "EdicaoReferencia.h"
#include "GravacaoPedido.h"
#include "LatencyProxy.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "UnitPedido.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

TEST_F(EdicaoFixture, EditingMovesEveryRowIntoTheWorkingTablesInOneTransactionAndDeletesTheOrder)
{
    // A saved order whose four items, two exchanges and two gifts are read back below under
    // representative 7; emAndamento leaves an order in progress in the working tables first.
    const qint64 id = pedido();
    emAndamento();
    MessageRecorder recorder;
    quint64 inicio = 0;
    quint64 transacao = 0;
    // AntesDoPasso runs before each numbered step of the edit; the difference between the counts
    // at step 0 and step 5 is what the edit sends inside its transaction.
    AntesDoPasso = [&](int passo) {
        if (passo == 0)
            inicio = db.statementCount();
        if (passo == 5)
            transacao = db.statementCount() - inicio + 1;  // and the COMMIT
    };
    ASSERT_TRUE(edicao.EditaPedido(id)) << recorder.texts().join(u'|').toStdString();
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    // Pins the statement count of the whole copy, so any change in the number of statements the
    // edit sends fails here.
    EXPECT_EQ(transacao, 13u);

    EXPECT_TRUE(salvo(id).isEmpty()) << "the saved order is gone";
    // One working row per saved row: both rows of 501, the two exchanges of 1201 (also in
    // list 2), the quoted name as it is; the term's interest, the markup of the rates.
    EXPECT_EQ(texto(linhasDe(db, QStringLiteral("select CODIGO, PRODUTO, UN, QUANTIDADE, BONIFICADO, JUROS, MARKUP, "
                                                "CODIGO_TABELA, CODIGO_ITEM_TABELA, VERBA, Classificao_Fiscal, VLIPI, "
                                                "LIBERTA_CALCULO_VERBA, FAMILIA from temp_itens_pedido where "
                                                "ID_REPRESENTANTE = 7 order by id"))),
              texto(QList<QVariantList>{
                  {501, "Produto 501", "CX", 3.0, "0", 2.5, 3 + 12 + 0 + 1.65 + 7.6 + 0 + 0 + 2 + 2 + 1.5 + 10 + 5.0,
                   1, 1, 1.25, "21069010", 0.0, 0, "massas"},
                  {501, "Produto 501", "CX", 1.0, "1", 2.5, 3 + 12 + 0 + 1.65 + 7.6 + 0 + 0 + 2 + 2 + 1.5 + 10 + 5.0,
                   1, 1, 0.0, "21069010", 0.0, 0, "massas"},
                  {510, QString::fromUtf8("Pão D'Água \"Especial\""), "PC", 4.0, "0", 2.5,
                   3 + 12 + 0.4 + 1.65 + 7.6 + 1 + 1 + 2 + 2 + 0 + 8 + 4.0, 1, 2, 0.8, "19021900", 2.55, 0, "massas"},
                  {503, "Produto 503", "CX", 2.0, QVariant(), 2.5, 3 + 12 + 0 + 1.65 + 7.6 + 0 + 0 + 2 + 2 + 0 + 10 + 6.0,
                   1, QVariant(), 0.0, QVariant(), 9.18, 1, "massas"}}));
    // Both exchanges of product 1201 keep their own reasons, 1 and 2, and get the name found by
    // product code.
    EXPECT_EQ(texto(linhasDe(db, QStringLiteral("select codigo, produto, motivo, quantidade from temp_troca where "
                                                "id_representante = 7 order by id"))),
              (QStringList{"1201|Troca 1201|1|2", "1201|Troca 1201|2|3"}));
    // UsaTTD is 0 on each gift row, the value the reference loader also writes.
    EXPECT_EQ(texto(linhasDe(db, QStringLiteral("select codigo_produto, produto, quantidade, valor, UsaTTD from "
                                                "temp_brinde where id_rep = 7 order by id"))),
              (QStringList{"506|Brinde 506|2|4.75|0", "509|Brinde 509|1|3.2|0"}));
    // Representative 8's rows are summed over all three working tables; a delete not limited to
    // representative 7 would lower this total of three.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_itens_pedido where ID_REPRESENTANTE = 8")).toInt() +
                  db.scalar(QStringLiteral("select count(*) from temp_brinde where id_rep = 8")).toInt() +
                  db.scalar(QStringLiteral("select count(*) from temp_troca where id_representante = 8")).toInt(),
              3)
        << "another representative's order in progress stays";

    // The header as the order was saved, not as the customer's record has it.
    EXPECT_EQ(e.IdPedidoEdicao, id);
    EXPECT_EQ(e.EdCodigo, QStringLiteral("1001"));
    EXPECT_EQ(e.EdRazaoSocial, QStringLiteral("Revenda SC"));
    // Where the screen keeps two copies of a value, such as list code and list selector or
    // interest and term interest, both are checked so neither may be left stale.
    EXPECT_EQ(e.CodigoTabela, 1);
    EXPECT_EQ(e.DbTabeladePrecos, 1);
    // The price list selector must end disabled for the edited order.
    EXPECT_FALSE(e.DbTabeladePrecosHabilitado);
    EXPECT_EQ(e.Versao, 12);
    EXPECT_EQ(e.DbPrazo, 3);
    EXPECT_EQ(e.CodigoPrazo, QStringLiteral("3"));
    EXPECT_EQ(e.DbJuros, 2.5);
    EXPECT_EQ(e.JurosPrazo, 2.5);
    EXPECT_EQ(e.CbFormaPagamento, QStringLiteral("Boleto"));
    // The discount and, further down, the kept cost come back as text with a comma and two
    // decimals.
    EXPECT_EQ(e.EdDesconto, QStringLiteral("6,50"));
    EXPECT_EQ(e.EdEmailNFe, QStringLiteral("compras@revenda.com.br"));
    EXPECT_EQ(e.MemoObservacao, QString::fromUtf8("entregar D'manhã"));
    EXPECT_EQ(e.EdCodigoPedidoFornecedor, QStringLiteral("PF-1"));
    EXPECT_EQ(e.EdObsCustoDescarba, QStringLiteral("descarga paga"));
    EXPECT_TRUE(e.CBFreteContaCliente);
    EXPECT_TRUE(e.CBIsentarCustoPromotorPedido);
    EXPECT_FALSE(e.CBEntregaDireta);
    EXPECT_EQ(e.EdManterCustoTexto, QStringLiteral("1,25"));
    // Carrier id in the field and in the selector must agree.
    EXPECT_EQ(e.IdTransportadoraFob, 14);
    EXPECT_EQ(e.DBLTransportadora, 14);
    EXPECT_FALSE(e.cbBonificado);
    EXPECT_TRUE(e.RbMatriz);
    EXPECT_EQ(temp.itens().RecordCount(), 4) << "the working items are read again";
}

TEST_F(EdicaoFixture, TheSavedPaymentTypeAndBonusComeBackSoTheOrderSavesAgainUnchanged)
{
    struct Caso {
        int tipo;
        int bonificado;
        const char* pagamento;
    };
    // Type 2 without bonus must show Boleto, type 1 with the bonus flag Sem Pagamento; limpa()
    // clears the previous case's rows before each new order.
    for (const Caso& c : {Caso{2, 0, "Boleto"}, Caso{1, 1, "Sem Pagamento"}}) {
        SCOPED_TRACE(c.pagamento);
        limpa();
        const qint64 id = pedido(QStringLiteral("G"), c.tipo, c.bonificado);
        MessageRecorder recorder;
        ASSERT_TRUE(edicao.EditaPedido(id));
        EXPECT_EQ(e.CbFormaPagamento, QString::fromLatin1(c.pagamento));
        EXPECT_EQ(e.cbBonificado, c.bonificado == 1);
    }
}

TEST_F(EdicaoFixture, AnOrderNotEditableIsRefusedAndLeftAsItWas)
{
    emAndamento();
    // Snapshot of the working tables, to prove a refused edit touches none of them.
    const QStringList antes = trabalho();
    struct Caso {
        const char* nome;
        QString status;
        bool transmiteDepois;  // by another connection after the check, before the transaction
        QString mensagem;
    };
    const Caso casos[] = {
        {"transmitted before", QStringLiteral("E"), false, kRefusaEdicao},
        {"transmitted after the check", QStringLiteral("G"), true, kRefusaEdicao},
        {"not this representative's", QStringLiteral("G"), false, QStringLiteral("Erro ao editar pedido, tente novamente!")},
    };
    // The order in progress is another customer's: its header stays.
    e.EdCodigo = QStringLiteral("1005");
    // Values no saved order carries, so any overwrite of the header shows in the checks closing
    // each case.
    e.CodigoTabela = e.DbTabeladePrecos = 2;
    e.EdDesconto = QStringLiteral("1,00");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 id = pedido(c.status);
        // The third case hands the order to representative 8, so it exists in status G but belongs
        // to someone else, and its message differs from kRefusaEdicao.
        if (c.mensagem.startsWith(u"Erro"))
            db.execute(QStringLiteral("update pedido set id_representante = 8 where id = :i"), {{"i", id}});
        // Only the second case transmits, at step 0, after the status was read as G, so the edit
        // must notice the change after its first check passed.
        AntesDoPasso = [&](int passo) {
            if (passo == 0 && c.transmiteDepois)
                transmiteNaOutra(id);
        };
        const QStringList pedidoAntes = salvo(id);
        MessageRecorder recorder;
        EXPECT_FALSE(edicao.EditaPedido(id));
        // Exactly one message per case; no error dialog follows the refusal.
        EXPECT_EQ(recorder.texts(), QStringList{c.mensagem});
        // Confirms the other connection's transmission took hold, then undoes it so the comparison
        // with pedidoAntes covers only what the edit did.
        if (c.transmiteDepois) {
            EXPECT_EQ(db.scalar(QStringLiteral("select status from pedido where id = :i"), {{"i", id}}).toString(),
                      QStringLiteral("E"));
            db.execute(QStringLiteral("update pedido set status = 'G' where id = :i"), {{"i", id}});
        }
        EXPECT_EQ(salvo(id), pedidoAntes) << "order unchanged";
        EXPECT_EQ(e.EdCodigo, QStringLiteral("1005"));
        EXPECT_EQ(e.DbTabeladePrecos, 2);
        EXPECT_EQ(e.EdDesconto, QStringLiteral("1,00"));
        // No order is left marked as being edited.
        EXPECT_EQ(e.IdPedidoEdicao, 0);
        EXPECT_EQ(trabalho(), antes) << "the order in progress unchanged";
    }
}

TEST_F(EdicaoFixture, ACopyThatFailsRollsBackAndKeepsTheOrder)
{
    struct Caso {
        const char* nome;
        const char* preparo;  // on the other connection
        QStringList mensagens;
    };
    // The first case removes the price-list row that item 510 points at; the second makes every
    // insert into temp_troca fail on the server, whose text is shown before kFalhaEdicao.
    const Caso casos[] = {
        {"an item's list row removed", "delete from tabela where id = 1 and codigo_produto = 510",
         {kFalhaEdicao}},
        {"a server error on the exchanges",
         "create trigger falha_temp_troca before insert on temp_troca for each row signal sqlstate '45000' set "
         "message_text = 'sem troca'",
         {QStringLiteral("Exception message = sem troca"), kFalhaEdicao}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 id = pedido();
        emAndamento();
        const QStringList pedidoAntes = salvo(id);
        const QStringList antes = trabalho();
        outra.execute(QString::fromUtf8(c.preparo));
        MessageRecorder recorder;
        EXPECT_FALSE(edicao.EditaPedido(id));
        EXPECT_EQ(recorder.texts(), c.mensagens);
        // The closing message is shown with the error icon.
        EXPECT_EQ(recorder.entries.last().icon, MsgIcon::Error);
        EXPECT_EQ(salvo(id), pedidoAntes);
        EXPECT_EQ(trabalho(), antes);
        EXPECT_EQ(e.EdCodigo, QString()) << "the header as it was";
        // Both preparations are undone so the next case starts from the fixture's data: the
        // trigger dropped, the 510 list row inserted again from kProduto510.
        outra.execute(QStringLiteral("drop trigger if exists falha_temp_troca"));
        outra.execute(QString::fromUtf8(kProduto510));
        limpa();
    }
    // Proves the restore brought the row back with its quoted name intact.
    EXPECT_EQ(db.scalar(QStringLiteral("select produto from tabela where id = 1 and codigo_produto = 510")).toString(),
              QString::fromUtf8("Pão D'Água \"Especial\""));
}

TEST_F(EdicaoFixture, ALinkLostDuringTheEditTriesOnceMoreInANewTransaction)
{
    const qint64 id = pedido();
    // Server-side id of the edit's own connection, the argument KILL CONNECTION needs.
    const qint64 conexao = db.serverConnectionId();
    int cortes = 0;
    // The link is cut from the other session at step 3 on the first pass only; cortes lets the
    // second try run through.
    AntesDoPasso = [&](int passo) {
        if (passo == 3 && cortes++ == 0)
            outra.execute(QStringLiteral("KILL CONNECTION :c"), {{"c", conexao}});
    };
    MessageRecorder recorder;
    ASSERT_TRUE(edicao.EditaPedido(id)) << recorder.texts().join(u'|').toStdString();
    // The retry succeeded: the saved order is gone and its four items are in the working table.
    EXPECT_TRUE(salvo(id).isEmpty());
    EXPECT_EQ(linhasTemp().size(), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_troca")).toInt(), 2) << "copied once";
}

TEST_F(EdicaoFixture, DeletingAsksThenRemovesTheOrderWithAllItsRowsInOneTransaction)
{
    emAndamento();
    const QStringList trabalhoAntes = trabalho();
    struct Caso {
        const char* nome;
        QString status;
        bool resposta;
        bool transmiteDepois;
        bool corta;  // link lost at the first try
        bool excluido;
        QStringList mensagens;
        bool deOutro = false;  // another representative's order
    };
    // No and Yes answers, an order already transmitted (no question asked), a transmission between
    // question and delete, a link cut once, and another representative's order.
    const Caso casos[] = {
        {"No", QStringLiteral("G"), false, false, false, false, {kPergunta}},
        {"Yes", QStringLiteral("G"), true, false, false, true, {kPergunta}},
        {"transmitted", QStringLiteral("E"), true, false, false, false, {kRefusaExclusao}},
        {"transmitted after the question", QStringLiteral("G"), true, true, false, false, {kPergunta, kRefusaExclusao}},
        {"link lost, tried again", QStringLiteral("G"), true, false, true, true, {kPergunta}},
        {"not this representative's", QStringLiteral("G"), true, false, false, false, {kPergunta, kRefusaExclusao},
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 id = pedido(c.status);
        // A second saved order that must survive every case, showing the delete is limited to one
        // id.
        const qint64 outro = pedido();
        if (c.deOutro)
            db.execute(QStringLiteral("update pedido set id_representante = 8 where id = :i"), {{"i", id}});
        const QStringList antes = salvo(id);
        const QStringList outroAntes = salvo(outro);
        const qint64 conexao = db.serverConnectionId();
        quint64 inicio = 0;
        quint64 transacao = 0;
        int tentativas = 0;
        // Step 0 starts the count and, where the case asks, transmits the order; step 1 cuts the
        // link on the first try only; step 5 ends the count.
        AntesDoPasso = [&](int passo) {
            if (passo == 0) {
                inicio = db.statementCount();
                if (c.transmiteDepois)
                    transmiteNaOutra(id);
            }
            if (passo == 1 && c.corta && tentativas++ == 0)
                outra.execute(QStringLiteral("KILL CONNECTION :c"), {{"c", conexao}});
            if (passo == 5)
                transacao = db.statementCount() - inicio + 1;
        };
        MessageRecorder recorder;
        // The answer the question dialog receives; left unread where no question is asked.
        recorder.answers.enqueue(c.resposta);
        int ocupado = 0;
        // The third argument is a callback; ocupado counts how often Exclui calls it.
        EXPECT_EQ(edicao.Exclui(id, c.status, [&] { ++ocupado; }), c.excluido);
        EXPECT_EQ(recorder.texts(), c.mensagens);
        if (!recorder.entries.isEmpty() && recorder.entries.first().question) {
            EXPECT_EQ(recorder.entries.first().caption, QStringLiteral("Atenção"));
        }
        // Called once exactly when the answer is Yes for an order in G, the retried case included,
        // and never for No or for an order already transmitted.
        EXPECT_EQ(ocupado, c.resposta && c.status == u"G" ? 1 : 0);
        if (c.excluido) {
            EXPECT_TRUE(salvo(id).isEmpty());
            if (!c.corta) {
                // Six statements counting the COMMIT; checked only when the link was not cut.
                EXPECT_EQ(transacao, 6u);
            }
        } else {
            if (c.transmiteDepois)
                db.execute(QStringLiteral("update pedido set status = 'G' where id = :i"), {{"i", id}});
            EXPECT_EQ(salvo(id), antes);
        }
        EXPECT_EQ(salvo(outro), outroAntes);
        EXPECT_EQ(trabalho(), trabalhoAntes);
    }
}

TEST_F(EdicaoFixture, DuplicatingATransmittedOrderGivesASavedCopyOfHeaderAndItemsOnly)
{
    // A transmitted order, which editing refuses but duplicating must accept.
    const qint64 id = pedido(QStringLiteral("E"));
    // A free-zone order of a customer with special taxation: the copy is billed the same way.
    db.execute(QStringLiteral("update pedido set PedidoZFM = 1, PedidoCETributacao = 1 where id = :i"), {{"i", id}});
    const QStringList antes = salvo(id);
    quint64 inicio = 0;
    quint64 transacao = 0;
    AntesDoPasso = [&](int passo) {
        if (passo == 0)
            inicio = db.statementCount();
        if (passo == 5)
            transacao = db.statementCount() - inicio + 1;
    };
    MessageRecorder recorder;
    const qint64 novo = edicao.DuplicaPedido(id);
    ASSERT_GT(novo, id);
    EXPECT_TRUE(recorder.texts().isEmpty());
    // Four statements from step 0 through the COMMIT.
    EXPECT_EQ(transacao, 4u);
    EXPECT_EQ(salvo(id), antes);

    QSqlQuery q = db.query(QStringLiteral("select * from pedido where id = :i"), {{"i", novo}});
    QSqlQuery o = db.query(QStringLiteral("select * from pedido where id = :i"), {{"i", id}});
    ASSERT_TRUE(q.next() && o.next());
    EXPECT_EQ(q.value("status").toString(), QStringLiteral("G")) << "head office gets it through a transmission";
    // Columns the copy must carry unchanged, the free-zone and special-tax flags just set among
    // them.
    for (const char* igual : {"id_cliente", "total", "desconto", "liquido", "tipo_pagamento", "codigo_prazo", "verba",
                              "comissao", "observacao", "codigo_pedido_fornecedor", "email_nfe", "data_emissao",
                              "id_representante", "i_doc", "isentacalverba", "EntregaDireta", "FreteContaCliente",
                              "IsentaCustoPromotorPedido", "PedidoZFM", "PedidoCETributacao", "IdTransportadoraFob",
                              "TransportadoraFob", "ManterPorcFrete", "VlFreteFob", "ObsCustoDescarga"})
        EXPECT_EQ(q.value(igual), o.value(igual)) << igual;
    // Transmission date and version start empty on the copy.
    for (const char* vazio : {"data_transmissao", "versao"})
        EXPECT_TRUE(q.value(vazio).isNull()) << vazio;
    const QString itens = QStringLiteral(
        "select codigo_produto, tabela, codigo_item_tabela, quantidade, valor, valor_desconto, bonificado, "
        "BasePisCofins, PercRedBCIcms, UsaTTD, classificacaoFiscal, ipi, vlIpi, VlSubTributaria from itens_pedido "
        "where id_pedido = :i order by id");
    QList<QVariantList> esperado = linhasDe(db, itens, {{"i", id}});
    // Row 3 is the fourth item and column 6 the bonificado of the select above.
    esperado[3][6] = 0;  // an empty bonus mark takes the column's default
    EXPECT_EQ(texto(linhasDe(db, itens, {{"i", novo}})), texto(esperado));
    // Exchanges and gifts are never copied by a duplicate.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from troca where id_pedido = :i"), {{"i", novo}}).toInt() +
                  db.scalar(QStringLiteral("select count(*) from brinde where id_pedido = :i"), {{"i", novo}}).toInt(),
              0);
}

TEST_F(EdicaoFixture, ADuplicateThatFailsLeavesNoOrder)
{
    const qint64 id = pedido();
    const qint64 conexao = db.serverConnectionId();
    struct Caso {
        const char* nome;
        bool corta;
        const char* gatilho;
        QString mensagem;
    };
    // A trigger refusing item inserts, the link killed at step 3, and an order not belonging to
    // the session's representative, whose expected text carries the order id in place of %1.
    const Caso casos[] = {
        {"items refused by the server", false,
         "create trigger falha_itens before insert on itens_pedido for each row signal sqlstate '45000' set "
         "message_text = 'sem itens'",
         QStringLiteral("Exception message = sem itens")},
        {"link lost before the items", true, nullptr, QString()},
        {"not this representative's", false, nullptr, QString::fromUtf8("Exception message = Pedido %1 não encontrado")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.gatilho)
            outra.execute(QString::fromLatin1(c.gatilho));
        // A % in the expected text marks the case run as representative 8.
        if (c.mensagem.contains(u'%'))
            sessao.codigoRep = 8;
        const int pedidos = db.scalar(QStringLiteral("select count(*) from pedido")).toInt();
        AntesDoPasso = [&](int passo) {
            if (passo == 3 && c.corta)
                outra.execute(QStringLiteral("KILL CONNECTION :c"), {{"c", conexao}});
        };
        MessageRecorder recorder;
        EXPECT_EQ(edicao.DuplicaPedido(id), 0);
        // One message per failure, never two.
        ASSERT_EQ(recorder.texts().size(), 1);
        if (c.mensagem.contains(u'%'))
            EXPECT_EQ(recorder.last(), c.mensagem.arg(id));
        else if (!c.mensagem.isEmpty())
            EXPECT_EQ(recorder.last(), c.mensagem);
        else
            EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("Exception message = ")));
        // Restored after each case so the next runs as representative 7 and without the trigger.
        sessao.codigoRep = 7;
        outra.execute(QStringLiteral("drop trigger if exists falha_itens"));
        // No header left behind and no item without a header, whichever step failed.
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), pedidos);
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido a left join pedido b on b.id = "
                                           "a.id_pedido where b.id is null")).toInt(),
                  0);
    }
}

// The COMMIT reaches the server but its answer never comes back: the copy is found and
// reported as made, so the representative does not copy the order a second time.
TEST_F(EdicaoFixture, ADuplicateWhoseCommitAnswerIsLostIsFoundAndMadeOnce)
{
    const qint64 id = pedido();
    // The proxy drops the answer to COMMIT; the EdicaoPedido built below shares the fixture's
    // screen state but talks to the server through it.
    LatencyProxy proxy(s_db->profile().host, quint16(s_db->profile().port), 0, LatencyProxy::Mode::LoseCommitAnswer);
    Database viaProxy(QStringLiteral("edicao-commit-perdido"));
    conectaPeloProxy(viaProxy, proxy.port());
    EdicaoPedido pelaRede{e, sessao, cab, temp, viaProxy};
    // Counted on the direct connection, which the proxy does not affect.
    const int pedidos = db.scalar(QStringLiteral("select count(*) from pedido")).toInt();

    MessageRecorder recorder;
    const qint64 novo = pelaRede.DuplicaPedido(id);
    EXPECT_GT(novo, id);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    // Exactly one new order, with all four items.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), pedidos + 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido where id_pedido = :i"), {{"i", novo}}).toInt(),
              4);
}

TEST_F(EdicaoFixture, SetBasedCopiesEqualTheOneByOneFlowColumnByColumn)
{
    const qint64 id = pedido();
    // The set-based loaders take no arguments; these two fields carry the same order and 2.5
    // interest that the reference receives as arguments below.
    e.IdPedidoEdicao = id;
    e.DbJuros = 2.5;
    {
        // Committed in one transaction; each loader returns its row count, 4 + 2 + 2 = 8 in all.
        Transaction t(db);
        EXPECT_EQ(edicao.CarregaItensEdicao(), 4);
        EXPECT_EQ(edicao.CarregaTrocasEdicao(), 2);
        EXPECT_EQ(edicao.CarregaBrindesEdicao(), 2);
        t.commit();
    }
    const QStringList emConjunto = trabalho();
    ASSERT_EQ(emConjunto.size(), 8);
    // Clear the working tables before the reference loads the same order.
    limpa();
    referencia::CarregaItensEdicao(db, id, 2.5);
    referencia::CarregaTrocasEdicao(db, id, 7);
    referencia::CarregaBrindesEdicao(db, id, 7);
    EXPECT_EQ(trabalho(), emConjunto);

    const QString cabecalho = QStringLiteral("select * from pedido where id = :i");
    const QString itens = QStringLiteral("select * from itens_pedido where id_pedido = :i order by id");
    // Both duplicates come from one source order, so only their generated keys may differ.
    const qint64 copia = edicao.DuplicaPedido(id);
    const qint64 umAUm = referencia::DuplicaPedido(db, id);
    ASSERT_GT(copia, 0);
    ASSERT_GT(umAUm, 0);
    // Drops the first colunas cells of each row, one for the header and two for the items, so
    // generated keys stay out of the comparison.
    auto semIds = [](QList<QVariantList> ls, int colunas) {
        for (QVariantList& l : ls)
            l = l.mid(colunas);
        return ls;
    };
    EXPECT_EQ(texto(semIds(linhasDe(db, cabecalho, {{"i", copia}}), 1)),
              texto(semIds(linhasDe(db, cabecalho, {{"i", umAUm}}), 1)));
    const QStringList itensCopia = texto(semIds(linhasDe(db, itens, {{"i", copia}}), 2));
    ASSERT_EQ(itensCopia.size(), 4);
    EXPECT_EQ(itensCopia, texto(semIds(linhasDe(db, itens, {{"i", umAUm}}), 2)));
}
