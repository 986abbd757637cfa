/*
 * Exercises the gift projection: how a period number is built, how a typed gift is validated,
 * registering gifts in an open period, looking gifts up, deleting them and computing the balance.
 * Fixture tests use two sessions. `db` drives TBrindes, and `outra` reads back what another
 * session can see once `db` has committed. The helpers turn rows into comparable maps.
 * linhasCalculo reads the working table CalculaProjetaCompraBrindeRep, linhasProjecao flattens the
 * screen's projection dataset, and conta counts rows of ProjetaCompraBrindeRep.
 */
#include "Brindes.h"
#include "BrindesFixture.h"
#include "MesesBrindes.h"
#include "QtPrinters.h"

#include <QMap>
#include <QThread>

#include <thread>

namespace {
// The working rows of a representative as product -> "qt/venda/carteira/saldo".
QMap<int, QString> linhasCalculo(Database& db, int rep)
{
    // The tests pass the second session here, so the map holds only what the computing session has
    // committed.
    QSqlQuery q = db.query(QStringLiteral("SELECT fk_produto_id, Qt, Venda, Carteira, Saldo, Periodo FROM "
                                          "CalculaProjetaCompraBrindeRep WHERE fk_pessoaRepresentante_id = :r"),
                           {{"r", rep}});
    QMap<int, QString> linhas;
    // Keyed by product, so a later row for the same product replaces an earlier one. For example,
    // product 11 with Qt 10, Venda 4, Carteira 8, Saldo -2 in period 202612 becomes
    // "10/4/8/-2@202612".
    while (q.next())
        linhas.insert(q.value(0).toInt(), QStringLiteral("%1/%2/%3/%4@%5")
                                              .arg(q.value(1).toInt())
                                              .arg(q.value(2).toInt())
                                              .arg(q.value(3).toInt())
                                              .arg(q.value(4).toInt())
                                              .arg(q.value(5).toInt()));
    return linhas;
}

// Uses the same format but without the period, so the working table and the screen's rows can be
// compared once the period is dropped.
QMap<int, QString> linhasProjecao(const DataSet& p)
{
    QMap<int, QString> linhas;
    for (int r = 0; r < p.RecordCount(); ++r)
        linhas.insert(p.Value(r, "Codigo").toInt(), QStringLiteral("%1/%2/%3/%4")
                                                        .arg(p.Value(r, "QT").toInt())
                                                        .arg(p.Value(r, "Venda").toInt())
                                                        .arg(p.Value(r, "Carteira").toInt())
                                                        .arg(p.Value(r, "Saldo").toInt()));
    return linhas;
}

// The condition is appended as written, so "1" counts every row of the table.
int conta(Database& db, const QString& where)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ProjetaCompraBrindeRep WHERE ") + where).toInt();
}
}  // namespace

// The period is the year followed by the month as a number. For example, "2024" and "09" give
// 20249, and "11" gives 202511.
TEST(Periodo, YearFollowedByTheMonthWithoutLeadingZero)
{
    const struct {
        QString ano, mes;
        int periodo;
    } casos[] = {{"2025", "1", 20251}, {"2025", "01", 20251}, {"2025", "11", 202511}, {"2024", "09", 20249},
                 {"2026", "12", 202612}};
    // Each case must also survive the round trip from period back to year and month.
    for (const auto& c : casos) {
        EXPECT_EQ(Periodo(c.ano, c.mes), c.periodo) << c.ano.toStdString() << "/" << c.mes.toStdString();
        const AnoMes am = AnoMesDoPeriodo(c.periodo);
        EXPECT_EQ(Periodo(am.ano, am.mes), c.periodo);
    }
    EXPECT_EQ(AnoMesDoPeriodo(20271).mes, 1);
    EXPECT_EQ(AnoMesDoPeriodo(202612).ano, 2026);
    // AnoMesDoPeriodo reports month 0 both for a month written with a leading zero and for a month
    // above 12.
    EXPECT_EQ(AnoMesDoPeriodo(202601).mes, 0);  // no period writes a leading zero
    EXPECT_EQ(AnoMesDoPeriodo(202613).mes, 0);
}

