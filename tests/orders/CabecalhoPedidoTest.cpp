// The order header: customer, price list, terms, payment and delivery options.
#include "CabecalhoPedido.h"
#include "PedidoFixture.h"

#include "MessageRecorder.h"

namespace {
// Bundles a fresh order state with a header bound to it, then opens the terms and loads the price
// lists, which the customer lookups and list choices below rely on. e must stay declared before h:
// members are built in declaration order, so h receives a state that is already built.
struct Cab {
    explicit Cab(Database& db, Sessao& s) : h(e, s, db)
    {
        h.AbrirPrazos();
        h.CarregaTabelasPrecos();
    }
    EstadoPedido e;
    CabecalhoPedido h;
};
}  // namespace

// Customer 1001 is accepted with no message: name, city, state, taxation, bank-slip discount and
// NF-e e-mail come from the customer, the payment type and term 3 with its interest are set, fixed
// list 1 is taken and locked, and focus moves to the term.
TEST_F(PedidoFixture, ACustomerFillsTheHeaderAndItsFixedListIsTaken)
{
    Cab c(db, sessao);
    MessageRecorder recorder;
    c.e.EdCodigo = QStringLiteral("1001");
    c.h.SaiCodigoCliente();
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_EQ(c.e.EdRazaoSocial, QStringLiteral("Revenda SC"));
    EXPECT_EQ(c.e.EdCidade, QString::fromUtf8("Florianópolis"));
    EXPECT_EQ(c.e.EdEstado, QStringLiteral("SC"));
    EXPECT_EQ(c.e.EdTributacao, QStringLiteral("NORMAL"));
    EXPECT_EQ(c.e.EdPorcDescBoleto, 1.5);
    EXPECT_EQ(c.e.EdEmailNFe, QStringLiteral("nfe@revenda.com.br"));
    EXPECT_EQ(c.e.CbFormaPagamento, QStringLiteral("Boleto"));
    EXPECT_EQ(c.e.DbPrazo, 3);
    EXPECT_EQ(c.e.CodigoPrazo, QStringLiteral("3"));
    EXPECT_EQ(c.e.JurosPrazo, 2.5);
    EXPECT_TRUE(c.e.GBEntregaDireta) << "a freight discount offers direct delivery";
    EXPECT_EQ(c.e.EdValorMinimoPedido, QStringLiteral("800,00"));
    EXPECT_EQ(c.e.CodigoTabela, 1);
    EXPECT_EQ(c.e.DbTabeladePrecos, 1);
    EXPECT_FALSE(c.e.DbTabeladePrecosHabilitado) << "a fixed list cannot be changed";
    EXPECT_EQ(c.e.foco, QStringLiteral("DbPrazo"));
    EXPECT_FALSE(c.e.labelConsumidorFinal);

    // Page changes are checked from what was read: no statement.
    const quint64 antes = db.statementCount();
    // The unchanged statement count shows the page check works only from values already loaded by
    // SaiCodigoCliente.
    EXPECT_TRUE(c.h.TrocaPagina(true));
    EXPECT_EQ(db.statementCount(), antes);
}

// Each case gives a customer code, the exact messages expected in order, and whether code and
// company name end up cleared. Warnings with limpo false keep the customer loaded; refusals with
// limpo true empty both fields.
TEST_F(PedidoFixture, CustomerRefusals)
{
    struct Caso {
        const char* codigo;
        QStringList mensagens;
        bool limpo;
    };
    const QString invalido = QString::fromUtf8(CabecalhoPedido::kMsgCodigoInvalido);
    const Caso casos[] = {
        {"1008", {invalido}, true},  // another representative's customer
        {"99999", {invalido}, true},
        {"10a", {invalido}, true},
        {"1005",  // fixed list 2 is not among this representative's lists
         {QString::fromUtf8("Cliente possui tabela fixada que não foi carregada, impossível prosseguir. Comunique o "
                            "administrador do sistema")},
         true},
        {"1017", {QString::fromUtf8("Pedido com tabela de preço travada para a Tambor, não mudar o preço!")}, false},
        {"1009", {QString::fromUtf8("Este cliente esta configurado com Pedido para ZFM.\r\nBenefícios: \r\n")}, false},
        {"1010",
         {QString::fromUtf8("Este cliente esta configurado com Pedido para ZFM.\r\nBenefícios: \r\nICMS\r\nCOFINS\r\n")},
         false},
        {"1004", {}, false},
    };
    // A new header and recorder per case, so a customer loaded by one code cannot leak into the
    // next.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        Cab c(db, sessao);
        MessageRecorder recorder;
        c.e.EdCodigo = QString::fromLatin1(k.codigo);
        c.h.SaiCodigoCliente();
        EXPECT_EQ(recorder.texts(), k.mensagens);
        EXPECT_EQ(c.e.EdCodigo.isEmpty(), k.limpo);
        EXPECT_EQ(c.e.EdRazaoSocial.isEmpty(), k.limpo);
    }
    // 1004 passes silently in the table above; it is loaded again here to check the final-consumer
    // label and that the list combo stays enabled.
    Cab c(db, sessao);
    c.e.EdCodigo = QStringLiteral("1004");
    c.h.SaiCodigoCliente();
    EXPECT_TRUE(c.e.labelConsumidorFinal);
    EXPECT_TRUE(c.e.DbTabeladePrecosHabilitado) << "no fixed list: the representative chooses";
}

