// Item entry: the quantity, price and family rules, writing the working row, the next
// product, deleting and marking items.
#include "PedidoFixture.h"

#include "Formato.h"
#include "MessageRecorder.h"

#include <QSignalSpy>
#include <QSqlQuery>

namespace {
// Expected refusal texts, compared exactly with what the rules return, so any change of wording in
// the rules must be made here too. Zero, negative, empty and non-numeric quantities all get this
// first one.
const QString kInvalida = QString::fromUtf8("Quantidade inválida, verifique!");
// Rule 1's refusal: in the table it accepts 2.5 and refuses 2.25 and 2.3, so only half units pass.
const QString kMeia =
    QString::fromUtf8("Quantidade inválida para este produto, permitido a venda de 0,5 caixa/fardo, verifique!");
// Rule 2's refusal: it accepts 2.3 and refuses 2.25, so only one decimal place passes.
const QString kDecimos =
    QString::fromUtf8("Quantidade inválida para este produto, permitido fração de 0,1 .. 0,9 caixa/fardo!");
// Rule 0's refusal: 1.5 is refused and 3 accepted, so only whole quantities pass.
const QString kInteira = QString::fromUtf8("Quantidade para este produto não pode ser fracionada, verifique!");
// Shown when the permission is "N" and the quantity has a fraction; a whole 2 under "N" passes.
const QString kSemPermissao = QString::fromUtf8("Você não tem permissão para vender fracionado!");
const QString kMistura = QString::fromUtf8(
    "Impossível digitar produtos promocinais juntos de produtos de vendas. Favor gravar pedido e incluir novo pedido!");
}  // namespace

// The permission check runs first, and the fraction rule runs only when it passes. So {1.5, 2,
// "N"} gets the permission message even though rule 2 alone would accept 1.5. An unknown rule such
// as 7 accepts 2.5.
TEST(ItemRules, QuantityFractionAndPermission)
{
    struct Caso {
        double quantidade;
        int regra;
        const char* permissao;
        // An empty expected message means the quantity is accepted, and then the focus control
        // must be empty too.
        QString esperada;  // empty: accepted
    };
    const Caso casos[] = {
        {2.5, 1, "S", {}},        {2.25, 1, "S", kMeia},   {2.3, 2, "S", {}},         {2.3, 1, "S", kMeia},
        {2.25, 2, "S", kDecimos}, {1.5, 0, "S", kInteira}, {3, 0, "S", {}},           {0, 3, "S", kInvalida},
        {-1, 2, "S", kInvalida},  {1.5, 2, "N", kSemPermissao}, {2, 0, "N", {}},      {2.5, 7, "S", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.quantidade << " rule " << c.regra << " permission " << c.permissao);
        // Same order as on the screen: permission first, then fraction, so at most one message
        // comes back.
        TVerificacao v = ValidaVendaFracionada(QString::fromLatin1(c.permissao), c.quantidade);
        if (v.ok())
            v = ValidaFracaoQuantidade(c.quantidade, c.regra);
        EXPECT_EQ(v.mensagem, c.esperada);
        // Each refusal names the box to focus, EdQuantidade for every quantity rule; acceptance
        // names none.
        EXPECT_EQ(v.controle, c.esperada.isEmpty() ? QString() : QStringLiteral("EdQuantidade"));
    }
}

TEST(ItemRules, MinimumPriceAndFamilies)
{
    // With a first argument of 0 the minimum applies with a one-cent tolerance: 9.99 against 10
    // passes and 9.98 fails. The message shows the minimum with two decimals and a comma.
    EXPECT_TRUE(ValidaPrecoMinimo(0, 9.99, 10).ok()) << "one cent of tolerance";
    EXPECT_EQ(ValidaPrecoMinimo(0, 9.98, 10).mensagem, QString::fromUtf8("Produto com preço mínimo de 10,00"));
    EXPECT_EQ(ValidaPrecoMinimo(0, 9.98, 10).controle, QStringLiteral("EdValor"));
    // A first argument of 1 lets the same 9.98 through, so the minimum is skipped altogether.
    EXPECT_TRUE(ValidaPrecoMinimo(1, 9.98, 10).ok()) << "sale below the list allowed";

    const QString vendas = QStringLiteral("massas");
    const QString marketing = QStringLiteral("Produtos Marketing");
    // "Brindes" is refused even when the order holds no family yet, because gifts have their own
    // page.
    EXPECT_EQ(ValidaFamiliaProduto(QStringLiteral("Brindes"), {}).mensagem,
              QString::fromUtf8("Nesta nela não é permitida a digitação de brindes!"));
    // The two groups do not mix in either direction: a sales family after marketing, or marketing
    // after anything that is not marketing. Several sales families together pass.
    EXPECT_EQ(ValidaFamiliaProduto(vendas, {marketing}).mensagem, kMistura);
    EXPECT_EQ(ValidaFamiliaProduto(marketing, {vendas, marketing}).mensagem, kMistura);
    EXPECT_TRUE(ValidaFamiliaProduto(marketing, {marketing}).ok());
    EXPECT_TRUE(ValidaFamiliaProduto(vendas, {vendas, QStringLiteral("outra")}).ok());
}