// Year is checked first, then the loaded gift (both code and name must be present), then the
// quantity. Each failure names the control that receives focus.
TEST(ValidaBrinde, ChecksInOrderWithMessageAndFocus)
{
    const EntradaBrinde certo{"2027", "01", "11", "CANETA", "6"};
    const struct {
        EntradaBrinde e;
        QString mensagem, controle;
    } casos[] = {
        {{"", "01", "", "", ""}, "Ano não foi selecionado", "EdAno"},
        {{"2027", "01", "", "CANETA", ""}, "Brinde não carregado", "EdCodigo"},
        {{"2027", "01", "11", "", "6"}, "Brinde não carregado", "EdCodigo"},  // code typed, no gift loaded
        {{"2027", "01", "11", "CANETA", " "}, "Quantidade não foi digitada", "EdQuantidade"},
        {{"2027", "01", "11", "CANETA", "0"}, "Quantidade inválida", "EdQuantidade"},
        {{"2027", "01", "11", "CANETA", "-3"}, "Quantidade inválida", "EdQuantidade"},
        {{"2027", "01", "11", "CANETA", "2,5"}, "Quantidade inválida", "EdQuantidade"},
        {certo, "", ""},
    };
    // A blank quantity counts as not typed. Zero, negatives and "2,5" fail as not being a positive
    // whole number, and the valid entry returns an empty message and control.
    for (const auto& c : casos) {
        const TVerificacao r = ValidaBrinde(c.e);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.controle, c.controle);
    }
}

