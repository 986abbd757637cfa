// Editing, deleting and duplicating a saved order: the rows each leaves, the refusals of an
// order transmitted meanwhile, failures leaving everything as it was, and the screen.
#include "PedidoFixture.h"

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

namespace {
const QString kRefusaEdicao = QString::fromUtf8("Pedido já foi transmitido, impossível editar!");
const QString kRefusaExclusao = QString::fromUtf8("Pedido já foi transmitido, impossível excluir!");
const QString kFalhaEdicao = QStringLiteral("Falha ao editar pedido!");
const QString kPergunta = QStringLiteral("Deseja excluir este pedido?");
// A product name with both quote characters, and the exchange product also in list 2.
const char* const kProduto510 =
    "INSERT IGNORE INTO tabela (cod, id, codigo_produto, produto, classificacao_fiscal, un, custofixo, pis, cofins, "
    "frete, icms, custo, versao, ativo, tipo, familia, sequenciaTabela) VALUES "
    "(40, 1, 510, 'Pão D''Água \"Especial\"', '19021900', 'PC', 3, 1.65, 7.6, 2, 12, 6, 12, 1, 1, 'massas', 40)";
const char* const kTroca1201 =
    "INSERT INTO tabela (cod, id, codigo_produto, produto, classificacao_fiscal, un, custofixo, pis, cofins, frete, "
    "icms, custo, versao, ativo, tipo, familia, sequenciaTabela) VALUES "
    "(41, 2, 1201, 'Troca 1201 PR', '19021900', 'CX', 3, 1.65, 7.6, 2, 12, 6, 12, 1, 1, 'massas', 41)";

// Rows as text ("NULL" for an empty value), to compare typed expectations with what the server returns.
QStringList texto(const QList<QVariantList>& linhas)
{
    QStringList out;
    for (const QVariantList& l : linhas) {
        QStringList campos;
        for (const QVariant& v : l)
            campos << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << campos.join(u'|');
    }
    return out;
}

class EdicaoTest : public PedidoFixture {
public:
    static void SetUpTestSuite()
    {
        PedidoFixture::SetUpTestSuite();
        s_db->run(QString::fromUtf8(kProduto510) + u';' + QString::fromUtf8(kTroca1201) +
                  QStringLiteral(";INSERT INTO representante (id, nome) VALUES (7, 'Representante 7');"));
    }

protected:
    void SetUp() override
    {
        PedidoFixture::SetUp();
        limpa();
        outra.setProfile(s_db->profile());
        outra.open();
    }
    void TearDown() override
    {
        AntesDoPasso = {};
        for (const char* g : {"falha_temp_troca", "falha_itens"})
            outra.execute(QStringLiteral("drop trigger if exists %1").arg(QString::fromLatin1(g)));
        limpa();
        for (const char* t : {"itens_pedido", "troca", "brinde"})
            db.execute(QStringLiteral("delete from %1 where id_pedido in (select id from pedido where id_cliente = 1001)")
                           .arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("delete from pedido where id_cliente = 1001"));
        PedidoFixture::TearDown();
    }
    void limpa()
    {
        db.execute(QStringLiteral("delete from temp_brinde"));
        db.execute(QStringLiteral("delete from temp_troca"));
        db.execute(QStringLiteral("delete from temp_itens_pedido"));
    }

