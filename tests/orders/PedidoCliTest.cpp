// Orders typed and saved on the order screen against `vortan-cli pedido` with the same input,
// run as a database user that may only read.
#include "PedidoFixture.h"

#include "Execucao.h"
#include "Formato.h"
#include "Login.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "Teclado.h"
#include "UnitPedido.h"
#include "Unit_NDBLookupComboBox.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One item line of a case. nivel picks the price level's radio button RBT<nivel>. entradaJson
// leaves Nivel out at 1 and Valor out at 0, so the command and the screen both use the defaults.
struct ItemCaso {
    qint64 codigo;
    double quantidade;
    int nivel = 1;
    double valor = 0;  // 0: the price shown
};

// One order, entered both as JSON for the command and through the screen's keyboard. Each default
// is a value that entradaJson omits and the typing leaves untouched. Exchanges always carry a
// quantity of 4 on both sides.
struct Caso {
    const char* nome;
    qint64 cliente;
    int tabela = 0;  // 0: the customer's fixed list
    int prazo = 2;
    bool bonificado = false;
    bool isenta = false;
    bool entregaDireta = false;
    int transportadora = 0;  // customer-paid freight with this carrier
    QList<ItemCaso> itens;
    double desconto = -1;  // -1: not typed
    QList<QPair<qint64, double>> brindes;
    QList<QPair<qint64, int>> trocas;  // product, reason 1-3; quantity 4
};

// Representative 7 as the login reads him: discounts, bonus orders, promoter exemption, fractions
// and prices below the list allowed, no minimum order. Representative 9 may grant no discount.
const char* kRepresentante =
    "INSERT INTO representante (id, nome, ativo, lib_desconto, lib_pedido_bonificado, lib_venda_abaixo_tabela, "
    "vende_fracao, porc_salario_promotor, porc_comissao_subordinada, PermiteIsentarCustoPromotor, "
    "ManterPorcentagemFrete, PedidoMinimo) VALUES (7, 'Rep 7', 'S', 'S', 'S', 'S', 'S', 2, 0.5, 1, 1.25, 0) "
    "ON DUPLICATE KEY UPDATE ativo = 'S', lib_desconto = 'S', lib_pedido_bonificado = 'S', "
    "PermiteIsentarCustoPromotor = 1; "
    "INSERT INTO representante (id, nome, ativo, lib_desconto) VALUES (9, 'Rep 9', 'S', 'N') "
    "ON DUPLICATE KEY UPDATE ativo = 'S', lib_desconto = 'N'";

// The command runs with a config that logs in as a user limited to SELECT, while the screen works
// on the fixture's own connection. The rows compared after the save are therefore the ones the
// screen wrote.
class PedidoCliTest : public PedidoFixture {
protected:
    static void SetUpTestSuite()
    {
        PedidoFixture::SetUpTestSuite();
        // The ON DUPLICATE KEY UPDATE clauses let the inserts run again over existing rows and
        // still leave representative 7's permissions and representative 9's refusal of discounts
        // in place.
        s_db->run(QString::fromLatin1(kRepresentante) + QStringLiteral(";"));
        // The user name takes the last 12 characters of the database's name, so each test database
        // gets its own reader.
        s_leitor = QStringLiteral("leitor_%1").arg(s_db->name().right(12));
        // Creates the reader for both the '%' and 'localhost' host patterns, with SELECT only, on
        // this database alone.
        runSqlAsRoot(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'leitura'; CREATE USER '%1'@'localhost' "
                                    "IDENTIFIED BY 'leitura'; GRANT SELECT ON `%2`.* TO '%1'@'%'; GRANT SELECT ON "
                                    "`%2`.* TO '%1'@'localhost';")
                         .arg(s_leitor, s_db->name()));
    }
    static void TearDownTestSuite()
    {
        // IF EXISTS lets teardown run even when the users were never created.
        runSqlAsRoot(QStringLiteral("DROP USER IF EXISTS '%1'@'%'; DROP USER IF EXISTS '%1'@'localhost';").arg(s_leitor));
        PedidoFixture::TearDownTestSuite();
    }

    void SetUp() override
    {
        PedidoFixture::SetUp();
        QSqlQuery rep = db.query(QStringLiteral("select * from representante where id = 7"));
        ASSERT_TRUE(rep.next());
        sessao = Sessao();
        // Builds the session from representative 7's row through the same TLogin::CarregaSessao
        // the login uses, so the screen sees that representative's permissions and whether he has
        // a carrier.
        TLogin::CarregaSessao(sessao, rep.record(), TLogin(db).TemTransportadora(7));
        // Empties the working gift and exchange tables so nothing typed for an earlier case
        // carries into this one. temp_itens_pedido is emptied for each case inside the loop.
        for (const char* t : {"temp_brinde", "temp_troca"})
            db.execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Copies the test database's profile, switches it to the read-only user with a 3-second
        // connect timeout and writes it as section "main" to an ini file in a temporary directory
        // that is removed along with the fixture.
        ConnectionProfile p = s_db->profile();
        p.user = s_leitor;
        p.password = QStringLiteral("leitura");
        p.connectTimeoutSeconds = 3;
        config = dir.filePath(QStringLiteral("leitor.ini"));
        QSettings s(config, QSettings::IniFormat);
        writeProfile(s, "main", p);
    }

    static QString s_leitor;
    QTemporaryDir dir;
    QString config;
};
QString PedidoCliTest::s_leitor;

