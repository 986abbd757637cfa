/*
 * Builds the main window, which is also the session object. Its menu items and two large buttons
 * start disabled until registraTela supplies a factory for the screen class they open. Screens are
 * made by those factories on first open, kept in m_telas and shown modally. The first show
 * schedules FormShow, which runs the login dialog, closes the window unless the login ended logged
 * in, and then fills the promotion panel. The icons and the promotion picture are painted in code.
 */
#include "UnitMenu.h"

#include "Estilo.h"
#include "Formato.h"
#include "Messages.h"
#include "Teclado.h"
#include "UnitBase.h"
#include "UnitLogin.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// Cleared by the destructor when it still points at this window.
TFormMenu* FormMenu = nullptr;

const QList<int> TFormMenu::kProdutosPromovidos{1494, 1495, 1496};

namespace {
// A 64-pixel figure with a green plus badge in the lower right, used on the Clientes button.
QIcon iconeCliente()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0x6E, 0xA0));
    p.drawEllipse(QRectF(20, 6, 24, 24));
    QPainterPath body;
    body.addRoundedRect(QRectF(10, 34, 44, 26), 12, 12);
    p.drawPath(body);
    p.setBrush(QColor(0x4C, 0xAF, 0x50));
    p.drawEllipse(QRectF(40, 38, 22, 22));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(51, 42), QPointF(51, 56));
    p.drawLine(QPointF(44, 49), QPointF(58, 49));
    return QIcon(pm);
}

// A 64-pixel page with four ruled lines, at y 16, 25, 34 and 43.
QIcon iconePedido()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3C, 0x6E, 0xA0), 2));
    p.setBrush(QColor(0xF4, 0xF7, 0xFA));
    p.drawRoundedRect(QRectF(12, 4, 40, 56), 4, 4);
    for (int y = 16; y <= 44; y += 9)
        p.drawLine(QPointF(20, y), QPointF(44, y));
    return QIcon(pm);
}

// A shaded disc with 40 dots. Each dot turns by a fixed angle step and its radius is 14 plus i*37
// mod 70, so radii run from 14 to 83; for example i=2 gives 74 mod 70 = 4, radius 18.
QPixmap imagemPromocao()
{
    QPixmap pm(220, 220);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(110, 100), 100);
    g.setColorAt(0, QColor(0xF6, 0xD3, 0x8A));
    g.setColorAt(1, QColor(0xC9, 0x8A, 0x3A));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(14, 14, 192, 192));
    p.setBrush(QColor(0x8B, 0x4A, 0x1C, 160));
    for (int i = 0; i < 40; ++i) {
        const double a = i * 2.39996;
        const double r = 14 + (i * 37 % 70);
        p.drawEllipse(QPointF(110 + r * std::cos(a), 110 + r * std::sin(a)), 3.5, 3.5);
    }
    return pm;
}
}  // namespace

// Points sessao at this window; the destructor clears it again. m_teclado is parented to the
// window.
TFormMenu::TFormMenu(Database& principal, Database& externo, QWidget* parent)
    : QMainWindow(parent), m_principal(principal), m_externo(externo), m_teclado(new TTeclado(this))
{
    setObjectName(QStringLiteral("FormMenu"));
    setWindowTitle(QString(QChar(127)));
    sessao = this;

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    criaMenu();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelCentral"));
    BitBtn4 = new QPushButton(iconeCliente(), QStringLiteral("Clientes"), central);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn2 = new QPushButton(iconePedido(), QStringLiteral("Pedidos"), central);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Both buttons start disabled; registraTela enables each one once its screen class has a
    // factory.
    for (QPushButton* b : {BitBtn4, BitBtn2}) {
        b->setIconSize(QSize(56, 56));
        b->setMinimumSize(200, 96);
        b->setEnabled(false);
        QFont f = b->font();
        f.setPointSize(13);
        f.setBold(true);
        b->setFont(f);
    }
    connect(BitBtn4, &QPushButton::clicked, this, [this] { abreTela(QStringLiteral("TFormClienteNovo")); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { abreTela(QStringLiteral("TFormPedido")); });

    PanelPromoveProduto = new QWidget(central);
    PanelPromoveProduto->setObjectName(QStringLiteral("PanelPromoveProduto"));
    PanelPromoveProduto->setFixedHeight(256);
    PanelPromoveProduto->setAutoFillBackground(true);
    Image1 = new QLabel(PanelPromoveProduto);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(imagemPromocao());
    Image1->setFixedSize(236, 236);
    Image1->setAlignment(Qt::AlignCenter);
    LabelSlogan = new QLabel(PanelPromoveProduto);
    LabelSlogan->setObjectName(QStringLiteral("LabelSlogan"));
    RichEdit1 = new QTextEdit(PanelPromoveProduto);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(16);
    RichEdit1->setFont(tahoma);

    auto* text = new QVBoxLayout;
    text->addWidget(LabelSlogan);
    text->addWidget(RichEdit1, 1);
    auto* panel = new QHBoxLayout(PanelPromoveProduto);
    panel->setContentsMargins(8, 8, 8, 8);
    panel->addWidget(Image1);
    panel->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 24, 24, 24);
    buttons->setSpacing(24);
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(PanelPromoveProduto);
    setCentralWidget(central);

    FormCreate();
}