// Walks one item from quantity check to saved row, using the fixture's product 501 (cost 10,
// commission 5, and so on), then checks how the screen is left for the next product.
TEST_F(PedidoFixture, AWrittenItemCarriesItsRatesAndItsAllowanceAtTheTypedPrice)
{
    PedidoAberto p(db, sessao, estadoPara({}));
    MessageRecorder recorder;
    p.carrega(501, QStringLiteral("3"));
    ASSERT_TRUE(p.entrada.ValidaQuantidade());
    // The history returns the representative's last sale of 501, chosen by the highest id, not by
    // date; the fixture's value is 6.
    EXPECT_EQ(p.entrada.historico().value("QUANT").toDouble(), 6) << "the last sale by id";
    // Saved before the price is typed so that the test can show below that 30 is above the
    // calculated price, which is what makes the allowance positive.
    const double calculado = p.e.PrecoProduto;
    p.e.EdValor = QStringLiteral("30,00");
    p.entrada.EntraEdPorc();
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();

    // Only representative 7's working rows, so rows of other representatives in the shared table
    // do not affect the result.
    QSqlQuery q = db.query(QStringLiteral("select * from temp_itens_pedido where id_representante = 7"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("CODIGO").toInt(), 501);
    EXPECT_EQ(q.value("QUANTIDADE").toDouble(), 3);
    EXPECT_EQ(q.value("VALOR").toDouble(), 30);
    EXPECT_EQ(q.value("CUSTO").toDouble(), 10);
    EXPECT_EQ(q.value("P_COMISSAO").toDouble(), 5);
    EXPECT_EQ(q.value("P_LUCRO").toDouble(), 10);
    EXPECT_EQ(q.value("PROMOTOR").toDouble(), 2);
    EXPECT_EQ(q.value("P_COMISSAO_SUBORDINADA").toDouble(), 0.5);
    EXPECT_EQ(q.value("JUROS").toDouble(), 1.5);
    EXPECT_EQ(q.value("CODIGO_ITEM_TABELA").toInt(), 1);
    EXPECT_EQ(q.value("BONIFICADO").toString(), QStringLiteral("0"));
    EXPECT_EQ(q.value("Classificao_Fiscal").toString(), QStringLiteral("21069010"));
    EXPECT_EQ(q.value("FAMILIA").toString(), QStringLiteral("massas"));
    // The screen keeps the id of the row it wrote, which later edits and deletes use.
    EXPECT_EQ(q.value("id").toLongLong(), p.e.idTempItens);

    // The allowance of the typed price, three decimals: selling above the calculated price earns.
    EXPECT_GT(30, calculado);
    EXPECT_GT(q.value("VERBA").toDouble(), 0);
    // VERBA is saved rounded to three decimals, so it matches the screen's value only to within
    // half a thousandth.
    EXPECT_NEAR(q.value("VERBA").toDouble(), p.e.ValorVerba, 0.0005);

    // The next product of the list's sequence is shown, the quantity stays.
    EXPECT_EQ(p.e.EdCodigoProduto, QStringLiteral("502"));
    // The next product is shown even though its name marks it inactive; the sequence does not skip
    // it here.
    EXPECT_EQ(p.e.EdProduto, QStringLiteral("Produto 502 inativo"));
    EXPECT_EQ(p.e.EdValor, QString());
    EXPECT_EQ(p.e.EdQuantidade, QStringLiteral("3"));
    EXPECT_EQ(p.e.foco, QStringLiteral("EdCodigoProduto"));
    EXPECT_EQ(p.e.TipoUltimoProduto, 1);
    EXPECT_EQ(p.e.UltimoValorDigitado, 30);
}

// Each bad value must give exactly one message and focus its own box, keep product 503 loaded, and
// write nothing. The same order object is reused, so the empty table also proves that earlier
// cases wrote nothing.
TEST_F(PedidoFixture, NothingIsWrittenForAQuantityOrPriceThatIsNoNumber)
{
    PedidoAberto p(db, sessao, estadoPara({}));
    struct Caso {
        const char* quantidade;
        const char* valor;
        const char* mensagem;
        const char* foco;
    };
    const Caso casos[] = {{"", "10,00", "Quantidade inválida, verifique!", "EdQuantidade"},
                          {"0", "10,00", "Quantidade inválida, verifique!", "EdQuantidade"},
                          {"-2", "10,00", "Quantidade inválida, verifique!", "EdQuantidade"},
                          {"1,2,3", "10,00", "Quantidade inválida, verifique!", "EdQuantidade"},
                          {"2", "1,0,0", "Valor inválido, verifique!", "EdValor"},
                          {"2", "", "Valor inválido, verifique!", "EdValor"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quantidade + std::string(" / ") + c.valor);
        // A fresh recorder for each case, so every case's message count starts at zero.
        MessageRecorder recorder;
        p.carrega(503, QString::fromUtf8(c.quantidade));
        p.e.EdValor = QString::fromUtf8(c.valor);
        p.entrada.GravaItem();
        EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(p.e.foco, QString::fromUtf8(c.foco));
        EXPECT_EQ(p.e.EdCodigoProduto, QStringLiteral("503")) << "the item stays in the boxes";
        EXPECT_TRUE(linhasTemp().isEmpty());
    }
}

TEST_F(PedidoFixture, RefusedItemsLeaveTheTableAndGoToTheNextProduct)
{
    // Set before the order is built; with it at "N", the price below the minimum is refused below.
    sessao.LibPreco = QStringLiteral("N");
    PedidoAberto p(db, sessao, estadoPara({}));
    MessageRecorder recorder;

    // Below the minimum: refused while appending, the next product is prepared.
    p.carrega(503, QStringLiteral("1"));
    const QString minimo = FormatFloat(QStringLiteral("0.00"), p.e.PrecoProduto);
    // Two cents below the minimum, which is past the one-cent tolerance, so the price is refused.
    p.e.EdValor = FormatFloat(QStringLiteral("0.00"), p.e.PrecoProduto - 0.02);
    p.entrada.EntraEdPorc();
    EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8("Produto com preço mínimo de ") + minimo});
    EXPECT_TRUE(linhasTemp().isEmpty());
    // Unlike a family refusal, a price refusal still moves on: 501 follows 503 in this list's
    // sequence.
    EXPECT_EQ(p.e.EdCodigoProduto, QStringLiteral("501"));

    // 507 may be sold below the list; the same product twice is refused by the server.
    recorder.clear();
    // 507 may be sold below the list, so 1,00 is accepted silently. Only the second 507 produces a
    // message, and the one-message check depends on that.
    p.carrega(507, QStringLiteral("1"), QStringLiteral("1,00"));
    p.entrada.EntraEdPorc();
    p.carrega(507, QStringLiteral("2"));
    p.entrada.EntraEdPorc();
    ASSERT_EQ(recorder.texts().size(), 1);
    // The duplicate is caught by the server on insert, and the shown text starts with the entry's
    // own message, followed by what the server said.
    EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(EntradaItem::kMsgDuplicado)));
    EXPECT_EQ(linhasTemp().size(), 1);
    EXPECT_EQ(p.e.EdCodigoProduto, QStringLiteral("508"));

    // A marketing product does not join sales products.
    recorder.clear();
    p.carrega(505, QStringLiteral("1"));
    p.entrada.EntraEdPorc();
    EXPECT_EQ(recorder.texts(), QStringList{kMistura});
    EXPECT_EQ(p.e.foco, QStringLiteral("EdCodigoProduto"));
    // A family refusal leaves the product and focus in the code box, so it can be corrected,
    // instead of moving on.
    EXPECT_EQ(p.e.EdCodigoProduto, QStringLiteral("505")) << "a family refusal stays on the product";

    // After the last product of the sequence the code box is left empty.
    recorder.clear();
    p.carrega(508, QStringLiteral("1,5"));
    // 508 accepts 1,5 under its fraction rule, so the append below runs. After the last product
    // the code box is left empty.
    ASSERT_TRUE(p.entrada.ValidaQuantidade());
    p.entrada.EntraEdPorc();
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_EQ(p.e.EdCodigoProduto, QString());
    EXPECT_EQ(linhasTemp().size(), 2);
}