// Both inserts are pending rows of period 20271 for representative 1 and product 11.
TEST_F(BrindesFixture, RegistrationCommitsAppendsAndChecksTheOpenPeriodInTheInsert)
{
    TBrindes b(db, 1);
    const quint64 antes = db.statementCount();
    ASSERT_TRUE(b.GravarBrindes(20271, 11, 6));
    EXPECT_EQ(db.statementCount() - antes, 4u);  // START, INSERT ... SELECT, COMMIT, reload
    ASSERT_TRUE(b.GravarBrindes(20271, 11, 4));
    // committed: another session sees both rows, pending, and the reload shows them
    EXPECT_EQ(conta(outra, "Periodo = 20271 AND fk_produto_id = 11 AND fk_PessoaRepresentante_id = 1 AND "
                           "fk_StatusProjecaoBrinde_id = 1"),
              2);
    EXPECT_EQ(b.gravados.RecordCount(), 2);
    // The two registrations add up: 6 + 4 = 10.
    EXPECT_EQ(outra.scalar("SELECT SUM(Qt) FROM ProjetaCompraBrindeRep WHERE Periodo = 20271").toInt(), 10);

    // a period that is not open stores nothing; nor does any period once none is open
    EXPECT_FALSE(b.GravarBrindes(202612, 11, 6));
    // With the release table emptied, even the period that was accepted above is refused.
    outra.execute("DELETE FROM PeridoLiberaBrinde");
    EXPECT_FALSE(b.GravarBrindes(20271, 11, 6));
    // Seven is the fixture's rows plus the two inserted here; the refused calls wrote none.
    EXPECT_EQ(conta(outra, "1"), 7);
    // A refused registration leaves no transaction open on the main session.
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(BrindesFixture, TheFirstReleasedPeriodCounts)
{
    // With 20271 and 20272 both released, only the first released period, 20271, accepts a gift.
    outra.execute("INSERT INTO PeridoLiberaBrinde (id, periodo) VALUES (2, 20272)");
    TBrindes b(db, 1);
    EXPECT_FALSE(b.GravarBrindes(20272, 11, 1));
    EXPECT_TRUE(b.GravarBrindes(20271, 11, 1));
}

// Looking up by code returns a name only for an active gift; inactive, non-gift and unknown codes
// return an empty string.
TEST_F(BrindesFixture, LookupFindsOnlyActiveGifts)
{
    TBrindes b(db, 1);
    EXPECT_EQ(b.ConsultaProdutoBrinde(11), "CANETA");
    EXPECT_EQ(b.ConsultaProdutoBrinde(12), "");  // inactive
    EXPECT_EQ(b.ConsultaProdutoBrinde(14), "");  // not a gift
    EXPECT_EQ(b.ConsultaProdutoBrinde(99), "");  // unknown

    // Looking up by name fills `produtos` instead of returning a single name.
    b.ConsultaProdutoBrinde(QString());  // empty name: every active gift
    QStringList nomes;
    for (int r = 0; r < b.produtos.RecordCount(); ++r)
        nomes << b.produtos.Value(r, "Produto").toString();
    nomes.sort();
    EXPECT_EQ(nomes, QStringList({"AVENTAL", "CANECA", "CANETA", "SACOLA"}));
    // A name holding a quote finds nothing and throws nothing.
    b.ConsultaProdutoBrinde(QStringLiteral("can'"));
    EXPECT_EQ(b.produtos.RecordCount(), 0);
    // The lower-case "cane" matches both CANETA and CANECA.
    b.ConsultaProdutoBrinde(QStringLiteral("cane"));
    EXPECT_EQ(b.produtos.RecordCount(), 2);
}

// A representative may delete only their own rows, and only while the row is still pending.
TEST_F(BrindesFixture, DeletionOnlyOfOwnPendingRows)
{
    TBrindes b(db, 1);
    b.ConsultaBrindesGravados(202612);
    ASSERT_EQ(b.gravados.RecordCount(), 3);
    const quint64 antes = db.statementCount();
    EXPECT_TRUE(b.ExcluiBrinde(1));
    // Deleting costs a single statement.
    EXPECT_EQ(db.statementCount() - antes, 1u);
    EXPECT_EQ(conta(outra, "id = 1"), 0);
    EXPECT_FALSE(b.ExcluiBrinde(2));  // processed
    EXPECT_FALSE(b.ExcluiBrinde(3));  // another representative's
    EXPECT_EQ(conta(outra, "id IN (2, 3)"), 2);

    // processed by head office after the screen loaded it
    ASSERT_TRUE(b.GravarBrindes(20271, 13, 2));
    // The status is changed by another session after `gravados` was loaded. The delete must still
    // refuse, so the check cannot rest on the loaded rows.
    const int id = b.gravados.Value(0, "id").toInt();
    outra.execute("UPDATE ProjetaCompraBrindeRep SET fk_StatusProjecaoBrinde_id = 2 WHERE id = :i", {{"i", id}});
    EXPECT_FALSE(b.ExcluiBrinde(id));
    EXPECT_EQ(conta(outra, QStringLiteral("id = %1").arg(id)), 1);
}

TEST_F(BrindesFixture, BalanceOfTheFixtureOnBothPaths)
{
    // The balance is Saldo = Qt − Venda − Carteira. For product 11: 10 − 4 − 8 = −2; for product
    // 15: 0 − 0 − 3 = −3. Every active gift gets a working row, even one with all zeros.
    const QMap<int, QString> esperado{{11, "10/4/8/-2@202612"}, {13, "0/0/0/0@202612"}, {15, "0/0/3/-3@202612"},
                                      {16, "0/0/0/0@202612"}};
    TBrindes b(db, 1);
    // The gift-by-gift path sets the reference that the set-based path below must match.
    b.ConsultaBrindesRealizadosPorBrinde(202612);
    EXPECT_EQ(linhasCalculo(outra, 1), esperado);
    const QMap<int, QString> referencia = linhasProjecao(b.projecao);

    b.ConsultaBrindesRealizados(202612);
    EXPECT_EQ(linhasCalculo(outra, 1), esperado);  // committed, and the same rows
    EXPECT_EQ(linhasProjecao(b.projecao), referencia);
    // gifts with nothing are left out of the balance
    EXPECT_EQ(linhasProjecao(b.projecao), (QMap<int, QString>{{11, "10/4/8/-2"}, {15, "0/0/3/-3"}}));
    // Each projection row carries the gift's name as well as its numbers.
    EXPECT_EQ(b.projecao.Value(0, "Produto").toString().isEmpty(), false);

    // another month replaces the representative's rows
    b.ConsultaBrindesRealizados(202611);
    // For 202611 the balance is 50 − 7 − 8 = 35, and the representative still has one row per
    // active gift.
    EXPECT_EQ(linhasCalculo(outra, 1).value(11), "50/7/8/35@202611");
    EXPECT_EQ(linhasCalculo(outra, 1).size(), 4);
}

TEST_F(BrindesFixture, BalanceCostsTheSameStatementsForAnyNumberOfGifts)
{
    TBrindes b(db, 1);
    QList<int> passos;
    // Progress is recorded as done × 100 + total. For example, 106 is step 1 of 6.
    b.progresso = [&](int feitos, int total) { passos << feitos * 100 + total; };
    for (const int gifts : {3, 30}) {
        // the fixture has four active gifts
        outra.execute("UPDATE Produto SET Ativo = :a WHERE ID = 16", {{"a", gifts > 3 ? 1 : 0}});
        // Product 16 is switched off for 3 gifts and on for 30. For 30 gifts, 26 more products
        // with IDs 1000 to 1025 are added; for 3, the loop does not run.
        for (int i = 0; i < gifts - 4; ++i)
            outra.execute("INSERT INTO Produto (ID, Produto, fk_Familias_ID, fk_GrupoProduto_id, fk_TipoProduto_id) "
                          "VALUES (:i, 'X', 9310, 9, 12)",
                          {{"i", 1000 + i}});
        passos.clear();
        const quint64 antes = db.statementCount();
        b.ConsultaBrindesRealizados(202612);
        // The set-based path costs six statements whether there are 3 gifts or 30.
        EXPECT_EQ(db.statementCount() - antes, 6u) << gifts;
        EXPECT_EQ(passos, QList<int>({106, 206, 306, 406, 506, 606})) << gifts;
        EXPECT_EQ(linhasCalculo(outra, 1).size(), gifts);
    }
    const quint64 antes = db.statementCount();
    b.ConsultaBrindesRealizadosPorBrinde(202612);
    // The gift-by-gift path costs 4 statements per gift plus 5: for 30 gifts, 125. Its last
    // progress call is then 125 × 100 + 125 = 125 × 101.
    EXPECT_EQ(db.statementCount() - antes, quint64(4 * 30 + 5));
    EXPECT_EQ(passos.last(), (4 * 30 + 5) * 101);
}

TEST_F(BrindesFixture, FailedBalanceRollsBackAndKeepsTheShownRows)
{
    TBrindes b(db, 1);
    b.ConsultaBrindesRealizados(202612);
    const QMap<int, QString> antes = linhasCalculo(outra, 1);
    const QMap<int, QString> mostrado = linhasProjecao(b.projecao);
    // the balance view fails after the working rows were deleted and rewritten
    outra.execute("DROP VIEW ViewCalculaProjetaCompraBrindeRep");
    EXPECT_THROW(b.ConsultaBrindesRealizados(202611), DbError);
    // The error reaches the caller as DbError. The rollback restores the committed rows, and the
    // screen keeps the projection it showed.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(linhasCalculo(outra, 1), antes);
    EXPECT_EQ(linhasProjecao(b.projecao), mostrado);
}

TEST_F(BrindesFixture, ConcurrentComputationsLeaveOneRowPerGift)
{
    // another session is halfway through its own computation of the same representative
    outra.begin();
    // This session deletes and rewrites representative 1's working rows for 202611 and holds them
    // uncommitted.
    outra.execute(TBrindes::sqlLimpaCalculo, {{"r", 1}});
    outra.execute(TBrindes::sqlInsereCalculo + "(202611, 11, 1, 0, 0, 1, 1), (202611, 13, 1, 0, 0, 1, 1)");
    std::thread t([&] {
        // The computation gets a connection of its own, since it runs on another thread.
        Database d(QStringLiteral("brindes-thread"));
        d.setProfile(erp.profile());
        TBrindes b(d, 1);
        b.ConsultaBrindesRealizados(202612);
    });
    QThread::msleep(300);  // the thread waits on the other session's locks
    outra.commit();
    t.join();
    // After the commit, the thread's 202612 computation replaces the other session's rows, leaving
    // four rows.
    const QMap<int, QString> linhas = linhasCalculo(outra, 1);
    EXPECT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas.value(11), "10/4/8/-2@202612");
}

// The demo's gift chart is not empty for most of the year: its representative used gifts in
// every month up to the one chosen.
TEST(DemoBrindes, UsedQuantitiesAcrossTheYear)
{
    // The demo database is queried through its own connection.
    TestDatabase demo("erp", true);
    Database db(QStringLiteral("demoBrindes"));
    db.setProfile(demo.profile());
    TMesesBrindes meses;
    // The chart covers the 12 months up to and including 202612.
    meses.Consulta(db, 1, 202612);
    ASSERT_EQ(meses.meses().size(), 12);
    const QVector<int> usado = meses.Barras().usado;
    // The labels of months without use are collected so that a failure names them.
    QStringList semUso;
    for (int i = 0; i < usado.size(); ++i)
        if (usado[i] <= 0)
            semUso << TMesesBrindes::Rotulo(meses.meses()[i]);
    EXPECT_EQ(semUso, QStringList());
}