// Clears each global only while it still points here, so a pointer already moved to another window
// survives.
TFormMenu::~TFormMenu()
{
    if (sessao == this)
        sessao = nullptr;
    if (FormMenu == this)
        FormMenu = nullptr;
}

// An item with a class waits disabled for registraTela. One class may map to several actions in
// m_itens. An empty class gets no slot and no entry, so that item stays disabled.
QAction* TFormMenu::item(QMenu* menu, const QString& caption, const QString& nome, const QString& classe)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(nome);
    a->setEnabled(false);
    if (!classe.isEmpty()) {
        m_itens.insert(classe, a);
        connect(a, &QAction::triggered, this, [this, classe] { abreTela(classe); });
    }
    return a;
}

void TFormMenu::criaMenu()
{
    QMenu* cadastros = MainMenu1->addMenu(QStringLiteral("Cadastros"));
    cadastros->setObjectName(QStringLiteral("Cadastros1"));
    // Present but without a screen of its own.
    item(cadastros, QStringLiteral("Alteração Cadastro Clientes"), QStringLiteral("AlteraoCadastroClientes1"), {});
    item(cadastros, QStringLiteral("Clientes"), QStringLiteral("Clientes1"), QStringLiteral("TFormClienteNovo"));
    item(cadastros, QStringLiteral("Pedidos"), QStringLiteral("Pedidos1"), QStringLiteral("TFormPedido"));
    item(cadastros, QStringLiteral("Brindes"), QStringLiteral("Brindes1"), QStringLiteral("TFormBrindes"));

    QMenu* consultas = MainMenu1->addMenu(QStringLiteral("Consultas"));
    consultas->setObjectName(QStringLiteral("Consultas1"));
    item(consultas, QStringLiteral("Boletos Atrasados"), QStringLiteral("Boletos1"), QStringLiteral("TFormBoletos"));
    item(consultas, QStringLiteral("Comissões Pagas"), QStringLiteral("Comisses1"), QStringLiteral("TFormComissoesPagas"));
    item(consultas, QStringLiteral("Comissões a Receber"), QStringLiteral("ComissesaReceber1"),
         QStringLiteral("TFormComissoesReceber"));
    item(consultas, QStringLiteral("Estoque Brindes"), QStringLiteral("EstoqueBrindes1"),
         QStringLiteral("TFormEstoqueBrindes"));
    item(consultas, QStringLiteral("Faturamento"), QStringLiteral("Faturamento2"), QStringLiteral("TFormFaturamento"));
    item(consultas, QStringLiteral("Itens vendidos por Clientes"), QStringLiteral("ItensvendidosporClientes1"),
         QStringLiteral("TFormItensVendidosClientes"));
    item(consultas, QStringLiteral("Pedidos em Carteira"), QStringLiteral("PedidosemCarteira1"),
         QStringLiteral("TFormPedidosCarteira"));
    item(consultas, QStringLiteral("Tabela Preço"), QStringLiteral("abelaPreo1"), QStringLiteral("TFormTabelaPreco"));
    item(consultas, QStringLiteral("Variacão Tabela Preços"), QStringLiteral("VariacoTabelaPreos1"),
         QStringLiteral("TFormVariacaoTabelaPrecos"));
    item(consultas, QStringLiteral("Verbas"), QStringLiteral("Verbas1"), QStringLiteral("TFormConsultaVerba"));

    QMenu* nf = MainMenu1->addMenu(QStringLiteral("NF Comissão"));
    nf->setObjectName(QStringLiteral("NFComisso1"));
    item(nf, QStringLiteral("Publicar NF Comissao"), QStringLiteral("PublicarNFComissao1"),
         QStringLiteral("TFormVerificaNFComissao"));
}