TEST_F(PedidoFixture, DeleteAsksAndTheGridMarkToggles)
{
    PedidoAberto p(db, sessao, estadoPara({}));
    // The screen locks its header when the items grid is reset with items in it.
    DataSource grade(&p.temp.itens());
    QSignalSpy bloqueios(&grade, &QAbstractItemModel::modelReset);
    MessageRecorder recorder;
    for (qint64 codigo : {503, 501}) {
        p.carrega(codigo, QStringLiteral("1"));
        const qsizetype antes = bloqueios.count();
        p.entrada.EntraEdPorc();
        EXPECT_GT(bloqueios.count(), antes) << codigo;
        EXPECT_TRUE(p.temp.temItens()) << codigo;
    }
    ASSERT_EQ(p.temp.itens().RecordCount(), 2);

    // The mark toggles "" <-> "X"; the "0" of a typed row stays.
    EXPECT_FALSE(p.entrada.MarcaItemBonificado(0));
    db.execute(QStringLiteral("update temp_itens_pedido set BONIFICADO = '' where CODIGO = 503"));
    // The working rows are reloaded so the grid sees the changed BONIFICADO; the toggle reads the
    // loaded value.
    p.temp.CarregaTempItensPedido();
    EXPECT_TRUE(p.entrada.MarcaItemBonificado(0));
    EXPECT_EQ(p.temp.itens().Value(0, QStringLiteral("BONIFICADO")).toString(), QStringLiteral("X"));
    // Marking moves the cursor to the next row, while the argument 0 still addresses row 0 on the
    // next call.
    EXPECT_EQ(p.temp.itens().RecNo(), 1) << "moves to the next row";
    EXPECT_TRUE(p.entrada.MarcaItemBonificado(0));
    EXPECT_EQ(p.temp.itens().Value(0, QStringLiteral("BONIFICADO")).toString(), QString());

    // With the first row marked, the same product can be typed once more.
    EXPECT_TRUE(p.entrada.MarcaItemBonificado(0));
    p.carrega(503, QStringLiteral("2"));
    p.entrada.EntraEdPorc();
    EXPECT_EQ(p.temp.itens().RecordCount(), 3);

    const qint64 id = p.temp.itens().Value(1, QStringLiteral("id")).toLongLong();
    // The answers are taken in order: the first confirmation is answered No, so nothing is
    // deleted; the second is answered Yes.
    recorder.answers.enqueue(false);
    recorder.answers.enqueue(true);
    EXPECT_FALSE(p.entrada.ExcluiItem(id));
    EXPECT_EQ(linhasTemp().size(), 3);
    EXPECT_TRUE(p.entrada.ExcluiItem(id));
    EXPECT_EQ(linhasTemp().size(), 2);
    // Two rows remain, so the last row is index 1.
    EXPECT_EQ(p.temp.itens().RecNo(), 1) << "the grid goes to the last row";
    ASSERT_EQ(recorder.entries.size(), 2);
    EXPECT_TRUE(recorder.entries[0].question);
    EXPECT_EQ(recorder.entries[0].text, QStringLiteral("Deseja excluir este iten?"));
}