    // A saved order of customer 1001 on list 1: two rows of product 501 (the second a bonus),
    // the quoted name, a row with empty columns, two exchanges of 1201 and two gifts.
    qint64 pedido(const QString& status = QStringLiteral("G"), int tipoPagamento = 2, int bonificado = 0)
    {
        QSqlQuery h = db.query(
            QStringLiteral(
                "insert into pedido (id_cliente, total, desconto, liquido, tipo_pagamento, codigo_prazo, verba, comissao, "
                "porcentagem_comissao, observacao, codigo_pedido_fornecedor, calcula_st, bonificado, email_nfe, "
                "data_emissao, status, id_representante, i_doc, filial, isentacalverba, EntregaDireta, "
                "IsentaCustoPromotorPedido, FreteContaCliente, PedidoZFM, IdTransportadoraFob, TransportadoraFob, "
                "ManterPorcFrete, VlFreteFob, ObsCustoDescarga, versao, data_transmissao) values (1001, 300, 6.5, "
                "293.5, :tipo, 3, 12.25, 9.5, 3.2, 'entregar D''manhã', 'PF-1', 0, :bonificado, "
                "'compras@revenda.com.br', '2026-01-05 00:00:00', :status, 7, 1, 0, 1, 0, 1, 1, 0, 14, "
                "'Transportadora Quatorze', 1.25, 8.4, 'descarga paga', 'D 1.350', '2026-01-06')"),
            {{"tipo", tipoPagamento}, {"bonificado", bonificado}, {"status", status}});
        const qint64 id = h.lastInsertId().toLongLong();
        db.execute(QStringLiteral(
                       "insert into itens_pedido (id_pedido, codigo_produto, tabela, codigo_item_tabela, quantidade, "
                       "valor, valor_desconto, porcentagem, p_comissao_subordinada, verba, custo, custo_fixo, icms, "
                       "alic_credito_icms, pis, cofins, ir, csll, frete, promotor, desconto, p_desc_boleto, lucro, "
                       "p_lucro, juros, bonificado, BasePisCofins, PercRedBCIcms, UsaTTD, classificacaoFiscal, ipi, "
                       "vlIpi, VlSubTributaria) values "
                       "(:id, 501, 1, 1, 3, 30, 29.5, 5, 0.5, 1.25, 10, 3, 12, 0, 1.65, 7.6, 0, 0, 2, 2, 1.5, 1.5, "
                       "4.2, 10, 2.5, 0, 27.6, 0, 1, 21069010, 0, 0, 0), "
                       "(:id, 501, 1, 1, 1, 30, 30, 5, 0.5, 0, 10, 3, 12, 0, 1.65, 7.6, 0, 0, 2, 2, 0, 1.5, 4.2, 10, "
                       "2.5, 1, 27.6, 0, 1, 21069010, 0, 0, 0), "
                       "(:id, 510, 1, 2, 4, 12.75, 12.5, 4, 0.5, 0.8, 6, 3, 12, 0.4, 1.65, 7.6, 1, 1, 2, 2, 1, 0, "
                       "2.1, 8, 2.5, 0, 40.1, 10, 0, 19021900, 5, 2.55, 3.1), "
                       "(:id, 503, 1, NULL, 2, 45.9, 45.9, 6, 0.5, NULL, 20, 3, 12, NULL, 1.65, 7.6, 0, 0, 2, 2, 0, "
                       "0, 8, 10, 2.5, NULL, 91.8, 0, 0, NULL, 10, 9.18, 0)"),
                   {{"id", id}});
        db.execute(QStringLiteral("insert into troca (id_pedido, codigo_produto, motivo_troca, quantidade) values "
                                  "(:id, 1201, 1, 2), (:id, 1201, 2, 3)"),
                   {{"id", id}});
        db.execute(QStringLiteral("insert into brinde (id_pedido, codigo_produto, quantidade, valor, UsaTTD) values "
                                  "(:id, 506, 2, 4.75, 0), (:id, 509, 1, 3.2, 0)"),
                   {{"id", id}});
        return id;
    }
    // The order and all its rows but their ids.
    QStringList salvo(qint64 id)
    {
        const SqlParams p{{"i", id}};
        QList<QVariantList> out = linhasDe(db, QStringLiteral("select * from pedido where id = :i"), p);
        out += linhasDe(db, QStringLiteral("select * from itens_pedido where id_pedido = :i order by id"), p);
        out += linhasDe(db, QStringLiteral("select * from troca where id_pedido = :i order by id"), p);
        out += linhasDe(db, QStringLiteral("select * from brinde where id_pedido = :i order by id"), p);
        return texto(out);
    }
    // Every working row, without ids.
    QStringList trabalho()
    {
        QList<QVariantList> out = linhasTemp();
        out += linhasDe(db, QStringLiteral("select codigo, produto, motivo, quantidade, id_representante from temp_troca order by id"));
        out += linhasDe(db, QStringLiteral("select id_rep, codigo_produto, produto, quantidade, valor, UsaTTD from "
                                           "temp_brinde order by id"));
        return texto(out);
    }
    // An order being typed, left in the working tables by this and by another representative.
    void emAndamento()
    {
        db.execute(QStringLiteral("insert into temp_itens_pedido (CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, "
                                  "ID_REPRESENTANTE, CODIGO_TABELA) values (507, 'Produto 507', 'CX', 1, 20, 7, 1), "
                                  "(507, 'Produto 507', 'CX', 1, 20, 8, 1)"));
        db.execute(QStringLiteral("insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor) values "
                                  "(7, 506, 'Brinde 506', 9, 4.75), (8, 506, 'Brinde 506', 9, 4.75)"));
        db.execute(QStringLiteral("insert into temp_troca (codigo, produto, motivo, quantidade, id_representante) "
                                  "values (1201, 'Troca 1201', 3, 9, 7), (1201, 'Troca 1201', 3, 9, 8)"));
    }
    void transmiteNaOutra(qint64 id)
    {
        outra.execute(QStringLiteral("update pedido set status = 'E' where id = :i"), {{"i", id}});
    }

