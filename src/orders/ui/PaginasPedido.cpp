#include "PaginasPedido.h"

#include "ui_PaginaDadosPedido.h"
#include "ui_PaginaBoletosPedido.h"
#include "ui_PaginaBrindesPedido.h"
#include "ui_PaginaImpressaoPedido.h"
#include "ui_PaginaItensPedido.h"
#include "ui_PaginaTrocasPedido.h"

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