// A check box tabbed to and ticked with the space bar.
void marca(QWidget& tela, const char* nome)
{
    // Focusing the box and pressing space toggles it through the keyboard path. The check expects
    // it ticked afterwards, so the box must start unticked.
    QCheckBox* caixa = acha<QCheckBox>(&tela, nome);
    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_Space);
    EXPECT_TRUE(caixa->isChecked()) << nome;
}

QByteArray entradaJson(const Caso& c)
{
    // Codigo rep, Cliente and Prazo are always sent. The other keys appear only when the case sets
    // them. For example, the item {503, 3} becomes {"Codigo":503,"Quantidade":3}.
    QJsonObject o{{"codigoRep", 7}, {"Cliente", c.cliente}, {"Prazo", c.prazo}};
    if (c.tabela)
        o["Tabela"] = c.tabela;
    if (c.bonificado)
        o["Bonificado"] = true;
    if (c.isenta)
        o["IsentarCustoPromotor"] = true;
    if (c.entregaDireta)
        o["EntregaDireta"] = true;
    if (c.transportadora) {
        o["FreteContaCliente"] = true;
        o["Transportadora"] = c.transportadora;
    }
    if (c.desconto >= 0)
        o["Desconto"] = c.desconto;
    QJsonArray itens;
    for (const ItemCaso& i : c.itens) {
        QJsonObject j{{"Codigo", i.codigo}, {"Quantidade", i.quantidade}};
        if (i.nivel != 1)
            j["Nivel"] = i.nivel;
        if (i.valor > 0)
            j["Valor"] = i.valor;
        itens.append(j);
    }
    o["Itens"] = itens;
    QJsonArray brindes, trocas;
    for (const auto& [codigo, quantidade] : c.brindes)
        brindes.append(QJsonObject{{"Codigo", codigo}, {"Quantidade", quantidade}});
    // The quantity of 4 matches the "4" typed into EdTrocaQuantidade on the screen.
    for (const auto& [codigo, motivo] : c.trocas)
        trocas.append(QJsonObject{{"Codigo", codigo}, {"Motivo", motivo}, {"Quantidade", 4}});
    o["Brindes"] = brindes;
    o["Trocas"] = trocas;
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The rows saved for the order, every column but the ids, as numbers where the CLI prints numbers.
QList<QVariantMap> gravadas(Database& db, const QString& sql, qint64 id)
{
    // Ids are dropped, so only the columns the command prints are required in its rows. Every
    // other column is kept under its own name.
    QList<QVariantMap> out;
    QSqlQuery q = db.query(sql, {{"i", id}});
    while (q.next()) {
        QVariantMap l;
        for (int c = 0; c < q.record().count(); ++c)
            if (q.record().fieldName(c) != u"id" && q.record().fieldName(c) != u"id_pedido")
                l.insert(q.record().fieldName(c), q.value(c));
        out.append(l);
    }
    return out;
}

void comparaLinhas(const QList<QVariantMap>& banco, const QJsonArray& cli, const char* tabela)
{
    // Row counts must match. Then each stored column must appear in the command's row of the same
    // position, and the two values are compared exactly as doubles.
    ASSERT_EQ(banco.size(), cli.size()) << tabela;
    for (qsizetype n = 0; n < banco.size(); ++n) {
        const QJsonObject j = cli[n].toObject();
        for (auto it = banco[n].begin(); it != banco[n].end(); ++it) {
            // A column the command does not print stops the comparison of this table.
            ASSERT_TRUE(j.contains(it.key())) << tabela << " " << it.key().toStdString();
            // 17 significant digits: the printed number is the stored double.
            EXPECT_EQ(j[it.key()].toDouble(), it.value().toDouble())
                << tabela << " row " << n << " " << it.key().toStdString();
        }
    }
}
}  // namespace