    PedidoEmDigitacao digitacao{db, sessao};
    EstadoPedido& e = digitacao.estado();
    CabecalhoPedido& cab = digitacao.cabecalho();
    ItensTemp& temp = digitacao.itens();
    EdicaoPedido edicao{e, sessao, cab, temp, db};
    std::function<void(int)>& AntesDoPasso = edicao.AntesDoPasso;
    Database outra{QStringLiteral("edicao-outra")};
};
}  // namespace

TEST_F(EdicaoTest, EditingMovesEveryRowIntoTheWorkingTablesInOneTransactionAndDeletesTheOrder)
{
    const qint64 id = pedido();
    emAndamento();
    MessageRecorder recorder;
    quint64 inicio = 0;
    quint64 transacao = 0;
    AntesDoPasso = [&](int passo) {
        if (passo == 0)
            inicio = db.statementCount();
        if (passo == 5)
            transacao = db.statementCount() - inicio + 1;  // and the COMMIT
    };
    ASSERT_TRUE(edicao.EditaPedido(id)) << recorder.texts().join(u'|').toStdString();
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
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
    EXPECT_EQ(texto(linhasDe(db, QStringLiteral("select codigo, produto, motivo, quantidade from temp_troca where "
                                                "id_representante = 7 order by id"))),
              (QStringList{"1201|Troca 1201|1|2", "1201|Troca 1201|2|3"}));
    EXPECT_EQ(texto(linhasDe(db, QStringLiteral("select codigo_produto, produto, quantidade, valor, UsaTTD from "
                                                "temp_brinde where id_rep = 7 order by id"))),
              (QStringList{"506|Brinde 506|2|4.75|0", "509|Brinde 509|1|3.2|0"}));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_itens_pedido where ID_REPRESENTANTE = 8")).toInt() +
                  db.scalar(QStringLiteral("select count(*) from temp_brinde where id_rep = 8")).toInt() +
                  db.scalar(QStringLiteral("select count(*) from temp_troca where id_representante = 8")).toInt(),
              3)
        << "another representative's order in progress stays";

    // The header as the order was saved, not as the customer's record has it.
    EXPECT_EQ(e.IdPedidoEdicao, id);
    EXPECT_EQ(e.EdCodigo, QStringLiteral("1001"));
    EXPECT_EQ(e.EdRazaoSocial, QStringLiteral("Revenda SC"));
    EXPECT_EQ(e.CodigoTabela, 1);
    EXPECT_EQ(e.DbTabeladePrecos, 1);
    EXPECT_FALSE(e.DbTabeladePrecosHabilitado);
    EXPECT_EQ(e.Versao, 12);
    EXPECT_EQ(e.DbPrazo, 3);
    EXPECT_EQ(e.CodigoPrazo, QStringLiteral("3"));
    EXPECT_EQ(e.DbJuros, 2.5);
    EXPECT_EQ(e.JurosPrazo, 2.5);
    EXPECT_EQ(e.CbFormaPagamento, QStringLiteral("Boleto"));
    EXPECT_EQ(e.EdDesconto, QStringLiteral("6,50"));
    EXPECT_EQ(e.EdEmailNFe, QStringLiteral("compras@revenda.com.br"));
    EXPECT_EQ(e.MemoObservacao, QString::fromUtf8("entregar D'manhã"));
    EXPECT_EQ(e.EdCodigoPedidoFornecedor, QStringLiteral("PF-1"));
    EXPECT_EQ(e.EdObsCustoDescarba, QStringLiteral("descarga paga"));
    EXPECT_TRUE(e.CBFreteContaCliente);
    EXPECT_TRUE(e.CBIsentarCustoPromotorPedido);
    EXPECT_FALSE(e.CBEntregaDireta);
    EXPECT_EQ(e.EdManterCustoTexto, QStringLiteral("1,25"));
    EXPECT_EQ(e.IdTransportadoraFob, 14);
    EXPECT_EQ(e.DBLTransportadora, 14);
    EXPECT_FALSE(e.cbBonificado);
    EXPECT_TRUE(e.RbMatriz);
    EXPECT_EQ(temp.itens().RecordCount(), 4) << "the working items are read again";
}

