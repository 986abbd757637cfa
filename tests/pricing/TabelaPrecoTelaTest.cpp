/*
 * Drives the TFormTabelaPreco price-list screen through its widgets, found by object name. The
 * screen runs over the pricing fixtures, with a second database handed to the module's external
 * connection. Each test opens a fresh screen with the session options set in SetUp, picks a price
 * list, clicks BitBtn1 and checks the grid, the export buttons, the gauge or the recorded
 * messages. One test matches the grid against TGeraTabela run directly with the same options. The
 * export test intercepts the modal preview and the opener of files.
 */
#include "UnitTabelaPreco.h"

#include "BancosTabela.h"
#include "Database.h"
#include "Exporta.h"
#include "MessageRecorder.h"
#include "RelatorioUi.h"
#include "Session.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "UdmE.h"
#include "Unit_NDBLookupComboBox.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace {
class TabelaPrecoTelaTest : public BancosTabela {
public:
    static void SetUpTestSuite()
    {
        // The first list of scripts fills one database and the second list the other; SetUp gives
        // erp()'s profile to the module.
        criaBancos({"tests/pricing/fixture.sql", "tests/pricing/tabela_fixture.sql"}, {"tests/pricing/tabela_erp.sql"});
    }
    static void TearDownTestSuite() { apagaBancos(); }

protected:
    void SetUp() override
    {
        BancosTabela::SetUp();
        modulo.ConExt.setProfile(erp().profile());
        // These session values reach the screen: freight 4 shows in the FOB label, ZFM 1 checks
        // its box, and the promoter permission shows its checkbox.
        sessao.codigoRep = 7;
        sessao.PorcPromotor = 2;
        sessao.PorcComissaoSubordinada = 0.5;
        sessao.ManterPorcentagemFrete = 4;
        sessao.GeraTabelaZFM = 1;
        sessao.PermiteIsentarCustoPromotor = 1;
    }

    std::unique_ptr<TFormTabelaPreco> abre()
    {
        // show() is needed for the isVisible checks, which are false for a widget never shown.
        auto t = std::make_unique<TFormTabelaPreco>(db, modulo, sessao);
        t->show();
        return t;
    }

    // The three export buttons must be enabled together; the PDF button's state is returned and
    // any mismatch fails on its own.
    static bool exportaveis(QWidget* t)
    {
        const bool pdf = child<QPushButton>(t, "btnGerarPDF")->isEnabled();
        EXPECT_EQ(pdf, child<QPushButton>(t, "btnGerarExcel")->isEnabled());
        EXPECT_EQ(pdf, child<QPushButton>(t, "btnExpCSV")->isEnabled());
        return pdf;
    }

    Tdme modulo;
    Sessao sessao;
    MessageRecorder msgs;
};

}  // namespace

