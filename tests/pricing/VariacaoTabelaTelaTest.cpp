/*
 * Drives the price-variation form on a live order database and ERP back office, with a saved grid
 * layout seeded by the fixture. Each test builds the form for representative 7 and picks list 1
 * with versions 12 and 13 through escolhe. It then clicks Calcular and checks the grid's rows,
 * colours and formatted values. Other tests cover the Excel export from the popup action and the
 * module's return to the ERP connection.
 */
#include "UnitVariacaoTabelaPreco.h"

#include "BancosTabela.h"
#include "Database.h"
#include "Exporta.h"
#include "MessageRecorder.h"
#include "Session.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "UdmE.h"
#include "Unit_NDBGrid.h"
#include "Unit_NDBLookupComboBox.h"
#include "VariacaoTabela.h"
#include "WidgetTestSupport.h"
#include "XlsxReader.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {
class VariacaoTabelaTelaTest : public BancosTabela {
public:
    static void SetUpTestSuite()
    {
        // Besides both databases, seeds a saved layout of NDBGrid1 for user 7 that retitles the
        // precoAntigo column. The third-level test checks that title to confirm the layout was
        // applied.
        criaBancos({"tests/pricing/fixture.sql"}, {"tests/pricing/variacao_erp.sql"},
                   QStringLiteral(
            "INSERT INTO config_grid_usuarios (ID_USUARIO, FORMULARIO, GRID, DEFINICOES) VALUES (7, "
            "'FormVariacaoTabelaPrecos', 'NDBGrid1', '[Columns]\r\n0=codigo\r\n1=produto\r\n2=precoAntigo\r\n"
            "3=precoNovo\r\n4=Variacao\r\n[precoAntigo]\r\nTitle.Caption=Preço Antigo\r\nVisible=1\r\n"
            "Width=100\r\nIndex=2\r\n');"));
    }
    static void TearDownTestSuite() { apagaBancos(); }

protected:
    void SetUp() override
    {
        BancosTabela::SetUp();
        modulo.ConExt.setProfile(erp().profile());
        sessao.codigoRep = 7;
        tela = std::make_unique<TFormVariacaoTabelaPrecos>(db, modulo, sessao);
        tela->show();
    }

    template <class T>
    T* w(const char* nome)
    {
        return child<T>(tela.get(), nome);
    }

    // The grid row of a product; -1 when not listed.
    int linha(qint64 codigo)
    {
        // Matches the edit value of column 0, the raw code, so display formatting cannot hide a
        // row.
        QAbstractItemModel* m = w<TNDBGrid>("NDBGrid1")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data(Qt::EditRole).toLongLong() == codigo)
                return r;
        return -1;
    }

    void escolhe()
    {
        // Sets only the list and the old version first, to check that Calcular waits for both
        // versions. It becomes enabled once version 13 is chosen.
        w<TNDBLookupComboBox>("NDBLTabela")->setKeyValue(1);
        w<TNDBLookupComboBox>("NDBLVersaoAntiga")->setKeyValue(12);
        EXPECT_FALSE(w<QPushButton>("BitCalcular")->isEnabled()) << "both versions needed";
        w<TNDBLookupComboBox>("NDBLVersaoNova")->setKeyValue(13);
        EXPECT_TRUE(w<QPushButton>("BitCalcular")->isEnabled());
    }

    Tdme modulo;
    Sessao sessao;
    MessageRecorder msgs;
    std::unique_ptr<TFormVariacaoTabelaPrecos> tela;
};

}  // namespace

TEST_F(VariacaoTabelaTelaTest, OpensOnTheTwoLatestVersionsWithCalcularOff)
{
    EXPECT_EQ(tela->objectName(), QStringLiteral("FormVariacaoTabelaPrecos"));
    EXPECT_FALSE(w<QProgressBar>("Gauge1")->isVisible());
    EXPECT_FALSE(w<QPushButton>("BitCalcular")->isEnabled());
    EXPECT_TRUE(w<QCheckBox>("cbFiltrarVariacao")->isChecked());
    EXPECT_EQ(tela->aComissao, QStringLiteral("C1"));
    // The versions list is ordered newest first: 13, then 12.
    const DataSource* versoes = w<TNDBLookupComboBox>("NDBLVersaoAntiga")->ListSource();
    ASSERT_EQ(versoes->rowCount(), 2);
    EXPECT_EQ(versoes->index(0, 0).data(Qt::EditRole).toInt(), 13);
    EXPECT_EQ(versoes->index(1, 0).data(Qt::EditRole).toInt(), 12);
    EXPECT_EQ(w<TNDBLookupComboBox>("NDBLTabela")->ListSource()->rowCount(), 1);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
}