TEST_F(EdicaoTest, TheSavedPaymentTypeAndBonusComeBackSoTheOrderSavesAgainUnchanged)
{
    struct Caso {
        int tipo;
        int bonificado;
        const char* pagamento;
    };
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

TEST_F(EdicaoTest, AnOrderNotEditableIsRefusedAndLeftAsItWas)
{
    emAndamento();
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
    e.CodigoTabela = e.DbTabeladePrecos = 2;
    e.EdDesconto = QStringLiteral("1,00");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 id = pedido(c.status);
        if (c.mensagem.startsWith(u"Erro"))
            db.execute(QStringLiteral("update pedido set id_representante = 8 where id = :i"), {{"i", id}});
        AntesDoPasso = [&](int passo) {
            if (passo == 0 && c.transmiteDepois)
                transmiteNaOutra(id);
        };
        const QStringList pedidoAntes = salvo(id);
        MessageRecorder recorder;
        EXPECT_FALSE(edicao.EditaPedido(id));
        EXPECT_EQ(recorder.texts(), QStringList{c.mensagem});
        if (c.transmiteDepois) {
            EXPECT_EQ(db.scalar(QStringLiteral("select status from pedido where id = :i"), {{"i", id}}).toString(),
                      QStringLiteral("E"));
            db.execute(QStringLiteral("update pedido set status = 'G' where id = :i"), {{"i", id}});
        }
        EXPECT_EQ(salvo(id), pedidoAntes) << "order unchanged";
        EXPECT_EQ(e.EdCodigo, QStringLiteral("1005"));
        EXPECT_EQ(e.DbTabeladePrecos, 2);
        EXPECT_EQ(e.EdDesconto, QStringLiteral("1,00"));
        EXPECT_EQ(e.IdPedidoEdicao, 0);
        EXPECT_EQ(trabalho(), antes) << "the order in progress unchanged";
    }
}

TEST_F(EdicaoTest, ACopyThatFailsRollsBackAndKeepsTheOrder)
{
    struct Caso {
        const char* nome;
        const char* preparo;  // on the other connection
        QStringList mensagens;
    };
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
        EXPECT_EQ(recorder.entries.last().icon, MsgIcon::Error);
        EXPECT_EQ(salvo(id), pedidoAntes);
        EXPECT_EQ(trabalho(), antes);
        EXPECT_EQ(e.EdCodigo, QString()) << "the header as it was";
        outra.execute(QStringLiteral("drop trigger if exists falha_temp_troca"));
        outra.execute(QString::fromUtf8(kProduto510));
        limpa();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select produto from tabela where id = 1 and codigo_produto = 510")).toString(),
              QString::fromUtf8("Pão D'Água \"Especial\""));
}