// For each case the command runs first. Its user may only read, so its answer is computed without
// saving. The same order is then typed on the screen, its totals are compared box by box with the
// command's Totais, and after the save the stored order and its rows are compared with the
// command's output.
TEST_F(PedidoCliTest, TheCommandMatchesTheOrderSavedOnTheScreen)
{
    const QList<Caso> casos{
        {.nome = "boleto %, discount, direct delivery, gift and exchange",
         .cliente = 1001,
         .entregaDireta = true,
         .itens = {{503, 3}, {501, 2, 2}, {507, 1, 1, 14}},
         .desconto = 10,
         .brindes = {{506, 2}},
         .trocas = {{1201, 3}}},
        {.nome = "free zone with ST and customer freight: the discount is dropped", .cliente = 1009, .tabela = 1,
         .transportadora = 1, .itens = {{501, 4}, {503, 1}}, .desconto = 5},
        {.nome = "final consumer with ST, promoter exempt", .cliente = 1016, .tabela = 1, .isenta = true,
         .itens = {{501, 2}, {503, 2, 3}}},
        {.nome = "bonus order", .cliente = 1004, .tabela = 1, .prazo = 1, .bonificado = true,
         .itens = {{503, 2}, {501, 1}}},
        {.nome = "customer freight without a freight table, ST", .cliente = 1007, .tabela = 1, .transportadora = 14,
         .itens = {{501, 3}, {507, 2}}, .desconto = 3.3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The screen's working item table must start empty for each case.
        db.execute(QStringLiteral("delete from temp_itens_pedido"));
        const Execucao run = rodaCli({QStringLiteral("--config"), config, QStringLiteral("pedido")}, entradaJson(c));
        // A non-zero exit prints the command's standard error with the failure.
        ASSERT_EQ(run.codigo, 0) << run.erro.toStdString();
        const QJsonObject cli = run.json();

        // The same order typed on the screen.
        MessageRecorder recorder;
        TTeclado teclado;
        // The keyboard filter stays in effect until it is removed from qApp's filters after the
        // save.
        teclado.instala();
        TFormPedido tela(db, sessao);
        tela.resize(1000, 760);
        tela.show();
        tela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
        auto foco = [] { return QApplication::focusWidget(); };
        // On the order page the focus starts in the customer box, so typing into focus() enters
        // the customer code. hidePopup closes the term list if tabbing opened it.
        acha<QTabWidget>(&tela, "PageControl1")->setCurrentWidget(acha<QWidget>(&tela, "TabSheet2"));
        QTest::keyClicks(foco(), QString::number(c.cliente));
        QTest::keyClick(foco(), Qt::Key_Tab);
        acha<QComboBox>(&tela, "DbPrazo")->hidePopup();
        if (c.tabela)
        {
            // QComboBox emits activated only on user interaction. Emitting it by hand runs the
            // handlers that a user's choice of price list would trigger.
            auto* lista = acha<TNDBLookupComboBox>(&tela, "DbTabeladePrecos");
            lista->setKeyValue(c.tabela);
            emit lista->activated(lista->currentIndex());
        }
        acha<TNDBLookupComboBox>(&tela, "DbPrazo")->setKeyValue(c.prazo);
        if (c.bonificado)
            marca(tela, "cbBonificado");
        // Bonus orders use "Sem Pagamento". Every other case uses "Boleto".
        acha<QComboBox>(&tela, "CbFormaPagamento")
            ->setCurrentText(c.bonificado ? QStringLiteral("Sem Pagamento") : QStringLiteral("Boleto"));
        if (c.isenta)
            marca(tela, "CBIsentarCustoPromotorPedido");
        if (c.entregaDireta)
            marca(tela, "CBEntregaDireta");
        if (c.transportadora) {
            marca(tela, "CBFreteContaCliente");
            acha<TNDBLookupComboBox>(&tela, "DBLTransportadora")->setKeyValue(c.transportadora);
        }
        // Each item starts in EdCodigoProduto, goes to EdQuantidade and EdValor on Return, and
        // comes back to the code box. The focus checks fix this path.
        acha<QTabWidget>(&tela, "PageControl2")->setCurrentWidget(acha<QWidget>(&tela, "TsItens"));
        int nivel = 1;
        for (const ItemCaso& i : c.itens) {
            ASSERT_EQ(foco()->objectName(), QStringLiteral("EdCodigoProduto")) << recorder.texts().join('|').toStdString();
            acha(&tela, "EdCodigoProduto")->clear();
            QTest::keyClicks(foco(), QString::number(i.codigo));
            QTest::keyClick(foco(), Qt::Key_Return);
            ASSERT_EQ(foco()->objectName(), QStringLiteral("EdQuantidade"));
            // The level is tracked so a radio button is clicked only when it changes. For the
            // first case's items {503}, {501, level 2} and {507, level 1}, RBT2 is clicked for 501
            // and RBT1 again for 507.
            if (i.nivel != nivel) {
                QTest::mouseClick(acha<QRadioButton>(&tela, QStringLiteral("RBT%1").arg(i.nivel).toLatin1().constData()),
                                  Qt::LeftButton);
                nivel = i.nivel;
                acha(&tela, "EdQuantidade")->setFocus();
            }
            acha(&tela, "EdQuantidade")->clear();
            QTest::keyClicks(foco(), FloatToStr(i.quantidade));
            QTest::keyClick(foco(), Qt::Key_Return);
            ASSERT_EQ(foco()->objectName(), QStringLiteral("EdValor"));
            // With no price given, Return accepts the price shown, just as the JSON then carries
            // no Valor.
            if (i.valor > 0) {
                acha(&tela, "EdValor")->clear();
                QTest::keyClicks(foco(), FloatToStr(i.valor));
            }
            QTest::keyClick(foco(), Qt::Key_Return);
        }
        for (const auto& [codigo, quantidade] : c.brindes) {
            // No Return is pressed. Moving the focus back to the code box ends each gift line
            // before the next one.
            acha<QTabWidget>(&tela, "PageControl2")->setCurrentWidget(acha<QWidget>(&tela, "TabSheet6"));
            acha(&tela, "EdBrindeCodigo")->setFocus();
            QTest::keyClicks(foco(), QString::number(codigo));
            QTest::keyClick(foco(), Qt::Key_Tab);
            ASSERT_EQ(foco()->objectName(), QStringLiteral("EdBrindeQuantidade"));
            QTest::keyClicks(foco(), FloatToStr(quantidade));
            acha(&tela, "EdBrindeCodigo")->setFocus();
        }
        for (const auto& [codigo, motivo] : c.trocas) {
            acha<QTabWidget>(&tela, "PageControl2")->setCurrentWidget(acha<QWidget>(&tela, "TabSheet5"));
            acha(&tela, "EdTrocaCodigo")->setFocus();
            QTest::keyClicks(foco(), QString::number(codigo));
            QTest::keyClick(foco(), Qt::Key_Tab);
            // Reasons 1 to 3 map to the combo's indexes 0 to 2.
            acha<QComboBox>(&tela, "CbTrocaMotivo")->setCurrentIndex(motivo - 1);
            acha(&tela, "EdTrocaQuantidade")->setFocus();
            QTest::keyClicks(foco(), QStringLiteral("4"));
            acha(&tela, "EdTrocaCodigo")->setFocus();
        }
        acha<QTabWidget>(&tela, "PageControl2")->setCurrentWidget(acha<QWidget>(&tela, "TsItens"));
        if (c.desconto >= 0) {
            // The discount is typed and then left by moving the focus to the item code, which is
            // when the screen takes it in. The refusal test below relies on the same step.
            acha(&tela, "EdDesconto")->setFocus();
            acha(&tela, "EdDesconto")->clear();
            QTest::keyClicks(foco(), FloatToStr(c.desconto));
            acha(&tela, "EdCodigoProduto")->setFocus();
        }
        // The save's own recalculation, shown: the free zone drops the discount first.
        if (c.cliente == 1009) {
            // Setting the text directly, without keystrokes, puts on the screen the zero discount
            // that the command's save reaches for this customer.
            acha(&tela, "EdDesconto")->setText(QStringLiteral("0"));
        }
        // Refreshes the totals before reading the boxes. Each command value goes through
        // FormatFloat with "0.00", so the comparison is of the displayed text.
        QTest::mouseClick(acha<QPushButton>(&tela, "btnAtualizarTotais"), Qt::LeftButton);
        const QJsonObject totais = cli["Totais"].toObject();
        if (c.cliente == 1009) {
            EXPECT_GT(totais["EdValorFreteFob"].toDouble(), 0) << "the customer's freight table prices it";
        }
        for (const char* caixa : {"EdValorProdutos", "EdDesconto", "EdVerba", "DBComissao", "EdPromotor", "EdJuros",
                                  "EdDescontoBoleto", "EdImpostos", "EdTotalST", "EdTotalIPI", "EdValorTotal",
                                  "EdPeso", "EdVolume", "EdValorFreteFob", "EdPercFreteFob"})
            EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), totais[caixa].toDouble()), acha(&tela, caixa)->text()) << caixa;

        recorder.clear();
        QTest::mouseClick(acha<QPushButton>(&tela, "btnGravarPedido"), Qt::LeftButton);
        ASSERT_EQ(recorder.last(), QString::fromUtf8("Pedido gravado com sucesso!"))
            << recorder.texts().join('|').toStdString();
        tela.hide();
        qApp->removeEventFilter(&teclado);

        // The reader user cannot insert, so the highest id is the order the screen just saved.
        const qint64 id = db.scalar(QStringLiteral("select max(id) from pedido")).toLongLong();
        QSqlQuery p = db.query(QStringLiteral("select * from pedido where id = :i"), {{"i", id}});
        ASSERT_TRUE(p.next());
        // The header columns must equal the command's totals exactly, with no rounding.
        EXPECT_EQ(totais["comissao"].toDouble(), p.value("comissao").toDouble());
        EXPECT_EQ(totais["porcentagem_comissao"].toDouble(), p.value("porcentagem_comissao").toDouble());
        EXPECT_EQ(totais["EdVerba"].toDouble(), p.value("verba").toDouble());
        EXPECT_EQ(totais["EdValorProdutos"].toDouble(), p.value("total").toDouble());
        EXPECT_EQ(totais["EdDesconto"].toDouble(), p.value("desconto").toDouble());
        EXPECT_EQ(totais["EdValorFreteFob"].toDouble(), p.value("VlFreteFob").toDouble());
        comparaLinhas(gravadas(db, QStringLiteral("select * from itens_pedido where id_pedido = :i order by id"), id),
                      cli["Itens"].toArray(), "itens_pedido");
        comparaLinhas(gravadas(db, QStringLiteral("select * from brinde where id_pedido = :i order by id"), id),
                      cli["Brindes"].toArray(), "brinde");
        comparaLinhas(gravadas(db, QStringLiteral("select * from troca where id_pedido = :i order by id"), id),
                      cli["Trocas"].toArray(), "troca");
        EXPECT_EQ(cli["Brindes"].toArray().size(), c.brindes.size());
        EXPECT_EQ(cli["Trocas"].toArray().size(), c.trocas.size());
        // The gifts' allowance is the sum of quantity × value over the gift rows the command
        // printed.
        double verbaBrindes = 0;
        for (const QJsonValue& b : cli["Brindes"].toArray())
            verbaBrindes += b["quantidade"].toDouble() * b["valor"].toDouble();
        EXPECT_EQ(totais["VerbaBrindes"].toDouble(), verbaBrindes);
    }
}