// The session flag is read when the check runs, not when the header is built: it is changed at 115
// after construction and the state message disappears. With the flag on, the messages come in a
// fixed order: no list, state mismatch, then customer restriction.
TEST_F(PedidoFixture, PageChangeChecksInOrder)
{
    const QString semTabela = QString::fromUtf8("Tabela não foi selecionada!");
    const QString estado = QString::fromUtf8(
        "O Estado da Tabela de Preço é diferente ao Estado do Cliente, selecione outra Tabela de Preço!");
    const QString clienteTabela =
        QString::fromUtf8("Este cliente não pode utilizar esta tabela de preço, selecione outra tabela!");
    sessao.ValidaClienteEstadoTabelaPreco = 1;
    Cab c(db, sessao);
    MessageRecorder recorder;
    c.e.EdCodigo = QStringLiteral("1004");
    c.h.SaiCodigoCliente();
    // No list is chosen yet for 1004, so both the missing-list and the state messages appear.
    EXPECT_FALSE(c.h.TrocaPagina(true));
    EXPECT_EQ(recorder.texts(), (QStringList{semTabela, estado}));

    recorder.clear();
    // List 3 gives the state message and the customer-restriction message; list 1 then passes with
    // no message.
    c.h.ClicaTabela(3);  // a GO list that only its own customers may use
    EXPECT_FALSE(c.h.TrocaPagina(false));
    EXPECT_EQ(recorder.texts(), (QStringList{estado, clienteTabela}));
    recorder.clear();
    c.h.ClicaTabela(1);
    EXPECT_TRUE(c.h.TrocaPagina(true));
    EXPECT_TRUE(recorder.texts().isEmpty());

    sessao.ValidaClienteEstadoTabelaPreco = 0;
    c.h.ClicaTabela(3);
    // With the flag off, list 3 fails only on the customer restriction. The recorder was already
    // empty after 113, so this list holds only the new message.
    EXPECT_FALSE(c.h.TrocaPagina(true));
    EXPECT_EQ(recorder.texts(), QStringList{clienteTabela});
}

// Each typed character runs one search. "3" then "0" leaves the two active terms matching "30", in
// instalment order, and two empty calls with true bring back four terms.
TEST_F(PedidoFixture, TermSearchAndPaymentChecks)
{
    Cab c(db, sessao);
    const quint64 antes = db.statementCount();
    c.h.DigitaPrazo(u'3', false);
    c.h.DigitaPrazo(u'0', false);
    EXPECT_EQ(db.statementCount() - antes, 2u) << "one statement per character";
    QStringList achados;
    for (const Prazo& p : c.h.prazos())
        achados.append(p.descricao);
    EXPECT_EQ(achados, (QStringList{"30 DIAS", "30/60/90 DIAS"})) << "active terms only, by instalments";
    c.h.DigitaPrazo({}, true);
    c.h.DigitaPrazo({}, true);
    EXPECT_EQ(c.h.prazos().size(), 4);

    // Bonus orders need "Sem Pagamento" and term 1; other orders need "Boleto" and a term other
    // than 1. The type message always comes before the term message, and ValidaFormaPagamento
    // returns true exactly when nothing is shown.
    struct Caso {
        bool bonificado;
        const char* tipo;
        int prazo;
        QStringList mensagens;
    };
    const QString semPag = QStringLiteral("Tipo de pagamento errado, selecione \"Sem Pagamento\"!");
    const QString umDia = QStringLiteral("Prazo de pagamento errado, selecione \"01 Dias\"!");
    const QString boleto = QStringLiteral("Tipo de pagamento errado, selecione \"Boleto\"!");
    const QString outro = QStringLiteral("Prazo de pagamento errado, selecione outro prazo de pagamento!");
    const Caso casos[] = {{true, "Sem Pagamento", 1, {}},       {true, "Boleto", 2, {semPag, umDia}},
                          {true, "Boleto", 1, {semPag}},        {false, "Boleto", 2, {}},
                          {false, "Sem Pagamento", 1, {boleto, outro}}, {false, "Cheque", 3, {boleto}}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.bonificado << k.tipo << k.prazo);
        MessageRecorder recorder;
        c.e.cbBonificado = k.bonificado;
        c.e.CbFormaPagamento = QString::fromLatin1(k.tipo);
        // The same header c is reused; each case sets the bonus flag, type and term afresh before
        // validating.
        c.h.EscolhePrazo(k.prazo);
        EXPECT_EQ(c.h.ValidaFormaPagamento(), k.mensagens.isEmpty());
        EXPECT_EQ(recorder.texts(), k.mensagens);
    }

    MessageRecorder recorder;
    c.e.CbFormaPagamento = QStringLiteral("Boleto");
    // 1000 over 3 instalments gives 333,33, below the 500 minimum per bank slip, so the order is
    // refused. 1500 over 3 gives exactly 500, which passes, so the minimum is inclusive.
    EXPECT_FALSE(c.h.ValidaParcelasPagamento(3, 1000));
    EXPECT_EQ(recorder.last(), QString::fromUtf8("O valor mínimo permitido por boleto é de 500\r\nA Parcela deste "
                                                 "pedido ficou em 333,33\r\nAltere o prazo de pagamento diminuindo a "
                                                 "quantidade de parcelas"));
    EXPECT_TRUE(c.h.ValidaParcelasPagamento(3, 1500));
    EXPECT_TRUE(c.h.ValidaParcelasPagamento(2, 100)) << "one instalment";
    c.e.CbFormaPagamento = QStringLiteral("Sem Pagamento");
    // With "Sem Pagamento" the per-slip minimum is not applied; across all four calls only the
    // first message is recorded.
    EXPECT_TRUE(c.h.ValidaParcelasPagamento(3, 100));
    EXPECT_EQ(recorder.texts().size(), 1);
}