TEST_F(TabelaPrecoTelaTest, OpensWithTheSessionsOptions)
{
    // Both session values are switched together, so 1 shows and checks the two options and 0 hides
    // or clears them.
    for (int permite : {1, 0}) {
        SCOPED_TRACE(permite);
        sessao.GeraTabelaZFM = permite;
        sessao.PermiteIsentarCustoPromotor = permite;
        auto t = abre();
        EXPECT_EQ(t->objectName(), QStringLiteral("FormTabelaPreco"));
        EXPECT_EQ(child<QCheckBox>(t.get(), "CBVendaZonaFrancaManaus")->isChecked(), permite == 1);
        EXPECT_EQ(child<QCheckBox>(t.get(), "CbCustoPromotor")->isVisible(), permite == 1);
        EXPECT_FALSE(exportaveis(t.get()));
        EXPECT_FALSE(child<QPushButton>(t.get(), "BitBtn1")->isEnabled()) << "no list chosen yet";
        EXPECT_FALSE(child<TNDBLookupComboBox>(t.get(), "DBFretes")->isEnabled());
        EXPECT_FALSE(child<QGroupBox>(t.get(), "GroupBoxFilialRJ")->isVisible());
        EXPECT_TRUE(child<QRadioButton>(t.get(), "RbMatriz")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(t.get(), "RbNormal")->isChecked());
        EXPECT_EQ(child<TNDBLookupComboBox>(t.get(), "DBFretes")->ListSource()->rowCount(), 2)
            << "only customers with a surcharge or a discount";
        EXPECT_EQ(child<TNDBLookupComboBox>(t.get(), "DbTabeladePreco")->ListSource()->rowCount(), 4);
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
}

TEST_F(TabelaPrecoTelaTest, SpecialConditionsPriceAsTheGenerationAndEveryOptionInvalidates)
{
    auto t = abre();
    auto* tabelas = child<TNDBLookupComboBox>(t.get(), "DbTabeladePreco");
    auto* consultar = child<QPushButton>(t.get(), "BitBtn1");
    auto* especiais = child<QCheckBox>(t.get(), "CbTabelaReducaoFretes");
    auto* fretes = child<TNDBLookupComboBox>(t.get(), "DBFretes");
    auto* desconto = child<QRadioButton>(t.get(), "cbDescontoFrete");
    auto* fob = child<QRadioButton>(t.get(), "cbFreteFob");
    auto* grade = child<QTableView>(t.get(), "DBGrid2");
    QAbstractItemModelTester tester(grade->model());

    // Choosing list 30 sets cdTabela and enables the query button.
    tabelas->setKeyValue(30);
    EXPECT_EQ(t->cdTabela, 30);
    ASSERT_TRUE(consultar->isEnabled());

    especiais->setChecked(true);
    EXPECT_EQ(especiais->text(), QStringLiteral("Calcula Tabela com condições especiais!"));
    EXPECT_TRUE(fretes->isEnabled());
    // Customer 1015 fills the labels: its 2 % surcharge and 1 % freight discount, next to the
    // session's 4 % FOB freight.
    fretes->setKeyValue(1015);
    EXPECT_EQ(child<QLabel>(t.get(), "LabelAcrescimoTabela")->text(), QStringLiteral("Acréscimo Tabela: 2 %"));
    EXPECT_EQ(desconto->text(), QStringLiteral("Entrega Direta - Desconto Frete: 1 %"));
    EXPECT_EQ(fob->text(), QStringLiteral("Frete Fob - Manter Frete 4 %"));
    desconto->click();

    consultar->click();
    ASSERT_TRUE(exportaveis(t.get())) << msgs.texts().join(u'|').toStdString();
    // Four rows are expected for list 30 before any export button is enabled.
    ASSERT_EQ(grade->model()->rowCount(), 4);

    // The same list from the plain generation with the same options.
    OpcoesTabela o;
    // These options mirror the screen's state: list 30, customer 1015 with its 2 % and 1 % values,
    // and ZFM checked by the session.
    o.Tabela = 30;
    o.Descricao = QStringLiteral("SP - Tabela São Paulo");
    o.CondicoesEspeciais = true;
    o.ClienteCondicoesEspeciais = 1015;
    o.CE.PorcClienteAcrescimoTabela = 2;
    o.CE.ReducaoFrete = 1;
    o.ZonaFrancaManaus = true;
    TGeraTabela(db, SessaoTabela::de(sessao)).Consulta(o);
    const double v1 =
        db.scalar(QStringLiteral("select v1 from TempTabela where IdRep = 7 and Codigo = 604")).toDouble();
    // Column 9 holds the number itself under EditRole and shows it formatted with two decimals.
    EXPECT_EQ(grade->model()->index(0, 9).data(Qt::EditRole).toDouble(), v1);
    EXPECT_EQ(grade->model()->index(0, 9).data().toString(), FormatFloat(QStringLiteral("0.00"), v1));
    EXPECT_TRUE(grade->isColumnHidden(0)) << "id";
    EXPECT_FALSE(grade->isColumnHidden(2)) << "Codigo";

    // Every option change closes the list until "Consultar" runs again.
    const std::pair<const char*, std::function<void()>> mudancas[] = {
        {"free on board", [&] { fob->click(); }},
        {"freight discount", [&] { desconto->click(); }},
        {"ZFM", [&] { child<QCheckBox>(t.get(), "CBVendaZonaFrancaManaus")->click(); }},
        {"promoter cost", [&] { child<QCheckBox>(t.get(), "CbCustoPromotor")->click(); }},
        {"customer", [&] { fretes->setKeyValue(1001); }},
        {"list", [&] { tabelas->setKeyValue(31); }},
        {"special conditions off", [&] { especiais->setChecked(false); }},
    };
    for (const auto& [nome, muda] : mudancas) {
        SCOPED_TRACE(nome);
        consultar->click();
        ASSERT_TRUE(exportaveis(t.get()));
        muda();
        EXPECT_FALSE(exportaveis(t.get()));
        EXPECT_EQ(grade->model()->rowCount(), 0);
    }
    EXPECT_EQ(especiais->text(), QStringLiteral("Sem cálculo de condições especiais!"));
    EXPECT_FALSE(fretes->isEnabled());
    EXPECT_EQ(child<QLabel>(t.get(), "LabelAcrescimoTabela")->text(), QStringLiteral("Acréscimo Tabela: 0 %"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
}

TEST_F(TabelaPrecoTelaTest, GaugeMovesWithOptionsAndExitDisabled)
{
    auto t = abre();
    child<TNDBLookupComboBox>(t.get(), "DbTabeladePreco")->setKeyValue(30);
    auto* gauge = child<QProgressBar>(t.get(), "Gauge1");
    struct Passo {
        int valor;
        bool consultar, sair, opcoes;
    };
    QList<Passo> passos;
    // Each gauge step records the button states and tries to close the screen, which must be
    // refused while the list is built.
    QObject::connect(gauge, &QProgressBar::valueChanged, t.get(), [&](int v) {
        passos.append({v, child<QPushButton>(t.get(), "BitBtn1")->isEnabled(),
                       child<QPushButton>(t.get(), "BitBtn2")->isEnabled(),
                       child<QGroupBox>(t.get(), "GroupBoxCondicoes")->isEnabled()});
        t->close();  // refused while the list is generated
    });
    const quint64 antes = db.statementCount();
    child<QPushButton>(t.get(), "BitBtn1")->click();
    // At most 13 statements may be sent from the click until the grid is filled.
    EXPECT_LE(db.statementCount() - antes, 13u) << "click to grid";
    EXPECT_EQ(gauge->maximum(), 4);
    QList<int> valores;
    for (const Passo& p : passos) {
        valores << p.valor;
        EXPECT_FALSE(p.consultar || p.sair || p.opcoes) << "at " << p.valor;
    }
    // Rows written, then prices per product.
    EXPECT_EQ(valores.mid(valores.indexOf(4) + 1), (QList<int>{0, 1, 2, 3, 4}));
    // The screen is still open after every refused close, with the buttons enabled again.
    EXPECT_TRUE(t->isVisible());
    EXPECT_TRUE(child<QPushButton>(t.get(), "BitBtn1")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(t.get(), "BitBtn2")->isEnabled());
}

TEST_F(TabelaPrecoTelaTest, AStoppedRunLeavesTheExportsOff)
{
    auto t = abre();
    // List 32 stops the run with kMsgEstado, and no export is enabled afterward.
    child<TNDBLookupComboBox>(t.get(), "DbTabeladePreco")->setKeyValue(32);
    child<QPushButton>(t.get(), "BitBtn1")->click();
    EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(TGeraTabela::kMsgEstado)});
    EXPECT_FALSE(exportaveis(t.get()));
    EXPECT_TRUE(child<QPushButton>(t.get(), "BitBtn1")->isEnabled());
}

TEST_F(TabelaPrecoTelaTest, PreviewPrintsAndTheSpreadsheetOpens)
{
    QStringList abertos;
    // Files the screen would open are collected instead, so the spreadsheet can be checked and
    // then removed.
    setAbridorArquivos([&](const QString& f) { abertos << f; });
    auto t = abre();
    child<TNDBLookupComboBox>(t.get(), "DbTabeladePreco")->setKeyValue(30);
    child<QPushButton>(t.get(), "BitBtn1")->click();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tabela.pdf"));
    int paginas = 0;
    // The preview opens modally; the handler counts its pages, saves a PDF and closes it so the
    // click returns.
    whenModal([&](QWidget* w) {
        auto* preview = qobject_cast<TFormPreviewRelatorio*>(w);
        ASSERT_NE(preview, nullptr);
        paginas = preview->paginas();
        preview->salvarPdfEm(pdf);
        preview->close();
    });
    child<QPushButton>(t.get(), "btnGerarPDF")->click();
    EXPECT_EQ(paginas, 1);
    EXPECT_GT(QFile(pdf).size(), 0);

    child<QPushButton>(t.get(), "btnGerarExcel")->click();
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos.first().endsWith(QStringLiteral(".xlsx")));
    EXPECT_GT(QFile(abertos.first()).size(), 0);
    QFile::remove(abertos.first());
    // The opener hook is reset so that later tests open files normally.
    setAbridorArquivos({});
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
}