TEST_F(EdicaoTest, ALinkLostDuringTheEditTriesOnceMoreInANewTransaction)
{
    const qint64 id = pedido();
    const qint64 conexao = db.serverConnectionId();
    int cortes = 0;
    AntesDoPasso = [&](int passo) {
        if (passo == 3 && cortes++ == 0)
            outra.execute(QStringLiteral("KILL CONNECTION :c"), {{"c", conexao}});
    };
    MessageRecorder recorder;
    ASSERT_TRUE(edicao.EditaPedido(id)) << recorder.texts().join(u'|').toStdString();
    EXPECT_TRUE(salvo(id).isEmpty());
    EXPECT_EQ(linhasTemp().size(), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_troca")).toInt(), 2) << "copied once";
}

TEST_F(EdicaoTest, DeletingAsksThenRemovesTheOrderWithAllItsRowsInOneTransaction)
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
        const qint64 outro = pedido();
        if (c.deOutro)
            db.execute(QStringLiteral("update pedido set id_representante = 8 where id = :i"), {{"i", id}});
        const QStringList antes = salvo(id);
        const QStringList outroAntes = salvo(outro);
        const qint64 conexao = db.serverConnectionId();
        quint64 inicio = 0;
        quint64 transacao = 0;
        int tentativas = 0;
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
        recorder.answers.enqueue(c.resposta);
        int ocupado = 0;
        EXPECT_EQ(edicao.Exclui(id, c.status, [&] { ++ocupado; }), c.excluido);
        EXPECT_EQ(recorder.texts(), c.mensagens);
        if (!recorder.entries.isEmpty() && recorder.entries.first().question) {
            EXPECT_EQ(recorder.entries.first().caption, QStringLiteral("Atenção"));
        }
        EXPECT_EQ(ocupado, c.resposta && c.status == u"G" ? 1 : 0);
        if (c.excluido) {
            EXPECT_TRUE(salvo(id).isEmpty());
            if (!c.corta) {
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

TEST_F(EdicaoTest, DuplicatingATransmittedOrderGivesASavedCopyOfHeaderAndItemsOnly)
{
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
    EXPECT_EQ(transacao, 4u);
    EXPECT_EQ(salvo(id), antes);

    QSqlQuery q = db.query(QStringLiteral("select * from pedido where id = :i"), {{"i", novo}});
    QSqlQuery o = db.query(QStringLiteral("select * from pedido where id = :i"), {{"i", id}});
    ASSERT_TRUE(q.next() && o.next());
    EXPECT_EQ(q.value("status").toString(), QStringLiteral("G")) << "head office gets it through a transmission";
    for (const char* igual : {"id_cliente", "total", "desconto", "liquido", "tipo_pagamento", "codigo_prazo", "verba",
                              "comissao", "observacao", "codigo_pedido_fornecedor", "email_nfe", "data_emissao",
                              "id_representante", "i_doc", "isentacalverba", "EntregaDireta", "FreteContaCliente",
                              "IsentaCustoPromotorPedido", "PedidoZFM", "PedidoCETributacao", "IdTransportadoraFob",
                              "TransportadoraFob", "ManterPorcFrete", "VlFreteFob", "ObsCustoDescarga"})
        EXPECT_EQ(q.value(igual), o.value(igual)) << igual;
    for (const char* vazio : {"data_transmissao", "versao"})
        EXPECT_TRUE(q.value(vazio).isNull()) << vazio;
    const QString itens = QStringLiteral(
        "select codigo_produto, tabela, codigo_item_tabela, quantidade, valor, valor_desconto, bonificado, "
        "BasePisCofins, PercRedBCIcms, UsaTTD, classificacaoFiscal, ipi, vlIpi, VlSubTributaria from itens_pedido "
        "where id_pedido = :i order by id");
    QList<QVariantList> esperado = linhasDe(db, itens, {{"i", id}});
    esperado[3][6] = 0;  // an empty bonus mark takes the column's default
    EXPECT_EQ(texto(linhasDe(db, itens, {{"i", novo}})), texto(esperado));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from troca where id_pedido = :i"), {{"i", novo}}).toInt() +
                  db.scalar(QStringLiteral("select count(*) from brinde where id_pedido = :i"), {{"i", novo}}).toInt(),
              0);
}

TEST_F(EdicaoTest, ADuplicateThatFailsLeavesNoOrder)
{
    const qint64 id = pedido();
    const qint64 conexao = db.serverConnectionId();
    struct Caso {
        const char* nome;
        bool corta;
        const char* gatilho;
        QString mensagem;
    };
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
        if (c.mensagem.contains(u'%'))
            sessao.codigoRep = 8;
        const int pedidos = db.scalar(QStringLiteral("select count(*) from pedido")).toInt();
        AntesDoPasso = [&](int passo) {
            if (passo == 3 && c.corta)
                outra.execute(QStringLiteral("KILL CONNECTION :c"), {{"c", conexao}});
        };
        MessageRecorder recorder;
        EXPECT_EQ(edicao.DuplicaPedido(id), 0);
        ASSERT_EQ(recorder.texts().size(), 1);
        if (c.mensagem.contains(u'%'))
            EXPECT_EQ(recorder.last(), c.mensagem.arg(id));
        else if (!c.mensagem.isEmpty())
            EXPECT_EQ(recorder.last(), c.mensagem);
        else
            EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("Exception message = ")));
        sessao.codigoRep = 7;
        outra.execute(QStringLiteral("drop trigger if exists falha_itens"));
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), pedidos);
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido a left join pedido b on b.id = "
                                           "a.id_pedido where b.id is null")).toInt(),
                  0);
    }
}