// With FOB freight and promoter-cost exemption allowed by the session, customer 1001 enables both
// groups, shows the kept freight as "1,25", and offers two carriers.
TEST_F(PedidoFixture, DeliveryOptionsExcludeEachOtherAndFreightMatchesSavedOrders)
{
    sessao.PermiteFreteFobCliente = 1;
    sessao.PermiteIsentarCustoPromotor = 1;
    Cab c(db, sessao);
    c.e.EdCodigo = QStringLiteral("1001");
    c.h.SaiCodigoCliente();
    EXPECT_TRUE(c.e.GBFreteFob);
    EXPECT_TRUE(c.e.GbCustoPromotor);
    EXPECT_EQ(c.e.EdManterCustoTexto, QStringLiteral("1,25"));
    ASSERT_EQ(c.h.transportadoras().size(), 2);
    EXPECT_EQ(c.h.transportadoras().first().Nome, QStringLiteral("Transportadora Quatorze"));

    MessageRecorder recorder;
    // Direct delivery and customer-paid freight exclude each other. Checking one while the other
    // is on returns false, shows a message and leaves it unchecked. Switching direct delivery on
    // sets the freight discount to 2, and switching it off sets it back to 0.
    EXPECT_TRUE(c.h.ClicaEntregaDireta(true));
    EXPECT_EQ(c.e.PorcDescontoFrete, 2);
    EXPECT_FALSE(c.h.ClicaFreteContaCliente(true));
    EXPECT_FALSE(c.e.CBFreteContaCliente);
    EXPECT_TRUE(c.e.CBEntregaDireta);
    EXPECT_TRUE(c.h.ClicaEntregaDireta(false));
    EXPECT_EQ(c.e.PorcDescontoFrete, 0);
    EXPECT_TRUE(c.h.ClicaFreteContaCliente(true));
    EXPECT_FALSE(c.h.ClicaEntregaDireta(true));
    EXPECT_FALSE(c.e.CBEntregaDireta);
    EXPECT_TRUE(c.e.CBFreteContaCliente);
    EXPECT_EQ(recorder.texts(),
              (QStringList{QString::fromUtf8("O Cliente já possui Entrega direta selecionada, impossível prosseguir!"),
                           QString::fromUtf8("O Cliente já possui Frete por conta do cliente selecionado, impossível "
                                             "prosseguir!")}));

    // Customer 1007 has a saved order with customer-paid freight; a transmitted one does not count.
    recorder.clear();
    // When the check fails for 1007 it returns false, shows the header page, focuses the
    // price-list combo and stores false in RetValidaPedidosFreteContaCliente. With 1 as the second
    // argument it passes and stores true. Customer 1009 passes, and only one message is shown
    // across the three calls.
    EXPECT_FALSE(c.h.ValidaPedidosFreteContaCliente(1007, 0));
    EXPECT_EQ(c.e.pagina, PaginaPedido::Dados) << "the header page is shown";
    EXPECT_EQ(c.e.foco, QStringLiteral("DbTabeladePrecos"));
    EXPECT_FALSE(c.e.RetValidaPedidosFreteContaCliente);
    EXPECT_TRUE(c.h.ValidaPedidosFreteContaCliente(1007, 1));
    EXPECT_TRUE(c.e.RetValidaPedidosFreteContaCliente);
    EXPECT_TRUE(c.h.ValidaPedidosFreteContaCliente(1009, 0));
    EXPECT_EQ(recorder.texts().size(), 1);
}
