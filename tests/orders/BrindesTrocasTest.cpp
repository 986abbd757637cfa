// Gifts and exchanges typed with an order.
#include "PedidoFixture.h"

#include "BrindesTrocas.h"
#include "MessageRecorder.h"

#include <QSqlQuery>

namespace {
const QString kInvalida = QString::fromUtf8("Quantidade inválida, verifique!");

// The gifts and exchanges pages of an order.
struct Paginas : PedidoAberto {
    // A false `carregado` opens the order in direct context, and `emMemoria` keeps typed rows out
    // of the tables. The bonus flag and the exchanges are loaded as the pages do on opening.
    Paginas(Database& db, Sessao& s, const EstadoPedido& inicial, bool carregado = true, bool emMemoria = false)
        : PedidoAberto(db, s, inicial, {.emMemoria = emMemoria, .contextoDireto = !carregado})
    {
        bt.AtualizaBonificadoPorBrindes();
        bt.CarregaTempTroca();
    }
    // Follows the screen's order: type the code, load the gift, type the quantity, save.
    void brinde(qint64 codigo, const QString& quantidade)
    {
        e.EdBrindeCodigo = QString::number(codigo);
        bt.CarregaBrinde();
        e.EdBrindeQuantidade = quantidade;
        bt.GravaBrinde();
    }
    // Follows the screen's order for an exchange: code, load the product, reason, quantity,
    // insert.
    void troca(const QString& codigo, int motivo, const QString& quantidade)
    {
        e.EdTrocaCodigo = codigo;
        bt.CarregaProdutoTroca();
        e.CbTrocaMotivo = motivo;
        e.EdTrocaQuantidade = quantidade;
        bt.InsereTroca();
    }
};

class BrindesTrocasTest : public PedidoFixture {
public:
    // Both edges of the range of exchange codes, in the order's list.
    static void SetUpTestSuite()
    {
        // Adds products 1999 and 2000 to the order's list, just inside and just outside the range
        // of exchange codes.
        PedidoFixture::SetUpTestSuite();
        s_db->run(QStringLiteral(
            "INSERT INTO tabela (cod, id, codigo_produto, produto, classificacao_fiscal, un, custofixo, pis, cofins, "
            "frete, icms, custo, versao, ativo, tipo, familia, sequenciaTabela) VALUES "
            "(50, 1, 1999, 'Troca 1999', '19021900', 'CX', 3, 1.65, 7.6, 2, 12, 10, 12, 1, 1, 'massas', 50), "
            "(51, 1, 2000, 'Troca 2000', '19021900', 'CX', 3, 1.65, 7.6, 2, 12, 10, 12, 1, 1, 'massas', 51)"));
    }

protected:
    void SetUp() override
    {
        PedidoFixture::SetUp();
        limpa();
    }
    void TearDown() override
    {
        limpa();
        PedidoFixture::TearDown();
    }
    void limpa()
    {
        // Runs before and after each test, so gift and exchange rows never carry over between
        // tests.
        db.execute(QStringLiteral("delete from temp_brinde"));
        db.execute(QStringLiteral("delete from temp_troca"));
    }
    int brindes() { return db.scalar(QStringLiteral("select count(*) from temp_brinde")).toInt(); }
    int trocas() { return db.scalar(QStringLiteral("select count(*) from temp_troca")).toInt(); }
};
}  // namespace