TEST_F(VariacaoTabelaTelaTest, ThirdLevelColouredRowsAndTheFilter)
{
    escolhe();
    // The third level switches the commission and profit columns to C3 and L3.
    w<QRadioButton>("RadioGroup1T3")->click();
    EXPECT_EQ(tela->aComissao, QStringLiteral("C3"));
    EXPECT_EQ(tela->aLucro, QStringLiteral("L3"));
    w<QPushButton>("BitCalcular")->click();
    EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(TCalculaVariacao::kMsgSucesso)});
    EXPECT_FALSE(w<QProgressBar>("Gauge1")->isVisible());

    auto* grade = w<TNDBGrid>("NDBGrid1");
    QAbstractItemModelTester tester(grade->model());
    EXPECT_EQ(grade->model()->rowCount(), 3) << "unchanged 605 filtered out";
    ASSERT_GE(linha(603), 0) << "dropped product kept";
    EXPECT_EQ(grade->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Preço Antigo"))
        << "saved layout";

    // Level 3 of 601: 3 + 6 -> 3 + 9 over 25.14 on cost 10.
    const double antigo = 10 * 34.14 / 65.86 + 10;
    const QModelIndex preco = grade->model()->index(linha(601), 2);
    EXPECT_EQ(preco.data().toString(), FormatFloat(QStringLiteral("#,##0.00"), std::round(antigo * 100) / 100));

    struct Caso {
        qint64 codigo;
        QColor texto;
        QColor fundo;
    };
    // Both the code column and the variation column carry the colours. 601, whose level-3 markup
    // rises from 34.14 to 37.14, is blue on light blue, and 602 is green on pale green. 603 has no
    // colour data, which comes back as an invalid QColor.
    const Caso casos[] = {
        {601, QColor(Qt::blue), QColor(202, 227, 251)},
        {602, QColor(0, 128, 0), QColor(240, 255, 241)},
        {603, QColor(), QColor()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        for (int coluna : {0, 4}) {
            const QModelIndex i = grade->model()->index(linha(c.codigo), coluna);
            EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), c.texto);
            EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), c.fundo);
        }
    }

    // Turning the filter off takes effect only with another Calcular click. The unchanged 605 then
    // shows, formatted with a decimal comma and no background colour.
    w<QCheckBox>("cbFiltrarVariacao")->setChecked(false);
    w<QPushButton>("BitCalcular")->click();
    EXPECT_EQ(grade->model()->rowCount(), 4);
    const QModelIndex igual = grade->model()->index(linha(605), 4);
    EXPECT_EQ(igual.data().toString(), QStringLiteral("100,00"));
    EXPECT_FALSE(igual.data(Qt::BackgroundRole).value<QColor>().isValid()) << "default colours at 100";
}

TEST_F(VariacaoTabelaTelaTest, PopUpExportsTheGrid)
{
    QStringList abertos;
    // Captures the file the export would open, instead of opening it. The hook is reset right
    // after the trigger so it does not outlive this test.
    setAbridorArquivos([&](const QString& f) { abertos << f; });
    escolhe();
    w<QPushButton>("BitCalcular")->click();
    auto* exportar = tela->findChild<QAction*>(QStringLiteral("ExportarparaExcel1"));
    ASSERT_NE(exportar, nullptr);
    EXPECT_EQ(exportar->text(), QStringLiteral("Exportar para Excel"));
    exportar->trigger();
    setAbridorArquivos({});
    ASSERT_EQ(abertos.size(), 1);
    // The sheet read back ends on row 4 with a bold A1, which matches a header row above the three
    // filtered rows.
    const XlsxSheet s = LeXlsx(abertos.first());
    EXPECT_EQ(s.ultimaLinha, 4);
    EXPECT_TRUE(s.negrito(QStringLiteral("A1")));
    QFile::remove(abertos.first());
}

TEST_F(VariacaoTabelaTelaTest, ABackOfficeLeftOnTheOldSystemIsReconnectedToTheErp)
{
    // Settings whose ERP is the test's back office and whose old system is out of reach.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("vortan.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        writeProfile(s, "erp", erp().profile());
        s.setValue("erp/first_host", erp().profile().host);
        ConnectionProfile fora = unreachableProfile(erp().profile());
        writeProfile(s, "legacy", fora);
        s.setValue("legacy/first_host", fora.host);
    }
    // Keeps the current settings path so it can be loaded back once the click is done.
    const QString anterior = Settings::path();
    Settings::load(ini);
    escolhe();
    // Another screen left the second connection on the old system.
    QString erro;
    // Expected to fail, since the legacy host is out of reach. Its message is cleared next so only
    // the calculation's messages are checked.
    EXPECT_FALSE(modulo.GaranteSistema(TVerSistema::vsCaixa, erro));
    msgs.clear();
    w<QPushButton>("BitCalcular")->click();
    // Restored straight after the click, so the tests that follow get their previous settings
    // whatever the checks below find.
    Settings::load(anterior);
    EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(TCalculaVariacao::kMsgSucesso)});
    // The calculation brought the module's connection back to the ERP and still listed the three
    // filtered rows.
    EXPECT_EQ(modulo.Conectado(), TVerSistema::vsErpVortan);
    EXPECT_EQ(w<TNDBGrid>("NDBGrid1")->model()->rowCount(), 3);
}
