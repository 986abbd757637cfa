#include "PaginasPedido.h"

#include "ui_PaginaDadosPedido.h"
#include "ui_PaginaItensPedido.h"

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