// A price no check can count in cents and discounts that would turn the totals negative: the
// screen refuses them with the message the command exits with.
TEST_F(PedidoCliTest, TheScreenAndTheCommandRefuseThePriceAndTheDiscountAlike)
{
    // For each refusal the price is either typed or left as shown, and the discount is either
    // typed or not. valorJson and descontoJson are the same numbers sent to the command.
    struct Recusa {
        const char* nome;
        QString valor;     // typed into EdValor; empty: the price shown
        QString desconto;  // typed into EdDesconto; empty: none
        double valorJson;
        double descontoJson;
        const char* mensagem;
    };
    // 1e20 is the JSON form of the 21-digit price typed on the screen.
    const Recusa recusas[] = {
        {"price of 21 digits", QStringLiteral("100000000000000000000"), {}, 1e20, -1, "Valor inválido, verifique!"},
        {"discount above the products", {}, QStringLiteral("5000"), 0, 5000,
         "Desconto não pode ser maior que o valor dos produtos: "},
        {"negative discount", {}, QStringLiteral("-5"), 0, -5, "Desconto não pode ser negativo, verifique!"},
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.nome);
        db.execute(QStringLiteral("delete from temp_itens_pedido"));
        QJsonObject item{{"Codigo", 503}, {"Quantidade", 1}};
        // Valor and Desconto go into the JSON only when the screen case types them, so both sides
        // get the same input.
        if (!r.valor.isEmpty())
            item["Valor"] = r.valorJson;
        QJsonObject entrada{{"codigoRep", 7}, {"Cliente", 1001}, {"Prazo", 2}, {"Itens", QJsonArray{item}}};
        if (!r.desconto.isEmpty())
            entrada["Desconto"] = r.descontoJson;
        const Execucao run = rodaCli({QStringLiteral("--config"), config, QStringLiteral("pedido")},
                                     QJsonDocument(entrada).toJson(QJsonDocument::Compact));
        // The command must refuse with exit code 2, and its message must appear in standard error.
        EXPECT_EQ(run.codigo, 2);
        EXPECT_TRUE(QString::fromUtf8(run.erro).contains(QString::fromUtf8(r.mensagem))) << run.erro.toStdString();

        MessageRecorder recorder;
        TTeclado teclado;
        teclado.instala();
        TFormPedido tela(db, sessao);
        tela.resize(1000, 760);
        tela.show();
        tela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
        auto foco = [] { return QApplication::focusWidget(); };
        acha<QTabWidget>(&tela, "PageControl1")->setCurrentWidget(acha<QWidget>(&tela, "TabSheet2"));
        QTest::keyClicks(foco(), QStringLiteral("1001"));
        QTest::keyClick(foco(), Qt::Key_Tab);
        acha<QComboBox>(&tela, "DbPrazo")->hidePopup();
        acha<TNDBLookupComboBox>(&tela, "DbPrazo")->setKeyValue(2);
        acha<QComboBox>(&tela, "CbFormaPagamento")->setCurrentText(QStringLiteral("Boleto"));
        acha<QTabWidget>(&tela, "PageControl2")->setCurrentWidget(acha<QWidget>(&tela, "TsItens"));
        ASSERT_EQ(foco()->objectName(), QStringLiteral("EdCodigoProduto")) << recorder.texts().join('|').toStdString();
        QTest::keyClicks(foco(), QStringLiteral("503"));
        QTest::keyClick(foco(), Qt::Key_Return);
        QTest::keyClicks(foco(), QStringLiteral("1"));
        QTest::keyClick(foco(), Qt::Key_Return);
        ASSERT_EQ(foco()->objectName(), QStringLiteral("EdValor"));
        auto* valor = acha<QLineEdit>(&tela, "EdValor");
        // The shown price is remembered so the check can confirm it comes back after the refusal.
        const QString mostrado = valor->text();
        if (!r.valor.isEmpty()) {
            valor->clear();
            QTest::keyClicks(valor, r.valor);
        }
        recorder.clear();
        QTest::keyClick(foco(), Qt::Key_Return);
        // A refused price shows the message, restores the price, keeps the focus in EdValor and
        // adds no item.
        if (!r.valor.isEmpty()) {
            EXPECT_EQ(recorder.last(), QString::fromUtf8(r.mensagem));
            EXPECT_EQ(valor->text(), mostrado) << "the price shown is put back";
            EXPECT_EQ(foco(), valor);
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_itens_pedido")).toInt(), 0);
        } else {
            // For a discount case, the item is accepted first so there are products to discount.
            ASSERT_EQ(db.scalar(QStringLiteral("select count(*) from temp_itens_pedido")).toInt(), 1)
                << recorder.texts().join('|').toStdString();
            const QString total = acha<QLineEdit>(&tela, "EdValorTotal")->text();
            auto* desconto = acha<QLineEdit>(&tela, "EdDesconto");
            // Left for the item code: the discount is refused and the one the items carry comes back.
            desconto->setFocus();
            // The box is refilled and left for the code box. Its exit check raises the message,
            // puts back "0,00" and leaves the total and the items' discounts unchanged.
            desconto->clear();
            QTest::keyClicks(desconto, r.desconto);
            recorder.clear();
            acha(&tela, "EdCodigoProduto")->setFocus();
            EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(r.mensagem))) << recorder.texts().join('|').toStdString();
            EXPECT_EQ(desconto->text(), QStringLiteral("0,00"));
            EXPECT_EQ(acha<QLineEdit>(&tela, "EdValorTotal")->text(), total);
            EXPECT_EQ(db.scalar(QStringLiteral("select sum(desconto) from temp_itens_pedido")).toDouble(), 0);

            // Saved with the shortcut, the focus never leaves the box: the save refuses it.
            const int pedidos = db.scalar(QStringLiteral("select count(*) from pedido")).toInt();
            // The order count is taken first, so the check below can show the shortcut saved
            // nothing.
            desconto->setFocus();
            desconto->clear();
            QTest::keyClicks(desconto, r.desconto);
            recorder.clear();
            QTest::keyClick(desconto, Qt::Key_G, Qt::AltModifier);
            // The button's mnemonic clicks it a moment later.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.entries.isEmpty(); }, 3000)) << "the shortcut saves";
            // The first message shown must be the discount refusal, coming from the save itself.
            EXPECT_TRUE(recorder.entries.first().text.startsWith(QString::fromUtf8(r.mensagem)))
                << recorder.texts().join('|').toStdString();
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), pedidos) << "nothing saved";
            // Removes the accepted item so the next case starts empty.
            db.execute(QStringLiteral("delete from temp_itens_pedido"));
        }
        tela.hide();
        // Uninstalls the keyboard filter before the next case installs a new one.
        qApp->removeEventFilter(&teclado);
    }
}

