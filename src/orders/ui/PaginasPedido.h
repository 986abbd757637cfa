#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class PaginaDadosPedido;
class PaginaItensPedido;
class PaginaBrindesPedido;
class PaginaTrocasPedido;
class PaginaImpressaoPedido;
class PaginaBoletosPedido;
class PaginaListaPedidos;
}

// The header page of the order screen ("Dados do Cliente").
class PaginaDadosPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaDadosPedido(QWidget* parent = nullptr);
    ~PaginaDadosPedido() override;
    std::unique_ptr<Ui::PaginaDadosPedido> ui;
};

// The items page of the order screen ("Itens do Pedido").
class PaginaItensPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaItensPedido(QWidget* parent = nullptr);
    ~PaginaItensPedido() override;
    std::unique_ptr<Ui::PaginaItensPedido> ui;
};

// The gifts page of the order screen ("Cadastro de Brindes").
class PaginaBrindesPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaBrindesPedido(QWidget* parent = nullptr);
    ~PaginaBrindesPedido() override;
    std::unique_ptr<Ui::PaginaBrindesPedido> ui;
};

// The exchanges page of the order screen ("Cadastro de Trocas").
class PaginaTrocasPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaTrocasPedido(QWidget* parent = nullptr);
    ~PaginaTrocasPedido() override;
    std::unique_ptr<Ui::PaginaTrocasPedido> ui;
};

// The print page of the order screen ("Impressão Pedidos").
class PaginaImpressaoPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaImpressaoPedido(QWidget* parent = nullptr);
    ~PaginaImpressaoPedido() override;
    std::unique_ptr<Ui::PaginaImpressaoPedido> ui;
};

// The open boletos page of the order screen ("Boletos em Aberto").
class PaginaBoletosPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaBoletosPedido(QWidget* parent = nullptr);
    ~PaginaBoletosPedido() override;
    std::unique_ptr<Ui::PaginaBoletosPedido> ui;
};

// The order list page of the order screen ("Pedidos Digitados"), with the grid's pop-up
// menu `PopupMenu1` and its "Enviar Pedido Individual" (F5 anywhere on the page).
class PaginaListaPedidos : public QWidget {
    Q_OBJECT
public:
    explicit PaginaListaPedidos(QWidget* parent = nullptr);
    ~PaginaListaPedidos() override;
    std::unique_ptr<Ui::PaginaListaPedidos> ui;
    QMenu* PopupMenu1;
    QAction* EnviarPedidoIndividual1;
};