TEST_F(BrindesTrocasTest, AGiftIsPricedAsABonusItemTypedOnceAndBlocksTheBonusOrder)
{
    Paginas p(db, sessao, estadoPara({}));
    MessageRecorder recorder;
    EXPECT_TRUE(p.e.cbBonificadoHabilitado);
    p.e.EdBrindeCodigo = QStringLiteral("506");
    const quint64 antes = db.statementCount();
    // Loading a gift fills its name, family, stock and price, and moves focus to the quantity.
    p.bt.CarregaBrinde();
    EXPECT_EQ(p.e.EdBrindeProduto, QStringLiteral("Brinde 506"));
    EXPECT_EQ(p.e.FamiliaBrinde, QStringLiteral("Brindes"));
    EXPECT_EQ(p.e.EdSaldoEstoqueBrinde, QStringLiteral("0"));
    EXPECT_EQ(p.e.foco, QStringLiteral("EdBrindeQuantidade"));
    const QString valor = p.e.EdBrindeValor;
    EXPECT_GT(NumeroCaixa(valor), 0);
    p.e.EdBrindeQuantidade = QStringLiteral("2");
    p.bt.GravaBrinde();
    // Loading and saving together cost at most four statements.
    EXPECT_LE(db.statementCount() - antes, 4u);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    QSqlQuery q = db.query(QStringLiteral("select codigo_produto, produto, quantidade, valor, id_rep from temp_brinde"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 506);
    EXPECT_EQ(q.value(2).toDouble(), 2);
    EXPECT_EQ(q.value(3).toDouble(), NumeroCaixa(valor));
    EXPECT_EQ(q.value(4).toInt(), 7);
    // A successful save clears the typed fields.
    EXPECT_TRUE(p.e.EdBrindeCodigo.isEmpty() && p.e.EdBrindeProduto.isEmpty() && p.e.EdBrindeQuantidade.isEmpty());
    EXPECT_FALSE(p.e.cbBonificadoHabilitado) << "no bonus order while a gift exists";

    // Priced the same statement by statement.
    Paginas direto(db, sessao, estadoPara({}), false);
    // The direct-context page must price the same gift at the same value.
    direto.e.EdBrindeCodigo = QStringLiteral("506");
    // Emptying the table first keeps the direct load from being refused as a duplicate.
    db.execute(QStringLiteral("delete from temp_brinde"));
    direto.bt.AtualizaBonificadoPorBrindes();
    direto.bt.CarregaBrinde();
    EXPECT_EQ(direto.e.EdBrindeValor, valor);
    db.execute(QStringLiteral("insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor) "
                              "values (7, 506, 'Brinde 506', 2, 1)"));
    // The row inserted by hand is picked up by the first page once it refreshes its bonus state.
    p.bt.AtualizaBonificadoPorBrindes();

    // Typed again: refused until deleted.
    p.e.EdBrindeCodigo = QStringLiteral("506");
    p.bt.CarregaBrinde();
    EXPECT_EQ(recorder.last(), QString::fromUtf8(BrindesTrocas::kMsgDuplicado));
    EXPECT_TRUE(p.e.EdBrindeCodigo.isEmpty());
    // Deleting the only gift enables the bonus order again.
    ASSERT_TRUE(p.bt.ExcluiBrindeDigitado(p.bt.brindes().Value(0, QStringLiteral("id")).toLongLong()));
    EXPECT_TRUE(p.e.cbBonificadoHabilitado);
    recorder.clear();
    p.brinde(506, QStringLiteral("1"));
    EXPECT_EQ(brindes(), 1);
    EXPECT_TRUE(recorder.texts().filter(QStringLiteral("Brinde já digitado")).isEmpty());
}

TEST_F(BrindesTrocasTest, AGiftIsRefusedForItsFamilyCodeQuantityOrABonusOrder)
{
    struct Caso {
        qint64 codigo;
        const char* quantidade;
        bool bonificado;
        const char* mensagem;
    };
    const Caso casos[] = {
        {509, "1", false, "Não é possível incluir itens que não são da Família de Brindes!"},
        {501, "1", false, "Código inválido, verifique!"},
        {506, "0", false, "Quantidade inválida, verifique!"},
        {506, "-2", false, "Quantidade inválida, verifique!"},
        {506, "x", false, "Quantidade inválida, verifique!"},
        {506, "1", true, "Não é possível gravar brindes pois o pedido esta marcado para bonificado!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        Paginas p(db, sessao, estadoPara({}));
        // A bonus order refuses any gift, even a valid one.
        p.e.cbBonificado = c.bonificado;
        MessageRecorder recorder;
        p.brinde(c.codigo, QString::fromLatin1(c.quantidade));
        EXPECT_TRUE(recorder.texts().contains(QString::fromUtf8(c.mensagem))) << recorder.texts().join(u'|').toStdString();
        // A refused gift writes no row.
        EXPECT_EQ(brindes(), 0);
    }
}

TEST_F(BrindesTrocasTest, AnExchangeTakesAWholeQuantityOfAListProductFrom1000To1999)
{
    struct Caso {
        const char* codigo;
        int motivo;
        const char* quantidade;
        const char* mensagem;  // empty: inserted
    };
    // Codes must be whole numbers from 1000 to 1999 that are on the order's list, so 1999 is
    // accepted and 2000 is not. A reason of -1 means none was chosen. Non-integer text fails with
    // the integer-conversion message.
    const Caso casos[] = {
        {"501", 0, "1", "Código da troca inválido, verifique!"},
        {"", 0, "1", "Código da troca não foi digitado, verifique!"},
        {"1201", -1, "1", "Motivo da troca não foi digitado, verifique!"},
        {"1201", 0, "", "Quantidade de troca não foi digitada, verifique!"},
        {"1201", 0, "1,5", "Exception message = '1,5' is not a valid integer value"},
        {"1201", 0, "0", "Quantidade inválida, verifique!"},
        {"12a", 0, "1", "'12a' is not a valid integer value"},
        {"2000", 0, "1", "Código da troca inválido, verifique!"},
        {"1201", 1, "3", ""},
        {"1999", 1, "3", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.mensagem);
        Paginas p(db, sessao, estadoPara({}));
        MessageRecorder recorder;
        const quint64 antes = db.statementCount();
        p.troca(QString::fromLatin1(c.codigo), c.motivo, QString::fromLatin1(c.quantidade));
        if (*c.mensagem) {
            EXPECT_TRUE(recorder.texts().contains(QString::fromUtf8(c.mensagem)))
                << recorder.texts().join(u'|').toStdString();
            EXPECT_EQ(trocas(), 0);
            continue;
        }
        EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
        // A valid exchange costs at most two statements.
        EXPECT_LE(db.statementCount() - antes, 2u);
        QSqlQuery q = db.query(QStringLiteral("select codigo, produto, motivo, quantidade, id_representante from temp_troca"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Troca ") + QString::fromLatin1(c.codigo));
        // Reason 1 on the combo is stored as 2.
        EXPECT_EQ(q.value(2).toInt(), 2);
        EXPECT_EQ(q.value(3).toInt(), 3);
        EXPECT_EQ(q.value(4).toInt(), 7);
        EXPECT_EQ(p.bt.trocas().RecordCount(), 1);
        EXPECT_TRUE(p.e.EdTrocaCodigo.isEmpty() && p.e.EdTrocaProduto.isEmpty() && p.e.EdTrocaQuantidade.isEmpty());
        EXPECT_EQ(p.e.foco, QStringLiteral("EdTrocaCodigo"));
        const qint64 id = p.bt.trocas().Value(0, QStringLiteral("id")).toLongLong();
        // The first delete is declined at the confirmation, so the row stays; the second call goes
        // through.
        recorder.answers.enqueue(false);
        EXPECT_FALSE(p.bt.ExcluiTroca(id));
        EXPECT_EQ(trocas(), 1);
        EXPECT_TRUE(p.bt.ExcluiTroca(id));
        EXPECT_EQ(p.bt.trocas().RecordCount(), 0);
    }
}

// A run that writes nothing keeps its gifts and exchanges as the tables do when the list changes.
TEST_F(BrindesTrocasTest, GiftsAndExchangesOutliveAChangeOfListInMemoryAsOnTheServer)
{
    // Runs once writing to the tables and once in memory.
    for (const bool emMemoria : {false, true}) {
        SCOPED_TRACE(emMemoria ? "in memory" : "on the server");
        limpa();
        Paginas p(db, sessao, estadoPara({}), true, emMemoria);
        MessageRecorder recorder;
        p.brinde(506, QStringLiteral("2"));
        p.troca(QStringLiteral("1999"), 1, QStringLiteral("3"));
        // In memory, typed rows never reach the tables.
        EXPECT_EQ(brindes() + trocas(), emMemoria ? 0 : 2);
        // Changing the list and preparing again rebuilds the gifts and exchanges pages.
        p.e.CodigoTabela += 1;
        ASSERT_TRUE(p.pedido.prepara());
        BrindesTrocas& bt = p.pedido.brindesTrocas();
        bt.AtualizaBonificadoPorBrindes();
        bt.CarregaTempTroca();
        EXPECT_EQ(bt.brindes().RecordCount(), 1);
        EXPECT_EQ(bt.trocas().RecordCount(), 1);
        // The surviving gift still blocks the bonus order.
        EXPECT_FALSE(p.e.cbBonificadoHabilitado);
        EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    }
}