TEST_F(PedidoFixture, OpeningEmptiesOnlyThisRepresentativesWorkingRows)
{
    // Working rows for representatives 7 and 8 in each of the three tables, so the test can show
    // that only 7's rows go.
    s_db->run(QStringLiteral(
        "insert into temp_itens_pedido (CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, ID_REPRESENTANTE) values "
        "(501, 'a', 'CX', 1, 1, 7), (503, 'b', 'CX', 1, 1, 8);"
        "insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor) values (7, 501, 'a', 1, 1), "
        "(8, 501, 'a', 1, 1);"
        "insert into temp_troca (codigo, produto, motivo, quantidade, id_representante) values (501, 'a', 1, 1, 7), "
        "(501, 'a', 1, 1, 8)"));
    ItensTemp temp(db, 7);
    const quint64 antes = db.statementCount();
    temp.LimpaTemporarias();
    // One DELETE per table, filtered by representative, with no per-row statements.
    EXPECT_EQ(db.statementCount() - antes, 3u) << "one DELETE per table";
    for (const char* sql : {"select id_representante from temp_itens_pedido", "select id_rep from temp_brinde",
                            "select id_representante from temp_troca"}) {
        QSqlQuery q = db.query(QString::fromLatin1(sql));
        ASSERT_TRUE(q.next()) << sql;
        EXPECT_EQ(q.value(0).toInt(), 8) << sql;
        EXPECT_FALSE(q.next()) << sql;
    }
    // The gift and exchange rows of representative 8 are removed here, since other tests count
    // those tables.
    s_db->run(QStringLiteral("delete from temp_brinde; delete from temp_troca"));
}