// Fills the geometry and these session fields before any login has run.
void TFormMenu::FormCreate()
{
    // Centred on the desktop over the whole available area.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    casasDecimais = kMascaraDinheiro;
    banco_consultas = 1;
    // ProcessaMsg: the application's keyboard conventions.
    m_teclado->instala();
}

// Registering a class again replaces its factory, but an instance already in m_telas is kept.
// Every action mapped to the class is enabled on each registration.
void TFormMenu::registraTela(const QString& classe, Fabrica fabrica)
{
    m_fabricas.insert(classe, std::move(fabrica));
    for (QAction* a : m_itens.values(classe))
        a->setEnabled(true);
    if (classe == QLatin1String("TFormClienteNovo"))
        BitBtn4->setEnabled(true);
    if (classe == QLatin1String("TFormPedido"))
        BitBtn2->setEnabled(true);
}

// Returns the cached instance first. An unknown class, or a factory returning null, gives null and
// caches nothing. Child widgets get the Window flag so they open as their own windows while still
// parented to the menu.
QWidget* TFormMenu::criaTela(const QString& classe)
{
    if (QWidget* tela = m_telas.value(classe))
        return tela;
    const auto fabrica = m_fabricas.constFind(classe);
    if (fabrica == m_fabricas.constEnd())
        return nullptr;
    QWidget* tela = (*fabrica)(this);
    if (!tela)
        return nullptr;
    if (!tela->isWindow())
        tela->setWindowFlag(Qt::Window, true);
    m_telas.insert(classe, tela);
    return tela;
}

// Dialogs run exec and block until closed; other widgets are shown application-modal and the call
// returns at once.
void TFormMenu::abreTela(const QString& classe)
{
    QWidget* tela = criaTela(classe);
    if (!tela)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(tela)) {
        dialog->exec();
    } else {
        tela->setWindowModality(Qt::ApplicationModal);
        tela->show();
    }
}

void TFormMenu::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show asks for the login, and never when it was turned off for screenshots.
    if (m_mostrado || !m_loginAoMostrar)
        return;
    m_mostrado = true;
    // After the window is on screen, as the login dialog sits over it.
    QTimer::singleShot(0, this, &TFormMenu::FormShow);
}

// Any way out but Logado, or a session that logado() rejects, closes the main window; a missing
// login dialog does nothing.
void TFormMenu::FormShow()
{
    if (!FormLogin)
        return;
    FormLogin->exec();
    if (FormLogin->saida() != TFormLogin::Saida::Logado || !logado()) {
        close();
        return;
    }
    // The keys go to the menu once the login is gone, with or without a window manager to say so.
    activateWindow();
    PreenchePromocao();
}

void TFormMenu::PreenchePromocao()
{
    RichEdit1->clear();
    // Promove points at this local object only while the action runs and is nulled before the
    // object goes out of scope.
    TPromoveProduto promove(m_principal, m_externo, codigoRep);
    Promove = &promove;
    // the figures read before a failure are shown, then the failure
    QString falha;
    ExecutaAcao([&] { promove.SetPromoveProduto(kProdutosPromovidos); }, [&](const QString& erro) { falha = erro; });
    Promove = nullptr;
    // The lines gathered so far are joined with newlines, including when the action failed
    // partway.
    RichEdit1->setPlainText(promove.Linhas.join(u'\n'));
    // The style does not paint the box's client area: give it the panel's colour.
    RichEdit1->setStyleSheet(QStringLiteral("QTextEdit { background-color: %1; border: none; }").arg(CorPainel().name()));
    if (!falha.isEmpty())
        MsgErro(falha);
}

// Hides a login dialog that is still visible, so closing the menu does not leave it on screen.
void TFormMenu::closeEvent(QCloseEvent* event)
{
    if (FormLogin && FormLogin->isVisible())
        FormLogin->hide();
    QMainWindow::closeEvent(event);
}
