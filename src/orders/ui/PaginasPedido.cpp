/*
 * Builds the pages of the order screen. Each page is a widget that owns its designer form through
 * a unique_ptr and sets it up in the constructor. The destructors are defaulted here, where the Ui
 * classes are complete, because unique_ptr needs the full type to delete them. The list page also
 * gives its grid a pop-up menu with the single-order send action.
 */
#include "PaginasPedido.h"

#include "ui_PaginaDadosPedido.h"
#include "ui_PaginaBoletosPedido.h"
#include "ui_PaginaBrindesPedido.h"
#include "ui_PaginaImpressaoPedido.h"
#include "ui_PaginaItensPedido.h"
#include "ui_PaginaListaPedidos.h"
#include "ui_PaginaTrocasPedido.h"

#include <QAction>
#include <QMenu>

PaginaDadosPedido::PaginaDadosPedido(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::PaginaDadosPedido>())
{
    ui->setupUi(this);
}

PaginaDadosPedido::~PaginaDadosPedido() = default;

PaginaItensPedido::PaginaItensPedido(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::PaginaItensPedido>())
{
    ui->setupUi(this);
}

PaginaItensPedido::~PaginaItensPedido() = default;

PaginaBrindesPedido::PaginaBrindesPedido(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PaginaBrindesPedido>())
{
    ui->setupUi(this);
}

PaginaBrindesPedido::~PaginaBrindesPedido() = default;

PaginaTrocasPedido::PaginaTrocasPedido(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::PaginaTrocasPedido>())
{
    ui->setupUi(this);
}

PaginaTrocasPedido::~PaginaTrocasPedido() = default;

PaginaImpressaoPedido::PaginaImpressaoPedido(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PaginaImpressaoPedido>())
{
    ui->setupUi(this);
}

PaginaImpressaoPedido::~PaginaImpressaoPedido() = default;

PaginaBoletosPedido::PaginaBoletosPedido(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::PaginaBoletosPedido>())
{
    ui->setupUi(this);
}

PaginaBoletosPedido::~PaginaBoletosPedido() = default;

PaginaListaPedidos::PaginaListaPedidos(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PaginaListaPedidos>())
{
    ui->setupUi(this);
    // The menu is a child of the grid, so Qt deletes it along with the grid.
    PopupMenu1 = new QMenu(ui->DBGridPedidos);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    EnviarPedidoIndividual1 = PopupMenu1->addAction(QStringLiteral("Enviar Pedido Individual"));
    EnviarPedidoIndividual1->setObjectName(QStringLiteral("EnviarPedidoIndividual1"));
    EnviarPedidoIndividual1->setShortcut(Qt::Key_F5);
    // With this context the shortcut fires while focus is anywhere inside the widget that holds
    // the action.
    EnviarPedidoIndividual1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The menu's own copy of the action does not fire its shortcut while the menu is closed.
    addAction(EnviarPedidoIndividual1);
    // The request's position is in the grid's viewport coordinates and is mapped to the screen,
    // where popup expects it.
    connect(ui->DBGridPedidos, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenu1->popup(ui->DBGridPedidos->viewport()->mapToGlobal(p));
    });
}

PaginaListaPedidos::~PaginaListaPedidos() = default;