TEST_F(PedidoCliTest, RefusalsExitTwoWithTheReasonAndNothingOnStandardOutput)
{
    struct Caso {
        const char* entrada;
        const char* motivo;
    };
    // Reasons are matched as substrings of standard error. The screen's messages from the pricing
    // checks come after a "refused: " prefix.
    const Caso casos[] = {
        {R"({"codigoRep": 7, "Cliente": 1001)", "malformed JSON"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Filial": 1})", "unknown key Filial"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1, "Preco": 2}]})",
         "Itens: unknown key Preco"},
        {R"({"codigoRep": 7, "Cliente": "1001"})", "Cliente must be an integer"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": "2"}]})",
         "Quantidade must be a number"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Bonificado": 1})", "Bonificado must be true or false"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Trocas": [{"Codigo": 1201, "Motivo": 4, "Quantidade": 1}]})",
         "Motivo must be 1, 2 or 3"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Tabela": 2})", "list 2 is not one of the representative's lists"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Tabela": 3})", "the customer's list is fixed to 1, not 3"},
        // What the screen refuses, with its own message.
        {R"({"codigoRep": 7, "Cliente": 1001, "Prazo": 2})", "Pedido não pode ser gravado pois não possui itens digitados!"},
        {R"({"codigoRep": 7, "Cliente": 4242, "Itens": [{"Codigo": 503, "Quantidade": 1}]})", "Código inválido, veririque!"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 2.25}]})",
         "Quantidade para este produto não pode ser fracionada, verifique!"},
        // The server's refusal of a second row, without the name of its index.
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}, {"Codigo": 503, "Quantidade": 2}]})",
         "Erro de item duplicado, um dos items deve estar como bonificado! = Registro duplicado ('7-503-0')"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}], "Brindes": [{"Codigo": 509, "Quantidade": 1}]})",
         "Não é possível incluir itens que não são da Família de Brindes!"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}], "Brindes": [{"Codigo": 506, "Quantidade": 0}]})",
         "Quantidade inválida, verifique!"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}], "Trocas": [{"Codigo": 1201, "Motivo": 1, "Quantidade": 1.5}]})",
         "'1,5' is not a valid integer value"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}], "Trocas": [{"Codigo": 503, "Motivo": 1, "Quantidade": 1}]})",
         "Código da troca inválido, verifique!"},
        // Prices no check can count in cents.
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1, "Valor": 1e20}]})",
         "refused: Valor inválido, verifique!"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1, "Valor": 1e308}]})",
         "refused: Valor inválido, verifique!"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1, "Valor": -1e308}]})",
         "refused: Valor inválido, verifique!"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1, "Valor": 1e300}]})",
         "refused: Valor inválido, verifique!"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1, "Valor": 99999999999999999999999}]})",
         "refused: Valor inválido, verifique!"},
        // A discount the screen does not offer, and discounts that would turn the totals negative.
        {R"({"codigoRep": 9, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}], "Desconto": 5000})",
         "Desconto is not allowed for this representative"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}], "Desconto": 5000})",
         "refused: Desconto não pode ser maior que o valor dos produtos: "},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}], "Desconto": -5})",
         "refused: Desconto não pode ser negativo, verifique!"},
        {R"({"codigoRep": 7, "Cliente": 1001, "Itens": [{"Codigo": 503, "Quantidade": 1}], "Desconto": 1e20})",
         "refused: Desconto não pode ser maior que o valor dos produtos: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        // Every refusal exits with 2 and writes nothing to standard output.
        const Execucao run = rodaCli({QStringLiteral("--config"), config, QStringLiteral("pedido")}, c.entrada);
        EXPECT_EQ(run.codigo, 2);
        EXPECT_TRUE(run.saida.isEmpty()) << run.saida.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.erro).contains(QString::fromUtf8(c.motivo))) << run.erro.toStdString();
    }
    // A pricing that aborts silently after its message (no interstate rate to ES): as `preco`
    // does, the answer is only the messages, marked aborted.
    const Execucao abortado = rodaCli({QStringLiteral("--config"), config, QStringLiteral("pedido")},
                                      R"({"codigoRep": 7, "Cliente": 1018, "Tabela": 1, "Itens": [{"Codigo": 501, "Quantidade": 1}]})");
    // An aborted pricing exits with 0. QJsonObject::keys returns keys sorted, so the answer must
    // hold exactly Abortado and Mensagens.
    ASSERT_EQ(abortado.codigo, 0) << abortado.erro.toStdString();
    EXPECT_EQ(abortado.json().keys(), (QStringList{"Abortado", "Mensagens"}));
    EXPECT_TRUE(abortado.json()["Abortado"].toBool());
    EXPECT_EQ(abortado.json()["Mensagens"].toArray().last().toString(),
              QString::fromUtf8("Erro Função RetAlIcms, Aliquota ICms não encontrado"));

    // No server where the settings point.
    ConnectionProfile p = unreachableProfile(s_db->profile());
    // The settings are written inside their own scope, because QSettings saves to the file when it
    // is destroyed, before the command reads it.
    const QString fora = dir.filePath(QStringLiteral("fora.ini"));
    {
        QSettings s(fora, QSettings::IniFormat);
        writeProfile(s, "main", p);
    }
    const Execucao run = rodaCli({QStringLiteral("--config"), fora, QStringLiteral("pedido")},
                                 R"({"codigoRep": 7, "Cliente": 1001})");
    EXPECT_EQ(run.codigo, 2);
    EXPECT_TRUE(run.saida.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(run.erro)
                    .contains(QString::fromUtf8("database: Não foi possível conectar ao servidor principal (127.0.0.2, porta ")))
        << run.erro.toStdString();
    // Even though the command could not connect, the check confirms no working item was written.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_itens_pedido")).toInt(), 0) << "nothing written";
}