// The COMMIT reaches the server but its answer never comes back: the copy is found and
// reported as made, so the representative does not copy the order a second time.
TEST_F(EdicaoTest, ADuplicateWhoseCommitAnswerIsLostIsFoundAndMadeOnce)
{
    const qint64 id = pedido();
    LatencyProxy proxy(s_db->profile().host, quint16(s_db->profile().port), 0, LatencyProxy::Mode::LoseCommitAnswer);
    Database viaProxy(QStringLiteral("edicao-commit-perdido"));
    conectaPeloProxy(viaProxy, proxy.port());
    EdicaoPedido pelaRede{e, sessao, cab, temp, viaProxy};
    const int pedidos = db.scalar(QStringLiteral("select count(*) from pedido")).toInt();

    MessageRecorder recorder;
    const qint64 novo = pelaRede.DuplicaPedido(id);
    EXPECT_GT(novo, id);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), pedidos + 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido where id_pedido = :i"), {{"i", novo}}).toInt(),
              4);
}

TEST_F(EdicaoTest, SetBasedCopiesEqualTheOneByOneFlowColumnByColumn)
{
    const qint64 id = pedido();
    e.IdPedidoEdicao = id;
    e.DbJuros = 2.5;
    {
        Transaction t(db);
        EXPECT_EQ(edicao.CarregaItensEdicao(), 4);
        EXPECT_EQ(edicao.CarregaTrocasEdicao(), 2);
        EXPECT_EQ(edicao.CarregaBrindesEdicao(), 2);
        t.commit();
    }
    const QStringList emConjunto = trabalho();
    ASSERT_EQ(emConjunto.size(), 8);
    limpa();
    referencia::CarregaItensEdicao(db, id, 2.5);
    referencia::CarregaTrocasEdicao(db, id, 7);
    referencia::CarregaBrindesEdicao(db, id, 7);
    EXPECT_EQ(trabalho(), emConjunto);

    const QString cabecalho = QStringLiteral("select * from pedido where id = :i");
    const QString itens = QStringLiteral("select * from itens_pedido where id_pedido = :i order by id");
    const qint64 copia = edicao.DuplicaPedido(id);
    const qint64 umAUm = referencia::DuplicaPedido(db, id);
    ASSERT_GT(copia, 0);
    ASSERT_GT(umAUm, 0);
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

namespace {
// An order typed and saved by the program, for a customer with ST and a bank-slip discount
// (so ST reaches the allowance).
class IdaEVoltaTest : public EdicaoTest {
public:
    static void SetUpTestSuite()
    {
        EdicaoTest::SetUpTestSuite();
        s_db->run(QStringLiteral("UPDATE cliente SET porc_desconto_boleto = 2 WHERE id = 1007"));
    }

protected:
    void TearDown() override
    {
        for (const char* t : {"itens_pedido", "troca", "brinde"})
            db.execute(QStringLiteral("delete from %1 where id_pedido in (select id from pedido where id_cliente = 1007 "
                                      "and id_representante = 7 and total > 0)")
                           .arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("delete from pedido where id_cliente = 1007 and id_representante = 7 and total > 0"));
        EdicaoTest::TearDown();
    }
    // The pieces of the order screen over the customer's list, once the connection is open.
    struct Tela {
        Tela(IdaEVoltaTest& t)
            : preco(t.digitacao.preco()), entrada(t.digitacao.entrada()), totais(t.digitacao.totais()),
              bt(t.digitacao.brindesTrocas()), gravacao(t.digitacao.gravacao())
        {
        }
        PrecoItem& preco;
        EntradaItem& entrada;
        TotaisPedido& totais;
        BrindesTrocas& bt;
        GravacaoPedido& gravacao;
    };
    void digita(Tela& t, qint64 codigo, const char* quantidade, int nivel, const char* valor = nullptr)
    {
        e.EdCodigoProduto = QString::number(codigo);
        t.preco.CarregaProduto(codigo, false);
        e.EdQuantidade = QString::fromLatin1(quantidade);
        ASSERT_TRUE(t.entrada.ValidaQuantidade());
        t.preco.MudaNivel(nivel);
        if (valor)
            e.EdValor = QString::fromLatin1(valor);
        t.entrada.EntraEdPorc();
    }
    // Every column of the order and its rows but ids and dates.
    QStringList gravado(qint64 id)
    {
        const QString sqls[] = {
            QStringLiteral("select * from pedido where id = :i"),
            QStringLiteral("select * from itens_pedido where id_pedido = :i order by codigo_produto, codigo_item_tabela"),
            QStringLiteral("select * from troca where id_pedido = :i order by codigo_produto, motivo_troca"),
            QStringLiteral("select * from brinde where id_pedido = :i order by codigo_produto")};
        QStringList out;
        for (const QString& sql : sqls) {
            QSqlQuery q = db.query(sql, {{"i", id}});
            while (q.next()) {
                QStringList campos;
                for (int n = 0; n < q.record().count(); ++n) {
                    const QString nome = q.record().fieldName(n);
                    if (nome == u"id" || nome == u"id_pedido" || nome.startsWith(u"data_"))
                        continue;
                    campos << nome + u'=' + (q.value(n).isNull() ? QStringLiteral("NULL") : q.value(n).toString());
                }
                out << campos.join(u'|');
            }
        }
        return out;
    }
};
}  // namespace

TEST_F(IdaEVoltaTest, AnOrderEditedAndSavedAgainUnchangedIsTheSameOrder)
{
    MessageRecorder recorder;
    cab.CarregaTabelasPrecos();
    cab.AbrirPrazos();
    e.EdCodigo = QStringLiteral("1007");
    ASSERT_TRUE(cab.CarregaCliente(e.EdCodigo));
    ASSERT_TRUE(cab.AtribuiTabelaAoCliente(1));
    ASSERT_EQ(e.EdPorcDescBoleto, 2);
    ASSERT_EQ(e.DbJuros, 1.5) << "the customer's term";
    e.MemoObservacao = QStringLiteral("entregar cedo");
    Tela t(*this);
    temp.CarregaTempItensPedido();
    // Three levels, typed prices and a list price, IPI, ST and TTD (501 in RJ).
    digita(t, 501, "10", 2, "41,37");
    digita(t, 503, "7", 1);
    digita(t, 507, "6", 3, "19,90");
    ASSERT_GT(db.scalar(QStringLiteral("select VLSubTributaria from temp_itens_pedido where CODIGO = 501")).toDouble(), 0);
    e.EdBrindeCodigo = QStringLiteral("506");
    t.bt.CarregaBrinde();
    e.EdBrindeQuantidade = QStringLiteral("2");
    t.bt.GravaBrinde();
    e.EdTrocaCodigo = QStringLiteral("1201");
    t.bt.CarregaProdutoTroca();
    e.CbTrocaMotivo = 1;
    e.EdTrocaQuantidade = QStringLiteral("3");
    t.bt.InsereTroca();
    e.EdDesconto = QStringLiteral("17,00");
    t.totais.RecalculaPedido();
    ASSERT_TRUE(t.gravacao.Grava()) << recorder.texts().join(u'|').toStdString();
    const qint64 id = e.IdPedidoGravado;
    const QStringList original = gravado(id);
    ASSERT_EQ(original.size(), 6) << "header, three items, an exchange and a gift";

    // Edited as the screen does, then saved again without touching anything.
    ASSERT_TRUE(edicao.EditaPedido(id)) << recorder.texts().join(u'|').toStdString();
    t.totais.SomaItens();
    t.totais.RecalculaPedido();
    ASSERT_TRUE(t.gravacao.Grava()) << recorder.texts().join(u'|').toStdString();
    ASSERT_NE(e.IdPedidoGravado, id);
    EXPECT_TRUE(gravado(id).isEmpty());
    const QStringList depois = gravado(e.IdPedidoGravado);
    ASSERT_EQ(depois.size(), original.size());
    for (int n = 0; n < depois.size(); ++n) {
        const QStringList a = original[n].split(u'|'), b = depois[n].split(u'|');
        ASSERT_EQ(a.size(), b.size());
        for (int c = 0; c < a.size(); ++c)
            EXPECT_EQ(b[c].toStdString(), a[c].toStdString()) << "row " << n;
    }
}

namespace {
class EdicaoTelaTest : public EdicaoTest {
protected:
    void SetUp() override
    {
        EdicaoTest::SetUp();
        tela = std::make_unique<TFormPedido>(db, sessao);
        tela->resize(1000, 760);
        tela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    }
    void TearDown() override
    {
        tela->hide();
        tela.reset();
        EdicaoTest::TearDown();
    }
    template <class T = QLineEdit>
    T* w(const char* nome)
    {
        return acha<T>(tela.get(), nome);
    }
    std::unique_ptr<TFormPedido> tela;
};
}  // namespace

TEST_F(EdicaoTelaTest, EditingOnTheScreenLoadsTheHeaderItemsGiftsAndExchangesIntoThePages)
{
    const qint64 id = pedido();
    const qint64 transmitido = pedido(QStringLiteral("E"));
    MessageRecorder recorder;
    tela->EditaPedido(transmitido, QStringLiteral("E"));
    EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8("Pedido não pode ser editado quando já foi transmitido!")});
    EXPECT_EQ(w<QTabWidget>("PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    EXPECT_EQ(w("EdCodigo")->text(), QString());

    recorder.clear();
    tela->EditaPedido(id, QStringLiteral("G"));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Pedido editado com sucesso!")});
    EXPECT_FALSE(QApplication::overrideCursor()) << "the busy cursor is gone";
    EXPECT_EQ(w<QTabWidget>("PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    EXPECT_EQ(w<QTabWidget>("PageControl2")->currentWidget()->objectName(), QStringLiteral("tsDados"));
    EXPECT_EQ(w("EdCodigo")->text(), QStringLiteral("1001"));
    EXPECT_FALSE(w("EdCodigo")->isEnabled()) << "the header is locked with items";
    EXPECT_EQ(w("EdRazaoSocial")->text(), QStringLiteral("Revenda SC"));
    EXPECT_EQ(w("EdEmailNFe")->text(), QStringLiteral("compras@revenda.com.br"));
    EXPECT_EQ(w<QComboBox>("DbTabeladePrecos")->currentText(), QStringLiteral("SC - Tabela Matriz"));
    EXPECT_EQ(w<QComboBox>("DbPrazo")->currentText(), QStringLiteral("30/60/90 DIAS"));
    EXPECT_EQ(w("DbJuros")->text(), QStringLiteral("2,50"));
    EXPECT_EQ(w<QComboBox>("CbFormaPagamento")->currentText(), QStringLiteral("Boleto"));
    EXPECT_TRUE(w<QCheckBox>("CBFreteContaCliente")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("CBIsentarCustoPromotorPedido")->isChecked());
    EXPECT_EQ(w<QComboBox>("DBLTransportadora")->currentText(), QStringLiteral("Transportadora Quatorze"));
    EXPECT_EQ(w<QPlainTextEdit>("MemoObservacao")->toPlainText(), QString::fromUtf8("entregar D'manhã"));
    EXPECT_EQ(w("EdCodigoPedidoFornecedor")->text(), QStringLiteral("PF-1"));
    EXPECT_EQ(w("EdObsCustoDescarba")->text(), QStringLiteral("descarga paga"));
    // The order's discount, spread again over the items in cents.
    EXPECT_NEAR(NumeroCaixa(w("EdDesconto")->text()), 6.5, 0.05) << w("EdDesconto")->text().toStdString();
    EXPECT_FALSE(w("EdValorProdutos")->text().isEmpty());
    EXPECT_NE(w("EdValorProdutos")->text(), QStringLiteral("0,00")) << "the totals of the loaded items";
    EXPECT_EQ(w<QTableView>("DbGrid2")->model()->rowCount(), 4);
    EXPECT_EQ(w<QTableView>("DBGrid3")->model()->rowCount(), 2);
    EXPECT_EQ(w<QTableView>("DBGrid4")->model()->rowCount(), 2);
    EXPECT_TRUE(salvo(id).isEmpty());

    // Closing is refused while the reloaded items wait to be saved again.
    recorder.clear();
    tela->close();
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(recorder.last(), QString::fromUtf8("Tela não pode ser fechada com itens digitados, primeiro grave o pedido!"));
}

TEST_F(EdicaoTelaTest, DeletingAndDuplicatingFromTheScreen)
{
    const qint64 id = pedido(QStringLiteral("E"));
    MessageRecorder recorder;
    tela->DuplicaPedido(id, QStringLiteral("E"));
    const qint64 copia = db.scalar(QStringLiteral("select max(id) from pedido")).toLongLong();
    ASSERT_GT(copia, id);
    EXPECT_EQ(db.scalar(QStringLiteral("select status from pedido where id = :i"), {{"i", copia}}).toString(),
              QStringLiteral("G"));

    tela->ExcluiPedido(id, QStringLiteral("E"));
    EXPECT_EQ(recorder.last(), kRefusaExclusao);
    recorder.clear();
    recorder.answers.enqueue(true);
    tela->ExcluiPedido(copia, QStringLiteral("G"));
    EXPECT_EQ(recorder.texts(), QStringList{kPergunta});
    EXPECT_TRUE(salvo(copia).isEmpty());
    EXPECT_FALSE(salvo(id).isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());
}
